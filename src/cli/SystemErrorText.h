#pragma once

#include <QString>

class QFile;

namespace quillora::cli {

// A system error Qt words in English (a file's or a connection's errorString()) in the member's
// language, for the common causes: no such file, permission denied, no space left, connection
// refused, host not found, timed out, closed by the other end, a failed TLS handshake. Any other
// text comes back as given.
QString systemErrorText(const QString& qtText);

// Why `file` could not be opened for reading, in the member's language: judged by what is at its
// path (no such file, a folder, not readable), else by Qt's text.
QString openProblem(const QFile& file);

} // namespace quillora::cli
