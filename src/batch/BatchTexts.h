/*
 * Holds the wording of a batch run: box titles, start questions, tray hints and end notices. The
 * functions put counts and the blog text into fixed sentences; the two countdown functions extend
 * a line the caller has already built, such as the one from progress().
 */
#pragma once

#include <QString>

namespace quillora::batch::BatchTexts {

inline const QString ReminderTitle = QStringLiteral("温馨提醒");
inline const QString DisclaimerTitle = QStringLiteral("免责声明");

inline const QString ReplaceQuestion =
    QStringLiteral("批量评论列表中已有评论、评分或评价结果，重新载入将全部替换。确定要替换吗？");
inline const QString IncompleteQuestion = QStringLiteral("发现存在空的评论或评分，是否继续？");
// The 50 is part of the text, so a change to BatchSettings::MinimumSpan has to be made here too.
inline const QString SpanQuestion =
    QStringLiteral("评论间隔最大秒数必须比最小秒数多50秒！需要自动修改吗？");
inline const QString Started =
    QStringLiteral("CSDN资源批量评价任务已开启\n鼠标移动到此可查看具体进度");
inline const QString IdleHint = QStringLiteral("Quillora");

// progress(3, 20, 2) gives "进度:3/20 | 成功2次".
inline QString progress(int row, int rows, int successes) {
    return QStringLiteral("进度:%1/%2 | 成功%3次").arg(row).arg(rows).arg(successes);
}
// The progress text is joined on outside arg(), so a percent mark in it is never taken for a
// placeholder.
inline QString intervalCountdown(const QString& progressText, int seconds) {
    return progressText + QStringLiteral(" | 评论间隔倒计时:%1秒").arg(seconds);
}
inline QString restCountdown(const QString& progressText, int seconds) {
    return progressText + QStringLiteral(" | 定次休息倒计时:%1秒").arg(seconds);
}

inline QString cancelled(const QString& blog) {
    return QStringLiteral("由于评论失败累计超过5次\n工具自动取消批量评价任务\n作者博客：") + blog;
}
// Both values go into one arg() call, which fills %1 and %2 in a single pass; chained calls could
// replace a "%1" or "%2" inside the blog text. That overload takes strings only, hence
// QString::number.
inline QString stopped(int successes, const QString& blog) {
    return QStringLiteral("CSDN资源批量评价任务已停止！\n成功评论资源次数为：%1次\n作者博客：%2")
        .arg(QString::number(successes), blog);
}
inline QString interrupted(int successes, const QString& blog) {
    return QStringLiteral(
               "CSDN资源批量评价任务因出错而中断！\n成功评论资源次数为：%1次\n作者博客：%2")
        .arg(QString::number(successes), blog);
}
inline QString completed(int successes, const QString& blog) {
    return QStringLiteral("CSDN资源批量评价任务已完成！\n成功评论资源次数为：%1次\n作者博客：%2")
        .arg(QString::number(successes), blog);
}

inline const QString Disclaimer =
    QStringLiteral("启动该功能，生成的评论容易审核失败，由此引起的一切责任后果由用户承担！");
inline const QString LibraryMissing =
    QStringLiteral("工具同目录下【评论列表.ini】文件不存在，请重新下载！");

} // namespace quillora::batch::BatchTexts
