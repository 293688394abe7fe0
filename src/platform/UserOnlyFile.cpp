#include "platform/UserOnlyFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>

#include <wincrypt.h>
#endif

namespace quillora::platform {

namespace {

#if defined(Q_OS_WIN)

// What is stored: the secret protected for the current user (DPAPI).
std::optional<QByteArray> protect(const QByteArray& secret, QString* error) {
    DATA_BLOB in{static_cast<DWORD>(secret.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(secret.constData()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"Quillora", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
        *error = QStringLiteral("CryptProtectData: error %1").arg(GetLastError());
        return std::nullopt;
    }
    QByteArray stored(reinterpret_cast<const char*>(out.pbData),
                      static_cast<qsizetype>(out.cbData));
    LocalFree(out.pbData);
    return stored;
}

std::optional<QByteArray> unprotect(const QByteArray& stored, QString* error) {
    DATA_BLOB in{static_cast<DWORD>(stored.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(stored.constData()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
        *error = QStringLiteral("CryptUnprotectData: error %1").arg(GetLastError());
        return std::nullopt;
    }
    QByteArray secret(reinterpret_cast<const char*>(out.pbData),
                      static_cast<qsizetype>(out.cbData));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return secret;
}

// The file lies in the user's own profile and its bytes are protected: its attributes stay.
bool restrictToUser(QFileDevice&) {
    return true;
}

#else

// The file's mode keeps it the user's: the bytes are stored as they are.
std::optional<QByteArray> protect(const QByteArray& secret, QString*) {
    return secret;
}

std::optional<QByteArray> unprotect(const QByteArray& stored, QString*) {
    return stored;
}

bool restrictToUser(QFileDevice& file) {
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

#endif

} // namespace

std::optional<QString> writeUserOnlyFile(const QString& path, const QByteArray& secret) {
    QString error;
    const std::optional<QByteArray> stored = protect(secret, &error);
    if (!stored) {
        return error;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // The user's alone before a byte is written (the new file replaces the old one at commit).
    if (!restrictToUser(file)) {
        file.cancelWriting();
        return file.errorString();
    }
    // QSaveFile buffers: a full disk shows only in flush(), and commit() would put a short file
    // in place all the same.
    if (file.write(*stored) != stored->size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QByteArray> readUserOnlyFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    return unprotect(file.readAll(), error);
}

} // namespace quillora::platform
