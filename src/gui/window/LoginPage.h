#pragma once

#include "core/Availability.h"
#include "core/account/Account.h"
#include "core/account/BrowserLogin.h"
#include "gui/window/LoginProgram.h"
#include "gui/window/WindowSettings.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace quillora::window {

class LoginProfile;

// The window's first page, a view of the account: until the member is logged in it offers the
// login program and the login through the member's browser, and says how they went; once
// logged in it holds the account's controls (the history fetch, 我的评论, 切换账号), which are
// available as `availability` says; the window connects them. The login providers report to
// the account directly.
class LoginPage final : public QWidget {
    Q_OBJECT
public:
    LoginPage(const WindowSettings& settings, core::Account& account,
              const core::Availability& availability, LoginProfile& profile,
              QWidget* parent = nullptr);

    // The probe of the personal page runs once `delay` has passed.
    void probeAfter(std::chrono::milliseconds delay);

    // The account's controls on this page.
    QPushButton* fetchButton() const { return m_fetchButton; }
    QPushButton* cancelFetchButton() const { return m_cancelFetch; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QPlainTextEdit* fetchLog() const { return m_fetchLog; }
    QPushButton* myCommentsButton() const { return m_myComments; }
    QPushButton* switchAccountButton() const { return m_switchAccount; }

Q_SIGNALS:
    // Something went wrong that the window says above its pages.
    void problem(const QString& text);

private:
    void buildLoginPanel(QVBoxLayout& layout);
    void buildAccountControls(QVBoxLayout& layout);
    void accountStateChanged(core::Account::State state);
    void probeFinished(const core::LoginProbeResult& result);
    void showAccountControls(bool shown);
    // The account's controls as availability has them now.
    void updateAccountControls();
    // Opens the login program's window over the main window (or brings it to the front).
    void showLoginPage();
    // The login program ended without a login: the page says why and offers it again.
    void loginEnded(LoginProgram::Ending ending, const QString& detail);
    // "用浏览器登录": Firefox's profiles and the cookies.txt entry, read as the menu opens.
    void fillBrowserLoginMenu();
    void chooseCookiesFile();
    // Checks the site's cookies taken from the member's browser on the personal page; a login
    // that checks out is kept, one that does not is said and dropped.
    void tryBrowserLogin(const core::BrowserLogin& login);
    void browserLoginChecked(const QString& source, const core::LoginProbeResult& result);

    const WindowSettings& m_settings;
    core::Account& m_account;
    const core::Availability& m_availability;
    LoginProfile& m_profile;
    QTimer m_probeTimer;
    bool m_checkingBrowserLogin = false; // its personal page is being read

    QWidget* m_loginPanel = nullptr; // what the page says, until the member is logged in
    QLabel* m_loginStatus = nullptr;
    QPushButton* m_loginWindowButton = nullptr; // while the member has to log in
    QPushButton* m_browserLoginButton = nullptr;
    QMenu* m_browserLoginMenu = nullptr;
    QLabel* m_browserLoginNote = nullptr;
    QLabel* m_browserLoginStatus = nullptr;
    QPushButton* m_fetchButton = nullptr;
    QPushButton* m_cancelFetch = nullptr;
    QLabel* m_progressCaption = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPlainTextEdit* m_fetchLog = nullptr;
    QLabel* m_reminder = nullptr;
    QPushButton* m_switchAccount = nullptr;
    QPushButton* m_myComments = nullptr;
};

} // namespace quillora::window
