#pragma once

#include "core/MemberSession.h"
#include "gui/window/ShellSettings.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace quillora::site {
struct SiteAnswer;
}
namespace quillora::batch {
class BatchPage;
}
namespace quillora::core {
enum class BatchRunEnding;
struct BatchEntry;
} // namespace quillora::core
namespace quillora::lists {
class DownloadListPage;
class FetchProgress;
class SingleCommentPage;
} // namespace quillora::lists

namespace quillora::ui {
class MessageBar;
class StatusLine;
class TrayIcon;
} // namespace quillora::ui

namespace quillora::shell {

class CommentJournalDialog;
class LoginPage;
class LoginProfile;

// The program's one window: five pages, start-up and closing, login detection and the tray.
// A view of the member's session, which it neither owns nor outlives.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    enum Page { LoginPage, DownloadListPage, SingleCommentPage, BatchPage, StandardsPage };

    MainWindow(ShellSettings settings, core::MemberSession& member, LoginProfile& profile,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    core::MemberSession& member() { return m_member; }
    const ShellSettings& settings() const { return m_settings; }
    ui::TrayIcon& tray() { return *m_tray; }
    lists::DownloadListPage& downloadList() { return *m_downloadList; }

    // Enables a page (for good) and brings it to the front.
    void enablePage(Page page);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Esc stops what runs and can be stopped at once: a history fetch, the generator.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startUp();
    void showWindow();
    void exitProgram();
    void openCommentLibrary();
    // The caption and the rules across the pages (the login page follows the account itself).
    void accountStateChanged(core::Account::State state);
    // Another member logged in after the login expired: the window shows nothing of the one
    // before (whose kept batch list stays on disk).
    void accountChanged(const QString& name);
    // "重新登录": the login page again, keeping every list.
    void logInAgain();
    // "登录已失效" above the pages, with the way back to the login page; `before` leads it.
    void showLoginExpired(const QString& before);
    void switchAccount();
    // "我的评论": the account's journal, in one dialog beside the window.
    void showCommentJournal();
    // The dialog follows the session's journal; without one it closes.
    void journalChanged();
    // Offers back the batch list kept for `account` when it still has rows to post, and keeps
    // the batch list for it from then on.
    void offerKeptBatch(const QString& account);
    // 批量评论 while a kept list waits for later: load it, or let a new list replace it.
    void offerBatch();
    // Keeps the batch list in `path` from now on and shows `rows` as it; false when another
    // program holds that file.
    bool loadKeptList(const QString& path, const QList<core::BatchEntry>& rows);
    void forgetAccount();
    void fetchHistory();
    void fetchStarted();
    void historyFetched(const core::FetchOutcome& outcome);
    void showBatchEnd(core::BatchRunEnding ending, int successes, const QString& notice,
                      const QString& error);
    // What closing the window and the tray's exit entry do first.
    void stopEverything();
    // What may be done now: one place for what a batch run or a fetch rules out.
    void updateControls();
    // Size, column widths, the filter and the batch options, between runs of the program.
    // The first size and place: every control whole, inside the screen's available area.
    void fitToScreen();
    // A kept or moved window back inside the screen.
    void keepOnScreen();
    void restoreWindowState();
    void keepWindowState() const;

    void buildPages();
    QWidget* buildStandardsPage();
    void buildTrayMenu();

    ShellSettings m_settings;
    core::MemberSession& m_member;
    LoginProfile& m_profile;
    bool m_accountShown = false;            // a member is logged in
    bool m_closeConfirmed = false;          // "stop the run and close" was answered Yes
    QPointer<QMessageBox> m_closeQuestion;  // while that question is open
    QPointer<QMessageBox> m_switchQuestion; // "clear the batch list?", while open
    QPointer<QMessageBox> m_resumeQuestion; // "continue the last batch?", while open
    // The kept batch list the member left for later (以后再说); empty: none. A new list of this
    // run is kept only once the member lets it replace that one.
    QString m_laterBatchPath;
    QPointer<QMessageBox> m_laterQuestion;
    QString m_keptBatchAccount; // whose batch list is kept; null before login
    std::unique_ptr<lists::FetchProgress> m_fetchProgress;

    QTabWidget* m_pages = nullptr;
    ui::MessageBar* m_messages = nullptr;    // notices of the window: the end of a batch run
    ui::StatusLine* m_batchStatus = nullptr; // the batch run's progress, in the status bar
    shell::LoginPage* m_loginPage = nullptr;
    // The account's controls on the login page.
    QPushButton* m_fetchButton = nullptr;
    QPushButton* m_cancelFetch = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPlainTextEdit* m_fetchLog = nullptr;
    QPushButton* m_switchAccount = nullptr;
    QPushButton* m_myComments = nullptr;
    QPointer<CommentJournalDialog> m_journalDialog; // once opened
    QTextBrowser* m_standards = nullptr;
    lists::DownloadListPage* m_downloadList = nullptr;
    lists::SingleCommentPage* m_singleComment = nullptr;
    batch::BatchPage* m_batchPage = nullptr;

    ui::TrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QAction* m_stopRating = nullptr;
};

} // namespace quillora::shell
