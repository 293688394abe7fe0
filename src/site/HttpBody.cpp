/*
 * Turns the raw bytes of an HTTP answer into text in two independent steps. The first undoes the
 * content coding with zlib under a size limit, and the second picks a character encoding and
 * decodes. The inflated output of the first is the input meant for the second, since a byte-order
 * mark can only be seen in uncompressed data.
 */
#include "site/HttpBody.h"

#include "platform/LegacyText.h"

#include <QList>
#include <QStringDecoder>

#include <zlib.h>

#include <memory>

namespace quillora::site {

namespace {

InflateStatus inflateWith(const QByteArray& body, int windowBits, qint64 maxSize, QByteArray& out) {
    // The deflate case may call this twice with the same `out`; clearing drops what a failed first
    // attempt left.
    out.clear();
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        return InflateStatus::Corrupt;
    }
    // Ends the stream however this function returns.
    const auto guard = std::unique_ptr<z_stream, decltype(&inflateEnd)>(&stream, &inflateEnd);

    char buffer[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = static_cast<uInt>(body.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            return InflateStatus::Corrupt;
        }
        const auto produced = static_cast<qsizetype>(sizeof buffer - stream.avail_out);
        // Checked before appending, so `out` never grows past maxSize; at most one 64 KiB buffer
        // is inflated beyond it.
        if (out.size() + produced > maxSize) {
            out.clear();
            return InflateStatus::TooLarge;
        }
        out.append(buffer, produced);
        // Input used up with room left in the buffer means no more output can come. A full buffer
        // may still have output pending, so that case goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            return InflateStatus::Corrupt; // truncated stream
        }
    }
    return InflateStatus::Ok;
}

} // namespace

InflateStatus inflateBody(const QByteArray& body, const QByteArray& contentEncoding, qint64 maxSize,
                          QByteArray& out) {
    const QByteArray coding = contentEncoding.trimmed().toLower();
    if (coding == "gzip" || coding == "x-gzip") {
        // Adding 16 makes zlib expect a gzip header and trailer; a negative value, as below, means
        // a raw stream without either.
        return inflateWith(body, 16 + MAX_WBITS, maxSize, out);
    }
    if (coding == "deflate") {
        // Servers send either a zlib stream or a bare deflate stream under this name.
        const InflateStatus zlibStream = inflateWith(body, MAX_WBITS, maxSize, out);
        // Only Corrupt leads to the raw attempt; TooLarge already shows that the data was readable
        // as zlib.
        if (zlibStream != InflateStatus::Corrupt) {
            return zlibStream;
        }
        return inflateWith(body, -MAX_WBITS, maxSize, out);
    }
    out = body;
    return InflateStatus::Ok;
}

QString decodeBody(const QByteArray& body, const QByteArray& contentType) {
    if (const auto bomEncoding = QStringConverter::encodingForData(body)) {
        return QStringDecoder(*bomEncoding).decode(body);
    }
    QByteArray charset;
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset=")) {
            charset = trimmed.mid(8).trimmed();
            // Strips a quoted value, so charset="gbk" gives gbk; the size test keeps a lone quote
            // from counting as both ends.
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"')) {
                charset = charset.mid(1, charset.size() - 2);
            }
        }
    }
    if (!charset.isEmpty()) {
        // A charset that decodeLegacy gives no result for falls through to UTF-8.
        if (std::optional<platform::LegacyDecoded> declared =
                platform::decodeLegacy(charset, body)) {
            return std::move(declared->text);
        }
    }
    return QString::fromUtf8(body);
}

} // namespace quillora::site
