#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillora::comments {

// The site's review rules a comment can be checked against before it is posted.
enum class ReviewRule {
    Generic,     // perfunctory: stock praise or thanks, nothing about the resource
    Meaningless, // punctuation, emoji, digits, letters or one character heaped up
    Copied,      // the same as, or close to, a comment already on the resource
    Repeated,    // the same as, or close to, the member's own comment on another resource
    Title,       // mostly the resource's title or description
    Contact,     // QQ, WeChat, phone numbers, e-mail addresses, web links
};

// The rule's stable id: "generic", "meaningless", "copied", "repeated", "title", "contact".
QString reviewRuleId(ReviewRule rule);
// The rule in a few words, as lists show it: "内容空泛", "重复评论", ...
QString reviewRuleTitle(ReviewRule rule);

struct ReviewFinding {
    ReviewRule rule;
    QString reason; // for the member, in Chinese

    friend bool operator==(const ReviewFinding&, const ReviewFinding&) = default;
};

// What the check found; a comment passes when it found nothing.
struct ReviewVerdict {
    QList<ReviewFinding> findings;

    bool passes() const { return findings.isEmpty(); }
    bool breaks(ReviewRule rule) const;
    QStringList ruleIds() const;
    QStringList reasons() const;
    // The reasons on one line each, for a tooltip or a question.
    QString summary() const;

    friend bool operator==(const ReviewVerdict&, const ReviewVerdict&) = default;
};

} // namespace quillora::comments
