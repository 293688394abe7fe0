#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace quillora::cli {

// Exit codes of quillora-cli.
enum ExitCode : int {
    ExitOk = 0,
    ExitUsage = 1,     // bad arguments or unreadable input files
    ExitFailed = 2,    // not logged in, or a request or an operation failed
    ExitNotPosted = 3, // a post whose outcome is not Posted (Unknown included)
};

// Standard output and error as the commands see them; tests can capture them. Text for people
// (tables, lines, every message) passes through terminalText here, on its way to the terminal,
// so that no name a site or an uploader chose can act on the member's terminal; JSON and the
// data filters' output go out exactly as given.
class CliIo {
public:
    virtual ~CliIo() = default;
    // Writes bytes to standard output exactly as given.
    virtual void out(const QByteArray& bytes) = 0;
    // Writes text for people to standard output, UTF-8, its control characters shown as escapes
    // (tab and line feed kept).
    void print(const QString& text);
    // Writes one line (a newline is appended) to standard error, UTF-8, escaped as print() does.
    void err(const QString& line);
    // Reads the whole of standard input.
    virtual QByteArray readAllInput() = 0;

protected:
    // One line of standard error, escaped already, without its newline.
    virtual void writeError(const QString& line) = 0;
};

class StdCliIo final : public CliIo {
public:
    void out(const QByteArray& bytes) override;
    QByteArray readAllInput() override;

protected:
    void writeError(const QString& line) override;
};

} // namespace quillora::cli
