/*
 * Holds the Chinese wording of the batch run: fixed questions and hints as shared inline
 * constants, and small builders that put counts, seconds and a blog address into message, progress
 * and status templates. The builders keep no state and read nothing but their arguments, so
 * callers supply current figures on each call. Limits such as the 50 seconds and the 5 failures
 * are written into the sentences as plain text, so changing a limit elsewhere does not change what
 * is said here.
 */
#pragma once

#include "core/batch/BatchRunner.h"

#include <QString>

namespace quillora::batch::BatchTexts {

inline const QString ReminderTitle = QStringLiteral("温馨提醒");
inline const QString DisclaimerTitle = QStringLiteral("免责声明");

inline const QString ReplaceQuestion =
    QStringLiteral("批量评论列表中已有评论、评分或评价结果，重新载入会全部替换。要替换吗？");
inline const QString IncompleteQuestion =
    QStringLiteral("有些行的评论或评分是空的，这些行会被跳过。仍然开始评价吗？");
inline const QString SpanQuestion =
    QStringLiteral("评论间隔的最大秒数至少要比最小秒数多 50 秒。把最大秒数改为最小秒数加 50，"
                   "并开始评价吗？");
inline const QString Started =
    QStringLiteral("批量评价已开始。\n把鼠标移到这个图标上可以查看进度。");
inline const QString IdleHint = QStringLiteral("Quillora");

inline QString progress(int row, int rows, int successes) {
    return QStringLiteral("进度 %1/%2，成功 %3 个").arg(row).arg(rows).arg(successes);
}
// The comma goes in only when there is progress to put before it: "进度 3/10，成功 2 个" with 8 seconds
// gives "进度 3/10，成功 2 个，距下一条评论 8 秒", while an empty progress text gives the countdown alone.
inline QString intervalCountdown(const QString& progressText, int seconds) {
    const QString countdown = QStringLiteral("距下一条评论 %1 秒").arg(seconds);
    return progressText.isEmpty() ? countdown : progressText + QStringLiteral("，") + countdown;
}
inline QString restCountdown(const QString& progressText, int seconds) {
    const QString countdown = QStringLiteral("休息中，还剩 %1 秒").arg(seconds);
    return progressText.isEmpty() ? countdown : progressText + QStringLiteral("，") + countdown;
}

inline QString cancelled(const QString& blog) {
    return QStringLiteral("评价失败已累计 5 次，批量评价已自动取消。\n作者博客：") + blog;
}
inline QString stopped(int successes, const QString& blog) {
    // Both values go into one arg() call, which fills the markers in a single pass. A "%1" inside
    // the blog text therefore stays as it is, which chained arg() calls would not guarantee.
    return QStringLiteral("批量评价已停止。\n本次成功评价 %1 个资源。\n作者博客：%2")
        .arg(QString::number(successes), blog);
}
inline QString interrupted(int successes, const QString& blog) {
    return QStringLiteral("批量评价因出错而中断。\n本次成功评价 %1 个资源。\n作者博客：%2")
        .arg(QString::number(successes), blog);
}
inline QString waitedTooLong(int successes, int waiting, const QString& blog) {
    // The markers follow the sentence, not the parameter list: waiting fills %1 and successes %2,
    // although successes is the first parameter.
    return QStringLiteral("批量评价已结束：%1 个资源等了很久仍不能评价。\n本次成功评价 %2 个资源。"
                          "\n作者博客：%3")
        .arg(QString::number(waiting), QString::number(successes), blog);
}
inline QString loginExpired(int successes) {
    return QStringLiteral("登录已失效，批量评价已暂停。\n本次成功评价 %1 个资源。\n"
                          "重新登录后点击“开始评价”即可继续。")
        .arg(successes);
}
inline QString completed(int successes, const QString& blog) {
    return QStringLiteral("批量评价已完成。\n本次成功评价 %1 个资源。\n作者博客：%2")
        .arg(QString::number(successes), blog);
}

// About how long: "约 N 分钟", or "不到 1 分钟".
inline QString aboutMinutes(int seconds) {
    // Minutes are rounded up, so the estimate does not fall short: 60 seconds give 1, 61 give (61
    // + 59) / 60 = 2, and 120 still give 2. Zero and negative values take the first branch.
    return seconds < 60 ? QStringLiteral("不到 1 分钟")
                        : QStringLiteral("约 %1 分钟").arg((seconds + 59) / 60);
}

inline QString runStatus(const QString& state, int row, int rows, int successes, int failures,
                         int secondsToNext, int secondsLeft) {
    // The state stands directly before "第", so it has to bring its own punctuation or be empty. It
    // is also filled in first, and the later arg() calls search the result, so it must contain no
    // % markers.
    QString text = QStringLiteral("批量评价：%1第 %2 条，共 %3 条；成功 %4，失败 %5")
                       .arg(state)
                       .arg(row)
                       .arg(rows)
                       .arg(successes)
                       .arg(failures);
    // At zero or below there is no wait to announce, and the clause is left out.
    if (secondsToNext > 0) {
        text += QStringLiteral("；下一条 %1 秒后").arg(secondsToNext);
    }
    return text + QStringLiteral("；预计还需") + aboutMinutes(secondsLeft);
}

inline QString awaitStatus(int waiting, int minutes, int successes, int failures) {
    return QStringLiteral("批量评价：等待 %1 个资源可以评价，约 %2 分钟；成功 %3，失败 %4")
        .arg(waiting)
        .arg(minutes)
        .arg(successes)
        .arg(failures);
}

inline QString endStatus(core::BatchRunEnding ending, int successes, int failures, int unknown) {
    QString how;
    // There is no default, so a compiler can warn when an enumerator is added without a text. A
    // value without a case would leave the phrase empty.
    switch (ending) {
    case core::BatchRunEnding::Completed:
        how = QStringLiteral("已完成");
        break;
    case core::BatchRunEnding::Stopped:
        how = QStringLiteral("已停止");
        break;
    case core::BatchRunEnding::Cancelled:
        // The same count is spelled out in cancelled(); the two have to change together.
        how = QStringLiteral("因失败累计 5 次已取消");
        break;
    case core::BatchRunEnding::Interrupted:
        how = QStringLiteral("因出错而中断");
        break;
    case core::BatchRunEnding::WaitedTooLong:
        how = QStringLiteral("已结束（等待资源可评价超时）");
        break;
    case core::BatchRunEnding::LoginExpired:
        how = QStringLiteral("已暂停（登录已失效，重新登录后可继续）");
        break;
    }
    QString text =
        QStringLiteral("批量评价%1：成功 %2 条，失败 %3 条").arg(how).arg(successes).arg(failures);
    if (unknown > 0) {
        text += QStringLiteral("，结果未知 %1 条").arg(unknown);
    }
    return text;
}

inline QString verifyStatus(int unknown) {
    return QStringLiteral("批量评价：正在核对 %1 条结果未知的评论是否已发表").arg(unknown);
}

inline const QString Disclaimer =
    QStringLiteral("启用自动生成评论后，生成的评论较容易通不过审核，由此带来的后果由您自行承担。"
                   "仍要启用吗？");

} // namespace quillora::batch::BatchTexts
