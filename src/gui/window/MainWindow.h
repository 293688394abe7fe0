#pragma once

#include "core/MemberSession.h"
#include "gui/window/TrayController.h"
#include "gui/window/WindowPlacement.h"
#include "gui/window/WindowSettings.h"

#include <QMainWindow>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quillora::batch {
class BatchPage;
}
namespace quillora::lists {
class DownloadListPage;
class SingleCommentPage;
} // namespace quillora::lists

namespace quillora::widgets {
class MessageBar;
class StatusLine;
class TrayIcon;
} // namespace quillora::widgets

namespace quillora::window {

class CloseQuestion;
class KeptListOffer;
class LoginPage;
class LoginProfile;

// The program's one window: five pages, start-up and closing, login detection and the tray.
// A view of the member's session, which it neither owns nor outlives.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    enum Page { LoginPage, DownloadListPage, SingleCommentPage, BatchPage, StandardsPage };

    MainWindow(WindowSettings settings, core::MemberSession& member, LoginProfile& profile,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    core::MemberSession& member() { return m_member; }
    const WindowSettings& settings() const { return m_settings; }
    widgets::TrayIcon& tray() { return m_trayController->tray(); }
    lists::DownloadListPage& downloadList() { return *m_downloadList; }

    // Enables a page (for good) and brings it to the front.
    void enablePage(Page page);
    // The first start's size and place within `available` (the screen's area a window may
    // take), as the window opens on such a screen.
    void fitInto(const QRect& available) { m_placement.fitInto(*m_pages, available); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Esc stops what runs and can be stopped at once: a history fetch, the generator.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startUp();
    // The caption and the notice of a lost login (the pages follow the account themselves).
    void accountStateChanged(core::Account::State state);
    // Another member logged in after the login expired: the window shows nothing of the one
    // before (whose kept batch list stays on disk).
    void accountChanged(const QString& name);
    // "重新登录": the login page again, keeping every list.
    void logInAgain();
    // "登录已失效" above the pages, with the way back to the login page; `before` leads it.
    void showLoginExpired(const QString& before);
    // The account is forgotten: the pages show nothing of it and only the login page is open.
    void showNoAccount();
    // What closing the window and the tray's exit entry do first.
    void stopEverything();

    void buildPages();

    WindowSettings m_settings;
    core::MemberSession& m_member;
    LoginProfile& m_profile;
    bool m_accountShown = false; // a member is logged in
    CloseQuestion* m_closeQuestion = nullptr;

    QTabWidget* m_pages = nullptr;
    widgets::MessageBar* m_messages = nullptr;    // notices of the window: the end of a batch run
    widgets::StatusLine* m_batchStatus = nullptr; // the batch run's progress, in the status bar
    window::LoginPage* m_loginPage = nullptr;
    // The account's controls on the login page.
    QPushButton* m_fetchButton = nullptr;
    QPushButton* m_cancelFetch = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPlainTextEdit* m_fetchLog = nullptr;
    QPushButton* m_switchAccount = nullptr;
    QPushButton* m_myComments = nullptr;
    lists::DownloadListPage* m_downloadList = nullptr;
    lists::SingleCommentPage* m_singleComment = nullptr;
    batch::BatchPage* m_batchPage = nullptr;

    TrayController* m_trayController = nullptr;
    KeptListOffer* m_keptList = nullptr; // the questions about the batch list kept on disk
    // Size and place, column widths, the filter and the batch options, between runs.
    WindowPlacement m_placement{*this, m_settings};
};

} // namespace quillora::window
