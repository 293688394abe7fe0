/*
 * Checks the line format that carries login messages. Messages of five kinds go through
 * writeLoginMessage and readLoginMessage and must come back equal in kind, cookie, URL, name and
 * points. Lines that hold no message must give an empty result instead of a half-filled one. The
 * last test cuts a byte stream inside a line: takeLoginMessages removes what it has consumed from
 * the caller's buffer, so the same buffer has to be passed again once more bytes are appended.
 */
#include "core/channel/LoginMessage.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace quillora::core;

namespace {

QNetworkCookie fullCookie() {
    // Any byte may be in a value; a host-only cookie keeps its bare host.
    QNetworkCookie cookie("UserToken", QByteArray("a\xe9\"b;c", 6));
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/account"));
    cookie.setSecure(true);
    cookie.setHttpOnly(true);
    // The odd 123 milliseconds make the comparison fail if the expiry is ever written in whole
    // seconds.
    cookie.setExpirationDate(QDateTime::fromMSecsSinceEpoch(1'900'000'000'123, Qt::UTC));
    return cookie;
}

void expectSameCookie(const QNetworkCookie& got, const QNetworkCookie& sent) {
    EXPECT_EQ(got.name(), sent.name());
    EXPECT_EQ(got.value(), sent.value());
    EXPECT_EQ(got.domain(), sent.domain());
    EXPECT_EQ(got.path(), sent.path());
    EXPECT_EQ(got.isSecure(), sent.isSecure());
    EXPECT_EQ(got.isHttpOnly(), sent.isHttpOnly());
    EXPECT_EQ(got.isSessionCookie(), sent.isSessionCookie());
    // A session cookie is one without an expiration date, so there is no date to compare.
    if (!sent.isSessionCookie()) {
        EXPECT_EQ(got.expirationDate(), sent.expirationDate());
    }
}

} // namespace

TEST(LoginMessage, EveryKindComesBackAsItWasWritten) {
    QNetworkCookie session("sid", "1");
    session.setDomain(QStringLiteral(".csdn.net"));
    const QUrl site(QStringLiteral("https://download.csdn.net/my?x=1"));
    const LoginMessage messages[] = {
        LoginMessage::cookieAdded(fullCookie()),
        LoginMessage::cookieRemoved(session),
        LoginMessage::account(QStringLiteral("会员 <b>\n名</b>"), QStringLiteral("86")),
        LoginMessage::siteCookie(fullCookie(), site),
        LoginMessage::bringToFront(),
    };
    // The same fields are compared whatever the kind, so a field that a kind does not use must
    // also come back as it was, for example the default cookie of bringToFront.
    for (const LoginMessage& sent : messages) {
        const QByteArray line = writeLoginMessage(sent);
        SCOPED_TRACE(line.toStdString());
        ASSERT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1); // one line, whatever the texts hold
        const auto got = readLoginMessage(line);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->kind, sent.kind);
        expectSameCookie(got->cookie, sent.cookie);
        EXPECT_EQ(got->url, sent.url);
        EXPECT_EQ(got->name, sent.name);
        EXPECT_EQ(got->points, sent.points);
    }
}

TEST(LoginMessage, LinesThatHoldNoMessageAreIgnored) {
    for (const char* line : {
             "",
             "not json",
             "[1,2]",
             R"({"kind":"launchMissiles"})",
             R"({"kind":"account","points":"5"})",
             R"({"kind":"cookieAdded"})",
             R"({"kind":"cookieAdded","cookie":{"value":"x"}})",
             R"({"kind":"siteCookie","cookie":{"name":"a","value":"b"},"url":"http://[bad"})",
         }) {
        EXPECT_FALSE(readLoginMessage(QByteArray(line))) << line;
    }
}

TEST(LoginMessage, WholeLinesAreTakenAndAPartLineWaits) {
    const QByteArray stream = writeLoginMessage(LoginMessage::bringToFront()) + "noise\n" +
                              writeLoginMessage(LoginMessage::account(QStringLiteral("甲"), {}));
    // The five bytes held back include the closing newline, so the account line is not whole yet.
    // The noise line is whole: it is dropped without stopping the reading.
    QByteArray pending = stream.first(stream.size() - 5); // the account line arrives in part
    QList<LoginMessage> got = takeLoginMessages(pending);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first().kind, LoginMessage::Kind::BringToFront);
    EXPECT_FALSE(pending.isEmpty());

    pending += stream.last(5);
    got = takeLoginMessages(pending);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first().name, QStringLiteral("甲"));
    EXPECT_TRUE(pending.isEmpty());
}
