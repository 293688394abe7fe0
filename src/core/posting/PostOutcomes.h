#pragma once

#include "site/CommentPost.h"

#include <QCoreApplication>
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
    // Neither a clear yes nor a clear no: the comment may have gone in.
    bool uncertain;

    // How the member is told, in the words each view has used for it.
    // The journal's column: one or two words.
    QStringView word;
    // Why a batch row of this outcome is not done; empty for Posted and Failed (whose reason is
    // the failure itself). In Chinese, as the window shows it: CoreText::tr() gives the member's.
    const char* rowReason;
    // The single-comment page's message: `pageHeadline`, the resource when another one is shown
    // by now, then `pageDetail` (Rejected and Failed: "：" and the failure).
    QStringView pageHeadline;
    QStringView pageDetail;
    // The command line's texts, in English, translated by the member's locale as every text of
    // the command line is: why a post of this outcome did not go in (empty for Posted and
    // Failed), and the line of a batch row ("%1": the row; empty: the row's failure is told).
    const char* postLine;
    const char* rowLine;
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
// The comment may be on the site: it went in, or the answer leaves it open.
inline bool mayHaveGoneIn(site::PostOutcome outcome) {
    const PostOutcomeInfo& info = postOutcomeInfo(outcome);
    return info.countsAsDone || info.uncertain;
}

// The outcome a file's key names; none for a key no outcome has.
std::optional<site::PostOutcome> postOutcomeFromKey(QStringView key);

} // namespace quillora::core
