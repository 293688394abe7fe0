// quillora-sandbox: serves a local stand-in of the download site until interrupted.
#include "sandbox/SandboxServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <array>
#include <cstdio>
#include <utility>

using namespace quillora::sandbox;

namespace {

// Looks a KIND up by exact, case-sensitive comparison, so "Stall" finds nothing and main() refuses
// the option. The names here are repeated in the help text of --fault, and the two lists have to
// be changed together.
std::optional<Fault> faultFromName(const QString& name) {
    // The count must match the rows. A larger one would add entries with an empty name at the end,
    // and the empty KIND of "/a=" would then match one of them.
    static constexpr std::array<std::pair<QStringView, Fault>, 11> names = {{
        {u"stall", Fault::Stall},
        {u"drop", Fault::Drop},
        {u"cut", Fault::CutOffMidBody},
        {u"500", Fault::ServerError},
        {u"gzip", Fault::Gzip},
        {u"deflate", Fault::Deflate},
        {u"gbk", Fault::Gbk},
        {u"drop-once", Fault::DropOnce},
        {u"502-after", Fault::BadGatewayAfterWork},
        {u"unknown-after", Fault::UnknownAfterWork},
        {u"414", Fault::UriTooLong},
    }};
    for (const auto& [faultName, fault] : names) {
        if (name == faultName) {
            return fault;
        }
    }
    return std::nullopt;
}

// Gives back the exit code, so that main() can report and leave in one statement.
int fail(const QString& message) {
    std::fprintf(stderr, "quillora-sandbox: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

// Builds the data first, then the server that takes it over, then applies the options to the
// server before it listens, so that the first request already meets the chosen intervals, delays
// and faults. The base address is printed last, as the sign that all of this worked.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillora-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A local stand-in of the download site on 127.0.0.1. Prints its base address on the "
        "first line, then serves until interrupted."));
    parser.addHelpOption();
    // The default of 0 lets the system pick a free port; the address printed at the end tells
    // which one it was.
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port (default: a free one)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fixture(QStringLiteral("fixture"),
                                     QStringLiteral("Serve the data of a JSON fixture file."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption resources(
        QStringLiteral("resources"), QStringLiteral("Size of the generated demo set (default 36)."),
        QStringLiteral("N"), QStringLiteral("36"));
    const QCommandLineOption pageSize(
        QStringLiteral("page-size"),
        QStringLiteral("Resources per history page of the demo set (default 10)."),
        QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption interval(
        QStringLiteral("comment-interval"),
        QStringLiteral("Seconds between two accepted comments (default 60)."), QStringLiteral("S"),
        QStringLiteral("60"));
    const QCommandLineOption cookies(
        QStringLiteral("cookies-file"),
        QStringLiteral("Write the logged-in session as a Netscape cookies.txt."),
        QStringLiteral("FILE"));
    const QCommandLineOption faults(
        QStringLiteral("fault"),
        QStringLiteral("PATH=KIND, KIND one of stall, drop, cut, 500, gzip, deflate, gbk, "
                       "drop-once, 502-after, unknown-after, 414; applies to paths beginning "
                       "with PATH."),
        QStringLiteral("PATH=KIND"));
    const QCommandLineOption loginSubmitsItself(
        QStringLiteral("login-submits-itself"),
        QStringLiteral("The login page submits its form as it loads (benchmarks of a login)."));
    const QCommandLineOption answerDelay(
        QStringLiteral("answer-delay"),
        QStringLiteral("Answer every request after this many milliseconds, as a distant site "
                       "would (default 0)."),
        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption state(
        QStringLiteral("state"),
        QStringLiteral("Keep what accepted comments change (the resources rated, their comments, "
                       "the last one's time) in FILE, and start from what it holds (a damaged "
                       "FILE: afresh)."),
        QStringLiteral("FILE"));
    parser.addOptions({port, fixture, resources, pageSize, interval, cookies, faults,
                       loginSubmitsItself, answerDelay, state});
    // Ends the program by itself for --help and for unknown options, so the code below sees
    // options that parsed.
    parser.process(app);

    SandboxData data;
    // A fixture brings its own data, so --resources and --page-size are not even looked at when it
    // is given.
    if (parser.isSet(fixture)) {
        QFile file(parser.value(fixture));
        if (!file.open(QIODevice::ReadOnly)) {
            return fail(
                QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        }
        QString error;
        auto loaded = SandboxData::fromJson(file.readAll(), &error);
        if (!loaded) {
            return fail(error);
        }
        data = std::move(*loaded);
    } else {
        const int count = parser.value(resources).toInt();
        const int size = parser.value(pageSize).toInt();
        // toInt() gives 0 for text that is no number, so "--page-size abc" is refused here as a
        // size below 1.
        if (count < 0 || size < 1) {
            return fail(QStringLiteral("--resources must be 0 or more and --page-size 1 or more"));
        }
        data = SandboxData::demo(count, size);
    }

    // Has to be set before the next line, which moves the data into the server.
    data.loginSubmitsItself = parser.isSet(loginSubmitsItself);
    SandboxServer server(std::move(data));
    bool intervalOk = false;
    const double seconds = parser.value(interval).toDouble(&intervalOk);
    if (!intervalOk || seconds < 0) {
        return fail(QStringLiteral("--comment-interval must be a number of seconds"));
    }
    // Fractions of a second are allowed and are cut to whole milliseconds: 0.5 becomes 500, and
    // 1.2345 becomes 1234.
    server.setCommentInterval(std::chrono::milliseconds(static_cast<qint64>(seconds * 1000)));
    if (parser.isSet(state)) {
        // A damaged state file is reported without ending the program, unlike the other failures
        // here, because the server can start afresh.
        if (const auto damaged = server.keepStateIn(parser.value(state))) {
            std::fprintf(stderr, "quillora-sandbox: %s\n", qUtf8Printable(*damaged));
        }
    }
    bool delayOk = false;
    const int delayMs = parser.value(answerDelay).toInt(&delayOk);
    if (!delayOk || delayMs < 0) {
        return fail(QStringLiteral("--answer-delay must be a whole number of milliseconds"));
    }
    server.setAnswerDelay(std::chrono::milliseconds(delayMs));
    for (const QString& pathAndKind : parser.values(faults)) {
        // Splits at the last '=', so PATH may contain one itself: "/a?id=3=drop" splits at index 7
        // into "/a?id=3" and "drop". The test for eq > 0 refuses both a missing '=' (-1) and an
        // empty PATH (0).
        const qsizetype eq = pathAndKind.lastIndexOf(u'=');
        const auto fault = eq > 0 ? faultFromName(pathAndKind.mid(eq + 1)) : std::nullopt;
        if (!fault) {
            return fail(QStringLiteral("bad --fault %1").arg(pathAndKind));
        }
        server.setFault(pathAndKind.left(eq), *fault);
    }
    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    // The range is tested before the cast because 65536 would wrap to 0 as a quint16 and quietly
    // ask for a free port. listen() stands last so that it runs for a valid number and not
    // otherwise.
    if (!portOk || portNumber > 65535 || !server.listen(static_cast<quint16>(portNumber))) {
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(parser.value(port)));
    }
    // Done before the address is printed, so a script that waits for that line finds the cookies
    // file already written.
    if (parser.isSet(cookies)) {
        if (const auto failed = server.writeCookiesFile(parser.value(cookies))) {
            return fail(*failed);
        }
    }
    std::printf("%s\n", qUtf8Printable(server.baseUrl()));
    // Output into a pipe is held in a buffer, and exec() does not return while the server runs, so
    // without the flush a waiting script would not see the address.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
