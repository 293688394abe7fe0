#include "cli/SystemErrorText.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::cli;

// The words Qt itself gives are the ones recognised: read from Qt here, not copied.
TEST(SystemErrorText, TakesQtsOwnWordsForTheCommonCauses) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QFile missing(directory.filePath(QStringLiteral("missing.txt")));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemErrorText(missing.errorString()), QStringLiteral("no such file or folder"));
    EXPECT_EQ(openProblem(missing), QStringLiteral("no such file or folder"));

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, 1);
    ASSERT_FALSE(socket.waitForConnected(10'000)); // only against a hang
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
    EXPECT_EQ(systemErrorText(socket.errorString()), QStringLiteral("connection refused"));

    // Any other text is Qt's, as it came.
    EXPECT_EQ(systemErrorText(QStringLiteral("Device not configured")),
              QStringLiteral("Device not configured"));
}

TEST(SystemErrorText, JudgesAnUnopenedFileByWhatIsAtItsPath) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QFile folder(directory.path());
    EXPECT_EQ(openProblem(folder), QStringLiteral("it is a folder"));
}
