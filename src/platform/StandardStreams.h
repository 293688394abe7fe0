#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace quillora::platform {

// The process's own standard input and output, unbuffered and untranslated (no line-end changes
// on Windows).

// Whether the standard input is a pipe (another program's end), not a terminal, file or nothing.
bool standardInputIsPipe();

// Waits for input and reads what there is, up to `size` bytes: their number, 0 at the end of the
// input, -1 on an error.
qint64 readStandardInput(char* buffer, qint64 size);

// Writes all of `bytes`; false when the output is gone.
bool writeStandardOutput(QByteArrayView bytes);

} // namespace quillora::platform
