#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QAction;

namespace quillora::site {
class SiteSession;
}
namespace quillora::comments {
class RandomSource;
}

namespace quillora::ui {
struct UnitState;
class TrayIcon;
} // namespace quillora::ui

namespace quillora::batch {

// What the batch page needs from the rest of the window.
struct BatchContext {
    ui::UnitState& state;
    site::SiteSession& session;
    ui::TrayIcon& tray;
    QAction& stopRatingEntry; // the tray menu's "停止评价"
    comments::RandomSource& random;
    QUrl blogAddress;
    QString libraryPath; // the comment library, "评论列表.ini"
    // After a successful post: markEntryRated(link), rebuildList(), showObtainablePoints().
    std::function<void(const QString& link)> entryPosted;
    // Enables or disables the download list's "批量评论" button.
    std::function<void(bool)> setBatchButtonEnabled;
    // Every wait of a batch run and its countdown tick last this fraction of their time; tests
    // shorten them, the program keeps 1.
    double timeScale = 1.0;
};

} // namespace quillora::batch
