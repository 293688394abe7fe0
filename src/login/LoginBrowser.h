#pragma once

#include <QWebEngineView>

#include <functional>
#include <memory>

class QWebEngineProfile;

namespace quillora::login {

// The embedded browser in which the member logs in.
class LoginBrowser final : public QWebEngineView {
    Q_OBJECT
public:
    LoginBrowser(QWebEngineProfile* profile, QWidget* parent);
    ~LoginBrowser() override;

    // Shows an HTML text in place of the current page, with no request to the site.
    void showHtml(const QString& html);
    // Loads a web address.
    void navigate(const QUrl& address);

    // Reads the document's visible text and its markup, then calls `done` with both (empty
    // texts when the page cannot be read). The call comes later, from the event loop.
    void readDocument(std::function<void(const QString& text, const QString& html)> done);

Q_SIGNALS:
    // The top-level document finished loading (also after showHtml).
    void documentComplete();

private:
    // Reads still under way are answered (empty) while the page is destroyed; they must not
    // touch this browser then.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quillora::login
