#pragma once

#include <QObject>

#include <memory>

class QPlainTextEdit;
class QProgressBar;
class QWidget;

namespace quillora::core {
class MemberSession;
struct FetchOutcome;
} // namespace quillora::core
namespace quillora::lists {
class DownloadListPage;
class FetchProgress;
} // namespace quillora::lists
namespace quillora::widgets {
class MessageBar;
}

namespace quillora::window {

// What the window shows of the member's history fetches: each page read in the fetch log and the
// progress bar, the log's closing line, and at the end what went wrong (in the window's message
// bar, with a retry, when the list before was kept; otherwise in a message box).
class FetchReport final : public QObject {
    Q_OBJECT
public:
    struct Views {
        QPlainTextEdit& log;
        QProgressBar& progress;
        widgets::MessageBar& messages;
        const lists::DownloadListPage& downloadList; // its points error, after a fetch
        QWidget& window;                             // owns the message box
    };

    FetchReport(core::MemberSession& member, Views views, QObject* parent = nullptr);
    ~FetchReport() override;

Q_SIGNALS:
    // A fetch has ended, the pages read are all in the log; its closing line follows.
    void fetchEnded();
    // The closing line is in the log: the download list shows what was read.
    void historyShown();

private:
    void fetchStarted();
    void historyFetched(const core::FetchOutcome& outcome);

    core::MemberSession& m_member;
    Views m_views;
    std::unique_ptr<lists::FetchProgress> m_progress; // while a fetch runs
};

} // namespace quillora::window
