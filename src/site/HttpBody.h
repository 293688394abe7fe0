#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillora::site {

// Inflates a gzip or deflate (zlib or raw) body; empty optional when the data is corrupt.
std::optional<QByteArray> inflateBody(const QByteArray& body, const QByteArray& contentEncoding);

// Decodes a body by the charset of its Content-Type header; a byte-order mark wins, and a
// missing or unknown charset means UTF-8.
QString decodeBody(const QByteArray& body, const QByteArray& contentType);

} // namespace quillora::site
