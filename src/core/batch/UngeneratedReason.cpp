#include "core/batch/UngeneratedReason.h"

#include <QCoreApplication>

#include <array>

namespace quillora::core {

namespace {

constexpr std::array<UngeneratedCauseInfo, 9> table{{
    {UngeneratedCause::NoResource, u"no-resource", u"这一行的链接没有指明资源，读不到它的评论",
     QT_TRANSLATE_NOOP("QuilloraCli",
                       "the row's link names no resource, so its comments cannot be read")},
    {UngeneratedCause::ThreadUnreadable, u"thread-unreadable", u"这份资源的评论读取失败：%2",
     QT_TRANSLATE_NOOP("QuilloraCli", "the resource's comments could not be read: %2")},
    {UngeneratedCause::NoThreadComments, u"no-thread-comments", u"这份资源还没有评论可以改写",
     QT_TRANSLATE_NOOP("QuilloraCli", "the resource has no comment to reword")},
    {UngeneratedCause::SpunCopiesFail, u"spun-copies-fail",
     u"这份资源已有的 %1 条评论改写后都通不过预检（过于空泛或与已有评论重复）",
     QT_TRANSLATE_NOOP("QuilloraCli", "all %1 comments of the resource fail the pre-check once "
                                      "reworded (too vague, or repeating other comments)")},
    {UngeneratedCause::NoLibrary, u"no-library", u"没有评论库",
     QT_TRANSLATE_NOOP("QuilloraCli", "there is no comment library")},
    {UngeneratedCause::LibraryMissing, u"library-missing", u"找不到评论库 %2",
     QT_TRANSLATE_NOOP("QuilloraCli", "the comment library %2 is not there")},
    {UngeneratedCause::SectionEmpty, u"section-empty", u"评论库中“%1星”一节没有评论",
     QT_TRANSLATE_NOOP("QuilloraCli", "the comment library has no comment for %1 stars")},
    {UngeneratedCause::SectionUsedUp, u"section-used-up",
     u"评论库中“%1星”一节的评论都已用过，再用就是重复评论",
     QT_TRANSLATE_NOOP("QuilloraCli", "every comment the library has for %1 stars is used "
                                      "already; another use would be a repeat")},
    {UngeneratedCause::SectionFails, u"section-fails",
     u"评论库中“%1星”一节还没用过的评论都通不过预检",
     QT_TRANSLATE_NOOP("QuilloraCli",
                       "the library's unused comments for %1 stars all fail the pre-check")},
}};

} // namespace

std::span<const UngeneratedCauseInfo> ungeneratedCauses() {
    return table;
}

const UngeneratedCauseInfo& ungeneratedCauseInfo(UngeneratedCause cause) {
    return table[static_cast<std::size_t>(cause)];
}

std::optional<UngeneratedCause> ungeneratedCauseFromKey(QStringView key) {
    for (const UngeneratedCauseInfo& info : table) {
        if (info.key == key) {
            return info.cause;
        }
    }
    return std::nullopt;
}

bool isLibraryCause(UngeneratedCause cause) {
    return cause >= UngeneratedCause::NoLibrary;
}

QString ungeneratedText(QString text, const UngeneratedReason& reason) {
    text.replace(QStringLiteral("%1"), QString::number(reason.number));
    return text.replace(QStringLiteral("%2"), reason.detail);
}

QString ungeneratedWords(const QList<UngeneratedReason>& reasons) {
    QString words;
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        const UngeneratedReason& reason = reasons[i];
        if (i > 0) {
            words += isLibraryCause(reason.cause) && !isLibraryCause(reasons[i - 1].cause)
                         ? QStringLiteral("；评论库也不能代替：")
                         : QStringLiteral("；");
        }
        words += ungeneratedText(ungeneratedCauseInfo(reason.cause).words.toString(), reason);
    }
    return words;
}

} // namespace quillora::core
