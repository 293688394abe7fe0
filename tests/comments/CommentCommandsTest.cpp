/*
 * Runs the comment commands as functions, with arguments as a list and a `CapturingIo` in place of
 * the console, and checks three things together: exit code, output and messages. Inputs are
 * fixture libraries or files written into a temporary folder. Results that are picked at random
 * are compared with a set of possible texts or taken from a section with a single comment. Failing
 * commands must leave the output empty, so that a program reading it never takes an error for a
 * result.
 */
#include "cli/Commands.h"

#include "tests/support/CapturingIo.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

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
    // The choice of rewording is random, so any of these may come. In each of them the outer
    // blanks are gone and the ASCII full stop has become `。`.
    const QSet<QString> expected{u"感谢分享。"_s, u"多谢分享。"_s, u"谢谢提供。"_s, u"谢谢楼主。"_s,
                                 u"谢谢共享。"_s};
    // The whole output has to be in the set, so even a line break at its end would fail.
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
    // Section 4 of the fixture holds a single comment, which makes the random pick predictable.
    ASSERT_EQ(runPick({fixture("library-utf16le.ini"), u"4"_s}, io), ExitOk);
    EXPECT_EQ(QString::fromUtf8(io.output), u"四星：资源不错"_s);
}

TEST(PickCommand, SectionWithoutCommentsFailsNamingSectionAndFile) {
    const QString file = fixture("library-utf8.ini");
    // Section 2 is there but empty and section 3 is missing; both must give the same message. The
    // arguments are valid, hence `ExitFailed` and not `ExitUsage`.
    for (const QString& stars : {u"2"_s, u"3"_s}) {
        CapturingIo io;
        EXPECT_EQ(runPick({file, stars}, io), ExitFailed);
        EXPECT_TRUE(io.output.isEmpty());
        // Stops the test here if there is no message, because `front()` on an empty list is
        // undefined.
        ASSERT_EQ(io.errors.size(), 1);
        EXPECT_TRUE(io.errors.front().endsWith(QDir::toNativeSeparators(file) + u" 的【"_s + stars +
                                               u"星】中没有评论"_s))
            << io.errors.front().toStdString();
    }
}

// `library`, `pick` and `batch --comments library` refuse a file that is no library with the
// reason (exit 1), before anything else; an empty file is an empty library.
TEST(LibraryCommand, AFileThatIsNoLibraryExitsOneWithTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = dir.filePath(u"bad.ini"_s);
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The section and its comment are well formed, so the refusal comes from the bytes after them.
    // The nulls are built with a count because a null inside a plain literal would end the string
    // there.
    file.write(QByteArray("[5星]\n1=x\n") + QByteArray(64, '\0') + "\x89\xFF");
    // Closing writes out what is buffered; the commands open the file by its path and would
    // otherwise find it incomplete.
    file.close();
    // `runBatch` takes one argument more than the other commands. Filling it with `{}` gives all
    // of them the same signature, so they fit into one table.
    const auto runBatchWithoutSite = [](const QStringList& args, CliIo& io) {
        return runBatch(args, {}, io);
    };
    const struct {
        const char* what;
        // `std::function` holds the plain functions and the lambda alike.
        std::function<int(const QStringList&, CliIo&)> command;
        QStringList args;
    } cases[] = {
        {"library", runLibrary, {bad}},
        {"pick", runPick, {bad, u"5"_s}},
        {"batch", runBatchWithoutSite, {u"--comments"_s, u"library"_s, u"--library"_s, bad}},
        {"batch, spin with that library",
         runBatchWithoutSite,
         {u"--comments"_s, u"spin"_s, u"--library"_s, bad}},
    };
    for (const auto& c : cases) {
        CapturingIo io;
        EXPECT_EQ(c.command(c.args, io), ExitUsage) << c.what;
        EXPECT_TRUE(io.output.isEmpty()) << c.what;
        ASSERT_FALSE(io.errors.isEmpty()) << c.what;
        // `contains` leaves room for a prefix before the reason; the path and the null-byte reason
        // must still stand together.
        EXPECT_TRUE(io.errors.front().contains(u"评论列表无法读取："_s +
                                               QDir::toNativeSeparators(bad) + u" 含有空字节"_s))
            << c.what << ": " << io.errors.front().toStdString();
    }

    const QString empty = dir.filePath(u"empty.ini"_s);
    // Opening for writing creates the file with no content, and the temporary QFile closes it at
    // the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    CapturingIo io;
    // An empty library still lists all five sections with 0, so a reader of the JSON needs no case
    // for missing keys.
    EXPECT_EQ(runLibrary({empty}, io), ExitOk);
    EXPECT_EQ(QString::fromUtf8(io.output),
              u"{\"1星\":0,\"2星\":0,\"3星\":0,\"4星\":0,\"5星\":0}\n"_s);
    EXPECT_TRUE(io.errors.isEmpty());
}

TEST(CommentCommands, UsageErrors) {
    const QString file = fixture("library-utf8.ini");
    const struct {
        const char* what;
        // A plain function pointer is enough here, as no case needs an adapter.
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
    // Wrong arguments and missing files are treated alike: `ExitUsage`, a message and no output.
    // The star cases lie just outside the range on both sides, 0 and 6, plus a numeral that isn't
    // a digit.
    for (const auto& c : cases) {
        CapturingIo io;
        EXPECT_EQ(c.command(c.args, io), ExitUsage) << c.what;
        EXPECT_TRUE(io.output.isEmpty()) << c.what;
        EXPECT_FALSE(io.errors.isEmpty()) << c.what;
    }
}

} // namespace

namespace {

// Writes `text` as UTF-8 and gives back the path. The QFile is closed when the function returns,
// so the caller can hand the path to a command at once. The check is an EXPECT because a gtest
// ASSERT can't be used in a function that returns a value.
QString writeLines(const QTemporaryDir& dir, const char* name, const QString& text) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

} // namespace

// precheck prints the verdict as JSON and exits 0 for a pass or a doubt, 3 for a fail; the thread
// and the member's own comments come from files, one comment per line.
TEST(PrecheckCommand, PrintsTheVerdictOfEachRule) {
    // Must outlive the loop below: its destructor removes the folder with both files.
    QTemporaryDir dir;
    const QString thread = writeLines(
        dir, "thread.txt", u"源码结构清晰，注释很详细，附带的数据库脚本可以直接导入运行。\n好\n"_s);
    // The blank first line must not keep the comment after it from being compared.
    const QString own =
        writeLines(dir, "own.txt", u"\n讲义很系统，每章的习题都有详细解答，适合期末复习。\n"_s);
    // `output` is a fragment to look for, not always the whole line. A copy needn't be exact: in
    // the thread case `很详细` has become `非常详细` and still counts as copied. Text taken from the
    // title or from the description gives the same rule, `title`.
    const struct {
        const char* name;
        QStringList args;
        int code;
        QString output;
    } cases[] = {
        {"sound",
         {u"在 VS2019 下编译通过，需要把项目的字符集改成多字节。"_s},
         ExitOk,
         u"{\"verdict\":\"pass\",\"rules\":[],\"reasons\":[]}\n"_s},
        {"perfunctory", {u"感谢分享！"_s}, ExitNotPosted, u"\"rules\":[\"generic\"]"_s},
        {"fits any resource: a doubt, a warning only",
         {u"资源和描述一致，结构清晰，节省了不少查资料的时间。"_s},
         ExitOk,
         u"{\"verdict\":\"doubt\",\"rules\":[\"unspecific\"]"_s},
        {"the same said again",
         {u"Qt6 source code review Qt6 source code review Qt6 source code review"_s},
         ExitNotPosted,
         u"{\"verdict\":\"fail\",\"rules\":[\"meaningless\"]"_s},
        {"about something else",
         {u"有没有人一起考研"_s},
         ExitNotPosted,
         u"\"rules\":[\"unrelated\"]"_s},
        {"abusive", {u"垃圾资源，骗积分的"_s}, ExitNotPosted, u"\"rules\":[\"abusive\"]"_s},
        {"copied from the thread",
         {u"源码结构清晰，注释非常详细，附带的数据库脚本可以直接导入运行"_s, u"--thread"_s, thread},
         ExitNotPosted,
         u"\"rules\":[\"copied\"]"_s},
        {"repeated",
         {u"讲义很系统，每章的习题都有详细解答，适合期末复习"_s, u"--own"_s, own},
         ExitNotPosted,
         u"\"rules\":[\"repeated\"]"_s},
        {"the title",
         {u"STM32F103串口通信例程，含完整源码"_s, u"--title"_s,
          u"STM32F103 串口通信例程（含完整源码）"_s},
         ExitNotPosted,
         u"\"rules\":[\"title\"]"_s},
        {"the description",
         {u"包含完整源码、数据库脚本和部署说明"_s, u"--description"_s,
          u"本资源包含完整源码、数据库脚本和部署说明，适合毕业设计参考。"_s},
         ExitNotPosted,
         u"\"rules\":[\"title\"]"_s},
        {"contact",
         {u"需要完整源码的同学可以加QQ 123456789，注释更全"_s},
         ExitNotPosted,
         u"\"rules\":[\"contact\"]"_s},
        {"no comment", {u"--title"_s, u"标题"_s}, ExitUsage, {}},
        {"two comments", {u"一"_s, u"二"_s}, ExitUsage, {}},
        {"an unreadable thread", {u"评论"_s, u"--thread"_s, u"/no/such/file"_s}, ExitUsage, {}},
        {"an unknown option", {u"评论"_s, u"--bogus"_s}, ExitUsage, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturingIo io;
        EXPECT_EQ(runPrecheck(c.args, {}, io), c.code) << io.errors.join(u'\n').toStdString();
        // An empty `output` is contained in every string, so for the usage errors this line proves
        // nothing; the block below checks them.
        EXPECT_TRUE(QString::fromUtf8(io.output).contains(c.output)) << io.output.toStdString();
        if (c.code == ExitUsage) {
            EXPECT_TRUE(io.output.isEmpty());
            EXPECT_FALSE(io.errors.isEmpty());
        }
    }
}
