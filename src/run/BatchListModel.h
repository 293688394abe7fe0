#pragma once

#include "site/DownloadEntry.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillora::run {

// What the batch run last did with a row.
enum class BatchState {
    None, // before any run
    Posted,
    Failed,
    Skipped,
    // The answer was cut off after the post may have reached the site: never posted again by a
    // run.
    OutcomeUnknown,
    // On its way to the site; kept so when the program stops before the answer, and then checked
    // against the history before a run posts it again.
    Sending,
    // Too early after the download: a run posts it once the site lets it be rated.
    AwaitingRatable,
};

// The state as files keep it: a stable ASCII word ("" for None).
QString batchStateKey(BatchState state);
// The state of a kept word; the display words of earlier files are read too.
std::optional<BatchState> batchStateFromKey(QStringView key);
// The state as the member reads it (成功, 结果未知, ...); only the list shows it.
QString batchStateText(BatchState state);

// One row of the batch list; every field is the text of its cell.
struct BatchEntry {
    QString number;  // 1-based position when the list was built
    QString name;    // the resource's title
    QString score;   // full stars of the resource, once the generator has read its thread
    QString comment; // plain text
    QString rating;  // one digit "1" to "5"
    BatchState state = BatchState::None;
    QString link; // site-relative path of the resource's page
    QString resourceId;
    QString reason; // why the last post of the row failed; empty otherwise

    friend bool operator==(const BatchEntry&, const BatchEntry&) = default;
};

// Rows of `rows` from `first` on that a run would post: comment and rating filled, state neither
// 成功 nor 结果未知.
int postableRows(const QList<BatchEntry>& rows, int first = 0);

// The batch list, the only store of its rows.
class BatchListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Name, Score, Comment, Rating, State, Link, ResourceId, ColumnCount };

    explicit BatchListModel(QObject* parent = nullptr);

    // The rows made of the download list's shown rows: every pending one, in the order shown.
    // With `includeTooEarly`, the too-early ones too, as 等待可评价.
    static QList<BatchEntry> entriesFrom(const QList<site::DownloadEntry>& shownRows,
                                         bool includeTooEarly = false);

    void setEntries(QList<BatchEntry> entries);
    const QList<BatchEntry>& entries() const { return m_entries; }
    const BatchEntry& entry(int row) const { return m_entries.at(row); }
    int count() const { return static_cast<int>(m_entries.size()); }

    void setScore(int row, const QString& score) { setCell(row, Score, score); }
    void setComment(int row, const QString& comment) { setCell(row, Comment, comment); }
    void setRating(int row, const QString& rating) { setCell(row, Rating, rating); }
    void setState(int row, BatchState state) { setOutcome(row, state, {}); }

    // The row's state, and why when it failed (the state cell's tooltip).
    void setOutcome(int row, BatchState state, const QString& reason);

    // False at the first row without a comment or a rating; true otherwise, also when empty.
    bool isComplete() const;
    // Some row holds a comment, a rating or a state: something replacing the list would lose.
    bool holdsWork() const;
    // Rows from `first` on that a run would post: comment and rating filled, state neither
    // 成功 nor 结果未知.
    int postableRows(int first = 0) const;
    // Rows that wait until their resource may be rated.
    int awaitingRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void setCell(int row, Column column, const QString& text);

    QList<BatchEntry> m_entries;
};

} // namespace quillora::run
