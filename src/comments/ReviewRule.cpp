#include "comments/ReviewRule.h"

#include <algorithm>

namespace quillora::comments {

QString reviewRuleId(ReviewRule rule) {
    switch (rule) {
    case ReviewRule::Generic:
        return QStringLiteral("generic");
    case ReviewRule::Meaningless:
        return QStringLiteral("meaningless");
    case ReviewRule::Copied:
        return QStringLiteral("copied");
    case ReviewRule::Repeated:
        return QStringLiteral("repeated");
    case ReviewRule::Title:
        return QStringLiteral("title");
    case ReviewRule::Contact:
        return QStringLiteral("contact");
    }
    return {};
}

QString reviewRuleTitle(ReviewRule rule) {
    switch (rule) {
    case ReviewRule::Generic:
        return QStringLiteral("内容空泛");
    case ReviewRule::Meaningless:
        return QStringLiteral("无意义字符");
    case ReviewRule::Copied:
        return QStringLiteral("照搬他人评论");
    case ReviewRule::Repeated:
        return QStringLiteral("重复评论");
    case ReviewRule::Title:
        return QStringLiteral("照抄标题或简介");
    case ReviewRule::Contact:
        return QStringLiteral("联系方式");
    }
    return {};
}

bool ReviewVerdict::breaks(ReviewRule rule) const {
    return std::any_of(findings.cbegin(), findings.cend(),
                       [rule](const ReviewFinding& finding) { return finding.rule == rule; });
}

QStringList ReviewVerdict::ruleIds() const {
    QStringList ids;
    for (const ReviewFinding& finding : findings) {
        ids.append(reviewRuleId(finding.rule));
    }
    return ids;
}

QStringList ReviewVerdict::reasons() const {
    QStringList reasons;
    for (const ReviewFinding& finding : findings) {
        reasons.append(finding.reason);
    }
    return reasons;
}

QString ReviewVerdict::summary() const {
    return reasons().join(u'\n');
}

} // namespace quillora::comments
