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
// session does not own (a batch run or the generator going on). changed() says any answer may
// differ now.
class Availability final : public QObject {
    Q_OBJECT

public:
    // What the answers depend on.
    struct Situation {
        bool accountKnown = false; // a member logged in, and not signed out since
        bool loginLost = false;    // the login went, or the member is logging in again after it
        bool fetching = false;
        bool batchRunning = false;
        bool generating = false; // comments are being generated for the batch list
        bool journalOpen = false;
    };

    explicit Availability(MemberSession& session, QObject* parent = nullptr);

    void setBatchRunning(bool running);
    void setGenerating(bool generating);
    Situation situation() const;

    // The rules, for a situation.
    static Permission fetchHistory(const Situation& now);
    static Permission cancelFetch(const Situation& now);
    static Permission switchAccount(const Situation& now);
    static Permission showJournal(const Situation& now);
    static Permission postSingleComment(const Situation& now);
    // A run or the generator holds 开始评价 back without a reason of its own.
    static Permission startBatch(const Situation& now);
    static Permission stopBatch(const Situation& now);
    // Making a batch list from the download list: not while a run or the generator walks it.
    static Permission changeBatchList(const Situation& now);
    static Permission generateComments(const Situation& now);
    static Permission stopGenerating(const Situation& now);
    // Editing or removing rows: both a run and the generator walk the rows by number.
    static Permission editBatchList(const Situation& now);
    // The run's pacing is read as it goes; it stays as it was started.
    static Permission changeIntervals(const Situation& now);

    Permission fetchHistory() const { return fetchHistory(situation()); }
    Permission cancelFetch() const { return cancelFetch(situation()); }
    Permission switchAccount() const { return switchAccount(situation()); }
    Permission showJournal() const { return showJournal(situation()); }
    Permission postSingleComment() const { return postSingleComment(situation()); }
    Permission startBatch() const { return startBatch(situation()); }
    Permission stopBatch() const { return stopBatch(situation()); }
    Permission changeBatchList() const { return changeBatchList(situation()); }
    Permission generateComments() const { return generateComments(situation()); }
    Permission stopGenerating() const { return stopGenerating(situation()); }
    Permission editBatchList() const { return editBatchList(situation()); }
    Permission changeIntervals() const { return changeIntervals(situation()); }

Q_SIGNALS:
    void changed();

private:
    MemberSession& m_session;
    bool m_batchRunning = false;
    bool m_generating = false;
};

} // namespace quillora::core
