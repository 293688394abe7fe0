/*
 * Turns the signal-driven SiteReply into a call that returns its answer, by running a local event
 * loop until finished() arrives. The get calls build on exchange() and turn failures into
 * exceptions.
 */
#include "site/BlockingRequest.h"

#include "site/SiteError.h"
#include "site/SiteSession.h"

#include <QEventLoop>

namespace quillora::site {

BlockingRequest::BlockingRequest(QNetworkAccessManager& network, ExchangeLimits limits)
    : m_network(network)
    , m_limits(limits) {}

BlockingRequest::BlockingRequest(SiteSession& session)
    : m_network(session.network())
    , m_limits(session.limits())
    , m_session(&session) {}

SiteAnswer BlockingRequest::exchange(const QString& address, const QList<HttpHeader>& headers) {
    SiteAnswer answer;
    // Declared after `answer`, so it is destroyed first and takes the reply and the connection
    // along while `answer` still exists.
    QEventLoop loop;
    // Deletes itself once finished; the loop takes it along if that has not happened yet.
    SiteReply* reply = m_session != nullptr
                           ? m_session->get(address, headers, &loop)
                           : new SiteReply(m_network, address, headers, m_limits, &loop);
    // finished() has to arrive while the loop runs: a quit() before exec() has no effect, and the
    // wait would not end.
    QObject::connect(reply, &SiteReply::finished, &loop, [&](const SiteAnswer& result) {
        answer = result;
        loop.quit();
    });
    loop.exec();
    return answer;
}

QString BlockingRequest::get(const QString& address, const QList<HttpHeader>& headers) {
    SiteAnswer answer = exchange(address, headers);
    if (answer.failed()) {
        throw RequestError(*answer.error);
    }
    // A member of a local is not moved by a plain return, so the move is spelled out to spare a
    // copy.
    return std::move(answer.body);
}

QString BlockingRequest::getPage(const QString& address, const QList<HttpHeader>& headers) {
    SiteAnswer answer = exchange(address, headers);
    requirePage(answer);
    return std::move(answer.body);
}

} // namespace quillora::site
