#pragma once

#include <QMap>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

namespace quillora::site {

// The exchanges of a job that reads several pages at once but takes their answers in order
// (history pages, the rows' comment threads), each by its place in the job: those in flight,
// the answers waiting for an earlier one, and the earliest place whose exchange failed.
// Whatever comes after a failure is not wanted any more: its exchanges are cancelled and its
// answers forgotten. `Exchange` is a self-deleting job with cancel() (SiteReply, ThreadReadJob).
template <typename Exchange> class OrderedReplies final {
public:
    struct Failure {
        qint64 at;
        QString text;
    };

    void sent(qint64 at, Exchange* exchange) { m_inFlight.insert(at, exchange); }
    // The exchange for `at` is answered: no longer in flight.
    void answered(qint64 at) { m_inFlight.remove(at); }
    bool inFlight(qint64 at) const { return m_inFlight.contains(at); }
    qsizetype inFlightCount() const { return m_inFlight.size(); }

    // The answer for `at` waits for its turn.
    void keep(qint64 at, QString body) { m_arrived.insert(at, std::move(body)); }
    // The answer kept for `at`, taken out; none when it has not arrived.
    std::optional<QString> take(qint64 at) {
        const auto arrived = m_arrived.find(at);
        if (arrived == m_arrived.end()) {
            return std::nullopt;
        }
        QString body = std::move(*arrived);
        m_arrived.erase(arrived);
        return body;
    }

    // The exchange for `at` failed: kept unless an earlier one failed already.
    void failAt(qint64 at, const QString& text) {
        if (m_failure && m_failure->at < at) {
            return; // an earlier one failed already
        }
        m_failure = Failure{at, text};
        for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
            if (it.key() > at) {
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
    const std::optional<Failure>& failure() const { return m_failure; }

    // Cancels every exchange in flight and forgets everything.
    void clear() {
        // A cancelled exchange's answer may reach a receiver that looks at what is in flight.
        const auto inFlight = std::exchange(m_inFlight, {});
        for (const QPointer<Exchange>& exchange : inFlight) {
            if (exchange) {
                exchange->cancel();
            }
        }
        m_arrived.clear();
        m_failure.reset();
    }

private:
    QMap<qint64, QPointer<Exchange>> m_inFlight;
    QMap<qint64, QString> m_arrived;
    std::optional<Failure> m_failure;
};

} // namespace quillora::site
