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
    case ReviewRule::Unrelated:
        return QStringLiteral("unrelated");
    case ReviewRule::Abusive:
        return QStringLiteral("abusive");
    case ReviewRule::Unspecific:
        return QStringLiteral("unspecific");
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
    case ReviewRule::Unrelated:
        return QStringLiteral("与资源无关");
    case ReviewRule::Abusive:
        return QStringLiteral("辱骂或情绪化");
    case ReviewRule::Unspecific:
        return QStringLiteral("泛泛而谈");
    }
    return {};
}

ReviewLevel reviewRuleLevel(ReviewRule rule) {
    return rule == ReviewRule::Unspecific ? ReviewLevel::Doubt : ReviewLevel::Fail;
}

QString reviewLevelId(ReviewLevel level) {
    switch (level) {
    case ReviewLevel::Pass:
        return QStringLiteral("pass");
    case ReviewLevel::Doubt:
        return QStringLiteral("doubt");
    case ReviewLevel::Fail:
        return QStringLiteral("fail");
    }
    return {};
}

QString reviewLevelTitle(ReviewLevel level) {
    switch (level) {
    case ReviewLevel::Pass:
        return QStringLiteral("通过");
    case ReviewLevel::Doubt:
        return QStringLiteral("存疑");
    case ReviewLevel::Fail:
        return QStringLiteral("不通过");
    }
    return {};
}

ReviewLevel ReviewVerdict::level() const {
    ReviewLevel gravest = ReviewLevel::Pass;
    for (const ReviewFinding& finding : findings) {
        gravest = std::max(gravest, reviewRuleLevel(finding.rule));
    }
    return gravest;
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

QStringList ReviewVerdict::ruleTitles() const {
    QStringList titles;
    for (const ReviewFinding& finding : findings) {
        titles.append(reviewRuleTitle(finding.rule));
    }
    return titles;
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
