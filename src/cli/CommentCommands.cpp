#include "Commands.h"

namespace quillora::cli {

int runSpin(const QStringList&, CliIo& io)
{
    io.err(QStringLiteral("spin: not built yet"));
    return ExitUsage;
}

int runLibrary(const QStringList&, CliIo& io)
{
    io.err(QStringLiteral("library: not built yet"));
    return ExitUsage;
}

int runPick(const QStringList&, CliIo& io)
{
    io.err(QStringLiteral("pick: not built yet"));
    return ExitUsage;
}

}  // namespace quillora::cli
