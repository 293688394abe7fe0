/*
 * Converts between bytes in a named charset and Qt strings. Both public functions ask Qt's
 * converter first and turn to the Windows code pages only when Qt does not know the name; off
 * Windows that second step returns nothing, so an unknown charset gives no result. On an error,
 * decoding keeps the text and flags it, while encoding through Qt gives up the whole result.
 */
#include "platform/LegacyText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace quillora::platform {

namespace {

#if defined(Q_OS_WIN)

// Compares in lower case, so "GBK" and "gbk" both give 936; a name outside these lists gives
// nothing.
std::optional<UINT> windowsCodePage(QByteArrayView charset) {
    const QByteArray name = charset.toByteArray().toLower();
    if (name == "gbk" || name == "gb2312" || name == "cp936" || name == "x-gbk" ||
        name == "windows-936") {
        return 936;
    }
    if (name == "gb18030") {
        return 54936;
    }
    if (name == "big5" || name == "cp950") {
        return 950;
    }
    return std::nullopt;
}

std::optional<LegacyDecoded> decodeWithWindows(QByteArrayView charset, QByteArrayView bytes) {
    const std::optional<UINT> page = windowsCodePage(charset);
    if (!page) {
        return std::nullopt;
    }
    // MultiByteToWideChar fails on a length of zero, so empty input is answered here as a success.
    if (bytes.isEmpty()) {
        return LegacyDecoded{};
    }
    // The first call has no buffer and just measures; the second fills. A failure measures 0 and
    // gives an empty string.
    const auto convert = [&](DWORD flags) {
        const int size = static_cast<int>(bytes.size());
        const int length = MultiByteToWideChar(*page, flags, bytes.data(), size, nullptr, 0);
        QString text(length, Qt::Uninitialized);
        if (length > 0) {
            MultiByteToWideChar(*page, flags, bytes.data(), size,
                                reinterpret_cast<wchar_t*>(text.data()), length);
        }
        return text;
    };
    QString strict = convert(MB_ERR_INVALID_CHARS);
    // The input is not empty, so an empty result can only mean that the strict conversion refused
    // some bytes.
    if (!strict.isEmpty()) {
        return LegacyDecoded{std::move(strict), false};
    }
    return LegacyDecoded{convert(0), true};
}

std::optional<QByteArray> encodeWithWindows(QByteArrayView charset, QStringView text) {
    const std::optional<UINT> page = windowsCodePage(charset);
    if (!page) {
        return std::nullopt;
    }
    if (text.isEmpty()) {
        return QByteArray();
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(*page, 0, wide, size, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(*page, 0, wide, size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

#else

std::optional<LegacyDecoded> decodeWithWindows(QByteArrayView, QByteArrayView) {
    return std::nullopt;
}

std::optional<QByteArray> encodeWithWindows(QByteArrayView, QStringView) {
    return std::nullopt;
}

#endif

} // namespace

std::optional<LegacyDecoded> decodeLegacy(QByteArrayView charset, QByteArrayView bytes) {
    // Whole bytes, as one piece: a sequence cut off at the end is an error.
    QStringDecoder decoder(charset.toByteArray().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        return decodeWithWindows(charset, bytes);
    }
    // decode() returns a proxy that does its work on becoming a QString, so hasError() has to be
    // asked after this line.
    QString text = decoder.decode(bytes);
    return LegacyDecoded{std::move(text), decoder.hasError()};
}

std::optional<QByteArray> encodeLegacy(QByteArrayView charset, QStringView text) {
    QStringEncoder encoder(charset.toByteArray().constData());
    if (!encoder.isValid()) {
        return encodeWithWindows(charset, text);
    }
    QByteArray bytes = encoder.encode(text);
    return encoder.hasError() ? std::nullopt : std::optional(std::move(bytes));
}

} // namespace quillora::platform
