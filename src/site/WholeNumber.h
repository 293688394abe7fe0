#pragma once

#include "site/SiteError.h"

#include <QStringView>

namespace quillora::site {

// Reads a decimal whole number (an optional sign, digits, blanks around them allowed);
// throws NumberFormatError otherwise.
qint64 parseWholeNumber(QStringView text);

} // namespace quillora::site
