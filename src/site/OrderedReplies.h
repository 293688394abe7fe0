#pragma once

#include <QMap>
#include <QPointer>
#include <QString>

#include <optional>

namespace quillora::site {

class SiteReply;

// The exchanges of a job that reads several pages at once but takes their answers in order
// (history pages, the rows' comment threads), each by its place in the job: those in flight,
// the answers waiting for an earlier one, and the earliest place whose exchange failed.
// Whatever comes after a failure is not wanted any more: its exchanges are cancelled and its
// answers forgotten.
class OrderedReplies final {
public:
    struct Failure {
        qint64 at;
        QString text;
    };

    void sent(qint64 at, SiteReply* reply) { m_inFlight.insert(at, reply); }
    // The exchange for `at` is answered: no longer in flight.
    void answered(qint64 at) { m_inFlight.remove(at); }
    bool inFlight(qint64 at) const { return m_inFlight.contains(at); }
    qsizetype inFlightCount() const { return m_inFlight.size(); }

    // The answer for `at` waits for its turn.
    void keep(qint64 at, QString body) { m_arrived.insert(at, std::move(body)); }
    // The answer kept for `at`, taken out; none when it has not arrived.
    std::optional<QString> take(qint64 at);

    // The exchange for `at` failed: kept unless an earlier one failed already.
    void failAt(qint64 at, const QString& text);
    const std::optional<Failure>& failure() const { return m_failure; }

    // Cancels every exchange in flight and forgets everything.
    void clear();

private:
    QMap<qint64, QPointer<SiteReply>> m_inFlight;
    QMap<qint64, QString> m_arrived;
    std::optional<Failure> m_failure;
};

} // namespace quillora::site
