#include "cli/CliIo.h"

#include "cli/TerminalText.h"

namespace quillora::cli {

void CliIo::print(const QString& text) {
    out(terminalText(text).toUtf8());
}

void CliIo::err(const QString& line) {
    writeError(terminalText(line));
}

void StdCliIo::out(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void StdCliIo::writeError(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

QByteArray StdCliIo::readAllInput() {
    QByteArray all;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        all.append(buffer, static_cast<qsizetype>(n));
    }
    return all;
}

} // namespace quillora::cli
