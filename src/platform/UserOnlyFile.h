#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillora::platform {

// A secret kept in a file that only the current user can use: on Windows the bytes are
// protected for the user with DPAPI (CryptProtectData) and only that user's logon unprotects
// them; elsewhere the file is created readable and writable by its owner alone (0600).

// Replaces the file at `path` with `secret`; the reason when that failed (the old file then
// stays as it was).
std::optional<QString> writeUserOnlyFile(const QString& path, const QByteArray& secret);

// The secret a file of writeUserOnlyFile() holds; none and `error` set when it cannot be read or
// unprotected, none and `error` untouched when there is no such file.
std::optional<QByteArray> readUserOnlyFile(const QString& path, QString* error);

} // namespace quillora::platform
