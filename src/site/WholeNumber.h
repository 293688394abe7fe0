#pragma once

#include "site/SiteError.h"

#include <QStringView>

namespace quillora::site {

// Reads a decimal whole number (an optional sign, digits, blanks around them allowed);
// throws NumberFormatError otherwise.
qint64 parseWholeNumber(QStringView text);

// More points than any resource asks for: larger marks are no number the program reads, so a
// total of them cannot overflow.
inline constexpr qint64 MaxPoints = 1'000'000;

// A resource's points: a whole number from -MaxPoints to MaxPoints; throws NumberFormatError
// otherwise.
qint64 parsePoints(QStringView text);

} // namespace quillora::site
