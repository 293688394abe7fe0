#pragma once

#include "shell/ShellSettings.h"
#include "ui/UnitState.h"

#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace quillora::site {
class SiteSession;
}
namespace quillora::batch {
class BatchPage;
}
namespace quillora::lists {
class DownloadListPage;
class SingleCommentPage;
} // namespace quillora::lists

namespace quillora::ui {
class TrayIcon;
}

namespace quillora::shell {

class LoginBrowser;
class LoginProfile;

// The program's one window: five pages, start-up and closing, login detection and the tray.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    enum Page { LoginPage, DownloadListPage, SingleCommentPage, BatchPage, StandardsPage };

    MainWindow(ShellSettings settings, site::SiteSession& session, LoginProfile& profile,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    ui::UnitState& state() { return m_state; }
    const ShellSettings& settings() const { return m_settings; }
    ui::TrayIcon& tray() { return *m_tray; }
    lists::DownloadListPage& downloadList() { return *m_downloadList; }

    // Enables a page (for good) and brings it to the front.
    void enablePage(Page page);

    // Shows the member as logged in: caption, and the fetch controls in place of the browser.
    void ShowAccountHeader(const QString& name, const QString& points);

Q_SIGNALS:
    // The login probe has its answer (or its error) and has acted on it.
    void probeFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void Timer1Timer();
    void probe();
    void EmbeddedWB1DocumentComplete();
    void x1Click();
    void t1Click();
    void N2Click();
    void switchAccount();
    void Button11Click();
    void entryPosted(const QString& link);

    void buildPages();
    QWidget* buildLoginPage();
    QWidget* buildStandardsPage();
    void buildTrayMenu();

    ShellSettings m_settings;
    site::SiteSession& m_session;
    LoginProfile& m_profile;
    ui::UnitState m_state;

    QTabWidget* m_pages = nullptr;
    LoginBrowser* m_loginBrowser = nullptr; // EmbeddedWB1
    QPushButton* m_fetchButton = nullptr;   // Button11
    QLabel* m_progressCaption = nullptr;    // Label1
    QProgressBar* m_progressBar = nullptr;  // ProgressBar1
    QPlainTextEdit* m_fetchLog = nullptr;   // Memo1
    QLabel* m_reminder = nullptr;           // Label21
    QPushButton* m_switchAccount = nullptr;
    QTextBrowser* m_standards = nullptr;                 // EmbeddedWB3
    lists::DownloadListPage* m_downloadList = nullptr;   // TabSheet2
    lists::SingleCommentPage* m_singleComment = nullptr; // TabSheet3
    batch::BatchPage* m_batchPage = nullptr;             // TabSheet4

    QTimer m_probeTimer; // Timer1
    ui::TrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;     // PopupMenu2
    QAction* m_stopRating = nullptr; // t2
};

} // namespace quillora::shell
