#pragma once

#include <QByteArray>
#include <QString>

namespace quillora::site {

enum class InflateStatus { Ok, Corrupt, TooLarge };

// Inflates a gzip or deflate (zlib or raw) body into `out`, stopping with TooLarge as soon as
// the inflated data would pass `maxSize` bytes. Any other coding is passed through as it is.
InflateStatus inflateBody(const QByteArray& body, const QByteArray& contentEncoding, qint64 maxSize,
                          QByteArray& out);

// Decodes a body by the charset of its Content-Type header; a byte-order mark wins, and a
// missing or unknown charset means UTF-8.
QString decodeBody(const QByteArray& body, const QByteArray& contentType);

} // namespace quillora::site
