/*
 * Builds the rich-text messages for the states of the login program, together with the labels for
 * showing or reopening its window. Text that comes from outside is escaped before it goes into the
 * markup, so a "<" in an error message shows as a character and does not start a tag.
 */
#pragma once

#include <QString>

namespace quillora::shell::LoginPageTexts {

// What the 登录 page says while the login program runs or after it ended (Qt's rich text).
inline QString waiting() {
    return QStringLiteral(
        "<h1 align=\"center\" style=\"color:#fa00ff\">请在登录窗口中登录 CSDN</h1>"
        "<p "
        "align=\"center\">登录窗口已在本窗口上方打开。登录成功后它会自行关闭，这里随即继续。</p>");
}

inline QString closed() {
    return QStringLiteral(
        "<h1 align=\"center\" style=\"color:#ff0000\">登录窗口已关闭，还没有登录</h1>"
        "<p align=\"center\">点击“重新打开登录窗口”再登录。</p>");
}

inline QString notStarted(const QString& program, const QString& reason) {
    // Both values go into one arg() call, which fills the markers in a single pass: a "%2" inside
    // the program's path stays as it is.
    return QStringLiteral("<h1 align=\"center\" style=\"color:#ff0000\">无法启动登录程序</h1>"
                          "<p align=\"center\">%1</p><p align=\"center\">%2</p>")
        .arg(program.toHtmlEscaped(), reason.toHtmlEscaped());
}

inline QString notBuilt() {
    return QStringLiteral(
        "<h1 align=\"center\" style=\"color:#ff0000\">此版本没有登录窗口</h1>"
        "<p align=\"center\">登录窗口需要 Qt WebEngine，这个版本构建时没有它。</p>");
}

inline QString crashed(const QString& detail) {
    return QStringLiteral("<h1 align=\"center\" style=\"color:#ff0000\">登录程序意外退出</h1>"
                          "<p align=\"center\">%1</p>")
        .arg(detail.toHtmlEscaped());
}

// The letter after "&" is the label's shortcut key, so the two labels use different letters.
inline const QString ShowLoginWindow = QStringLiteral("显示登录窗口(&S)");
inline const QString OpenLoginWindowAgain = QStringLiteral("重新打开登录窗口(&O)");

} // namespace quillora::shell::LoginPageTexts
