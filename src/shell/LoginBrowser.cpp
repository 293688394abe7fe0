/*
 * Shows web pages on a given browser profile, signals each finished load and hands the document's
 * text and markup to a callback.
 */
#include "LoginBrowser.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace quillora::shell {

LoginBrowser::LoginBrowser(QWebEngineProfile* profile, QWidget* parent)
    : QWebEngineView(parent) {
    // The profile is given to the page when it is built; the page belongs to the view and must be
    // gone before the profile is.
    setPage(new QWebEnginePage(profile, this));
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
    // The success flag is dropped, so a failed load signals too.
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) { Q_EMIT documentComplete(); });
}

void LoginBrowser::showHtml(const QString& html) {
    setHtml(html, QUrl(QStringLiteral("about:blank")));
}

void LoginBrowser::navigate(const QUrl& address) {
    load(address);
}

void LoginBrowser::readDocument(std::function<void(const QString&, const QString&)> done) {
    // Both reads answer later. If the view is gone before the text arrives, `done` is not called.
    QPointer<LoginBrowser> self(this);
    page()->toPlainText([self, done = std::move(done)](const QString& text) {
        if (!self) {
            return;
        }
        self->page()->toHtml([done, text](const QString& html) { done(text, html); });
    });
}

} // namespace quillora::shell
