#pragma once

#include "site/CommentPost.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace quillora::core {

// What each outcome of a post means, in one place: the key files keep it by, what it does to the
// site's minute and to the resource, and how it is told to the member.
struct PostOutcomeInfo {
    site::PostOutcome outcome;
    // Kept in files (the journal); never changes, or kept files no longer read.
    QStringView key;
    // The site's minute begins with it: the comment went in, may have gone in, or (TooSoon)
    // another comment did just before.
    bool startsMinute;
    // The resource is rated by it: the member's comment is on the site.
    bool countsAsDone;
};

// Every outcome, once, in the order of site::PostOutcome.
std::span<const PostOutcomeInfo> postOutcomes();
const PostOutcomeInfo& postOutcomeInfo(site::PostOutcome outcome);

inline bool startsSiteMinute(site::PostOutcome outcome) {
    return postOutcomeInfo(outcome).startsMinute;
}
inline bool countsAsDone(site::PostOutcome outcome) {
    return postOutcomeInfo(outcome).countsAsDone;
}

// The outcome a file's key names; none for a key no outcome has.
std::optional<site::PostOutcome> postOutcomeFromKey(QStringView key);

} // namespace quillora::core
