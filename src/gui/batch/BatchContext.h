#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QAction;

namespace quillora::core {
class MemberSession;
}
namespace quillora::comments {
class RandomSource;
}
namespace quillora::widgets {
class TrayIcon;
}

namespace quillora::batch {

// What the batch page needs from the rest of the window.
struct BatchContext {
    core::MemberSession& member; // the history, the pacer and every post
    widgets::TrayIcon& tray;
    QAction& stopRatingEntry; // the tray menu's "停止评价"
    comments::RandomSource& random;
    QUrl blogAddress;
    QString libraryPath; // the comment library, "评论列表.ini"
    // Enables or disables the download list's "批量评论" button.
    std::function<void(bool)> setBatchButtonEnabled;
};

} // namespace quillora::batch
