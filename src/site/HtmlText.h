#pragma once

#include <QString>
#include <QStringView>

namespace quillora::site {

// Text of a page as a member reads it: the character references of `html` decoded, in one pass
// (so "&amp;lt;" gives "&lt;"). Decimal and hexadecimal references and the named ones pages use
// are decoded; a reference that is unknown or not closed by ";" stays as written, and a number
// that names no character gives U+FFFD.
QString decodeHtmlEntities(QStringView html);

} // namespace quillora::site
