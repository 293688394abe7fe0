/*
 * Pulls the star score and the comments out of an already decoded comment thread by running one
 * site pattern over the text for each. Text without a match gives 0 or an empty list, not an
 * error.
 */
#include "site/CommentThreadReader.h"

#include "site/HtmlText.h"
#include "site/SitePatterns.h"

namespace quillora::site {

int resourceScore(const QString& decodedThread) {
    int stars = 0;
    QRegularExpressionMatchIterator matches = SitePatterns::fullStar().globalMatch(decodedThread);
    while (matches.hasNext()) {
        matches.next();
        ++stars;
    }
    return stars;
}

QList<SiteComment> readSiteComments(const QString& decodedThread) {
    QList<SiteComment> comments;
    QRegularExpressionMatchIterator matches =
        SitePatterns::threadComment().globalMatch(decodedThread);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // The time is taken as matched, while user and content may hold HTML entities and are
        // decoded.
        comments.append({match.captured(1), decodeHtmlEntities(match.capturedView(3)),
                         decodeHtmlEntities(match.capturedView(5))});
    }
    return comments;
}

} // namespace quillora::site
