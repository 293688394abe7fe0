#include "platform/BootClock.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <QSettings>
#include <QSysInfo>

#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <QFile>

#include <time.h>
#endif

namespace quillora::platform {

#if defined(Q_OS_WIN)

std::optional<BootTime> currentBootTime() {
    // Windows counts its boots; the machine's own id keeps a count copied from another machine
    // apart.
    const QSettings prefetch(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\"
                       "Memory Management\\PrefetchParameters"),
        QSettings::NativeFormat);
    bool ok = false;
    const qulonglong boot = prefetch.value(QStringLiteral("BootId")).toULongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    const QString machine = QString::fromLatin1(QSysInfo::machineUniqueId().toHex());
    // GetTickCount64 counts from the start of the system, sleep included.
    return BootTime{machine + u'-' + QString::number(boot), static_cast<qint64>(GetTickCount64())};
}

#elif defined(Q_OS_LINUX)

namespace {

// Milliseconds on CLOCK_BOOTTIME, which counts sleep too; the C time structure's type is the one
// clock_gettime takes.
template <class Time> std::optional<qint64> bootMilliseconds(int (*read)(clockid_t, Time*)) {
    Time now{};
    if (read(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    return qint64{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace

std::optional<BootTime> currentBootTime() {
    QFile idFile(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!idFile.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QString bootId = QString::fromLatin1(idFile.readAll().trimmed());
    const std::optional<qint64> since = bootMilliseconds(&clock_gettime);
    if (bootId.isEmpty() || !since) {
        return std::nullopt;
    }
    return BootTime{bootId, *since};
}

#else

std::optional<BootTime> currentBootTime() {
    return std::nullopt;
}

#endif

} // namespace quillora::platform
