// quillora-cli says each message in one language: English under C, Chinese under zh_CN; what
// the site itself answered is quoted as it came.
#include "core/account/KeptLogin.h"
#include "core/batch/BatchAnswers.h"
#include "core/batch/BatchStore.h"
#include "core/journal/CommentJournal.h"
#include "sandbox/SandboxServer.h"
#include "site/SiteAddresses.h"

#include "tests/cli/ProgramRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace quillora::sandbox;

namespace {

// True when `text` holds a Chinese character or full-width punctuation.
bool hasChinese(const QString& text) {
    // Looks at single UTF-16 units. The first range runs from the CJK punctuation through the
    // common ideographs, the second holds the full-width forms such as ： and （. Curly quotes
    // (U+201C, U+201D) lie outside both, so they do not count as Chinese.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x3000 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef);
    });
}

// Skipping empty parts drops the piece after the last line feed: "a\nb\n" gives two lines, not
// three. Blank lines in the output go unnoticed for the same reason.
QStringList errorLines(const ProgramRun& run) {
    return QString::fromUtf8(run.errors).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Runs the real command line program as a child process against a site served from this one. The
// site can answer only while the event loop turns, which runProgram sees to. The tests plant files
// in the temporary folder, run the program once for each locale, and compare its exit code and its
// whole standard error.
class OneLanguageTest : public ::testing::Test {
protected:
    // The variable has to be set before a test calls environmentFor, which copies this process's
    // environment for the child. It moves the program's data folder into the temporary one, so
    // that a run neither reads nor changes the data of whoever runs the tests.
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(directory.isValid());
        qputenv("XDG_DATA_HOME", directory.filePath(QStringLiteral("data")).toUtf8());
    }

    // Returns the path even when the file could not be opened: a function with a result cannot use
    // ASSERT, so the EXPECT only marks the test as failed. The file is closed on return, so a
    // program started afterwards reads all the bytes.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = directory.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    SandboxServer server{SandboxData::demo(6, 5)};
    QTemporaryDir directory;
};

TEST_F(OneLanguageTest, EachMessageIsInTheLanguageOfTheLocale) {
    const QString base = server.baseUrl();
    const QString cookies = writeFile(QStringLiteral("cookies.txt"), server.netscapeCookies());
    // A well-formed line of a Netscape cookie file, its fields separated by tabs, so reading the
    // file succeeds. The cases that send it to the site expect the answer for a visitor who is not
    // logged in, with code 2, and not the complaint about a cookies file, with code 1.
    const QString expired =
        writeFile(QStringLiteral("expired.txt"),
                  "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tsandbox_session\tdeadbeef\n");
    const QString missing = directory.filePath(QStringLiteral("missing.txt"));
    // Port 1 of this machine, where nothing is expected to listen: the connection is refused at
    // once instead of timing out.
    const QString unreachable = QStringLiteral("http://127.0.0.1:1");
    const QString site = QStringLiteral("--site");
    const QString withCookies = QStringLiteral("--cookies");
    const QString history = QStringLiteral("history");

    // The core's and the comment library's messages, as the program relays them.
    // Where the program (named Quillora, unlike this test) keeps its files.
    const QString programData = directory.filePath(QStringLiteral("data/Quillora/Quillora"));
    // Taken from the core's own function, since the planted files must lie exactly where the
    // program will look for the profile of this site.
    const QString profile =
        quillora::core::profileNameFor(*quillora::site::SiteAddresses::forSite(base));
    // The window's kept login, whose cookie store is a folder.
    const QString keptCookies =
        QStringLiteral("%1/QtWebEngine/%2/Cookies").arg(programData, profile);
    // Makes a folder where the browser engine would have a database file.
    ASSERT_TRUE(QDir().mkpath(keptCookies));
    // A comment library that is no text.
    const QString binaryLibrary =
        writeFile(QStringLiteral("library.ini"), QByteArray("comment\0more", 12));
    // A batch list another program holds.
    const QString heldList = directory.filePath(QStringLiteral("held.json"));
    // The lock is this process's own and lasts until the end of the test, so it is still held
    // during both runs of its case. The file's name must be the list's name with ".lock" added, or
    // the program would not meet it.
    QLockFile holding(heldList + QStringLiteral(".lock"));
    ASSERT_TRUE(holding.tryLock(0));
    qint64 holderPid = 0;
    QString holderHost;
    QString holderName;
    // The program names the holder by process, host and application. These differ from run to run,
    // so the expected texts are built from what the lock file itself says.
    ASSERT_TRUE(holding.getLockInfo(&holderPid, &holderHost, &holderName));
    // The member's journal, kept by a newer version of the program.
    const QString journal =
        quillora::core::CommentJournal::pathFor(programData, profile, server.data().member.name);
    {
        // SQLite creates a missing database file but not the folders above it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).absolutePath()));
        // A connection with a name of its own leaves Qt's default connection alone. The block
        // around it ends the life of `database` before the connection is removed: Qt warns about
        // removing one that is still in use.
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        database.setDatabaseName(journal);
        ASSERT_TRUE(database.open());
        // user_version is a number SQLite keeps in the database for the application's own use. The
        // journal case expects 99 to be taken for a newer version. The query is a temporary and is
        // gone before the database is closed.
        ASSERT_TRUE(QSqlQuery(database).exec(QStringLiteral("PRAGMA user_version = 99")));
        database.close();
    }
    // Only the name is needed here, as no QSqlDatabase object refers to the connection any more.
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    const QString newerJournal =
        QStringLiteral("the comment journal %1 was kept by a newer version of the program, which "
                       "this version cannot read; it is left as it is, and this version posts no "
                       "comment")
            .arg(journal);
    const QString newerJournalChinese =
        QStringLiteral("评论记录 %1 由较新版本的程序保存，此版本不能读取，已原样保留；"
                       "此版本不会发表评论")
            .arg(journal);
    // The journal case needs the id and link of a real resource awaiting a comment, so that the
    // journal is the reason for the refusal and not the resource.
    const auto pending =
        std::find_if(server.data().resources.cbegin(), server.data().resources.cend(),
                     [](const SandboxResource& r) { return r.kind == BlockKind::Pending; });
    ASSERT_NE(pending, server.data().resources.cend());
    // Where the system takes the data folder from the environment (not Windows, which asks the
    // shell for it): only there does the program find the files planted above.
    const bool plantedFound = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                  .startsWith(directory.path());
    // One row for each failure, with the full lines expected in both languages. Code 1 goes with
    // bad arguments and with cookies or library files that cannot be read; code 2 with failures of
    // the site, the login, a held list or the journal. `readsDataFolder` stands last and defaults
    // to false, so that only the rows relying on files planted in the data folder have to give it.
    const struct {
        const char* what;
        QStringList arguments;
        int code;
        QStringList english;
        QStringList chinese;
        bool readsDataFolder = false;
    } cases[] = {
        {"a bad site address",
         {site, QStringLiteral("foo"), history},
         1,
         {QStringLiteral(
             "quillora-cli: invalid site address (expected http(s)://HOST[:PORT]): foo")},
         {QStringLiteral("quillora-cli: 站点地址无效（应为 http(s)://主机[:端口]）：foo")}},
        {"an unknown option",
         {QStringLiteral("--bogus"), history},
         1,
         {QStringLiteral("quillora-cli: unknown option --bogus"),
          QStringLiteral("Try 'quillora-cli --help'.")},
         {QStringLiteral("quillora-cli: 未知选项 --bogus"),
          QStringLiteral("可运行 quillora-cli --help 查看用法。")}},
        {"an unreachable site",
         {site, unreachable, withCookies, expired, history},
         2,
         {QStringLiteral("quillora-cli: history: request %1/my failed: connection refused")
              .arg(unreachable)},
         {QStringLiteral("quillora-cli: history: 请求 %1/my 失败：连接被拒绝").arg(unreachable)}},
        {"a missing cookies file",
         {site, base, withCookies, missing, history},
         1,
         {QStringLiteral("quillora-cli: cannot read cookies file %1: no such file or folder")
              .arg(missing)},
         {QStringLiteral("quillora-cli: 无法读取 Cookie 文件 %1：文件或文件夹不存在")
              .arg(missing)}},
        {"a folder for a cookies file",
         {site, base, withCookies, directory.path(), history},
         1,
         {QStringLiteral("quillora-cli: cannot read cookies file %1: it is a folder")
              .arg(directory.path())},
         {QStringLiteral("quillora-cli: 无法读取 Cookie 文件 %1：这是一个文件夹")
              .arg(directory.path())}},
        {"not logged in",
         {site, base, withCookies, expired, history},
         2,
         {QStringLiteral("quillora-cli: history: not logged in: %1/my sends on to the login page")
              .arg(base)},
         {QStringLiteral("quillora-cli: history: 未登录或登录已失效：%1/my 跳转到了登录页面")
              .arg(base)}},
        {"not logged in for a batch",
         {site, base, withCookies, expired, QStringLiteral("batch"), QStringLiteral("--comments"),
          QStringLiteral("spin"), QStringLiteral("--dry-run")},
         2,
         {QStringLiteral("quillora-cli: batch: not logged in: %1/my sends on to the login page")
              .arg(base)},
         {QStringLiteral("quillora-cli: batch：未登录或登录已失效：%1/my 跳转到了登录页面")
              .arg(base)}},
        {"a page the site does not have",
         {site, base, withCookies, cookies, QStringLiteral("resource"),
          QStringLiteral("/detail/nobody/1")},
         2,
         {QStringLiteral("quillora-cli: resource: request %1/detail/nobody/1 failed: the site "
                         "answered HTTP 404")
              .arg(base)},
         {QStringLiteral("quillora-cli: resource: 请求 %1/detail/nobody/1 失败：站点回应 HTTP 404")
              .arg(base)}},
        {"a kept login whose cookie store is a folder",
         {site, base, QStringLiteral("--profile"), history},
         2,
         {QStringLiteral("quillora-cli: cannot read the login the window keeps: cannot read the "
                         "browser's cookie database %1: it is not a file")
              .arg(keptCookies)},
         {QStringLiteral("quillora-cli: 无法读取窗口保存的登录：无法读取浏览器的 Cookie 数据库 "
                         "%1：不是文件")
              .arg(keptCookies)},
         true},
        {"a comment library that is no text",
         {QStringLiteral("library"), binaryLibrary},
         1,
         {QStringLiteral("quillora-cli: cannot read the comment library %1: it holds a null byte "
                         "(NUL): not a text file (a UTF-16 file needs its byte-order mark)")
              .arg(QDir::toNativeSeparators(binaryLibrary))},
         {QStringLiteral("quillora-cli: 评论列表无法读取：%1 含有空字节（NUL），不是文本文件"
                         "（UTF-16 的文件须带字节顺序标记）")
              .arg(QDir::toNativeSeparators(binaryLibrary))}},
        {"a batch list another program holds",
         {site, base, withCookies, cookies, QStringLiteral("batch"), QStringLiteral("--comments"),
          QStringLiteral("spin"), QStringLiteral("--state"), heldList},
         2,
         {QStringLiteral("quillora-cli: batch: %1 is in use by %2 (process %3, host %4); nothing "
                         "is posted")
              .arg(heldList, holderName)
              .arg(holderPid)
              .arg(holderHost)},
         {QStringLiteral("quillora-cli: batch：%1 正由 %2（进程 %3，主机 %4） 使用，未发表任何评论")
              .arg(heldList, holderName)
              .arg(holderPid)
              .arg(holderHost)}},
        {"a journal kept by a newer version",
         {site, base, withCookies, cookies, QStringLiteral("post"), pending->id, pending->link(),
          QStringLiteral("5"), QStringLiteral("第二章的例子能直接编译运行")},
         2,
         {QStringLiteral("quillora-cli: post: %1").arg(newerJournal),
          QStringLiteral("quillora-cli: post: nothing was sent: %1").arg(newerJournal)},
         {QStringLiteral("quillora-cli: post: %1").arg(newerJournalChinese),
          QStringLiteral("quillora-cli: post: 未发送任何请求：%1").arg(newerJournalChinese)},
         true},
    };
    // Both runs of a case use the same files and the same site, so the first must leave them as
    // they were for the second to fail in the same way.
    for (const auto& c : cases) {
        // Without the planted files, the kept login and the journal would not give the failures
        // these rows describe.
        if (c.readsDataFolder && !plantedFound) {
            continue;
        }
        const ProgramRun english = runProgram(c.arguments, {}, environmentFor(QStringLiteral("C")));
        EXPECT_EQ(english.code, c.code) << c.what;
        // Compares the whole list, so an extra, missing or reordered line fails as well as a wrong
        // word.
        EXPECT_EQ(errorLines(english), c.english) << c.what;
        // Also catches Chinese that slipped into the expected English above, which the comparison
        // alone would accept. There is no reverse check for the Chinese run, because its lines
        // rightly keep words such as "quillora-cli" and "history".
        EXPECT_FALSE(hasChinese(QString::fromUtf8(english.errors))) << c.what;

        const ProgramRun chinese =
            runProgram(c.arguments, {}, environmentFor(QStringLiteral("zh_CN.UTF-8")));
        EXPECT_EQ(chinese.code, c.code) << c.what;
        EXPECT_EQ(errorLines(chinese), c.chinese) << c.what;
    }
}

// What the site answered is the site's own text: quoted as it came, in English as in Chinese.
TEST_F(OneLanguageTest, TheSitesOwnWordsAreQuotedAsTheyCame) {
    // A resource of this kind makes the site itself turn the comment down, which gives the program
    // an answer to quote.
    const auto early =
        std::find_if(server.data().resources.cbegin(), server.data().resources.cend(),
                     [](const SandboxResource& r) { return r.kind == BlockKind::TooEarly; });
    ASSERT_NE(early, server.data().resources.cend());
    const QString cookies = writeFile(QStringLiteral("cookies.txt"), server.netscapeCookies());
    const QStringList post = {QStringLiteral("--site"),
                              server.baseUrl(),
                              QStringLiteral("--cookies"),
                              cookies,
                              QStringLiteral("post"),
                              early->id,
                              early->link(),
                              QStringLiteral("5"),
                              QStringLiteral("很好的资源")};
    // Only the words around the quotation differ between the two lines; the part inside “ ” is the
    // same in both. That is why hasChinese is not applied to the English run here.
    const struct {
        const char* lang;
        QString line;
    } cases[] = {
        {"C", QStringLiteral("quillora-cli: post: not posted: the site refused the comment, "
                             "saying “下载后10分钟内不能评论”")},
        {"zh_CN.UTF-8",
         QStringLiteral(
             "quillora-cli: post: 未发表：站点拒绝了这条评论，原因是：“下载后10分钟内不能评论”")},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runProgram(post, {}, environmentFor(QString::fromLatin1(c.lang)));
        // Code 3 here stands for a comment the site refused, apart from the 1 and 2 of the
        // failures in the test above.
        EXPECT_EQ(run.code, 3) << c.lang;
        EXPECT_EQ(errorLines(run), QStringList{c.line}) << c.lang;
    }
}

// What the core composes from parts (a row's reason and the answer's detail, the rows of a list
// it cannot read) is one text in each language: the window's Chinese as it was, the command
// line's English with the catalogue it installs outside a Chinese locale.
TEST(CoreTexts, ComposedTextsAreWholeInEachLanguage) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString list = directory.filePath(QStringLiteral("list.json"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two pieces join into one JSON text with three rows. The first is acceptable, the second
    // has an unknown state and the third a rating of 9, so the expected text names rows 2 and 3,
    // counted from 1.
    file.write(R"({"version":2,"rows":[{"state":""},{"state":"gone"},{"state":"",)"
               R"("rating":"9"}]})");
    file.close();
    // A function and not a list, because a text is translated at the moment it is composed: it has
    // to be called again once the translator is installed.
    const auto texts = [&list] {
        return QStringList{
            quillora::core::answeredRow(quillora::site::PostOutcome::TooSoon, {}).reason,
            quillora::core::answeredRow(quillora::site::PostOutcome::Unknown,
                                        QStringLiteral("HTTP 502"))
                .reason,
            quillora::core::BatchStore(list).read().badRowsText()};
    };
    // With no translator installed the core's texts come out in Chinese. The detail "HTTP 502" is
    // added in full-width brackets and the rows are joined by a full-width semicolon; the English
    // further down must have the ASCII forms of both.
    EXPECT_EQ(texts(), (QStringList{
                           QStringLiteral("评论太快：站点要求两次评论间隔60秒"),
                           QStringLiteral("回应不完整：评论可能已经发表，再次评价前会先核对"
                                          "（HTTP 502）"),
                           QStringLiteral("第 2 行（状态无法识别）；第 3 行（评分无效（9））"),
                       }));
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/quillora-core_en.qm")));
    QCoreApplication::installTranslator(&english);
    const QStringList translated = texts();
    // Taken out before the comparison, so that the tests that follow in this process get the
    // core's Chinese again.
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(translated,
              (QStringList{
                  QStringLiteral("too soon: the site wants 60 seconds between two comments"),
                  QStringLiteral("the answer was incomplete: the comment may have been posted, "
                                 "and is checked before the resource is rated again (HTTP 502)"),
                  QStringLiteral("row 2 (the state is not recognised); row 3 (invalid rating (9))"),
              }));
}

// The help says what each command is for, with an example, before any JSON: the fields are in
// the reference at its end. Each command has its own help, in the member's language.
TEST(CliHelp, SaysWhatEachCommandIsForBeforeTheReference) {
    // The help must hold exactly one example for each of these names, so a command added to the
    // program with its example has to be added here too.
    const QStringList names = {
        QStringLiteral("history"),  QStringLiteral("resource"), QStringLiteral("thread"),
        QStringLiteral("precheck"), QStringLiteral("post"),     QStringLiteral("batch"),
        QStringLiteral("library"),  QStringLiteral("pick"),     QStringLiteral("spin"),
        QStringLiteral("encode"),   QStringLiteral("unescape")};
    // The example's text begins with the line feed and the indent, so that only an example
    // starting its own line is counted.
    const struct {
        const char* lang;
        QString reference;
        QString example;
        QString usage;
    } cases[] = {
        {"C", QStringLiteral("Reference:"), QStringLiteral("\n      e.g. "),
         QStringLiteral("Usage: quillora-cli [OPTIONS] ")},
        {"zh_CN.UTF-8", QStringLiteral("参考："), QStringLiteral("\n      例如 "),
         QStringLiteral("用法：quillora-cli [OPTIONS] ")},
    };
    for (const auto& c : cases) {
        const QProcessEnvironment environment = environmentFor(QString::fromLatin1(c.lang));
        const ProgramRun run = runProgram({QStringLiteral("--help")}, {}, environment);
        ASSERT_EQ(run.code, 0) << c.lang;
        const QString help = QString::fromUtf8(run.output);
        const qsizetype reference = help.indexOf(c.reference);
        // indexOf gives -1 for a text that is not there, so this also fails when the help has no
        // reference at all.
        ASSERT_GT(reference, 0) << c.lang;
        // The first `{"` lies after the heading, so none comes before it. A help without JSON
        // fails too, as -1 is not greater than `reference`.
        EXPECT_GT(help.indexOf(u"{\""), reference) << c.lang << ": JSON before the reference";
        // The signal may be mentioned only from the batch command's entry on, not in the lines
        // before it.
        EXPECT_GT(help.indexOf(u"SIGTERM"), help.indexOf(u"\n  batch")) << c.lang;
        EXPECT_EQ(help.count(c.example), names.size()) << c.lang;

        for (const QString& name : names) {
            const ProgramRun own = runProgram({name, QStringLiteral("--help")}, {}, environment);
            EXPECT_EQ(own.code, 0) << c.lang << ' ' << name.toStdString();
            // For "history" under C the output must begin with "Usage: quillora-cli [OPTIONS]
            // history"; what follows the name is left open.
            EXPECT_TRUE(QString::fromUtf8(own.output).startsWith(c.usage + name))
                << c.lang << ' ' << own.output.toStdString();
        }
    }
    // Five failures end a batch in all, not in a row.
    const ProgramRun chinese = runProgram({QStringLiteral("batch"), QStringLiteral("--help")}, {},
                                          environmentFor(QStringLiteral("zh_CN.UTF-8")));
    const QString batchHelp = QString::fromUtf8(chinese.output);
    EXPECT_TRUE(batchHelp.contains(QStringLiteral("累计有五条评论发表失败（不论是否连续）")))
        << chinese.output.toStdString();
    // The sentence accepted above does contain 连续, but followed by a closing bracket, so it does
    // not trip this check. Only wording that speaks of failures in a row does.
    EXPECT_FALSE(batchHelp.contains(QStringLiteral("连续失败"))) << chinese.output.toStdString();
}
