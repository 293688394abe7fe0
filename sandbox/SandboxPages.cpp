/*
 * Builds the HTML pages and the JSONP text that the server sends, as strings made from the data
 * passed in; no results are kept between calls. Plain text goes through esc() where it enters the
 * markup, and page() wraps the finished fragments. A comment thread takes another path:
 * threadHtml() makes the markup, jsonString() turns it into a literal, and jsonpAnswer() wraps the
 * JSON around it in a call.
 */
#include "sandbox/SandboxPages.h"

#include <QRegularExpression>

namespace quillora::sandbox::SandboxPages {

namespace {

// Text in markup. A numeric character reference in the text ("&#27;") goes as it is, as a site
// that writes control characters so would; the rest is escaped.
QString esc(const QString& text) {
    // Takes up to seven decimal or six hexadecimal digits. "a<b&#27;" becomes "a&lt;b&#27;", while
    // "&amp;" does not fit and becomes "&amp;amp;".
    static const QRegularExpression reference(
        QStringLiteral("&#([0-9]{1,7}|[xX][0-9a-fA-F]{1,6});"));
    QString escaped;
    qsizetype done = 0;
    for (auto references = reference.globalMatch(text); references.hasNext();) {
        const QRegularExpressionMatch match = references.next();
        escaped += text.mid(done, match.capturedStart() - done).toHtmlEscaped() + match.captured();
        done = match.capturedEnd();
    }
    return escaped + text.mid(done).toHtmlEscaped();
}

// The title is plain text and is escaped here; the body is inserted as it is, so the caller must
// have escaped what it put in.
QString page(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
           esc(title) + QStringLiteral("</title>\n</head>\n<body>\n") + body +
           QStringLiteral("\n</body>\n</html>\n");
}

QString historyBlock(const SandboxResource& r) {
    const QString link = r.link();
    const QString titleLink =
        QStringLiteral("<a href=\"#\"><img src=\"/static/icon.png\" alt=\"\"></a>\n"
                       "<h3><a href=\"%1\">%2</a></h3>\n")
            .arg(esc(link), esc(r.title));
    QString head;
    QString afterMarks;
    switch (r.kind) {
    case BlockKind::Pending:
        // arg() runs on the literal before it is joined to titleLink, so a "%1" within a title is
        // not taken for a placeholder.
        head = titleLink +
               QStringLiteral("<div class=\"op\"><a class=\"btn_comment\" href=\"%1#comment\">"
                              "立即评价</a></div>\n")
                   .arg(esc(link));
        break;
    case BlockKind::Rated:
        head = titleLink +
               QStringLiteral("<div class=\"op\"><span class=\"rated\">已评价</span></div>\n");
        break;
    case BlockKind::TooEarly:
        head =
            titleLink +
            QStringLiteral("<div class=\"op\"><span class=\"wait\">%1分钟后可评论</span></div>\n")
                .arg(r.minutesToWait);
        break;
    case BlockKind::NoStatus:
        head = titleLink +
               QStringLiteral("<div class=\"op\"><span class=\"wait\">审核中</span></div>\n");
        break;
    case BlockKind::NoTitle:
        head = QStringLiteral(
                   "<h3>%1</h3>\n<div class=\"op\"><a class=\"btn_comment\">立即评价</a></div>\n")
                   .arg(esc(r.title));
        break;
    // The title stands here as bare text between line breaks, with no heading or link, and the
    // deletion mark follows the points.
    case BlockKind::Deleted:
    case BlockKind::NoShare:
        head = QStringLiteral("\n    %1  \n").arg(esc(r.title));
        afterMarks = QStringLiteral("<span class=\"deleted\">已删除</span>");
        break;
    }
    const QString share =
        r.kind == BlockKind::NoShare ? QStringLiteral("转发") : QStringLiteral("分享");
    // One arg() call fills all eight places in a single pass, so percent signs in titles or
    // summaries stay as they are. A missing summary leaves the paragraph out; an empty one gives
    // an empty paragraph.
    return QStringLiteral(
               "<li class=\"download_item\">\n<div class=\"card\">\n"
               "<span class=\"share\">%1</span>%2<span class=\"marks\">%3</span>%4\n</div>\n"
               "<div class=\"info\"><span class=\"time_download\">下载时间：%5</span>\n"
               "<span class=\"time_download\">下载次数：%6</span>\n"
               "<span class=\"type\">资源类型：%7</span>%8\n</div>\n</li>\n")
        .arg(share, head, esc(r.points), afterMarks, esc(r.time), esc(r.count), esc(r.type),
             r.summary ? QStringLiteral("\n<p class=\"summary\">%1</p>").arg(esc(*r.summary))
                       : QString());
}

} // namespace

QString personalPage(const SandboxMember& member, const QString& personalSpace) {
    const QString name = esc(member.name);
    return page(
        QStringLiteral("个人中心"),
        QStringLiteral(
            "<div class=\"top_bar\"><a class=\"user_name\" href=\"%1\" target=\"_blank\">%2</a>\n"
            "<a href=\"/logout\">退出</a></div>\n"
            "<div class=\"profile\">\n<a href=\"%1/%2\" class=\"user_name\">%2</a>\n"
            "<ul>\n<li>积分： %3</li>\n<li>等级： 4</li>\n</ul>\n"
            "<a href=\"/my/downloads\">我的资源</a>\n</div>")
            .arg(esc(personalSpace), name, esc(member.points)));
}

QString historyPage(const SandboxData& data, int pageNumber) {
    // Pages count from 1: with 10 per page, page 3 covers the indexes 20 to 29. The cast makes the
    // product a qsizetype, since route() lets page numbers of nine digits through. A page past the
    // end gives an empty list.
    const qsizetype first = static_cast<qsizetype>(pageNumber - 1) * data.pageSize;
    QString blocks;
    for (qsizetype i = first; i < qMin(first + data.pageSize, data.resources.size()); ++i) {
        blocks += historyBlock(data.resources[i]);
    }
    // A pager given in the data replaces the whole line and goes in as markup, without esc().
    const QString pager = data.pager ? *data.pager
                                     : QStringLiteral("共%1个资源 第%2页 共%3页")
                                           .arg(data.resources.size())
                                           .arg(pageNumber)
                                           .arg(data.pageCount());
    return page(QStringLiteral("我的下载"),
                QStringLiteral("<div class=\"my_downloads\">\n<ul>\n%1</ul>\n"
                               "<div class=\"page_nav\">%2</div>\n</div>")
                    .arg(blocks, pager));
}

QString resourcePage(const SandboxResource& r) {
    QString body = QStringLiteral("<div class=\"resource_title\">\n<h1><span class=\"icon\" "
                                  "title=\"%1\"></span>%2</h1>\n</div>\n")
                       .arg(esc(r.type), esc(r.title));
    // The description goes in as markup, without esc(), unlike the title; when there is none, the
    // whole block is left out.
    if (r.description) {
        body += QStringLiteral("<div class=\"resource_description\">\n<h1>资源简介</h1>") +
                *r.description + QStringLiteral("<div class=\"ad_link\"></div>\n</div>\n");
    }
    // Target of the "#comment" links that historyBlock() writes for pending downloads.
    body += QStringLiteral("<div id=\"comment\"></div>");
    return page(r.title, body);
}

QString loginPage(const QString& from, const QString& memberName, bool submitsItself) {
    // The hidden field carries the return address through the form, so that loginSubmit() finds it
    // in the posted body.
    QString body =
        QStringLiteral(
            "<h2>登录（本地演示站点）</h2>\n"
            "<form method=\"post\" action=\"/account/login\">\n"
            "<input type=\"hidden\" name=\"from\" value=\"%1\">\n"
            "<label>用户名 <input name=\"username\" value=\"%2\"></label>\n"
            "<label>密码 <input type=\"password\" name=\"password\" value=\"demo\"></label>\n"
            "<button type=\"submit\" id=\"login\">登录</button>\n</form>")
            .arg(esc(from), esc(memberName));
    // The script comes after the form because the button must exist when it runs.
    if (submitsItself) {
        body += QStringLiteral("\n<script>document.getElementById('login').click();</script>");
    }
    return page(QStringLiteral("登录"), body);
}

QString notFoundPage() {
    return page(QStringLiteral("404"), QStringLiteral("<h1>页面不存在</h1>"));
}

// Also the body of 414 and 502 answers, so the 500 in its title need not match the status sent.
QString serverErrorPage() {
    return page(QStringLiteral("500"),
                QStringLiteral("<h1>服务器内部错误</h1><p>请稍后再试。</p>"));
}

QString threadHtml(const SandboxResource& r, const QString& personalSpace) {
    QString html = QStringLiteral("<div class=\"comment_score\">");
    // A score of 3 gives three full and two empty stars; a score outside 0 to 5 still gives five
    // stars.
    for (int i = 0; i < 5; ++i) {
        html += i < r.score ? QStringLiteral("<dfn class=\"star_full\">★</dfn>")
                            : QStringLiteral("<dfn class=\"star_empty\">☆</dfn>");
    }
    html += QStringLiteral("</div>\n<div class=\"comment_list\">\n");
    for (const SandboxComment& c : r.comments) {
        html += QStringLiteral(
                    "<dl class=\"comment_item\">\n<dt><span class=\"fr\">%1</span>"
                    "<img class=\"avatar\" src=\"/static/avatar.png\">"
                    "<a href=\"%2/%3\" class=\"user_name\">%3</a></dt>\n<dd>%4</dd>\n</dl>\n")
                    .arg(esc(c.time), esc(personalSpace), esc(c.user), esc(c.content));
    }
    html += QStringLiteral("</div>");
    return html;
}

QString jsonString(const QString& text) {
    static constexpr char hex[] = "0123456789abcdef";
    QString out = QStringLiteral("\"");
    // Works on UTF-16 units, so a character beyond U+FFFF becomes two escapes, a surrogate pair as
    // JSON wants it. Each continue goes on to the next unit, past the range check below.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'"':
            out += QStringLiteral("\\\"");
            continue;
        case u'\\':
            out += QStringLiteral("\\\\");
            continue;
        case u'/':
            out += QStringLiteral("\\/");
            continue;
        case u'\n':
            out += QStringLiteral("\\n");
            continue;
        case u'\r':
            out += QStringLiteral("\\r");
            continue;
        case u'\t':
            out += QStringLiteral("\\t");
            continue;
        default:
            break;
        }
        if (c < 0x20 || c > 0x7E) {
            out += QStringLiteral("\\u");
            out += QLatin1Char(hex[(c >> 12) & 0xF]);
            out += QLatin1Char(hex[(c >> 8) & 0xF]);
            out += QLatin1Char(hex[(c >> 4) & 0xF]);
            out += QLatin1Char(hex[c & 0xF]);
        } else {
            out += ch;
        }
    }
    out += u'"';
    return out;
}

// Puts both parts in unchecked: the callback must be a valid name already, and json a complete
// value. "cb" and "{}" give "cb({});".
QString jsonpAnswer(const QString& callback, const QString& json) {
    return callback + u'(' + json + QStringLiteral(");");
}

} // namespace quillora::sandbox::SandboxPages
