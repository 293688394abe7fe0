/*
 * Checks the characters before converting them, so the conversion is left to reject only values
 * beyond 64 bits. parsePoints() adds its range check on top.
 */
#include "site/WholeNumber.h"
#include "site/SiteText.h"

namespace quillora::site {

qint64 parseWholeNumber(QStringView text) {
    const QStringView trimmed = text.trimmed();
    bool ok = !trimmed.isEmpty();
    for (qsizetype i = 0; ok && i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        // A sign counts only in first place with something after it: "+5" passes, "-" and "5-" do
        // not.
        ok = (c >= u'0' && c <= u'9') || (i == 0 && (c == u'+' || c == u'-') && trimmed.size() > 1);
    }
    qint64 value = 0;
    if (ok) {
        value = trimmed.toLongLong(&ok);
    }
    if (!ok) {
        throw NumberFormatError(SiteText::tr("“%1”不是有效的整数").arg(text));
    }
    return value;
}

qint64 parsePoints(QStringView text) {
    const qint64 points = parseWholeNumber(text);
    if (points > MaxPoints || points < -MaxPoints) {
        throw NumberFormatError(
            SiteText::tr("“%1”不是可读的积分（超过 %2）").arg(text).arg(MaxPoints));
    }
    return points;
}

} // namespace quillora::site
