/*
 * Reads the fields of a received request and turns a response into the bytes of an HTTP/1.1
 * answer. encodeResponse() encodes the page's text first, then compresses it when the fault and
 * the request's Accept-Encoding both call for it. The headers are written last, because they state
 * the encoding and the length of the finished body.
 */
#include "sandbox/SandboxHttp.h"

#include "platform/LegacyText.h"

#include <QStringEncoder>

#include <zlib.h>

namespace quillora::sandbox {

namespace {

// SandboxServer also answers with 414 and 502, which go out as "Status"; HTTP clients go by the
// number.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QByteArray compress(const QByteArray& data, bool gzip) {
    z_stream stream{};
    // 16 + MAX_WBITS asks zlib for a gzip wrapper, MAX_WBITS alone for a zlib one, which is what
    // HTTP calls deflate.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
                 Z_DEFAULT_STRATEGY);
    // deflateBound() needs the initialised stream and gives room for the whole output, so that one
    // deflate() call with Z_FINISH can end it.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))) +
                       32,
                   Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QString decodeFormPart(QByteArray part) {
    // Must come before the percent-decoding, or a plus decoded from "%2B" would become a space as
    // well: "a%2Bb+c" gives "a+b c".
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

} // namespace

QByteArray ReceivedRequest::path() const {
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray ReceivedRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

QList<QPair<QString, QString>> ReceivedRequest::formFields(const QByteArray& encoded) const {
    QList<QPair<QString, QString>> fields;
    // Split before decoding, so an encoded "&" or "=" stays inside its field. "a=1&&b=x=y&c" gives
    // a as "1", b as "x=y" and c with an empty value.
    for (const QByteArray& part : encoded.split('&')) {
        if (part.isEmpty()) {
            continue;
        }
        const qsizetype eq = part.indexOf('=');
        fields.append({decodeFormPart(eq < 0 ? part : part.left(eq)),
                       eq < 0 ? QString() : decodeFormPart(part.mid(eq + 1))});
    }
    return fields;
}

QString ReceivedRequest::queryField(QStringView name) const {
    const qsizetype q = target.indexOf('?');
    if (q < 0) {
        return {};
    }
    for (const auto& [key, value] : formFields(target.mid(q + 1))) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

QByteArray encodeResponse(const SandboxResponse& response, const ReceivedRequest& request,
                          bool keepAlive) {
    QByteArray contentType = response.contentType;
    QByteArray body;
    if (response.fault == Fault::Gbk) {
        body = platform::encodeLegacy("GBK", response.body).value_or(QByteArray());
        contentType = "text/html; charset=GBK";
    } else {
        body = response.body.toUtf8();
    }
    QByteArray contentEncoding;
    const QByteArray accepted = request.header("Accept-Encoding").toLower();
    if (response.fault == Fault::Gzip && accepted.contains("gzip")) {
        body = compress(body, true);
        contentEncoding = "gzip";
    } else if (response.fault == Fault::Deflate && accepted.contains("deflate")) {
        body = compress(body, false);
        contentEncoding = "deflate";
    }

    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     reasonPhrase(response.status) + "\r\n";
    out += "Server: quillora-sandbox\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    if (!contentEncoding.isEmpty()) {
        out += "Content-Encoding: " + contentEncoding + "\r\n";
    }
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
    }
    // Counted in bytes after encoding and compression; on a kept-alive connection the client finds
    // the end of the body by it.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    out += body;
    return out;
}

} // namespace quillora::sandbox
