#pragma once

#include "core/batch/BatchEntry.h"
#include "core/batch/BatchStore.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quillora::core {

class BatchList;
class ListLock;

// What opening a kept batch list came to.
struct BatchOpening {
    enum class Result {
        Missing,    // no file: the list is kept there from now on
        Newer,      // written by a newer version of the program: left as it is, nothing kept there
        Unreadable, // cut off or not a batch list: `problem`, and where it was moved
        Locked,     // another program holds it: `holder`; nothing kept there
        Loaded,     // `rows`, and where the rows it could not read went
    };
    Result result = Result::Missing;
    QString path;
    QString holder;  // Locked: "quillora-cli（进程 4711，主机 pc）"
    QString problem; // Unreadable: why; with `badRows`, why they could not be written aside
    // Unreadable: where the file went; nothing when it stays as it was (and nothing is kept
    // there). Loaded: where the rows it could not read went, if they were set aside.
    std::optional<QString> movedTo;
    QList<BatchEntry> rows; // Loaded
    // Loaded: the rows left out of `rows`. Unreadable: those that could not be set aside.
    QList<KeptList::BadRow> badRows;

    // "第 2 行（评分无效（9））；第 5 行（…）", for the member.
    QString badRowsText() const;
};

// The batch list kept on disk for one account: where it is kept, its lock (one list, one
// program), and its saving: changes are written together a moment after the last, and at once
// when asked (at a post's boundaries). The rows come from the one who shows or runs the list.
class BatchDocument final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultSaveDelay{300};

    // What open() moves out of the way.
    enum class SetAside {
        FileAndRows, // a file it cannot read, and the rows it cannot read
        FileOnly,    // a file it cannot read; its unreadable rows stay in it
        Nothing,     // nothing: the caller's list replaces what is there
    };

    explicit BatchDocument(std::function<QList<BatchEntry>()> rows, QObject* parent = nullptr);
    ~BatchDocument() override;

    void setSaveDelay(std::chrono::milliseconds delay);

    // Takes the list at `path` (with `lock`, or only reads it) and reads it. A loaded list is
    // held: its file stays as it is until keepHeld(), keepIn() or keepNowhere(). Without the
    // lock nothing is kept anywhere.
    BatchOpening open(const QString& path, SetAside setAside = SetAside::FileAndRows,
                      bool lock = true);

    // Keeps the list in `path` from now on (writing first what waits for where it was kept);
    // empty: nowhere. False when another program holds that list: then nothing is kept
    // (lockChanged says so).
    bool keepIn(const QString& path);
    // Keeps the list nowhere from now on, without writing it where it was kept (a file this
    // program must not touch).
    void keepNowhere();
    // The same, but the lock stays this program's: the file is left as it is while the member
    // decides about it.
    void hold();
    // The list held since open() is kept there from now on.
    void keepHeld();
    // Where the list is kept; empty: nowhere.
    const QString& path() const { return m_path; }

    // A change of the rows: written a moment after the last one.
    void rowsChanged();
    // Saves the changes of `list` (the rows this document keeps): its edits a moment after the
    // last, a new list or removed rows at once.
    void saveChangesOf(const BatchList& list);
    // Writes what is not written yet; the reason when it could not (saveFailed says so too).
    std::optional<QString> saveNow();
    // Stops keeping the list and removes the file it was kept in.
    void discard();
    // Removes the file the list is kept in; the list stays kept there.
    void removeFile();

    // The member left the kept list at `path` for later: nothing is kept until they decide.
    void leaveForLater(const QString& path);
    // The list left for later; empty: none.
    const QString& leftForLater() const { return m_laterPath; }
    void forgetLeftForLater() { m_laterPath.clear(); }
    // The rows of the list left for later, read again (another program may have changed it);
    // none when it is gone or does not read whole.
    QList<BatchEntry> readLeftForLater() const;

Q_SIGNALS:
    // keepIn() asked for a list: `holder` holds the one at `refusedPath` ("quillora-cli（进程
    // 4711，主机 pc）"); both empty when this program has it, or asked for none.
    void lockChanged(const QString& refusedPath, const QString& holder);
    // The list could not be written: `error` in words for the member; the file as it was stays.
    void saveFailed(const QString& error);

private:
    std::function<QList<BatchEntry>()> m_rows;
    QString m_path;                   // where the list is kept; empty: nowhere
    QString m_heldPath;               // the list held since open()
    std::unique_ptr<ListLock> m_lock; // of the kept or held list
    QString m_refusedBy;              // who holds the list keepIn() asked for last
    QString m_laterPath;
    QTimer m_saveLater;
};

} // namespace quillora::core
