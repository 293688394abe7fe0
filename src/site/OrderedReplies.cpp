/*
 * Keeps answers that arrive out of order until their place is asked for, and drops whatever lies
 * behind the earliest failure.
 */
#include "site/OrderedReplies.h"

#include "site/SiteReply.h"

#include <utility>

namespace quillora::site {

std::optional<QString> OrderedReplies::take(qint64 at) {
    const auto arrived = m_arrived.find(at);
    if (arrived == m_arrived.end()) {
        return std::nullopt;
    }
    QString body = std::move(*arrived);
    m_arrived.erase(arrived);
    return body;
}

void OrderedReplies::failAt(qint64 at, const QString& text) {
    // With a failure at 3, one at 5 is ignored, while one at 2 replaces it and also drops place 3.
    if (m_failure && m_failure->at < at) {
        return; // an earlier one failed already
    }
    m_failure = Failure{at, text};
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        if (it.key() > at) {
            // The QPointer is null once the reply has been deleted; its entry is still erased.
            if (it.value()) {
                it.value()->cancel();
            }
            it = m_inFlight.erase(it);
        } else {
            ++it;
        }
    }
    m_arrived.removeIf([at](const auto& arrived) { return arrived.key() > at; });
}

void OrderedReplies::clear() {
    // A cancelled reply's answer may reach a receiver that looks at what is in flight.
    const auto inFlight = std::exchange(m_inFlight, {});
    for (const QPointer<SiteReply>& reply : inFlight) {
        if (reply) {
            reply->cancel();
        }
    }
    m_arrived.clear();
    m_failure.reset();
}

} // namespace quillora::site
