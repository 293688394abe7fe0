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

// Standard output and error as the commands see them; tests can capture them.
class CliIo {
public:
    virtual ~CliIo() = default;
    // Writes bytes to standard output exactly as given.
    virtual void out(const QByteArray& bytes) = 0;
    // Writes one line (a newline is appended) to standard error, UTF-8.
    virtual void err(const QString& line) = 0;
    // Reads the whole of standard input.
    virtual QByteArray readAllInput() = 0;
};

class StdCliIo final : public CliIo {
public:
    void out(const QByteArray& bytes) override;
    void err(const QString& line) override;
    QByteArray readAllInput() override;
};

} // namespace quillora::cli
