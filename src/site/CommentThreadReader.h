#pragma once

#include <QList>
#include <QString>

namespace quillora::site {

// One comment of a resource's comment thread, as the decoded answer holds it.
struct SiteComment {
    QString time;
    QString user;
    QString content;

    friend bool operator==(const SiteComment&, const SiteComment&) = default;
};

// The number of full stars in a decoded comment thread.
int resourceScore(const QString& decodedThread);

// Every comment of a decoded comment thread, left to right.
QList<SiteComment> readSiteComments(const QString& decodedThread);

} // namespace quillora::site
