/*
 * Keeps the batch rows in one list and serves them to Qt views as a flat table. Rows are first
 * built from the download list by a static function, then handed over whole through a model reset;
 * later edits go cell by cell through setCell, which tells the views what changed. Two tables
 * indexed by column number tie each column to its caption and its row field, so reading and
 * writing a cell share one lookup. The counting and checking methods scan the list on each call
 * and store no totals.
 */
#include "run/BatchListModel.h"

#include "site/ResourcePageReader.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillora::run {

namespace {

// Indexed by the Column value, so the order must follow that enum, as must the order of the field
// table below.
constexpr std::array<QStringView, BatchListModel::ColumnCount> captions = {
    u"序号", u"资源名称", u"得分", u"评论内容", u"评分", u"状态", u"detail", u"id",
};

// The field shown in each column.
constexpr std::array<QString BatchEntry::*, BatchListModel::ColumnCount> fields = {
    &BatchEntry::number, &BatchEntry::name,  &BatchEntry::score, &BatchEntry::comment,
    &BatchEntry::rating, &BatchEntry::state, &BatchEntry::link,  &BatchEntry::resourceId,
};

// The column is not range-checked here: data() validates its index first, and setCell must be
// given a real column, not ColumnCount.
QString BatchEntry::*fieldOf(int column) {
    return fields[static_cast<std::size_t>(column)];
}

} // namespace

BatchListModel::BatchListModel(QObject* parent)
    : QAbstractTableModel(parent) {}

QList<BatchEntry> BatchListModel::entriesFrom(const QList<site::DownloadEntry>& shownRows,
                                              bool includeTooEarly) {
    QList<BatchEntry> entries;
    for (const site::DownloadEntry& row : shownRows) {
        const bool tooEarly = includeTooEarly && row.status == site::RatingStatus::TooEarly;
        if (row.status != site::RatingStatus::Pending && !tooEarly) {
            continue;
        }
        BatchEntry entry;
        if (tooEarly) {
            entry.state = BatchState::AwaitingRatable.toString();
        }
        // Taken from the rows kept so far, not from the shown position, so skipped rows leave no
        // gaps: if shown rows 1 and 4 are kept, they become "1" and "2".
        entry.number = QString::number(entries.size() + 1);
        entry.name = row.name;
        entry.link = row.link;
        entry.resourceId = site::resourceIdFromLink(row.link);
        entries.append(std::move(entry));
    }
    return entries;
}

// The swap must lie between the two reset calls, because every index and selection a view holds
// refers to the old rows.
void BatchListModel::setEntries(QList<BatchEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

bool BatchListModel::isComplete() const {
    return std::all_of(m_entries.cbegin(), m_entries.cend(), [](const BatchEntry& entry) {
        return !entry.comment.isEmpty() && !entry.rating.isEmpty();
    });
}

bool BatchListModel::holdsWork() const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [](const BatchEntry& entry) {
        return !entry.comment.isEmpty() || !entry.rating.isEmpty() || !entry.state.isEmpty();
    });
}

// Clamping keeps the start inside the list: with 4 rows, -2 counts from row 0, while 9 gives an
// empty range and so 0. Failed and skipped rows still count once both texts are filled.
int postableRows(const QList<BatchEntry>& rows, int first) {
    return static_cast<int>(std::count_if(
        rows.cbegin() + std::clamp<qsizetype>(first, 0, rows.size()), rows.cend(),
        [](const BatchEntry& entry) {
            return !entry.comment.isEmpty() && !entry.rating.isEmpty() &&
                   entry.state != BatchState::Posted && entry.state != BatchState::OutcomeUnknown;
        }));
}

int BatchListModel::postableRows(int first) const {
    // The namespace is needed, since the unqualified name would find this member instead of the
    // free function.
    return run::postableRows(m_entries, first);
}

int BatchListModel::awaitingRows() const {
    return static_cast<int>(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const auto& e) {
        return e.state == BatchState::AwaitingRatable;
    }));
}

void BatchListModel::setOutcome(int row, QStringView state, const QString& reason) {
    // Stored before setCell signals, so a view that reads the tooltip in response already gets the
    // new reason.
    m_entries[row].reason = reason;
    setCell(row, State, state.toString());
}

int BatchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int BatchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BatchListModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid, out-of-range and foreign indexes before the row and field lookups, which
    // rely on valid numbers.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const QString& text = m_entries.at(index.row()).*fieldOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ToolTipRole:
        // The whole of a cut-off name or comment; markup in it is shown, not applied.
        if ((index.column() == Name || index.column() == Comment) && !text.isEmpty()) {
            // The paragraph tag makes Qt treat the tooltip as rich text, which wraps long lines;
            // "a<b" is therefore escaped to "a&lt;b" first.
            return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
        }
        if (const QString& reason = m_entries.at(index.row()).reason;
            index.column() == State && !reason.isEmpty()) {
            return QStringLiteral("<p>%1</p>").arg(reason.toHtmlEscaped());
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Score || index.column() == Rating) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant BatchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return captions[static_cast<std::size_t>(section)].toString();
    }
    if (role == Qt::TextAlignmentRole && (section == Score || section == Rating)) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return {};
}

// An unchanged text returns early and sends no signal. The row must exist, as the list access does
// not check it.
void BatchListModel::setCell(int row, Column column, const QString& text) {
    QString& target = m_entries[row].*fieldOf(column);
    if (target == text) {
        return;
    }
    target = text;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole});
}

} // namespace quillora::run
