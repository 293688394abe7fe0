#pragma once

#include <QNetworkCookie>
#include <QString>
#include <QUrl>
#include <QWidget>

class QWebEngineProfile;

namespace quillora::login {

class LoginBrowser;

// What the login window is started with.
struct LoginOptions {
    QString profileName;      // the browser profile's name
    QString storagePath;      // where the profile keeps its files; empty: the engine's default
    QUrl loginPage;           // the site's login page
    QString personalSpace;    // the personal space's address, as the site's name link reads
    bool forgetLogin = false; // drop every cookie the profile kept before the page loads
};

// The site's login page in a window of its own, over the browser profile that keeps the
// member's login. Says when the page shows a logged-in member, and every cookie the browser
// stores or drops meanwhile.
class LoginWindow final : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(LoginOptions options, QWidget* parent = nullptr);
    ~LoginWindow() override;

    // Stores a cookie the site set on a request of the window program's.
    void setSiteCookie(const QNetworkCookie& cookie, const QUrl& url);
    // Shows the window above the others, also when it was minimised.
    void bringToFront();
    // Lets go of the page and the profile, which writes its files as it closes; the window
    // stays, empty and hidden.
    void releaseEngine();

Q_SIGNALS:
    void cookieAdded(const QNetworkCookie& cookie);
    void cookieRemoved(const QNetworkCookie& cookie);
    // Once per window: the page shows this member logged in.
    void accountRecognised(const QString& name, const QString& points);
    // The member closed the window before logging in.
    void closedByMember();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void readPage();

    LoginOptions m_options;
    QWebEngineProfile* m_profile = nullptr; // child, until released
    LoginBrowser* m_browser = nullptr;      // child, until released
    bool m_recognised = false;
};

} // namespace quillora::login
