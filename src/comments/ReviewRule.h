#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillora::comments {

// The site's review rules a comment can be checked against before it is posted.
enum class ReviewRule {
    Generic,     // perfunctory: stock praise or thanks, nothing about the resource
    Meaningless, // punctuation, emoji, digits, letters, or one unit said again and again
    Copied,      // the same as, or close to, a comment already on the resource
    Repeated,    // the same as, or close to, the member's own comment on another resource
    Title,       // mostly the resource's title or description
    Contact,     // QQ, WeChat, phone numbers, e-mail addresses, web links
    Unrelated,   // chat, or a request about something other than the resource
    Abusive,     // insults, or emotion without a cause
    Unspecific,  // names nothing of the resource or of its use: fits under any resource
};

// How sure the check is that a comment would not pass the site's review.
enum class ReviewLevel {
    Pass,  // nothing found
    Doubt, // a warning: it may pass, but says little a reviewer can tie to the resource
    Fail,  // it breaks a rule the site's review rejects
};

// The rule's stable id: "generic", "meaningless", "copied", "repeated", "title", "contact",
// "unrelated", "abusive", "unspecific".
QString reviewRuleId(ReviewRule rule);
// The rule in a few words, as lists show it: "内容空泛", "重复评论", ...
QString reviewRuleTitle(ReviewRule rule);
// What a finding of the rule makes of the comment: Doubt for Unspecific, Fail for the others.
ReviewLevel reviewRuleLevel(ReviewRule rule);

// The level's stable id: "pass", "doubt", "fail".
QString reviewLevelId(ReviewLevel level);
// The level as the member reads it: "通过", "存疑", "不通过".
QString reviewLevelTitle(ReviewLevel level);

struct ReviewFinding {
    ReviewRule rule;
    QString reason; // for the member, in Chinese

    friend bool operator==(const ReviewFinding&, const ReviewFinding&) = default;
};

// What the check found. Its level is that of its gravest finding: a comment passes when nothing
// was found, is in doubt when only warnings were, and fails otherwise.
struct ReviewVerdict {
    QList<ReviewFinding> findings;

    ReviewLevel level() const;
    // Nothing at all was found.
    bool passes() const { return findings.isEmpty(); }
    // A rule the site's review rejects is broken; a comment only in doubt does not fail.
    bool fails() const { return level() == ReviewLevel::Fail; }
    bool breaks(ReviewRule rule) const;
    QStringList ruleIds() const;
    // The titles of the findings' rules, as lists show them.
    QStringList ruleTitles() const;
    QStringList reasons() const;
    // The reasons on one line each, for a tooltip or a question.
    QString summary() const;

    friend bool operator==(const ReviewVerdict&, const ReviewVerdict&) = default;
};

} // namespace quillora::comments
