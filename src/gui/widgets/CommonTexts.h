/*
 * Holds fixed captions and texts as inline variables, so the files that include it share one
 * QString for each, and builds the one caption that depends on the account.
 */
#pragma once

#include <QString>

namespace quillora::widgets::CommonTexts {

inline const QString Caption = QStringLiteral("QuilloraV2.0");
inline const QString WaitingCaption = QStringLiteral("QuilloraV2.0 【请在网页上登录】");

// Joined with + instead of arg(), so a "%1" inside the name stays as it is. Name "A" and points
// "5" give "QuilloraV2.0 【A｜下载积分：5】".
inline QString accountCaption(const QString& name, const QString& points) {
    return QStringLiteral("QuilloraV2.0 【") + name + QStringLiteral("｜下载积分：") + points +
           QStringLiteral("】");
}

// Shown while the program asks the site whether the member is logged in (Qt's rich text).
inline const QString CheckingLabelHtml =
    QStringLiteral("<h1 align=\"center\" style=\"color:#ff0000\">正在检测是否已登录……</h1>");
inline const QString LoadingLoginHtml = QStringLiteral(
    "<html><head><style type=\"text/css\">h1 {text-align: center;color:rgb(250,0,255)}</style>"
    "</head><body><h1>正在加载登录页面……</h1></body></html>");

inline const QString Reminder =
    QStringLiteral("提醒：使用批量评论时，请尽量自己根据资源实际情况进行评论 | "
                   "若是自动登录想换账号，请点击“切换账号”退出账号后重新登录即可");

inline const QString NoticeTitle = QStringLiteral("提示");

} // namespace quillora::widgets::CommonTexts
