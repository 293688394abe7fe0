#include "cli/Commands.h"

#include "tests/support/CapturingIo.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace quillora::cli;
using namespace Qt::StringLiterals;

namespace {

QString fixture(const char* name) {
    return QString::fromUtf8(QUILLORA_TEST_DATA "/fixtures/") + QString::fromUtf8(name);
}

TEST(SpinCommand, PrintsTheRewordedTextAlone) {
    CapturingIo io;
    ASSERT_EQ(runSpin({u" 谢谢分享. "_s}, io), ExitOk);
    const QSet<QString> expected{u"感谢分享。"_s, u"多谢分享。"_s, u"谢谢提供。"_s, u"谢谢楼主。"_s,
                                 u"谢谢共享。"_s};
    EXPECT_TRUE(expected.contains(QString::fromUtf8(io.output))) << io.output.toStdString();
    EXPECT_TRUE(io.errors.isEmpty());
}

TEST(LibraryCommand, PrintsTheCountsAsJson) {
    CapturingIo io;
    ASSERT_EQ(runLibrary({fixture("library-gbk-crlf.ini")}, io), ExitOk);
    EXPECT_EQ(QString::fromUtf8(io.output),
              u"{\"1星\":2,\"2星\":0,\"3星\":0,\"4星\":1,\"5星\":3}\n"_s);
}

TEST(PickCommand, PrintsOneCommentOfTheSection) {
    CapturingIo io;
    ASSERT_EQ(runPick({fixture("library-utf16le.ini"), u"4"_s}, io), ExitOk);
    EXPECT_EQ(QString::fromUtf8(io.output), u"四星：资源不错"_s);
}

TEST(PickCommand, SectionWithoutCommentsFailsNamingSectionAndFile) {
    const QString file = fixture("library-utf8.ini");
    for (const QString& stars : {u"2"_s, u"3"_s}) {
        CapturingIo io;
        EXPECT_EQ(runPick({file, stars}, io), ExitFailed);
        EXPECT_TRUE(io.output.isEmpty());
        ASSERT_EQ(io.errors.size(), 1);
        EXPECT_TRUE(io.errors.front().endsWith(file + u" 的【"_s + stars + u"星】中没有评论"_s))
            << io.errors.front().toStdString();
    }
}

TEST(CommentCommands, UsageErrors) {
    const QString file = fixture("library-utf8.ini");
    const struct {
        const char* what;
        int (*command)(const QStringList&, CliIo&);
        QStringList args;
    } cases[] = {
        {"spin without text", runSpin, {}},
        {"spin with two texts", runSpin, {u"a"_s, u"b"_s}},
        {"library without file", runLibrary, {}},
        {"library of a missing file", runLibrary, {u"/nonexistent/评论列表.ini"_s}},
        {"pick without stars", runPick, {file}},
        {"pick of 0 stars", runPick, {file, u"0"_s}},
        {"pick of 6 stars", runPick, {file, u"6"_s}},
        {"pick of no number", runPick, {file, u"五"_s}},
        {"pick from a missing file", runPick, {u"/nonexistent/评论列表.ini"_s, u"5"_s}},
    };
    for (const auto& c : cases) {
        CapturingIo io;
        EXPECT_EQ(c.command(c.args, io), ExitUsage) << c.what;
        EXPECT_TRUE(io.output.isEmpty()) << c.what;
        EXPECT_FALSE(io.errors.isEmpty()) << c.what;
    }
}

} // namespace
