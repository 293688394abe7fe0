#include "core/channel/LoginMessage.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace quillora::core {

namespace {

using Kind = LoginMessage::Kind;

constexpr std::array<std::pair<Kind, QLatin1StringView>, 5> KindKeys{{
    {Kind::CookieAdded, QLatin1StringView("cookieAdded")},
    {Kind::CookieRemoved, QLatin1StringView("cookieRemoved")},
    {Kind::Account, QLatin1StringView("account")},
    {Kind::SiteCookie, QLatin1StringView("siteCookie")},
    {Kind::BringToFront, QLatin1StringView("bringToFront")},
}};

// Cookie names and values are bytes: Latin-1 carries each byte as one character.
QString bytes(const QByteArray& value) {
    return QString::fromLatin1(value);
}

QJsonObject cookieObject(const QNetworkCookie& cookie) {
    QJsonObject object{{QStringLiteral("name"), bytes(cookie.name())},
                       {QStringLiteral("value"), bytes(cookie.value())},
                       {QStringLiteral("domain"), cookie.domain()},
                       {QStringLiteral("path"), cookie.path()},
                       {QStringLiteral("secure"), cookie.isSecure()},
                       {QStringLiteral("httpOnly"), cookie.isHttpOnly()}};
    if (!cookie.isSessionCookie()) {
        object.insert(QStringLiteral("expires"), cookie.expirationDate().toMSecsSinceEpoch());
    }
    return object;
}

std::optional<QNetworkCookie> readCookie(const QJsonObject& object) {
    const QString name = object.value(QStringLiteral("name")).toString();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    QNetworkCookie cookie(name.toLatin1(),
                          object.value(QStringLiteral("value")).toString().toLatin1());
    cookie.setDomain(object.value(QStringLiteral("domain")).toString());
    cookie.setPath(object.value(QStringLiteral("path")).toString());
    cookie.setSecure(object.value(QStringLiteral("secure")).toBool());
    cookie.setHttpOnly(object.value(QStringLiteral("httpOnly")).toBool());
    if (const QJsonValue expires = object.value(QStringLiteral("expires")); expires.isDouble()) {
        cookie.setExpirationDate(
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(expires.toDouble()), Qt::UTC));
    }
    return cookie;
}

} // namespace

LoginMessage LoginMessage::cookieAdded(const QNetworkCookie& cookie) {
    LoginMessage message;
    message.kind = Kind::CookieAdded;
    message.cookie = cookie;
    return message;
}

LoginMessage LoginMessage::cookieRemoved(const QNetworkCookie& cookie) {
    LoginMessage message;
    message.kind = Kind::CookieRemoved;
    message.cookie = cookie;
    return message;
}

LoginMessage LoginMessage::account(const QString& name, const QString& points) {
    LoginMessage message;
    message.kind = Kind::Account;
    message.name = name;
    message.points = points;
    return message;
}

LoginMessage LoginMessage::siteCookie(const QNetworkCookie& cookie, const QUrl& url) {
    LoginMessage message;
    message.kind = Kind::SiteCookie;
    message.cookie = cookie;
    message.url = url;
    return message;
}

LoginMessage LoginMessage::bringToFront() {
    LoginMessage message;
    message.kind = Kind::BringToFront;
    return message;
}

QByteArray writeLoginMessage(const LoginMessage& message) {
    QJsonObject object;
    for (const auto& [kind, key] : KindKeys) {
        if (kind == message.kind) {
            object.insert(QStringLiteral("kind"), key);
        }
    }
    switch (message.kind) {
    case Kind::CookieAdded:
    case Kind::CookieRemoved:
        object.insert(QStringLiteral("cookie"), cookieObject(message.cookie));
        break;
    case Kind::SiteCookie:
        object.insert(QStringLiteral("cookie"), cookieObject(message.cookie));
        object.insert(QStringLiteral("url"), message.url.toString(QUrl::FullyEncoded));
        break;
    case Kind::Account:
        object.insert(QStringLiteral("name"), message.name);
        object.insert(QStringLiteral("points"), message.points);
        break;
    case Kind::BringToFront:
        break;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<LoginMessage> readLoginMessage(QByteArrayView line) {
    const QJsonObject object = QJsonDocument::fromJson(line.trimmed().toByteArray()).object();
    const QString key = object.value(QStringLiteral("kind")).toString();
    LoginMessage message;
    bool known = false;
    for (const auto& [kind, name] : KindKeys) {
        if (key == name) {
            message.kind = kind;
            known = true;
        }
    }
    if (!known) {
        return std::nullopt;
    }
    switch (message.kind) {
    case Kind::CookieAdded:
    case Kind::CookieRemoved:
    case Kind::SiteCookie: {
        const auto cookie = readCookie(object.value(QStringLiteral("cookie")).toObject());
        if (!cookie) {
            return std::nullopt;
        }
        message.cookie = *cookie;
        if (message.kind == Kind::SiteCookie) {
            message.url = QUrl(object.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
            if (!message.url.isValid()) {
                return std::nullopt;
            }
        }
        break;
    }
    case Kind::Account:
        message.name = object.value(QStringLiteral("name")).toString();
        message.points = object.value(QStringLiteral("points")).toString();
        if (message.name.isEmpty()) {
            return std::nullopt;
        }
        break;
    case Kind::BringToFront:
        break;
    }
    return message;
}

QList<LoginMessage> takeLoginMessages(QByteArray& pending) {
    QList<LoginMessage> messages;
    qsizetype start = 0;
    for (qsizetype end = 0; (end = pending.indexOf('\n', start)) >= 0; start = end + 1) {
        if (auto message = readLoginMessage(QByteArrayView(pending).sliced(start, end - start))) {
            messages.append(std::move(*message));
        }
    }
    pending.remove(0, start);
    if (pending.size() > 1 << 20) {
        pending.clear(); // no line of either program is this long
    }
    return messages;
}

} // namespace quillora::core
