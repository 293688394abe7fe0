#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace quillora::site {

// The rating status words, as the download list shows them.
namespace RatingStatus {
inline constexpr QStringView Pending = u"待评价";
inline constexpr QStringView Rated = u"已评价";
inline constexpr QStringView TooEarly = u"时间未到";
inline constexpr QStringView Deleted = u"已删除";
} // namespace RatingStatus

// One resource of the member's download history; the fields hold the texts exactly as the
// history page gives them.
struct DownloadEntry {
    QString name;
    QString type;
    QString time;          // download time
    QString count;         // download count
    QString points;        // a decimal whole number on the site's pages
    QString status;        // one of RatingStatus
    QString link;          // site-relative path of the resource's page; empty when deleted
    int minutesToWait = 0; // too early: the minutes the history said it still waits

    friend bool operator==(const DownloadEntry&, const DownloadEntry&) = default;
};

using DownloadEntries = QList<DownloadEntry>;

} // namespace quillora::site
