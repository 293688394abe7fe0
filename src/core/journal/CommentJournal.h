#pragma once

#include "site/CommentPost.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quillora::comments {
class CommentIndex;
}

namespace quillora::core {

// Where a journalled comment stands: what its answer said; none while it is on its way.
using JournalOutcome = std::optional<site::PostOutcome>;

// The outcome as the journal file keeps it: a stable ASCII key, "sending" while on its way, else
// the outcome's key ("posted", ...).
QString journalOutcomeKey(JournalOutcome outcome);
// The outcome a key of the file names: none for "sending"; a word this version does not know is
// Unknown (nothing sure about it).
JournalOutcome journalOutcomeFromKey(QStringView key);
// The comment may be on the site: an answer said so, said nothing sure, or never came.
bool mayHaveReachedSite(JournalOutcome outcome);

// One comment the program sent (or was about to send).
struct JournalEntry {
    qint64 id = 0; // given by the journal
    QString resourceId;
    QString title;
    int stars = 0; // 1 to 5
    QString comment;
    QDateTime time;         // when it left, UTC
    JournalOutcome outcome; // none: on its way (发表中)

    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// A comment of the member's that may be on the site.
struct OwnComment {
    QString resourceId;
    QString text;

    friend bool operator==(const OwnComment&, const OwnComment&) = default;
};

// Every comment the program posts for one account, in an SQLite file beside the account's other
// files: written before the post leaves, settled when its answer arrives. The entries are kept
// in memory too, so reading them never touches the disk.
class CommentJournal final : public QObject {
    Q_OBJECT
public:
    explicit CommentJournal(QString path, QObject* parent = nullptr);
    ~CommentJournal() override;
    CommentJournal(const CommentJournal&) = delete;
    CommentJournal& operator=(const CommentJournal&) = delete;

    // The journal of `account` (a member's name) for the site profile `profile`, in `folder`.
    static QString pathFor(const QString& folder, const QString& profile, const QString& account);
    // The journals of every account for the site profile `profile` in `folder`, by file name.
    static QStringList pathsOf(const QString& folder, const QString& profile);

    const QString& path() const { return m_path; }

    // Opens the file and reads it, creating it when missing. A file that is no journal of this
    // program is moved aside ("….damaged-<time>") and a new one begun; one written by a newer
    // version is left as it is, and this journal then records nothing. Returns what happened,
    // in words for the member; nothing when the file opened as it was. isOpen() says whether
    // the journal records.
    std::optional<QString> open();
    bool isOpen() const { return m_open; }

    // Records a comment about to leave (its id and outcome are the journal's); returns its id,
    // or 0 when it could not be written (writeFailed() says why).
    qint64 recordSending(const JournalEntry& entry);
    // Records the answer of the comment `id`; false when it could not be written.
    bool settle(qint64 id, site::PostOutcome outcome);
    // Records what a later look found of the newest comment on `resourceId`, when that one was
    // left on its way or uncertain (or said commented before, which a thread may show was this
    // comment); false when there is none such or it could not be written.
    bool settleLatest(const QString& resourceId, site::PostOutcome outcome);
    // Why the last write failed, for the member; empty before any failure.
    const QString& writeError() const { return m_writeError; }

    // Newest first.
    const QList<JournalEntry>& entries() const { return m_entries; }
    // Every comment that may be on the site, newest first.
    QList<OwnComment> ownComments() const;
    // Adds to `index` every comment that may have reached the site, under its resource and
    // title: what a new comment must not repeat.
    void addReachedComments(comments::CommentIndex& index) const;

    // The version of the file's layout this program writes.
    static constexpr int SchemaVersion = 1;

Q_SIGNALS:
    // After every write.
    void changed();
    // A comment about to leave was recorded: entries() begins with it now.
    void recorded(const quillora::core::JournalEntry& entry);
    // The comment `entry` was settled; it stood at `before` until now.
    void settled(const quillora::core::JournalEntry& entry, quillora::core::JournalOutcome before);
    // A write failed: `message` says which and why, for the member.
    void writeFailed(const QString& message);

private:
    enum class Check { Usable, Empty, Damaged, Newer, Unreadable };
    // What the file holds; `reason` says what is wrong with it.
    Check check(QString& reason) const;
    bool create(QString& reason) const;
    Check load(QString& reason);
    bool openConnection(QString& reason);
    void closeConnection();
    std::optional<QString> setAside();
    void reportWriteError(const QString& reason);

    QString m_path;
    QString m_connection; // the connection's name, this instance's own
    bool m_open = false;
    QList<JournalEntry> m_entries;
    QString m_writeError;
};

} // namespace quillora::core
