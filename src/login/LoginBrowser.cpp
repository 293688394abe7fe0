/*
 * Puts a web view on the caller's profile, turns the end of each load, failed ones included, into
 * a signal, and reads a page in two chained asynchronous steps.
 */
#include "login/LoginBrowser.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace quillora::login {

LoginBrowser::LoginBrowser(QWebEngineProfile* profile, QWidget* parent)
    : QWebEngineView(parent) {
    setPage(new QWebEnginePage(profile, this));
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) { Q_EMIT documentComplete(); });
}

// Runs before the base class deletes the page, so answers given during that deletion find the flag
// false.
LoginBrowser::~LoginBrowser() {
    *m_alive = false;
}

void LoginBrowser::showHtml(const QString& html) {
    setHtml(html, QUrl(QStringLiteral("about:blank")));
}

void LoginBrowser::navigate(const QUrl& address) {
    load(address);
}

void LoginBrowser::readDocument(std::function<void(const QString&, const QString&)> done) {
    QWebEnginePage* const current = page();
    // The markup is requested once the text has arrived; both callbacks share the flag, which so
    // outlives the browser.
    current->toPlainText([alive = m_alive, current, done = std::move(done)](const QString& text) {
        if (!*alive) {
            return;
        }
        current->toHtml([alive, done, text](const QString& html) {
            if (*alive) {
                done(text, html);
            }
        });
    });
}

} // namespace quillora::login
