#include "gui/window/LoginPage.h"

#include "core/account/FirefoxProfiles.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/window/LoginPageTexts.h"
#include "gui/window/LoginProfile.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillora::window {

LoginPage::LoginPage(const WindowSettings& settings, core::Account& account,
                     const core::Availability& availability, LoginProfile& profile, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_account(account)
    , m_availability(availability)
    , m_profile(profile) {
    setObjectName(QStringLiteral("loginPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    buildLoginPanel(*layout);
    buildAccountControls(*layout);

    m_probeTimer.setObjectName(QStringLiteral("loginProbeTimer"));
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, &m_account, &core::Account::probe);
    connect(&m_account, &core::Account::probeFinished, this, &LoginPage::probeFinished);
    connect(&m_account, &core::Account::stateChanged, this, &LoginPage::accountStateChanged);
    // The login providers report to the account; a member signed out is forgotten by them too.
    connect(&m_profile, &LoginProfile::accountRecognised, &m_account, &core::Account::recognise);
    connect(&m_profile, &LoginProfile::loginEnded, this, &LoginPage::loginEnded);
    connect(&m_account, &core::Account::signedOut, &m_profile, &LoginProfile::forgetLogin);
    // The controls keep the state they are built with until the account is first heard of.
    connect(&m_availability, &core::Availability::changed, this, &LoginPage::updateAccountControls);
}

void LoginPage::updateAccountControls() {
    const auto show = [](QPushButton& button, const core::Permission& permission) {
        button.setEnabled(permission.allowed);
        button.setToolTip(permission.reason);
    };
    show(*m_fetchButton, m_availability.fetchHistory());
    m_cancelFetch->setEnabled(m_availability.cancelFetch().allowed); // its tooltip stays
    show(*m_myComments, m_availability.showJournal());
    show(*m_switchAccount, m_availability.switchAccount());
}

void LoginPage::buildLoginPanel(QVBoxLayout& layout) {
    QWidget* page = this;
    // The login browser is a program of its own; the page says what it does.
    m_loginPanel = new QWidget(page);
    m_loginPanel->setObjectName(QStringLiteral("loginPanel"));
    m_loginPanel->setAutoFillBackground(true);
    m_loginPanel->setBackgroundRole(QPalette::Base);
    m_loginStatus = new QLabel(widgets::CommonTexts::CheckingLabelHtml, m_loginPanel);
    m_loginStatus->setObjectName(QStringLiteral("loginStatusLabel"));
    m_loginStatus->setTextFormat(Qt::RichText);
    m_loginStatus->setWordWrap(true);
    m_loginStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_loginWindowButton = new QPushButton(LoginPageTexts::ShowLoginWindow, m_loginPanel);
    m_loginWindowButton->setObjectName(QStringLiteral("loginWindowButton"));
    m_loginWindowButton->hide();
    connect(m_loginWindowButton, &QPushButton::clicked, this, &LoginPage::showLoginPage);
    // The login from the member's own browser, beside the login program (the only way where
    // the program has no login browser).
    m_browserLoginButton = new QPushButton(LoginPageTexts::BrowserLogin, m_loginPanel);
    m_browserLoginButton->setObjectName(QStringLiteral("browserLoginButton"));
    m_browserLoginMenu = new QMenu(m_browserLoginButton);
    m_browserLoginMenu->setObjectName(QStringLiteral("browserLoginMenu"));
    m_browserLoginButton->setMenu(m_browserLoginMenu);
    connect(m_browserLoginMenu, &QMenu::aboutToShow, this, &LoginPage::fillBrowserLoginMenu);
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
    layout.addWidget(m_loginPanel, 1);
}

void LoginPage::buildAccountControls(QVBoxLayout& layout) {
    QWidget* page = this;
    m_fetchButton = new QPushButton(QStringLiteral("获取下载资源(&F)"), page);
    m_fetchButton->setObjectName(QStringLiteral("fetchHistoryButton"));
    m_fetchButton->setEnabled(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_fetchButton);
    buttonRow->addStretch();
    layout.addLayout(buttonRow);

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
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progressCaption);
    progressRow->addWidget(m_progressBar, 1);
    progressRow->addWidget(m_cancelFetch);
    layout.addLayout(progressRow);

    m_fetchLog = new QPlainTextEdit(page);
    m_fetchLog->setObjectName(QStringLiteral("fetchLog"));
    m_fetchLog->setAccessibleName(QStringLiteral("获取日志"));
    m_fetchLog->setReadOnly(true);
    m_fetchLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout.addWidget(m_fetchLog, 1);

    m_reminder = new QLabel(widgets::CommonTexts::Reminder, page);
    m_reminder->setObjectName(QStringLiteral("reminderLabel"));
    m_reminder->setWordWrap(true);
    m_switchAccount = new QPushButton(QStringLiteral("切换账号(&A)"), page);
    m_switchAccount->setObjectName(QStringLiteral("switchAccountButton"));
    m_myComments = new QPushButton(QStringLiteral("我的评论(&M)"), page);
    m_myComments->setObjectName(QStringLiteral("myCommentsButton"));
    m_myComments->setEnabled(false); // until the account's journal is open
    auto* reminderRow = new QHBoxLayout;
    reminderRow->addWidget(m_reminder, 1);
    reminderRow->addWidget(m_myComments);
    reminderRow->addWidget(m_switchAccount);
    layout.addLayout(reminderRow);
    QWidget::setTabOrder(m_myComments, m_switchAccount); // Tab goes left to right
    showAccountControls(false);
}

void LoginPage::probeAfter(std::chrono::milliseconds delay) {
    m_probeTimer.start(delay);
}

void LoginPage::probeFinished(const core::LoginProbeResult& result) {
    if (result.answer.failed()) {
        widgets::showErrorBox(window(), *result.answer.error);
    }
}

void LoginPage::accountStateChanged(core::Account::State state) {
    switch (state) {
    case core::Account::State::LoggedIn:
        m_loginPanel->hide();
        m_loginWindowButton->hide();
        m_browserLoginButton->hide();
        m_browserLoginNote->hide();
        m_browserLoginStatus->hide();
        showAccountControls(true);
        break;
    case core::Account::State::LoggingIn:
        showAccountControls(false);
        showLoginPage();
        break;
    case core::Account::State::Expired:
    case core::Account::State::Unknown:
        break;
    }
}

void LoginPage::showAccountControls(bool shown) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_fetchButton, m_progressCaption, m_progressBar, m_cancelFetch, m_fetchLog, m_reminder,
             m_myComments, m_switchAccount}) {
        control->setVisible(shown);
    }
}

void LoginPage::showLoginPage() {
    window()->setWindowTitle(widgets::CommonTexts::WaitingCaption);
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
                          .geometry = window()->geometry()});
}

void LoginPage::fillBrowserLoginMenu() {
    m_browserLoginMenu->clear();
    if (!m_settings.demoLoginCookiesPath.isEmpty()) {
        QAction* demo = m_browserLoginMenu->addAction(LoginPageTexts::DemoLoginEntry);
        demo->setObjectName(QStringLiteral("demoLoginAction"));
        demo->setToolTip(QDir::toNativeSeparators(m_settings.demoLoginCookiesPath));
        connect(demo, &QAction::triggered, this, [this] {
            tryBrowserLogin(
                core::cookiesFileLogin(m_settings.demoLoginCookiesPath, m_settings.addresses));
        });
        m_browserLoginMenu->addSeparator();
    }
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
    connect(file, &QAction::triggered, this, &LoginPage::chooseCookiesFile);
}

void LoginPage::chooseCookiesFile() {
    // Opened without a loop of its own: the choice arrives as a signal.
    auto* dialog = new QFileDialog(window(), LoginPageTexts::CookiesFileTitle, QDir::homePath(),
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

void LoginPage::tryBrowserLogin(const core::BrowserLogin& login) {
    if (m_checkingBrowserLogin || m_account.state() == core::Account::State::LoggedIn) {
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
    connect(m_account.check(this), &core::LoginProbe::finished, this,
            [this, source = login.source](const core::LoginProbeResult& result) {
                browserLoginChecked(source, result);
            });
}

void LoginPage::browserLoginChecked(const QString& source, const core::LoginProbeResult& result) {
    m_checkingBrowserLogin = false;
    m_browserLoginButton->setEnabled(true);
    if (m_account.state() == core::Account::State::LoggedIn) {
        return; // the login program logged the member in meanwhile: its cookies stay
    }
    if (!result.member.loggedIn || !result.member.account) {
        m_profile.dropTriedLogin();
        m_browserLoginStatus->setText(
            result.answer.failed() ? LoginPageTexts::browserLoginCheckFailed(*result.answer.error)
                                   : LoginPageTexts::browserLoginRejected(source));
        return;
    }
    if (const auto error = m_profile.keepTriedLogin()) {
        // Logged in for this run all the same; the next start asks again.
        Q_EMIT problem(
            QStringLiteral("无法保存浏览器登录（%1）：下次启动时需要重新登录。").arg(*error));
    }
    m_browserLoginStatus->clear();
    m_browserLoginStatus->hide();
    m_account.recognise(result.member.account->name, result.member.account->points);
}

void LoginPage::loginEnded(LoginProgram::Ending ending, const QString& detail) {
    if (ending == LoginProgram::Ending::LoggedIn ||
        m_account.state() != core::Account::State::LoggingIn) {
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

} // namespace quillora::window
