#pragma once

#include "cli/CliIo.h"

#include <QStringList>

// A CliIo that keeps what a command writes and feeds it a given standard input.
class CapturingIo final : public quillora::cli::CliIo {
public:
    explicit CapturingIo(QByteArray input = {})
        : m_input(std::move(input)) {}

    void out(const QByteArray& bytes) override { output += bytes; }
    QByteArray readAllInput() override { return m_input; }

    QByteArray output;
    QStringList errors; // as the terminal gets them

protected:
    void writeError(const QString& line) override { errors.append(line); }

private:
    QByteArray m_input;
};
