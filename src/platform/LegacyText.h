#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillora::platform {

// Text in the legacy code pages Chinese Windows wrote (GBK, GB2312, GB18030, Big5) and any other
// the system's converters know, by its charset name. Qt takes these from ICU where it has it;
// Qt for Windows without ICU knows only the Unicode encodings, so there Windows' own code pages
// convert them.

struct LegacyDecoded {
    QString text;
    bool failed = false; // bytes the code page has no character for (each became U+FFFD)
};

// None when no converter knows `charset`.
std::optional<LegacyDecoded> decodeLegacy(QByteArrayView charset, QByteArrayView bytes);
std::optional<QByteArray> encodeLegacy(QByteArrayView charset, QStringView text);

} // namespace quillora::platform
