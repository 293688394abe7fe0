#pragma once

#include <QObject>
#include <QString>

namespace quillora::core {

class MemberSession;

// Whether an action may be taken now, and if not, why, in words a control can show as its
// tooltip. An action may be unavailable without a reason worth showing (nothing to cancel).
struct Permission {
    bool allowed = true;
    QString reason;

    static Permission granted() { return {}; }
    static Permission refused(const QString& reason = {}) { return {false, reason}; }
    friend bool operator==(const Permission&, const Permission&) = default;
};

// The one answer to "may I now?" for every control of the window and for the command line: it
// reads the member's session (the login, the history fetch, the journal) and is told what the
// session does not own (a batch run going on). changed() says any answer may differ now.
class Availability final : public QObject {
    Q_OBJECT

public:
    // What the answers depend on.
    struct Situation {
        bool accountKnown = false; // a member logged in, and not signed out since
        bool loginLost = false;    // the login went, or the member is logging in again after it
        bool fetching = false;
        bool batchRunning = false;
        bool journalOpen = false;
    };

    explicit Availability(MemberSession& session, QObject* parent = nullptr);

    void setBatchRunning(bool running);
    Situation situation() const;

    // The rules, for a situation.
    static Permission fetchHistory(const Situation& now);
    static Permission cancelFetch(const Situation& now);
    static Permission switchAccount(const Situation& now);
    static Permission showJournal(const Situation& now);
    static Permission postSingleComment(const Situation& now);
    static Permission startBatch(const Situation& now);
    // Making a batch list from the download list, and generating comments for it: while a run
    // goes the run switches them off; this says why.
    static Permission changeBatchList(const Situation& now);

    Permission fetchHistory() const { return fetchHistory(situation()); }
    Permission cancelFetch() const { return cancelFetch(situation()); }
    Permission switchAccount() const { return switchAccount(situation()); }
    Permission showJournal() const { return showJournal(situation()); }
    Permission postSingleComment() const { return postSingleComment(situation()); }
    Permission startBatch() const { return startBatch(situation()); }
    Permission changeBatchList() const { return changeBatchList(situation()); }

Q_SIGNALS:
    void changed();

private:
    MemberSession& m_session;
    bool m_batchRunning = false;
};

} // namespace quillora::core
