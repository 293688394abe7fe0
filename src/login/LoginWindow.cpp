/*
 * Shows the login page over a profile it owns and watches for a logged-in member. The constructor
 * connects to the cookie store before it deletes or loads cookies, then shows a placeholder and
 * starts the real page. Each finished document is read and parsed, and the first that yields an
 * account sets m_recognised, which silences later reads and the close signal. Releasing the engine
 * leaves both pointers null.
 */
#include "login/LoginWindow.h"

#include "gui/widgets/CommonTexts.h"
#include "login/LoginBrowser.h"
#include "resources/WindowResources.h"
#include "site/AccountReader.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace quillora::login {

LoginWindow::LoginWindow(LoginOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("loginWindow"));
    setWindowTitle(widgets::CommonTexts::WaitingCaption);
    setWindowIcon(resources::WindowResources::programIcon());

    m_profile = new QWebEngineProfile(m_options.profileName, this);
    if (!m_options.storagePath.isEmpty()) {
        m_profile->setPersistentStoragePath(m_options.storagePath);
        m_profile->setCachePath(m_options.storagePath + QStringLiteral("/cache"));
    }
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    QWebEngineCookieStore* store = m_profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &LoginWindow::cookieAdded);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &LoginWindow::cookieRemoved);
    if (m_options.forgetLogin) {
        store->deleteAllCookies();
    } else {
        store->loadAllCookies(); // where the engine reports what it kept, the window hears it
    }

    m_browser = new LoginBrowser(m_profile, this);
    m_browser->setObjectName(QStringLiteral("loginBrowser"));
    m_browser->setAccessibleName(QStringLiteral("登录网页"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    connect(m_browser, &LoginBrowser::documentComplete, this, &LoginWindow::readPage);
    m_browser->showHtml(widgets::CommonTexts::LoadingLoginHtml);
    m_browser->navigate(m_options.loginPage);
}

LoginWindow::~LoginWindow() {
    releaseEngine();
}

void LoginWindow::setSiteCookie(const QNetworkCookie& cookie, const QUrl& url) {
    // Null once releaseEngine has run; a cookie that arrives after that is dropped.
    if (m_profile != nullptr) {
        m_profile->cookieStore()->setCookie(cookie, url);
    }
}

void LoginWindow::bringToFront() {
    // Only the minimised bit is cleared, so a window minimised while maximised comes back
    // maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void LoginWindow::releaseEngine() {
    // The page goes before the profile it uses.
    delete m_browser;
    // With the pointers nulled a second call deletes nothing, as when the destructor follows an
    // earlier release.
    m_browser = nullptr;
    delete m_profile;
    m_profile = nullptr;
}

void LoginWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!m_recognised) {
        Q_EMIT closedByMember();
    }
}

void LoginWindow::readPage() {
    QPointer<LoginWindow> self(this);
    m_browser->readDocument([self](const QString& text, const QString& html) {
        // Several reads can be under way, one per finished document; answers after the first
        // recognised account stop here.
        if (!self || self->m_recognised) {
            return;
        }
        if (const auto account =
                site::readBrowserAccount(text, html, self->m_options.personalSpace)) {
            // Set before the signal, because a slot may close the window or release the engine
            // while it is being emitted.
            self->m_recognised = true;
            Q_EMIT self->accountRecognised(account->name, account->points);
        }
    });
}

} // namespace quillora::login
