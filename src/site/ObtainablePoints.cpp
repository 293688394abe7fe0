#include "site/ObtainablePoints.h"

#include "site/SiteError.h"
#include "site/SiteText.h"
#include "site/WholeNumber.h"

#include <QtNumeric>

namespace quillora::site {

qint64 obtainablePointsOf(const DownloadEntry& entry) {
    if (entry.status != RatingStatus::Pending) {
        return 0;
    }
    return parsePoints(entry.points) + 1;
}

qint64 obtainablePoints(const DownloadEntries& history) {
    qint64 total = 0;
    for (const DownloadEntry& entry : history) {
        // Each share is bounded by MaxPoints; a history would need 9e12 entries to overflow.
        if (qAddOverflow(total, obtainablePointsOf(entry), &total)) {
            throw NumberFormatError(SiteText::tr("可获得的积分总数超出了可计算的范围"));
        }
    }
    return total;
}

} // namespace quillora::site
