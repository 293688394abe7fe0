#include "Commands.h"
namespace quillora::cli {
QString usageText() { return QStringLiteral("usage: quillora-cli [--site URL] [--cookies FILE] COMMAND ...\n"); }
}  // namespace quillora::cli
