#include "core/files/KeptFile.h"

#include "core/CoreText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace quillora::core {

namespace {

QString reasonOf(const QSaveFile& file) {
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return CoreText::tr("磁盘已满");
    case QFileDevice::PermissionsError:
        return CoreText::tr("没有写入权限");
    default:
        return file.errorString();
    }
}

} // namespace

std::optional<QString> writeKeptFile(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return CoreText::tr("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return reasonOf(file);
    }
    // QSaveFile buffers: a write that fails when the buffer reaches the disk shows only in
    // flush(), and commit() would put the short file in place all the same.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = reasonOf(file);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return reasonOf(file);
    }
    return std::nullopt;
}

QString accountFilePath(const QString& folder, const QString& kind, const QString& profile,
                        const QString& account, const QString& extension) {
    const QByteArray digest =
        QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(folder).filePath(
        QStringLiteral("%1-%2-%3.%4").arg(kind, profile, QString::fromLatin1(digest), extension));
}

QString lastCommentPathFor(const QString& profileName) {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/last-comment-") + profileName + QStringLiteral(".txt");
}

} // namespace quillora::core
