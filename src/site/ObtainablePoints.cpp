#include "site/ObtainablePoints.h"

#include "site/WholeNumber.h"

namespace quillora::site {

qint64 obtainablePointsOf(const DownloadEntry& entry) {
    if (entry.status != RatingStatus::Pending) {
        return 0;
    }
    return parseWholeNumber(entry.points) + 1;
}

qint64 obtainablePoints(const DownloadEntries& history) {
    qint64 total = 0;
    for (const DownloadEntry& entry : history) {
        total += obtainablePointsOf(entry);
    }
    return total;
}

} // namespace quillora::site
