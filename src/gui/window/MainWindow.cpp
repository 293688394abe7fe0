#include "gui/window/MainWindow.h"

#include "gui/widgets/MessageBoxes.h"

#include "comments/CommentLibrary.h"
#include "comments/RandomSource.h"
#include "core/account/FirefoxProfiles.h"
#include "core/batch/BatchList.h"
#include "core/batch/BatchStore.h"
#include "core/journal/CommentJournal.h"
#include "gui/batch/BatchPage.h"
#include "gui/batch/BatchRun.h"
#include "gui/batch/CommentGenerator.h"
#include "gui/lists/DownloadListPage.h"
#include "gui/lists/FetchProgress.h"
#include "gui/lists/SingleCommentPage.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/StatusLine.h"
#include "gui/widgets/TrayIcon.h"
#include "gui/window/CommentJournalDialog.h"
#include "gui/window/LoginPageTexts.h"
#include "gui/window/LoginProfile.h"
#include "gui/window/WindowFit.h"
#include "resources/WindowResources.h"
#include "site/AccountReader.h"
#include "site/HistoryFetchJob.h"
#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quillora::shell {

using resources::WindowResources;

namespace {

// The size the window opens at when its pages need no more and the screen has the room.
constexpr QSize ClientSize{731, 490};

} // namespace

MainWindow::MainWindow(ShellSettings settings, core::MemberSession& member, LoginProfile& profile,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_settings(std::move(settings))
    , m_member(member)
    , m_profile(profile) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(ui::CommonTexts::Caption);
    setWindowIcon(WindowResources::programIcon());
    m_tray = new ui::TrayIcon(this);
    buildTrayMenu();
    buildPages();
    fitToScreen();
    connect(m_tray, &ui::TrayIcon::doubleClicked, this, &MainWindow::showWindow);

    m_probeTimer.setObjectName(QStringLiteral("loginProbeTimer"));
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this, &MainWindow::startLoginProbe);
    connect(&m_profile, &LoginProfile::accountRecognised, this, &MainWindow::showAccountHeader);
    connect(&m_profile, &LoginProfile::loginEnded, this, &MainWindow::loginEnded);
    connect(m_fetchButton, &QPushButton::clicked, this, &MainWindow::fetchHistory);
    connect(m_downloadList, &lists::DownloadListPage::openResourceRequested, m_singleComment,
            &lists::SingleCommentPage::openResource);
    connect(m_singleComment, &lists::SingleCommentPage::opened, this,
            [this] { enablePage(SingleCommentPage); });
    connect(&m_member, &core::MemberSession::accountStateChanged, this,
            &MainWindow::accountStateChanged);
    connect(&m_member, &core::MemberSession::accountChanged, this, &MainWindow::accountChanged);
    connect(&m_member, &core::MemberSession::fetchStarted, this, &MainWindow::fetchStarted);
    connect(&m_member, &core::MemberSession::fetchFinished, this, &MainWindow::historyFetched);
    connect(&m_member, &core::MemberSession::fetchResourceCount, this, [this](qint64 count) {
        if (m_fetchProgress) {
            m_fetchProgress->resourceCountRead(count);
        }
    });
    connect(&m_member, &core::MemberSession::fetchPageStored, this,
            [this](qint64 page, qsizetype stored, qsizetype total) {
                if (m_fetchProgress) {
                    m_fetchProgress->pageStored(page, stored, total);
                }
            });
    connect(&m_batchPage->run(), &batch::BatchRun::started, this, &MainWindow::updateControls);
    connect(&m_batchPage->run(), &batch::BatchRun::ended, this, &MainWindow::updateControls);
    connect(&m_batchPage->run(), &batch::BatchRun::started, m_messages, &QWidget::hide);
    connect(&m_batchPage->run(), &batch::BatchRun::ended, this, &MainWindow::showBatchEnd);
    // The run's progress in the status bar, also without a tray.
    // It changes every second while the run waits: redrawn in place, only when it changes.
    m_batchStatus = new ui::StatusLine(this);
    m_batchStatus->setObjectName(QStringLiteral("batchStatusLabel"));
    statusBar()->addWidget(m_batchStatus, 1);
    statusBar()->setSizeGripEnabled(false);
    connect(&m_batchPage->run(), &batch::BatchRun::progressChanged, this,
            [this] { m_batchStatus->setText(m_batchPage->run().statusText()); });
    // Every pending entry of the history, whatever the list shows.
    connect(m_downloadList, &lists::DownloadListPage::batchRequested, this,
            &MainWindow::offerBatch);
    connect(m_batchPage, &batch::BatchPage::rowsFilled, this, [this] { enablePage(BatchPage); });
    // What could not be kept is said at once.
    const auto keepFailed = [this](const QString& reason) {
        m_messages->showMessage(ui::MessageBar::Kind::Error, reason);
    };
    connect(m_batchPage, &batch::BatchPage::keepFailed, this, keepFailed);
    connect(&m_member, &core::MemberSession::keepFailed, this, keepFailed);
    connect(&m_member, &core::MemberSession::journalProblem, this, keepFailed);
    connect(&m_member, &core::MemberSession::postRefused, this,
            [this](const site::CommentTarget& target, const QString& reason) {
                m_messages->showMessage(
                    ui::MessageBar::Kind::Error,
                    QStringLiteral("评论未发表（%1）：%2").arg(target.title, reason));
            });
    connect(&m_member, &core::MemberSession::journalChanged, this, &MainWindow::journalChanged);

    restoreWindowState();
    startUp();
}

MainWindow::~MainWindow() {
    // Whatever still runs ends while the window can still take its signals.
    stopEverything();
}

void MainWindow::buildPages() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_messages = new ui::MessageBar(central);
    m_messages->setObjectName(QStringLiteral("windowMessages"));
    // The pages scroll, rather than cut their controls, where the window is smaller than they
    // need (a small screen at a high scale factor).
    auto* scroll = new QScrollArea(central);
    scroll->setObjectName(QStringLiteral("pagesScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_pages);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_messages);
    layout->addWidget(scroll);

    const auto addPage = [this](QWidget* page, const char* name, const QString& caption) {
        page->setObjectName(QString::fromLatin1(name));
        m_pages->addTab(page, caption);
    };
    addPage(buildLoginPage(), "loginPage", QStringLiteral("登录CSDN"));
    m_downloadList = new lists::DownloadListPage(m_member, m_settings.addresses);
    addPage(m_downloadList, "downloadListPage", QStringLiteral("下载资源列表"));
    m_singleComment = new lists::SingleCommentPage(m_member);
    addPage(m_singleComment, "singleCommentPage", QStringLiteral("单个评论"));
    QPointer<lists::DownloadListPage> downloadList = m_downloadList;
    m_batchPage = new batch::BatchPage(batch::BatchContext{
        m_member,
        *m_tray,
        *m_stopRating,
        comments::RandomSource::shared(),
        m_settings.blogAddress,
        m_settings.libraryPath(),
        [downloadList](bool enabled) {
            if (downloadList) {
                downloadList->setBatchButtonEnabled(enabled);
            }
        },
    });
    addPage(m_batchPage, "batchPage", QStringLiteral("批量评论"));
    addPage(buildStandardsPage(), "reviewStandardsPage", QStringLiteral("评论审核标准"));
    for (const Page page : {DownloadListPage, SingleCommentPage, BatchPage}) {
        m_pages->setTabEnabled(page, false);
    }
}

QWidget* MainWindow::buildLoginPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);

    // The login browser is a program of its own; the page says what it does.
    m_loginPanel = new QWidget(page);
    m_loginPanel->setObjectName(QStringLiteral("loginPanel"));
    m_loginPanel->setAutoFillBackground(true);
    m_loginPanel->setBackgroundRole(QPalette::Base);
    m_loginStatus = new QLabel(ui::CommonTexts::CheckingLabelHtml, m_loginPanel);
    m_loginStatus->setObjectName(QStringLiteral("loginStatusLabel"));
    m_loginStatus->setTextFormat(Qt::RichText);
    m_loginStatus->setWordWrap(true);
    m_loginStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_loginWindowButton = new QPushButton(LoginPageTexts::ShowLoginWindow, m_loginPanel);
    m_loginWindowButton->setObjectName(QStringLiteral("loginWindowButton"));
    m_loginWindowButton->hide();
    connect(m_loginWindowButton, &QPushButton::clicked, this, &MainWindow::showLoginPage);
    // The login from the member's own browser, beside the login program (the only way where
    // the program has no login browser).
    m_browserLoginButton = new QPushButton(LoginPageTexts::BrowserLogin, m_loginPanel);
    m_browserLoginButton->setObjectName(QStringLiteral("browserLoginButton"));
    m_browserLoginMenu = new QMenu(m_browserLoginButton);
    m_browserLoginMenu->setObjectName(QStringLiteral("browserLoginMenu"));
    m_browserLoginButton->setMenu(m_browserLoginMenu);
    connect(m_browserLoginMenu, &QMenu::aboutToShow, this, &MainWindow::fillBrowserLoginMenu);
    m_browserLoginNote = new QLabel(LoginPageTexts::browserLoginNote(), m_loginPanel);
    m_browserLoginNote->setObjectName(QStringLiteral("browserLoginNote"));
    m_browserLoginStatus = new QLabel(m_loginPanel);
    m_browserLoginStatus->setObjectName(QStringLiteral("browserLoginStatusLabel"));
    for (QLabel* label : {m_browserLoginNote, m_browserLoginStatus}) {
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    m_browserLoginButton->hide();
    m_browserLoginNote->hide();
    m_browserLoginStatus->hide();
    auto* panelLayout = new QVBoxLayout(m_loginPanel);
    panelLayout->addWidget(m_loginStatus);
    panelLayout->addWidget(m_loginWindowButton, 0, Qt::AlignHCenter);
    panelLayout->addSpacing(12);
    panelLayout->addWidget(m_browserLoginNote);
    panelLayout->addWidget(m_browserLoginButton, 0, Qt::AlignHCenter);
    panelLayout->addWidget(m_browserLoginStatus);
    panelLayout->addStretch();
    layout->addWidget(m_loginPanel, 1);

    m_fetchButton = new QPushButton(QStringLiteral("获取下载资源(&F)"), page);
    m_fetchButton->setObjectName(QStringLiteral("fetchHistoryButton"));
    m_fetchButton->setEnabled(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_fetchButton);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    m_progressCaption = new QLabel(QStringLiteral("获取下载资源进度："), page);
    m_progressCaption->setObjectName(QStringLiteral("fetchProgressLabel"));
    m_progressBar = new QProgressBar(page);
    m_progressBar->setObjectName(QStringLiteral("fetchProgressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("获取下载资源进度"));
    m_progressBar->setValue(0);
    m_progressCaption->setBuddy(m_progressBar);
    m_cancelFetch = new QPushButton(QStringLiteral("取消(&C)"), page);
    m_cancelFetch->setObjectName(QStringLiteral("cancelFetchButton"));
    m_cancelFetch->setToolTip(QStringLiteral("停止获取下载资源（Esc），保留已获取的部分"));
    m_cancelFetch->setEnabled(false);
    connect(m_cancelFetch, &QPushButton::clicked, &m_member, &core::MemberSession::cancelFetch);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progressCaption);
    progressRow->addWidget(m_progressBar, 1);
    progressRow->addWidget(m_cancelFetch);
    layout->addLayout(progressRow);

    m_fetchLog = new QPlainTextEdit(page);
    m_fetchLog->setObjectName(QStringLiteral("fetchLog"));
    m_fetchLog->setAccessibleName(QStringLiteral("获取日志"));
    m_fetchLog->setReadOnly(true);
    m_fetchLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_fetchLog, 1);

    m_reminder = new QLabel(ui::CommonTexts::Reminder, page);
    m_reminder->setObjectName(QStringLiteral("reminderLabel"));
    m_reminder->setWordWrap(true);
    m_switchAccount = new QPushButton(QStringLiteral("切换账号(&A)"), page);
    m_switchAccount->setObjectName(QStringLiteral("switchAccountButton"));
    connect(m_switchAccount, &QPushButton::clicked, this, &MainWindow::switchAccount);
    m_myComments = new QPushButton(QStringLiteral("我的评论(&M)"), page);
    m_myComments->setObjectName(QStringLiteral("myCommentsButton"));
    m_myComments->setEnabled(false); // until the account's journal is open
    connect(m_myComments, &QPushButton::clicked, this, &MainWindow::showCommentJournal);
    auto* reminderRow = new QHBoxLayout;
    reminderRow->addWidget(m_reminder, 1);
    reminderRow->addWidget(m_myComments);
    reminderRow->addWidget(m_switchAccount);
    layout->addLayout(reminderRow);
    QWidget::setTabOrder(m_myComments, m_switchAccount); // Tab goes left to right

    for (QWidget* hidden : std::initializer_list<QWidget*>{
             m_fetchButton, m_progressCaption, m_progressBar, m_cancelFetch, m_fetchLog, m_reminder,
             m_myComments, m_switchAccount}) {
        hidden->hide();
    }
    return page;
}

QWidget* MainWindow::buildStandardsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    m_standards = new QTextBrowser(page);
    m_standards->setObjectName(QStringLiteral("reviewStandardsView"));
    m_standards->setAccessibleName(QStringLiteral("评论审核标准"));
    m_standards->setContextMenuPolicy(Qt::NoContextMenu);
    m_standards->setOpenLinks(false);
    m_standards->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_standards->setHtml(WindowResources::reviewStandardsHtml());
    layout->addWidget(m_standards);
    return page;
}

void MainWindow::buildTrayMenu() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    const auto add = [this](const char* name, const QString& caption,
                            WindowResources::MenuIcon icon, auto handler) {
        QAction* action = m_trayMenu->addAction(WindowResources::menuIcon(icon), caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto separator = [this](const char* name) {
        m_trayMenu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    QAction* show = add("showWindowAction", QStringLiteral("显示窗口"),
                        WindowResources::ShowWindowIcon, &MainWindow::showWindow);
    m_trayMenu->setDefaultAction(show);
    // The batch page switches it on while a run goes and stops the run with it.
    m_stopRating = m_trayMenu->addAction(WindowResources::menuIcon(WindowResources::StopIcon),
                                         QStringLiteral("停止评价"));
    m_stopRating->setObjectName(QStringLiteral("stopRatingAction"));
    m_stopRating->setEnabled(false);
    add("commentLibraryAction", QStringLiteral("评论列表"), WindowResources::CommentListIcon,
        &MainWindow::openCommentLibrary);
    separator("linksSeparator");
    add("forum52pojieAction", QStringLiteral("吾爱破解"), WindowResources::ForumIcon,
        [this] { QDesktopServices::openUrl(m_settings.forum52pojie); });
    add("forumFishCAction", QStringLiteral("鱼C 论坛"), WindowResources::ForumIcon,
        [this] { QDesktopServices::openUrl(m_settings.forumFishC); });
    add("authorBlogAction", QStringLiteral("作者博客"), WindowResources::BlogIcon,
        [this] { QDesktopServices::openUrl(m_settings.blogAddress); });
    separator("exitSeparator");
    add("exitAction", QStringLiteral("退出工具"), WindowResources::ExitIcon,
        &MainWindow::exitProgram);
    m_tray->setMenu(m_trayMenu);
}

void MainWindow::startUp() {
    m_pages->setCurrentIndex(LoginPage);
    m_probeTimer.start(m_settings.probeDelay);
}

void MainWindow::enablePage(Page page) {
    m_pages->setTabEnabled(page, true);
    m_pages->setCurrentIndex(page);
}

void MainWindow::startLoginProbe() {
    m_probeTimer.stop();
    site::SiteReply* reply = m_member.site().get(m_settings.addresses.personalPage(), {}, this);
    connect(reply, &site::SiteReply::finished, this, [this](const site::SiteAnswer& answer) {
        probeAnswered(answer);
        Q_EMIT probeFinished();
    });
}

void MainWindow::probeAnswered(const site::SiteAnswer& answer) {
    if (answer.failed()) {
        ui::showErrorBox(this, *answer.error);
        return;
    }
    const site::ProbeAnswer member = site::readProbeAnswer(answer.body);
    if (member.loggedIn) {
        if (member.account) {
            showAccountHeader(member.account->name, member.account->points);
        }
        return;
    }
    m_member.setLoginNeeded(); // the login page opens
}

void MainWindow::showLoginPage() {
    setWindowTitle(ui::CommonTexts::WaitingCaption);
    m_loginPanel->show();
    // The member's browser logs in on every build; it is the only way without the login window.
    m_browserLoginNote->show();
    m_browserLoginButton->show();
    m_browserLoginButton->setEnabled(!m_checkingBrowserLogin);
    if (!m_settings.loginProgramBuilt) {
        m_loginStatus->setText(LoginPageTexts::notBuilt());
        m_loginWindowButton->hide();
        return;
    }
    const QString program = m_settings.loginProgramPath();
    m_loginStatus->setText(LoginPageTexts::waiting());
    m_loginWindowButton->setText(LoginPageTexts::ShowLoginWindow);
    m_loginWindowButton->show();
    m_profile.startLogin({.program = program,
                          .loginPage = m_settings.addresses.loginPage(),
                          .personalSpace = m_settings.addresses.personalSpace,
                          .geometry = geometry()});
}

void MainWindow::fillBrowserLoginMenu() {
    m_browserLoginMenu->clear();
    const core::FirefoxInstall firefox = m_settings.firefoxFolders.isEmpty()
                                             ? core::findFirefox()
                                             : core::findFirefox(m_settings.firefoxFolders);
    if (firefox.folder.isEmpty() || firefox.profiles.isEmpty()) {
        QAction* none = m_browserLoginMenu->addAction(firefox.folder.isEmpty()
                                                          ? LoginPageTexts::NoFirefoxEntry
                                                          : LoginPageTexts::NoFirefoxProfileEntry);
        none->setObjectName(QStringLiteral("noFirefoxAction"));
        none->setEnabled(false);
    }
    for (qsizetype i = 0; i < firefox.profiles.size(); ++i) {
        const core::FirefoxProfile& profile = firefox.profiles[i];
        QAction* entry =
            m_browserLoginMenu->addAction(LoginPageTexts::firefoxProfileEntry(profile));
        entry->setObjectName(QStringLiteral("firefoxProfileAction%1").arg(i));
        entry->setToolTip(QDir::toNativeSeparators(profile.path));
        connect(entry, &QAction::triggered, this, [this, path = profile.path] {
            tryBrowserLogin(core::firefoxLogin(path, m_settings.addresses));
        });
    }
    m_browserLoginMenu->addSeparator();
    QAction* file = m_browserLoginMenu->addAction(LoginPageTexts::CookiesFileEntry);
    file->setObjectName(QStringLiteral("cookiesFileAction"));
    connect(file, &QAction::triggered, this, &MainWindow::chooseCookiesFile);
}

void MainWindow::chooseCookiesFile() {
    // Opened without a loop of its own: the choice arrives as a signal.
    auto* dialog = new QFileDialog(this, LoginPageTexts::CookiesFileTitle, QDir::homePath(),
                                   QStringLiteral("Cookie 文件 (*.txt);;所有文件 (*)"));
    dialog->setObjectName(QStringLiteral("cookiesFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        tryBrowserLogin(core::cookiesFileLogin(path, m_settings.addresses));
    });
    dialog->open();
}

void MainWindow::tryBrowserLogin(const core::BrowserLogin& login) {
    if (m_checkingBrowserLogin ||
        m_member.accountState() == core::MemberSession::AccountState::LoggedIn) {
        return;
    }
    m_browserLoginStatus->show();
    if (!login.ok()) {
        m_browserLoginStatus->setText(LoginPageTexts::browserLoginFailed(login));
        return;
    }
    m_browserLoginStatus->setText(LoginPageTexts::browserLoginChecking(login.source));
    m_checkingBrowserLogin = true;
    m_browserLoginButton->setEnabled(false);
    m_profile.tryBrowserLogin(login.cookies);
    site::SiteReply* reply = m_member.site().get(m_settings.addresses.personalPage(), {}, this);
    connect(reply, &site::SiteReply::finished, this,
            [this, source = login.source](const site::SiteAnswer& answer) {
                browserLoginChecked(source, answer);
            });
}

void MainWindow::browserLoginChecked(const QString& source, const site::SiteAnswer& answer) {
    m_checkingBrowserLogin = false;
    m_browserLoginButton->setEnabled(true);
    if (m_member.accountState() == core::MemberSession::AccountState::LoggedIn) {
        return; // the login program logged the member in meanwhile: its cookies stay
    }
    const site::ProbeAnswer member =
        answer.failed() ? site::ProbeAnswer{} : site::readProbeAnswer(answer.body);
    if (!member.loggedIn || !member.account) {
        m_profile.dropTriedLogin();
        m_browserLoginStatus->setText(answer.failed()
                                          ? LoginPageTexts::browserLoginCheckFailed(*answer.error)
                                          : LoginPageTexts::browserLoginRejected(source));
        return;
    }
    if (const auto error = m_profile.keepTriedLogin()) {
        // Logged in for this run all the same; the next start asks again.
        m_messages->showMessage(
            ui::MessageBar::Kind::Error,
            QStringLiteral("无法保存浏览器登录（%1）：下次启动时需要重新登录。").arg(*error));
    }
    m_browserLoginStatus->clear();
    m_browserLoginStatus->hide();
    showAccountHeader(member.account->name, member.account->points);
}

void MainWindow::loginEnded(LoginProgram::Ending ending, const QString& detail) {
    if (ending == LoginProgram::Ending::LoggedIn ||
        m_member.accountState() != core::MemberSession::AccountState::LoggingIn) {
        return;
    }
    switch (ending) {
    case LoginProgram::Ending::FailedToStart:
        m_loginStatus->setText(LoginPageTexts::notStarted(m_settings.loginProgramPath(), detail));
        break;
    case LoginProgram::Ending::Crashed:
        m_loginStatus->setText(LoginPageTexts::crashed(detail));
        break;
    case LoginProgram::Ending::Closed:
    case LoginProgram::Ending::LoggedIn:
        m_loginStatus->setText(LoginPageTexts::closed());
        break;
    }
    m_loginWindowButton->setText(LoginPageTexts::OpenLoginWindowAgain);
}

void MainWindow::showAccountHeader(const QString& name, const QString& points) {
    const bool known = m_member.accountState() == core::MemberSession::AccountState::LoggedIn;
    m_member.setLoggedIn(name, points); // the window follows the session's state
    if (known) {
        accountStateChanged(core::MemberSession::AccountState::LoggedIn); // new to this window
    }
}

void MainWindow::accountStateChanged(core::MemberSession::AccountState state) {
    using State = core::MemberSession::AccountState;
    switch (state) {
    case State::LoggedIn:
        setWindowTitle(
            ui::CommonTexts::accountCaption(m_member.accountName(), m_member.accountPoints()));
        m_loginPanel->hide();
        m_loginWindowButton->hide();
        m_browserLoginButton->hide();
        m_browserLoginNote->hide();
        m_browserLoginStatus->hide();
        if (!m_accountShown) {
            m_fetchLog->clear();
        }
        showAccountControls(true);
        m_accountShown = true;
        if (m_messages->property("loginExpired").toBool()) {
            m_messages->hide();
            m_messages->setProperty("loginExpired", false);
        }
        updateControls();
        offerKeptBatch(m_member.accountName());
        break;
    case State::Expired:
        showLoginExpired(QString());
        updateControls();
        break;
    case State::LoggingIn:
        showAccountControls(false);
        showLoginPage();
        updateControls();
        break;
    case State::Unknown:
        break;
    }
}

void MainWindow::showLoginExpired(const QString& before) {
    m_messages->showMessage(ui::MessageBar::Kind::Error,
                            before + QStringLiteral("登录已失效，请重新登录。"
                                                    "已读取的列表和批量评论列表都会保留。"),
                            QStringLiteral("重新登录(&L)"), [this] { logInAgain(); });
    m_messages->setProperty("loginExpired", true);
}

void MainWindow::showAccountControls(bool shown) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_fetchButton, m_progressCaption, m_progressBar, m_cancelFetch, m_fetchLog, m_reminder,
             m_myComments, m_switchAccount}) {
        control->setVisible(shown);
    }
}

void MainWindow::logInAgain() {
    m_member.beginLogin(); // the login page opens
    enablePage(LoginPage);
}

void MainWindow::accountChanged(const QString& name) {
    if (m_keptBatchAccount.isNull() || m_keptBatchAccount == name) {
        return;
    }
    // The list stays kept for the member before; it is not posted under another login.
    m_batchPage->stopAll();
    m_batchPage->keepListIn({});
    m_batchPage->batchList().setEntries({});
    m_keptBatchAccount = QString();
    m_laterBatchPath.clear();
    m_singleComment->clearResource();
    m_batchStatus->clear();
    m_fetchProgress.reset(); // a fetch for the member before was dropped
    m_fetchLog->clear();
    m_progressBar->setValue(0);
    updateControls();
}

void MainWindow::offerKeptBatch(const QString& account) {
    if (!m_keptBatchAccount.isNull() || ui::isOpen(m_resumeQuestion)) {
        return; // offered once per login
    }
    m_keptBatchAccount = account;
    const QString path = m_settings.keptBatchFile(account);
    if (!m_batchPage->keepListIn(path)) {
        return; // another program works on it: it is theirs (the window says so)
    }
    const core::BatchStore store(path);
    const core::KeptList kept = store.read();
    const QString shownPath = QDir::toNativeSeparators(path);
    switch (kept.status) {
    case core::KeptList::Status::Missing:
        return;
    case core::KeptList::Status::Newer:
        // Left as it is for the newer program; this one keeps nothing there meanwhile.
        m_batchPage->keepListNowhere();
        m_messages->showMessage(ui::MessageBar::Kind::Warning,
                                QStringLiteral("上次的批量评论列表 %1 由较新版本的程序保存，"
                                               "此版本不能读取，已原样保留")
                                    .arg(shownPath));
        return;
    case core::KeptList::Status::Unreadable: {
        const std::optional<QString> aside = store.setAside();
        m_messages->showMessage(ui::MessageBar::Kind::Error,
                                aside
                                    ? QStringLiteral("上次的批量评论列表无法读取（%1），已移到 %2")
                                          .arg(kept.problem, QDir::toNativeSeparators(*aside))
                                    : QStringLiteral("上次的批量评论列表 %1 无法读取（%2）")
                                          .arg(shownPath, kept.problem));
        if (!aside) {
            m_batchPage->keepListNowhere(); // never written over
        }
        return;
    }
    case core::KeptList::Status::Loaded:
        break;
    }
    if (!kept.badRows.isEmpty()) {
        // The rows it cannot read go aside alone; the others are the list.
        const core::BatchStore::SetAside aside = store.setAsideRows(kept);
        if (!aside.path) {
            m_batchPage->keepListNowhere(); // never written over
            m_messages->showMessage(
                ui::MessageBar::Kind::Error,
                QStringLiteral("上次的批量评论列表 %1 中有无法读取的行：%2。这些行无法另存（%3），"
                               "列表未载入，文件原样保留")
                    .arg(shownPath, kept.badRowsText(), aside.error));
            return;
        }
        m_messages->showMessage(
            ui::MessageBar::Kind::Warning,
            QStringLiteral("上次的批量评论列表中有 %1 行无法读取，已另存到 %2：%3。"
                           "其余 %4 行不受影响")
                .arg(kept.badRows.size())
                .arg(QDir::toNativeSeparators(*aside.path), kept.badRowsText())
                .arg(kept.rows.size()));
    }
    const int left = core::postableRows(kept.rows);
    if (left == 0) {
        store.remove(); // nothing left to do in it
        return;
    }
    m_batchPage->holdKeptList(); // the file stays as it is until the member answers
    m_resumeQuestion = ui::askChoice(
        this, QMessageBox::Question, ui::CommonTexts::NoticeTitle,
        QStringLiteral("上次的批量评论列表还有 %1 条没有发表。载入这个列表吗？"
                       "载入后点击“开始评价”即可继续。\n"
                       "“以后再说”原样保留它，下次启动时再问；“丢弃这个列表”把它删除。")
            .arg(left),
        this,
        {{QStringLiteral("载入(&L)"),
          [this, path, rows = kept.rows] {
              loadKeptList(path, rows);
          }},
         {QStringLiteral("以后再说(&N)"),
          [this, path, shownPath] {
              // Nothing of this run is kept there: the file waits for the next start as it is.
              m_batchPage->keepListNowhere();
              m_laterBatchPath = path;
              m_messages->showMessage(
                  ui::MessageBar::Kind::Information,
                  QStringLiteral("上次的批量评论列表已原样保留（%1），下次启动时再问")
                      .arg(shownPath));
          }},
         {QStringLiteral("丢弃这个列表(&D)"),
          [this, path, shownPath, left] {
              if (!m_batchPage->keepListIn(path)) {
                  return; // another program took it meanwhile (the window says so)
              }
              core::BatchStore(path).remove();
              m_messages->showMessage(
                  ui::MessageBar::Kind::Information,
                  QStringLiteral("已丢弃上次的批量评论列表（%1 条没有发表）：%2")
                      .arg(left)
                      .arg(shownPath));
          }}},
        1);
}

bool MainWindow::loadKeptList(const QString& path, const QList<core::BatchEntry>& rows) {
    if (!m_batchPage->keepListIn(path)) {
        return false; // another program works on it (the window says so)
    }
    m_batchPage->batchList().setEntries(rows);
    enablePage(BatchPage);
    return true;
}

void MainWindow::offerBatch() {
    const auto offerRows = [this] {
        m_batchPage->offerRows(m_member.history().entries(), m_downloadList->includesTooEarly());
    };
    if (m_laterBatchPath.isEmpty()) {
        offerRows();
        return;
    }
    if (ui::isOpen(m_laterQuestion) || m_batchPage->busy()) {
        return;
    }
    // Read again: another program may have changed or taken it meanwhile.
    const core::KeptList kept = core::BatchStore(m_laterBatchPath).read();
    const int left = kept.status == core::KeptList::Status::Loaded && kept.badRows.isEmpty()
                         ? core::postableRows(kept.rows)
                         : 0;
    if (left == 0) {
        m_laterBatchPath.clear(); // nothing there waits any more: this run keeps its list
        offerRows();
        return;
    }
    const QString path = m_laterBatchPath;
    m_laterQuestion = ui::askChoice(
        this, QMessageBox::Question, ui::CommonTexts::NoticeTitle,
        QStringLiteral("上次的批量评论列表还有 %1 条没有发表，已留待以后。\n"
                       "载入它，还是新建一个列表？新建的列表会替换上次的列表。")
            .arg(left),
        this,
        {{QStringLiteral("载入上次的列表(&L)"),
          [this, path, rows = kept.rows] {
              if (m_batchPage->busy() || m_batchPage->batchList().holdsWork() ||
                  !loadKeptList(path, rows)) {
                  return; // a list of this run has work in it meanwhile, or another program
              }
              m_laterBatchPath.clear();
              m_messages->showMessage(ui::MessageBar::Kind::Information,
                                      QStringLiteral("已载入上次的批量评论列表（%1 条没有发表）")
                                          .arg(core::postableRows(rows)));
          }},
         {QStringLiteral("新建并替换上次的列表(&R)"),
          [this, path, offerRows] {
              if (!m_batchPage->keepListIn(path)) {
                  return; // another program works on it (the window says so)
              }
              m_laterBatchPath.clear();
              offerRows();
          }},
         {QStringLiteral("取消"), {}}},
        2);
}

void MainWindow::switchAccount() {
    if (ui::isOpen(m_switchQuestion)) {
        return;
    }
    if (m_batchPage->batchList().holdsWork()) {
        m_switchQuestion = ui::askChoice(
            this, QMessageBox::Question, ui::CommonTexts::NoticeTitle,
            QStringLiteral("切换账号将清空批量评论列表（其中已有评论、评分或评价结果），"
                           "确定要切换吗？"),
            this,
            {{QStringLiteral("切换并清空(&S)"),
              [this] {
                  forgetAccount();
              }},
             {QStringLiteral("取消"), {}}},
            1);
        return;
    }
    forgetAccount();
}

void MainWindow::showCommentJournal() {
    core::CommentJournal* journal = m_member.journal();
    if (journal == nullptr) {
        return;
    }
    if (!m_journalDialog) {
        m_journalDialog = new CommentJournalDialog(this);
        m_journalDialog->setJournal(journal);
    }
    m_journalDialog->show();
    m_journalDialog->raise();
    m_journalDialog->activateWindow();
}

void MainWindow::journalChanged() {
    if (m_journalDialog) {
        const core::CommentJournal* journal = m_member.journal();
        m_journalDialog->setJournal(journal);
        if (journal == nullptr) {
            m_journalDialog->close();
        }
    }
    updateControls();
}

void MainWindow::forgetAccount() {
    if (m_batchPage->run().running() || m_member.fetching()) {
        return; // the rules allow no switch then; a question answered late changes nothing
    }
    m_profile.forgetLogin();
    // Nothing of the previous account stays: its history, lists and the batch list this window
    // keeps. A kept list left for later, a newer one's or another program's stays as it is.
    const QString keptList = m_batchPage->keptListPath();
    m_batchPage->keepListIn({});
    if (!keptList.isEmpty()) {
        core::BatchStore(keptList).remove();
    }
    m_keptBatchAccount = QString();
    m_laterBatchPath.clear();
    m_singleComment->clearResource();
    m_batchPage->batchList().setEntries({});
    m_fetchLog->clear();
    m_progressBar->setValue(0);
    m_messages->hide();
    m_batchStatus->clear();
    for (const Page page : {DownloadListPage, SingleCommentPage, BatchPage}) {
        m_pages->setTabEnabled(page, false);
    }
    m_accountShown = false;
    m_member.forgetAccount(); // the login page opens
    enablePage(LoginPage);
}

void MainWindow::fetchHistory() {
    m_member.fetchHistory();
}

void MainWindow::fetchStarted() {
    m_progressBar->setValue(0);
    m_fetchProgress = std::make_unique<lists::FetchProgress>(*m_fetchLog, *m_progressBar);
    updateControls();
}

void MainWindow::historyFetched(const core::FetchOutcome& outcome) {
    if (m_fetchProgress) {
        m_fetchProgress->flush();
        m_fetchProgress.reset();
    }
    updateControls(); // a fetch can be repeated however the last one ended
    const site::HistoryFetchResult& result = outcome.result;
    m_fetchLog->appendPlainText(QString());
    m_fetchLog->appendPlainText(lists::FetchProgress::summary(
        result.elapsedSeconds(), outcome.entriesRead, result.interrupted()));
    m_progressBar->setValue(m_progressBar->maximum());
    enablePage(DownloadListPage);
    if (result.loginRequired) {
        return; // the window says the login is gone, with the way back
    }
    if (outcome.keptPrevious && result.error) {
        m_messages->showMessage(ui::MessageBar::Kind::Warning,
                                QStringLiteral("获取失败，已保留上次的列表：") + *result.error,
                                QStringLiteral("重试(&R)"), [this] { fetchHistory(); });
        return;
    }
    std::optional<QString> error = result.error;
    if (!error && !m_downloadList->pointsError().isEmpty()) {
        error = m_downloadList->pointsError();
    }
    if (error) {
        ui::showErrorBox(this, *error);
    }
}

void MainWindow::showBatchEnd(core::BatchRunEnding ending, int, const QString&,
                              const QString& error) {
    using Kind = ui::MessageBar::Kind;
    const Kind kind =
        ending == core::BatchRunEnding::Completed ? Kind::Positive
        : ending == core::BatchRunEnding::Stopped ? Kind::Information
        : ending == core::BatchRunEnding::Cancelled || ending == core::BatchRunEnding::WaitedTooLong
            ? Kind::Warning
            : Kind::Error;
    QString text = m_batchPage->run().statusText();
    if (ending == core::BatchRunEnding::LoginExpired) {
        showLoginExpired(text + QStringLiteral("。"));
        return;
    }
    if (!error.isEmpty()) {
        text += QStringLiteral("：") + error;
    }
    m_messages->showMessage(kind, text);
}

void MainWindow::stopEverything() {
    m_member.cancelFetch();
    m_batchPage->stopAll();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        (m_member.fetching() || m_batchPage->generator().running())) {
        m_member.cancelFetch();
        if (m_batchPage->generator().running()) {
            m_batchPage->generator().stopGenerating();
        }
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::updateControls() {
    const bool running = m_batchPage->run().running();
    const bool fetching = m_member.fetching();
    // The login is gone, or the member is logging in again after it went.
    const auto account = m_member.accountState();
    const bool expired =
        account == core::MemberSession::AccountState::Expired ||
        (account == core::MemberSession::AccountState::LoggingIn && m_accountShown);
    const QString expiredReason = QStringLiteral("登录已失效：请先重新登录");
    // Switching accounts or fetching during a run would let the old account's list post under
    // another login, or mix two histories; a post of its own during a run would fail the run's
    // next row; a run or a post during a fetch would act on a history still being read.
    const QString runReason = QStringLiteral("批量评价进行中：请在评价结束或停止后再操作");
    m_fetchButton->setEnabled(m_accountShown && !fetching && !running && !expired);
    m_fetchButton->setToolTip(running ? runReason : expired ? expiredReason : QString());
    m_cancelFetch->setEnabled(fetching);
    const bool journal = m_member.journal() != nullptr;
    m_myComments->setEnabled(journal);
    m_myComments->setToolTip(
        journal ? QString()
        : m_member.accountName().isEmpty()
            ? QStringLiteral("登录后可查看本账号发表过的评论")
            : QStringLiteral("本账号的评论记录无法打开：评论记录能写入之前不会发表评论"));
    m_switchAccount->setEnabled(!fetching && !running);
    m_switchAccount->setToolTip(running ? runReason
                                : fetching
                                    ? QStringLiteral("正在获取下载资源：获取结束后才能切换账号")
                                    : QString());
    m_singleComment->setBlocked(
        running    ? QStringLiteral("批量评价进行中：请在批量评价结束或停止后再发表单个评论")
        : fetching ? QStringLiteral("正在获取下载资源：获取结束后才能评论")
        : expired  ? expiredReason
                   : QString());
    m_batchPage->setStartBlocked(fetching
                                     ? QStringLiteral("正在获取下载资源：获取结束后才能开始评价")
                                 : expired ? expiredReason
                                           : QString());
    // The run itself switches these off while it goes; this says why.
    m_downloadList->setBatchBlockedReason(running ? runReason : QString());
    m_batchPage->setGenerateBlockedReason(running ? runReason : QString());
}

void MainWindow::fitToScreen() {
    // What the pages need to show every control whole, with the window's margins and status bar;
    // the member may enlarge it and maximise it, and it is kept. On a screen too small for it
    // (a high scale factor) the pages scroll instead of cutting their captions.
    const QSize needed =
        m_pages->minimumSizeHint() + QSize(8, 8 + statusBar()->sizeHint().height());
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown == nullptr) {
        resize(needed.expandedTo(ClientSize));
        return;
    }
    const QRect available = shown->availableGeometry();
    setMinimumSize(fittedMinimum(needed, available));
    resize(fittedSize(needed, ClientSize, available));
    const QRect frame(QPoint(), size() + FrameAllowance);
    move(keptOnScreen(frame.translated(available.center() - frame.center()), available).topLeft());
}

void MainWindow::keepOnScreen() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown == nullptr) {
        return;
    }
    const QRect available = shown->availableGeometry();
    const QRect frame(pos(), size() + FrameAllowance);
    const QRect kept = keptOnScreen(frame, available);
    resize(kept.size() - FrameAllowance);
    move(kept.topLeft());
}

void MainWindow::restoreWindowState() {
    const std::unique_ptr<QSettings> kept = m_settings.windowState();
    if (restoreGeometry(kept->value(QStringLiteral("window/geometry")).toByteArray())) {
        keepOnScreen(); // kept on another screen or at another scale
    }
    m_downloadList->restoreState(*kept);
    m_singleComment->restoreState(*kept);
    m_batchPage->restoreState(*kept);
}

void MainWindow::keepWindowState() const {
    const std::unique_ptr<QSettings> kept = m_settings.windowState();
    kept->setValue(QStringLiteral("window/geometry"), saveGeometry());
    m_downloadList->saveState(*kept);
    m_singleComment->saveState(*kept);
    m_batchPage->saveState(*kept);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_batchPage->run().running() && !m_closeConfirmed) {
        event->ignore();
        if (ui::isOpen(m_closeQuestion)) {
            m_closeQuestion->raise(); // asked once, however often the window is told to close
            return;
        }
        m_closeQuestion =
            ui::askChoice(this, QMessageBox::Question, ui::CommonTexts::NoticeTitle,
                          QStringLiteral("批量评价正在进行。停止评价并退出程序吗？"), this,
                          {{QStringLiteral("停止并退出(&Q)"),
                            [this] {
                                m_closeConfirmed = true;
                                close();
                            }},
                           {QStringLiteral("取消"), {}}},
                          1);
        return;
    }
    stopEverything();
    keepWindowState();
    m_batchPage->flushKeptList();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && ui::TrayIcon::available()) {
        // Hidden to the tray instead of the taskbar; shown again from the tray menu.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

void MainWindow::showWindow() {
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::exitProgram() {
    close(); // asks first while a batch run goes
}

void MainWindow::openCommentLibrary() {
    m_batchPage->openCommentLibrary();
}

} // namespace quillora::shell
