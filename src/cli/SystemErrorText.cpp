/*
 * Words the English error texts of Qt and Windows in the member's language by looking them up in
 * one table. A text leads to a Cause and causeText words that cause, so several English phrasings
 * share one translation. systemErrorText does the lookup; openProblem asks the file system first
 * and falls back on the lookup only when the path itself explains nothing.
 */
#include "cli/SystemErrorText.h"
#include "cli/Text.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace quillora::cli {

namespace {

// A new value needs its own case in causeText, or the message comes out empty.
enum class Cause {
    NoSuchFile,
    PermissionDenied,
    NoSpace,
    ConnectionRefused,
    HostNotFound,
    TimedOut,
    ClosedByPeer,
    TlsFailed,
};

struct KnownText {
    QLatin1StringView qtText;
    Cause cause;
};

// Qt's own words (qt_error_string, QAbstractSocket, QSslSocket) and those Windows gives Qt for a
// file, as Windows and Wine word them in English.
constexpr std::array knownTexts{
    KnownText{QLatin1StringView("No such file or directory"), Cause::NoSuchFile},
    KnownText{QLatin1StringView("The system cannot find the file specified."), Cause::NoSuchFile},
    KnownText{QLatin1StringView("The system cannot find the path specified."), Cause::NoSuchFile},
    KnownText{QLatin1StringView("File not found."), Cause::NoSuchFile},
    KnownText{QLatin1StringView("Path not found."), Cause::NoSuchFile},
    KnownText{QLatin1StringView("Permission denied"), Cause::PermissionDenied},
    KnownText{QLatin1StringView("Access is denied."), Cause::PermissionDenied},
    KnownText{QLatin1StringView("Access denied."), Cause::PermissionDenied},
    KnownText{QLatin1StringView("No space left on device"), Cause::NoSpace},
    KnownText{QLatin1StringView("There is not enough space on the disk."), Cause::NoSpace},
    KnownText{QLatin1StringView("Connection refused"), Cause::ConnectionRefused},
    KnownText{QLatin1StringView("Host not found"), Cause::HostNotFound},
    KnownText{QLatin1StringView("Socket operation timed out"), Cause::TimedOut},
    KnownText{QLatin1StringView("Operation timed out"), Cause::TimedOut},
    KnownText{QLatin1StringView("The remote host closed the connection"), Cause::ClosedByPeer},
    KnownText{QLatin1StringView("Remote host closed"), Cause::ClosedByPeer},
    KnownText{QLatin1StringView("SSL handshake failed"), Cause::TlsFailed},
};

QString causeText(Cause cause) {
    switch (cause) {
    case Cause::NoSuchFile:
        return Text::tr("no such file or folder");
    case Cause::PermissionDenied:
        return Text::tr("permission denied");
    case Cause::NoSpace:
        return Text::tr("no space left on the disk");
    case Cause::ConnectionRefused:
        return Text::tr("connection refused");
    case Cause::HostNotFound:
        return Text::tr("host not found");
    case Cause::TimedOut:
        return Text::tr("timed out");
    case Cause::ClosedByPeer:
        return Text::tr("the other end closed the connection");
    case Cause::TlsFailed:
        return Text::tr("the TLS handshake failed");
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn about a Cause without a case.
    return {};
}

} // namespace

QString systemErrorText(const QString& qtText) {
    const QString text = qtText.trimmed();
    // Only a whole match counts, in any case: "permission denied" with a line break after it is
    // trimmed and found, "Permission denied (13)" is not.
    for (const KnownText& known : knownTexts) {
        if (text.compare(known.qtText, Qt::CaseInsensitive) == 0) {
            return causeText(known.cause);
        }
    }
    // The untrimmed original goes back, so an unknown text loses nothing.
    return qtText;
}

QString openProblem(const QFile& file) {
    const QFileInfo info(file.fileName());
    // Tested first because a missing path is not readable either and would be reported below as
    // permission denied.
    if (!info.exists()) {
        return causeText(Cause::NoSuchFile);
    }
    if (info.isDir()) {
        return Text::tr("it is a folder");
    }
    if (!info.isReadable()) {
        return causeText(Cause::PermissionDenied);
    }
    // Nothing at the path explains the failure, so the file must still carry the error its failed
    // open left.
    return systemErrorText(file.errorString());
}

} // namespace quillora::cli
