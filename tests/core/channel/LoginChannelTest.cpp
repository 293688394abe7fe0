#include "core/channel/LoginMessage.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace quillora::core;

namespace {

constexpr int WaitMs = 30'000;

// Reads the peer's answers until `count` whole messages have come.
QList<LoginMessage> readMessages(QProcess& peer, qsizetype count) {
    QByteArray pending;
    QList<LoginMessage> messages;
    while (messages.size() < count && peer.waitForReadyRead(WaitMs)) {
        pending.append(peer.readAllStandardOutput());
        messages.append(takeLoginMessages(pending));
    }
    return messages;
}

} // namespace

// The window's messages reach the login program through its input, in any pieces; its answers
// come back whole on its output, and the window closing its end ends the program as "window
// gone".
TEST(LoginChannel, MessagesGoBothWaysAndTheEndOfTheInputClosesIt) {
    QProcess peer;
    peer.start(QStringLiteral(QUILLORA_LOGIN_CHANNEL_PEER), {});
    ASSERT_TRUE(peer.waitForStarted(WaitMs)) << peer.errorString().toStdString();

    QNetworkCookie cookie("UserToken", "t=1;x");
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/"));
    const QByteArray line = writeLoginMessage(
        LoginMessage::siteCookie(cookie, QUrl(QStringLiteral("http://127.0.0.1/my"))));
    peer.write(line.first(line.size() / 2));
    ASSERT_TRUE(peer.waitForBytesWritten(WaitMs));
    peer.write(line.sliced(line.size() / 2) + writeLoginMessage(LoginMessage::bringToFront()));

    const QList<LoginMessage> answers = readMessages(peer, 2);
    ASSERT_EQ(answers.size(), 2) << peer.readAllStandardError().toStdString();
    EXPECT_EQ(answers[0].kind, LoginMessage::Kind::CookieAdded);
    EXPECT_EQ(answers[0].cookie.name(), cookie.name());
    EXPECT_EQ(answers[0].cookie.value(), cookie.value());
    EXPECT_EQ(answers[1].kind, LoginMessage::Kind::Account);
    EXPECT_EQ(answers[1].name, QStringLiteral("front"));

    peer.closeWriteChannel();
    ASSERT_TRUE(peer.waitForFinished(WaitMs));
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(peer.exitCode(), 3);
}

// Started with no window's pipe on its input, the program neither reads nor writes.
TEST(LoginChannel, WithoutAPipeNothingIsSent) {
    QProcess peer;
    peer.setStandardInputFile(QProcess::nullDevice());
    peer.start(QStringLiteral(QUILLORA_LOGIN_CHANNEL_PEER), {});
    ASSERT_TRUE(peer.waitForFinished(WaitMs)) << peer.errorString().toStdString();
    EXPECT_EQ(peer.exitCode(), 4);
    EXPECT_TRUE(peer.readAllStandardOutput().isEmpty());
}
