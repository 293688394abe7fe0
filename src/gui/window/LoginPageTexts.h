/*
 * Builds the Chinese texts of the login page: rich-text paragraphs about the login program and
 * about a login taken from a browser, and labels for buttons, menu entries and a file dialog. The
 * functions keep no state and return a finished string made from their arguments. Paths, program
 * names and error details are HTML-escaped before they go into a paragraph, since Qt would
 * otherwise read them as markup, while labels take their values as they are.
 */
#pragma once

#include "core/account/BrowserLogin.h"
#include "core/account/FirefoxProfiles.h"

#include <QDir>
#include <QString>

namespace quillora::window::LoginPageTexts {

// What the 登录 page says while the login program runs or after it ended (Qt's rich text).
inline QString waiting() {
    return QStringLiteral(
        "<h1 align=\"center\" style=\"color:#fa00ff\">请在登录窗口中登录 CSDN</h1>"
        "<p "
        "align=\"center\">登录窗口已在本窗口上方打开。登录成功后它会自行关闭，这里随即继续。</p>");
}

// The quoted button name is OpenLoginWindowAgain without its mnemonic, so the two have to change
// together.
inline QString closed() {
    return QStringLiteral(
        "<h1 align=\"center\" style=\"color:#ff0000\">登录窗口已关闭，还没有登录</h1>"
        "<p align=\"center\">点击“重新打开登录窗口”再登录。</p>");
}

// Both values go in with one arg() call, which replaces the markers in a single pass: a program
// path such as /opt/%2/login keeps its %2 instead of receiving the reason.
inline QString notStarted(const QString& program, const QString& reason) {
    return QStringLiteral("<h1 align=\"center\" style=\"color:#ff0000\">无法启动登录程序</h1>"
                          "<p align=\"center\">%1</p><p align=\"center\">%2</p>")
        .arg(program.toHtmlEscaped(), reason.toHtmlEscaped());
}

inline QString notBuilt() {
    return QStringLiteral(
        "<h1 align=\"center\" style=\"color:#ff0000\">此版本没有登录窗口</h1>"
        "<p align=\"center\">登录窗口需要 Qt WebEngine，这个版本构建时没有它：请用下面的"
        "“用浏览器登录”。</p>");
}

inline QString crashed(const QString& detail) {
    return QStringLiteral("<h1 align=\"center\" style=\"color:#ff0000\">登录程序意外退出</h1>"
                          "<p align=\"center\">%1</p>")
        .arg(detail.toHtmlEscaped());
}

// "用浏览器登录": what it does, and why Chromium-based browsers need an exported file.
inline QString browserLoginNote() {
    return QStringLiteral(
        "<p align=\"center\">也可以用浏览器登录：先在 Firefox 中登录 CSDN，再从这里读取它的登录；"
        "或选择从浏览器导出的 cookies.txt 文件。<br>Chrome、Edge 等浏览器的 Cookie "
        "已加密，无法直接读取：请用浏览器扩展从中导出 cookies.txt（Netscape 格式）。</p>");
}

// The separators are made native before the escaping, so on Windows C:/a/cookies.txt is shown as
// C:\a\cookies.txt, the way the member knows the path.
inline QString browserLoginChecking(const QString& source) {
    return QStringLiteral("<p align=\"center\">正在检查 %1 中的登录……</p>")
        .arg(QDir::toNativeSeparators(source).toHtmlEscaped());
}

// Why a login from the member's browser was not taken.
inline QString browserLoginFailed(const core::BrowserLogin& login) {
    using Failure = core::BrowserLogin::Failure;
    // Escaped once here, so the cases below insert it as it is; login.detail is escaped where it
    // is used.
    const QString source = QDir::toNativeSeparators(login.source).toHtmlEscaped();
    QString text;
    switch (login.failure) {
    case Failure::NoFirefox:
        text = QStringLiteral("未找到 Firefox：没有它的配置列表 profiles.ini。");
        break;
    case Failure::NoProfileListed:
        text = QStringLiteral("%1 中没有 Firefox 配置文件。").arg(source);
        break;
    case Failure::NoProfile:
        text = QStringLiteral("%1 不是可用的 Firefox 配置文件（其中没有 cookies.sqlite）。")
                   .arg(source);
        break;
    case Failure::Unreadable:
        text = QStringLiteral("无法读取 %1：%2").arg(source, login.detail.toHtmlEscaped());
        break;
    case Failure::NoSiteCookies:
        text = QStringLiteral("%1 中没有 CSDN 的 Cookie：请先在浏览器中登录 CSDN，再试一次。")
                   .arg(source);
        break;
    // With no failure the text stays empty, and the caller gets an empty red paragraph rather than
    // an empty string.
    case Failure::None:
        break;
    }
    return QStringLiteral("<p align=\"center\" style=\"color:#ff0000\">%1</p>").arg(text);
}

inline QString browserLoginRejected(const QString& source) {
    return QStringLiteral("<p align=\"center\" style=\"color:#ff0000\">%1 中的登录没有通过检查"
                          "（个人页面仍要求登录）：它可能已过期，请在浏览器中重新登录 CSDN，"
                          "再试一次。</p>")
        .arg(QDir::toNativeSeparators(source).toHtmlEscaped());
}

inline QString browserLoginCheckFailed(const QString& error) {
    return QStringLiteral("<p align=\"center\" style=\"color:#ff0000\">无法检查登录：%1</p>")
        .arg(error.toHtmlEscaped());
}

// In button and menu labels & marks the mnemonic key, here B, and is not shown itself. notBuilt()
// quotes this label without it.
inline const QString BrowserLogin = QStringLiteral("用浏览器登录(&B)");
inline const QString CookiesFileEntry = QStringLiteral("选择导出的 cookies.txt 文件(&F)…");
inline const QString DemoLoginEntry = QStringLiteral("演示站点的登录(&D)");
inline const QString CookiesFileTitle = QStringLiteral("选择从浏览器导出的 cookies.txt");
inline QString firefoxProfileEntry(const core::FirefoxProfile& profile) {
    return profile.isDefault ? QStringLiteral("从 Firefox 读取：%1（默认）").arg(profile.name)
                             : QStringLiteral("从 Firefox 读取：%1").arg(profile.name);
}
inline const QString NoFirefoxEntry = QStringLiteral("未找到 Firefox");
inline const QString NoFirefoxProfileEntry = QStringLiteral("Firefox 没有配置文件");

inline const QString ShowLoginWindow = QStringLiteral("显示登录窗口(&S)");
inline const QString OpenLoginWindowAgain = QStringLiteral("重新打开登录窗口(&O)");

} // namespace quillora::window::LoginPageTexts
