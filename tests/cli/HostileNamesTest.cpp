// Names an uploader chose, with escape sequences and other text that acts on a terminal, through
// the commands that print them for people and the messages that quote them.
#include "cli/Commands.h"
#include "sandbox/SandboxServer.h"

#include "tests/support/CapturingIo.h"
#include "tests/support/FastClock.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quillora::cli;
using namespace quillora::sandbox;

namespace {

const QString ManyMarks = u'Z' + QString(10'000, QChar(0x0301));

// The names, each with the text that must show in its place. The stand-in writes a numeric
// reference as it is ("&#27;"), and the reader decodes it.
struct HostileName {
    QString name;
    QString shown;
    QString read; // the name as read, when the page's text is not
    QString asRead() const { return read.isNull() ? name : read; }
};
QList<HostileName> hostileNames() {
    return {
        {QStringLiteral("\x1b[31m红色标题\x1b[0m"),
         QStringLiteral("\\x1b[31m红色标题\\x1b[0m"),
         {}},
        {QStringLiteral("\x1b]0;改了终端标题\a资料"),
         QStringLiteral("\\x1b]0;改了终端标题\\x07资料"),
         {}},
        {QStringLiteral("&#27;[2J&#x1b;[H清屏"), QStringLiteral("\\x1b[2J\\x1b[H清屏"),
         QStringLiteral("\x1b[2J\x1b[H清屏")},
        {QStringLiteral("空") + QChar(0) + QStringLiteral("字符"),
         QStringLiteral("空\\x00字符"),
         {}},
        {QStringLiteral("发票\u202Efdp.exe"), QStringLiteral("发票\\u202efdp.exe"), {}},
        {QStringLiteral("隔离\u2066右\u2069与\u009b31m"),
         QStringLiteral("隔离\\u2066右\\u2069与\\u009b31m"),
         {}},
        {ManyMarks, u'Z' + QStringLiteral("\\u0301").repeated(10'000), {}},
        {QStringLiteral("Café 咖啡（精选）：“好”！"),
         QStringLiteral("Café 咖啡（精选）：“好”！"),
         {}},
    };
}

SandboxData hostileSite() {
    SandboxData data = SandboxData::demo(12, 20); // one page
    const QList<HostileName> names = hostileNames();
    qsizetype named = 0;
    for (SandboxResource& resource : data.resources) {
        if (resource.kind == BlockKind::Pending && named < names.size()) {
            resource.title = names[named++].name; // in the batch too
        }
    }
    return data;
}

// What must never reach a terminal, in the UTF-8 it gets: C0 controls but the line feed (and the
// tab where `tabs`), DEL, C1, the bidi overrides and isolates, more than a few combining marks in
// a row. The first found, or nothing.
std::optional<QString> terminalHazard(const QByteArray& bytes, bool tabs) {
    const QString text = QString::fromUtf8(bytes);
    int marks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\n' && !(tabs && c == u'\t')) || (c >= 0x7F && c <= 0x9F) ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) {
            return QStringLiteral("U+%1 at %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(i);
        }
        marks = QChar::category(c) == QChar::Mark_NonSpacing ? marks + 1 : 0;
        if (marks > 4) {
            return QStringLiteral("combining marks at %1").arg(i);
        }
    }
    return std::nullopt;
}

class HostileNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(directory.isValid());
        qputenv("XDG_DATA_HOME", directory.filePath(QStringLiteral("data")).toUtf8());
        cookies = directory.filePath(QStringLiteral("cookies.txt"));
        QFile file(cookies);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(server.netscapeCookies());
    }

    GlobalOptions loggedIn() const { return {server.baseUrl(), cookies}; }

    SandboxServer server{hostileSite()};
    QTemporaryDir directory;
    QString cookies;
};

} // namespace

TEST_F(HostileNamesTest, TheHistoryTableShowsThemAsEscapesAndTheJsonExactly) {
    CapturingIo json;
    ASSERT_EQ(runHistory({}, loggedIn(), json), ExitOk);
    QStringList read;
    for (const QJsonValue& entry :
         QJsonDocument::fromJson(json.output).object().value(u"entries").toArray()) {
        read.append(entry[u"name"].toString());
    }
    for (const HostileName& hostile : hostileNames()) {
        EXPECT_TRUE(read.contains(hostile.asRead())) << hostile.shown.left(60).toStdString();
    }

    CapturingIo table;
    ASSERT_EQ(runHistory({QStringLiteral("--format"), QStringLiteral("table")}, loggedIn(), table),
              ExitOk);
    EXPECT_EQ(terminalHazard(table.output, false), std::nullopt);
    const QString text = QString::fromUtf8(table.output);
    for (const HostileName& hostile : hostileNames()) {
        EXPECT_TRUE(text.contains(hostile.shown)) << hostile.shown.left(60).toStdString();
    }
}

TEST_F(HostileNamesTest, TheBatchPlanTableShowsThemAsEscapes) {
    FastClock clock(2000);
    GlobalOptions options = loggedIn();
    options.clock = &clock;
    CapturingIo io;
    ASSERT_EQ(
        runBatch({QStringLiteral("--comments"), QStringLiteral("spin"), QStringLiteral("--dry-run"),
                  QStringLiteral("--format"), QStringLiteral("table")},
                 options, io),
        ExitOk)
        << io.errors.join(u'\n').toStdString();
    EXPECT_EQ(terminalHazard(io.output, false), std::nullopt);
    const QString plan = QString::fromUtf8(io.output);
    for (const HostileName& hostile : hostileNames()) {
        EXPECT_TRUE(plan.contains(hostile.shown)) << hostile.shown.left(60).toStdString();
    }
    EXPECT_EQ(terminalHazard(io.errors.join(u'\n').toUtf8(), true), std::nullopt);
}

// The program itself, standard output and error as the terminal gets them: the table, and a
// site's text quoted in a message (points that are not a number).
TEST_F(HostileNamesTest, TheProgramsTerminalGetsNoneOfIt) {
    SandboxData data = hostileSite();
    data.resources[0].points = QStringLiteral("\x1b]0;积分\a5");
    ASSERT_EQ(data.resources[0].kind, BlockKind::Pending); // its points count
    SandboxServer site(data);
    ASSERT_TRUE(site.listen());
    const QString siteCookies = directory.filePath(QStringLiteral("site-cookies.txt"));
    QFile file(siteCookies);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(site.netscapeCookies());
    file.close();

    QProcess program;
    QEventLoop loop;
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    program.start(QStringLiteral(QUILLORA_CLI_PATH),
                  {QStringLiteral("--site"), site.baseUrl(), QStringLiteral("--cookies"),
                   siteCookies, QStringLiteral("history"), QStringLiteral("--format"),
                   QStringLiteral("table")});
    ASSERT_TRUE(program.waitForStarted());
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit); // only against a hang
    loop.exec();
    ASSERT_EQ(program.state(), QProcess::NotRunning);
    EXPECT_EQ(program.exitCode(), ExitFailed);
    const QByteArray output = program.readAllStandardOutput();
    const QByteArray errors = program.readAllStandardError();
    EXPECT_EQ(terminalHazard(output, false), std::nullopt);
    EXPECT_EQ(terminalHazard(errors, true), std::nullopt);
    EXPECT_TRUE(output.contains("\\x1b[31m")) << output.left(400).toStdString();
    EXPECT_TRUE(QString::fromUtf8(errors).contains(QStringLiteral("“\\x1b]0;积分\\x075”")))
        << errors.toStdString();
}
