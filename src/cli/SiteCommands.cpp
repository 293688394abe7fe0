#include "Commands.h"
namespace quillora::cli {
int runHistory(const QStringList&, const GlobalOptions&, CliIo&) { return ExitUsage; }
int runResource(const QStringList&, const GlobalOptions&, CliIo&) { return ExitUsage; }
int runThread(const QStringList&, const GlobalOptions&, CliIo&) { return ExitUsage; }
int runPost(const QStringList&, const GlobalOptions&, CliIo&) { return ExitUsage; }
int runUnescape(const QStringList&, CliIo&) { return ExitUsage; }
int runEncode(const QStringList&, CliIo&) { return ExitUsage; }
}  // namespace quillora::cli
