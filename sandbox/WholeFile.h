#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillora::sandbox {

// Replaces the file at `path` with `bytes` whole, making its folder if need be; the reason when
// that failed (the old file then stays as it was).
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace quillora::sandbox
