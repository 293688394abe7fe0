#pragma once

#include "site/DownloadEntry.h"

namespace quillora::site {

// The points still to be earned: for every pending entry its points plus one. Throws
// NumberFormatError at the first pending entry whose points parsePoints() does not read.
qint64 obtainablePoints(const DownloadEntries& history);

// One pending entry's share of obtainablePoints(); 0 for entries of any other status.
qint64 obtainablePointsOf(const DownloadEntry& entry);

} // namespace quillora::site
