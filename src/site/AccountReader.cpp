#include "site/AccountReader.h"

#include "site/HtmlText.h"

#include <QRegularExpression>

namespace quillora::site {

namespace {

QString firstGroup(const QRegularExpression& pattern, const QString& text) {
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

ProbeAnswer readProbeAnswer(const QString& page) {
    static const QRegularExpression name(QStringLiteral(R"re(class="user_name">(.*?)</a>)re"));
    static const QRegularExpression points(QStringLiteral("<li>积分： (.*?)</li>"));
    ProbeAnswer answer;
    answer.loggedIn = page.contains(u"我的资源");
    if (!answer.loggedIn) {
        return answer;
    }
    if (const QRegularExpressionMatch match = name.match(page); match.hasMatch()) {
        answer.account =
            Account{decodeHtmlEntities(match.capturedView(1)), firstGroup(points, page)};
    }
    return answer;
}

std::optional<Account> readBrowserAccount(const QString& documentText, const QString& documentHtml,
                                          const QString& personalSpace) {
    if (!documentText.contains(u"退出")) {
        return std::nullopt;
    }
    // Chromium serialises tags in lower case with quoted attributes, in the page's own order.
    // The address is matched literally, never as a pattern.
    const QRegularExpression name(QStringLiteral(R"re(<a class="user_name" href=")re") +
                                  QRegularExpression::escape(personalSpace) +
                                  QStringLiteral(R"re(" target="_blank">(.*?)</a>)re"));
    // The points end at the first blank or tag after them, on the same line.
    static const QRegularExpression points(QStringLiteral("<li>积分： (.*?)[ <]"));
    const QRegularExpressionMatch match = name.match(documentHtml);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return Account{decodeHtmlEntities(match.capturedView(1)), firstGroup(points, documentHtml)};
}

} // namespace quillora::site
