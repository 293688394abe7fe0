#include "sandbox/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace quillora::sandbox {

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("cannot create the folder ") + QDir::toNativeSeparators(folder);
    }
    QSaveFile file(path);
    // A write that fails as the buffer reaches the disk shows only in flush().
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

} // namespace quillora::sandbox
