/*
 * Runs one SiteReply at a time to its end and hands back its answer, making the caller wait. Both
 * body getters go through the same exchange and differ in what they throw on: one on a failed
 * exchange alone, the other on an HTTP error status too.
 */
#include "site/HttpRequest.h"

#include "site/SiteError.h"

#include <QEventLoop>

namespace quillora::site {

HttpRequest::HttpRequest(QNetworkAccessManager& network, ExchangeLimits limits)
    : m_network(network)
    , m_limits(limits) {}

SiteAnswer HttpRequest::exchange(const QString& address, const QList<HttpHeader>& headers) {
    SiteReply reply(m_network, address, headers, m_limits);
    SiteAnswer answer;
    QEventLoop loop;
    QObject::connect(&reply, &SiteReply::finished, &loop, [&](const SiteAnswer& result) {
        // Copied into the local, which outlives the loop. The reply has to finish while the loop
        // runs, as a quit() before exec() has no effect.
        answer = result;
        loop.quit();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

QString HttpRequest::get(const QString& address, const QList<HttpHeader>& headers) {
    SiteAnswer answer = exchange(address, headers);
    if (answer.failed()) {
        throw RequestError(*answer.error);
    }
    return std::move(answer.body);
}

QString HttpRequest::getPage(const QString& address, const QList<HttpHeader>& headers) {
    SiteAnswer answer = exchange(address, headers);
    requirePage(answer);
    return std::move(answer.body);
}

void requirePage(const SiteAnswer& answer) {
    if (answer.failed()) {
        throw RequestError(*answer.error);
    }
    if (answer.isHttpError()) {
        // Both values go into one arg() call, so a "%20" in the address is not taken for the
        // marker %2.
        throw RequestError(QStringLiteral("请求 %1 失败：站点回应 HTTP %2")
                               .arg(answer.url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment |
                                                        QUrl::RemoveUserInfo),
                                    QString::number(answer.status)));
    }
}

} // namespace quillora::site
