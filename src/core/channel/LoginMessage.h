#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

#include <optional>

namespace quillora::core {

// One line between the window and its login program, each way through the program's standard
// input and output: a JSON object per line. Cookies travel whole (name, value, domain, path,
// expiry, flags), so either side's store takes them as the browser set them.
struct LoginMessage {
    enum class Kind {
        CookieAdded,   // login program → window: the browser stored a cookie
        CookieRemoved, // login program → window: the browser dropped one
        Account,       // login program → window: the member is logged in as `name`
        SiteCookie,    // window → login program: the site set `cookie` on a request to `url`
        BringToFront,  // window → login program: show the login window above the others
    };
    Kind kind = Kind::BringToFront;
    QNetworkCookie cookie;
    QUrl url;
    QString name;
    QString points;

    static LoginMessage cookieAdded(const QNetworkCookie& cookie);
    static LoginMessage cookieRemoved(const QNetworkCookie& cookie);
    static LoginMessage account(const QString& name, const QString& points);
    static LoginMessage siteCookie(const QNetworkCookie& cookie, const QUrl& url);
    static LoginMessage bringToFront();
};

// The message as one line, '\n' included.
QByteArray writeLoginMessage(const LoginMessage& message);

// The message a line holds (with or without its '\n'); none for a line that holds none.
std::optional<LoginMessage> readLoginMessage(QByteArrayView line);

// Takes the whole lines out of what was received so far (`pending`) and returns their messages;
// a part line stays for the next call. A part line beyond any message's length is dropped.
QList<LoginMessage> takeLoginMessages(QByteArray& pending);

} // namespace quillora::core
