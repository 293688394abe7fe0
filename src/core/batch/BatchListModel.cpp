/*
 * Holds the rows of a batch run as a Qt table and answers questions about them: which may be
 * posted, which wait, which fail the review pre-check. Rows come in through setEntries, and single
 * values change through setCell, setOutcome and setNote, which stay silent when nothing changes
 * and otherwise announce the cell. Verdicts come from m_review. Since one row's comment can decide
 * another row's verdict, a new comment or name ends in reviewChanged, which drops the verdicts and
 * refreshes the whole review column. data() turns rows and verdicts into what a view shows.
 */
#include "core/batch/BatchListModel.h"

#include "site/CommentThreadReader.h"
#include "site/ResourcePageReader.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillora::core {

namespace {

// This table and fields are both indexed by Column, so a new column needs its entry at the same
// place in each. An entry left off the end would still compile, as an empty caption or a null
// field.
constexpr std::array<QStringView, BatchListModel::ColumnCount> captions = {
    u"序号", u"资源名称", u"得分", u"评论内容", u"评分", u"状态", u"detail", u"id", u"审核预检",
};

// The text field shown in each column; the state column shows its words instead.
constexpr std::array<QString BatchEntry::*, BatchListModel::ColumnCount> fields = {
    &BatchEntry::number,  &BatchEntry::name,       &BatchEntry::score,
    &BatchEntry::comment, &BatchEntry::rating,     nullptr,
    &BatchEntry::link,    &BatchEntry::resourceId, nullptr,
};

// The column must be in range and neither State nor Review: their entries are null, and applying a
// null member pointer to a row is undefined behaviour. data() handles those two itself before it
// gets here.
QString BatchEntry::*fieldOf(int column) {
    return fields[static_cast<std::size_t>(column)];
}

struct StateNames {
    BatchState state;
    QStringView key;  // as files keep it
    QStringView text; // as the list shows it
    // As lists of the first format kept it: fixed, whatever the shown words become.
    QStringView firstFormatWord;
};

// namesOf uses the enum's number as the index, so the rows must stand in the order in which
// BatchState declares its values.
constexpr std::array<StateNames, 8> stateNames = {{
    {BatchState::None, u"", u"", u""},
    {BatchState::Posted, u"posted", u"成功", u"成功"},
    {BatchState::Failed, u"failed", u"失败", u"失败"},
    {BatchState::Skipped, u"skipped", u"跳过", u"跳过"},
    {BatchState::OutcomeUnknown, u"unknown", u"结果未知", u"结果未知"},
    {BatchState::Sending, u"sending", u"发表中", u"发表中"},
    {BatchState::AwaitingRatable, u"awaiting", u"等待可评价", u"等待可评价"},
    // Newer than the first format: its own key stands for the word.
    {BatchState::SkippedByMember, u"skipped-by-member", u"跳过", u"skipped-by-member"},
}};

const StateNames& namesOf(BatchState state) {
    return stateNames[static_cast<std::size_t>(state)];
}

// The review column: the verdict in a few words, its reasons in the tooltip; a row without a
// comment says why the generator left it empty.
QVariant reviewData(const BatchEntry& entry, const std::optional<comments::ReviewVerdict>& verdict,
                    int role) {
    switch (role) {
    case Qt::DisplayRole:
        if (!verdict) {
            return entry.note.isEmpty() ? QString() : QStringLiteral("未生成评论");
        }
        if (verdict->passes()) {
            return QStringLiteral("通过");
        }
        {
            // Two findings titled A and B read 不通过：A、B.
            QStringList titles;
            for (const comments::ReviewFinding& finding : verdict->findings) {
                titles.append(comments::reviewRuleTitle(finding.rule));
            }
            return QStringLiteral("不通过：") + titles.join(u'、');
        }
    case Qt::ToolTipRole:
        if (!verdict) {
            // The paragraph tags make Qt take the tooltip as rich text, so the note is escaped;
            // otherwise a "<" in it could start a tag.
            return entry.note.isEmpty()
                       ? QVariant()
                       : QStringLiteral("<p>%1</p>").arg(entry.note.toHtmlEscaped());
        }
        if (verdict->passes()) {
            return QStringLiteral("<p>预检未发现违反评论审核标准的地方</p>");
        }
        {
            QStringList reasons;
            for (const QString& reason : verdict->reasons()) {
                // Each reason is escaped before the join, so that the line breaks put between them
                // remain markup.
                reasons.append(reason.toHtmlEscaped());
            }
            return QStringLiteral("<p>%1</p>").arg(reasons.join(QStringLiteral("<br>")));
        }
    case BatchListModel::ReviewFailsRole:
        // None without a verdict: a row left empty is drawn neither as passing nor as failing.
        return verdict ? QVariant(!verdict->passes()) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

} // namespace

QString batchStateKey(BatchState state) {
    return namesOf(state).key.toString();
}

// The first row that matches wins. The old word 跳过 gives Skipped: SkippedByMember shares only the
// shown text, which is not compared here. An unknown word gives nullopt, so the caller decides
// what to make of it.
std::optional<BatchState> batchStateFromKey(QStringView key) {
    for (const StateNames& names : stateNames) {
        if (key == names.key || key == names.firstFormatWord) {
            return names.state;
        }
    }
    return std::nullopt;
}

QString batchStateText(BatchState state) {
    return namesOf(state).text.toString();
}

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
            entry.state = BatchState::AwaitingRatable;
        }
        // Counts the rows taken so far, not those shown: with a pending, a skipped-over and a
        // pending row, the two entries get the numbers 1 and 2.
        entry.number = QString::number(entries.size() + 1);
        entry.name = row.name;
        entry.link = row.link;
        entry.resourceId = site::resourceIdFromLink(row.link);
        entries.append(std::move(entry));
    }
    return entries;
}

void BatchListModel::setEntries(QList<BatchEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    // Dropped before endResetModel, because views read the model again on that signal and must not
    // meet verdicts of the old rows.
    m_review.invalidate();
    endResetModel();
}

bool BatchListModel::isComplete() const {
    return std::all_of(m_entries.cbegin(), m_entries.cend(), [](const BatchEntry& entry) {
        return !entry.comment.isEmpty() && !entry.rating.isEmpty();
    });
}

namespace {

bool entryHoldsWork(const BatchEntry& entry) {
    return !entry.comment.isEmpty() || !entry.rating.isEmpty() || entry.state != BatchState::None;
}

} // namespace

bool BatchListModel::holdsWork() const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(), entryHoldsWork);
}

bool BatchListModel::rowHoldsWork(int row) const {
    return entryHoldsWork(m_entries.at(row));
}

bool BatchListModel::removeRows(int row, int count, const QModelIndex& parent) {
    // The end is exclusive here but inclusive for beginRemoveRows: of five rows, row 3 with count
    // 2 passes (3 + 2 is not above 5) and announces rows 3 to 4. The number texts of the remaining
    // rows are left as they were, so they may show gaps.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > this->count()) {
        return false;
    }
    beginRemoveRows({}, row, row + count - 1);
    m_entries.remove(row, count);
    // Row positions have shifted, so old verdicts must be gone before endRemoveRows lets views ask
    // again. reviewChanged has to wait until after it, since dataChanged must speak of the new
    // positions.
    m_review.invalidate();
    endRemoveRows();
    reviewChanged(); // a comment the removed rows repeated may pass now
    return true;
}

// Failed, Skipped, Sending and AwaitingRatable rows still count as postable once comment and
// rating are filled. OutcomeUnknown does not, because its post may already be on the site and a
// second one would double it.
bool isPostable(const BatchEntry& entry) {
    return !entry.comment.isEmpty() && !entry.rating.isEmpty() &&
           entry.state != BatchState::Posted && entry.state != BatchState::OutcomeUnknown &&
           entry.state != BatchState::SkippedByMember;
}

int postableRows(const QList<BatchEntry>& rows, int first) {
    // The clamp keeps the start iterator inside the list: a negative first counts from the top,
    // and one past the end counts nothing.
    return static_cast<int>(std::count_if(
        rows.cbegin() + std::clamp<qsizetype>(first, 0, rows.size()), rows.cend(), isPostable));
}

int BatchListModel::postableRows(int first) const {
    return core::postableRows(m_entries, first);
}

int BatchListModel::awaitingRows() const {
    return static_cast<int>(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const auto& e) {
        return e.state == BatchState::AwaitingRatable;
    }));
}

int BatchListModel::countedRows(int end) const {
    // An end beyond the list is cut to its length, so a caller may pass a position that was valid
    // before rows were removed.
    const auto last = end < 0 ? m_entries.cend() : m_entries.cbegin() + std::min(end, count());
    return static_cast<int>(std::count_if(m_entries.cbegin(), last, [](const BatchEntry& e) {
        return e.state != BatchState::SkippedByMember;
    }));
}

// The row must exist. The reason is replaced together with the state, so setState, which passes an
// empty one, also wipes the reason of an earlier failure. Verdicts are kept, as they rest on
// comment, name and resource and not on the state.
void BatchListModel::setOutcome(int row, BatchState state, const QString& reason) {
    BatchEntry& entry = m_entries[row];
    if (entry.state == state && entry.reason == reason) {
        return;
    }
    entry.state = state;
    entry.reason = reason;
    const QModelIndex changed = index(row, State);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole});
}

// The note appears in the review column, and only while the row has no verdict, so that is the
// cell announced.
void BatchListModel::setNote(int row, const QString& note) {
    BatchEntry& entry = m_entries[row];
    if (entry.note == note) {
        return;
    }
    entry.note = note;
    const QModelIndex changed = index(row, Review);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole});
}

// The index is not copied: the review keeps the pointer and reads through it when it judges, so
// the index must outlive its use here or be replaced by null first.
void BatchListModel::setJournal(const comments::CommentIndex* journal) {
    m_review.setJournal(journal);
    reviewChanged();
}

void BatchListModel::setThreadComments(const QString& resourceId, const QStringList& comments) {
    m_review.setThread(resourceId, comments);
    reviewChanged();
}

// The score goes into this row alone, while the comments are filed under the resource id and so
// count for other rows of the same resource as well.
QStringList BatchListModel::setThread(int row, const QString& decodedThread) {
    setScore(row, QString::number(site::resourceScore(decodedThread)));
    QStringList comments;
    for (const site::SiteComment& comment : site::readSiteComments(decodedThread)) {
        comments.append(comment.content);
    }
    setThreadComments(entry(row).resourceId, comments);
    return comments;
}

std::optional<comments::ReviewVerdict> BatchListModel::verdict(int row) const {
    return m_review.verdict(m_entries, row);
}

int BatchListModel::failingRows(int first) const {
    int failing = 0;
    for (int row = std::max(first, 0); row < count(); ++row) {
        if (isPostable(m_entries.at(row))) {
            const auto found = verdict(row);
            // A row without a verdict is not counted as failing. Verdicts not yet worked out are
            // made here, so the first call after a change can cost more than the next.
            failing += found && !found->passes() ? 1 : 0;
        }
    }
    return failing;
}

// Announces the column from first to last row, because a changed comment can alter the verdict of
// rows that were not touched. An empty list is left out: its last row would be -1, which gives no
// valid index.
void BatchListModel::reviewChanged() {
    m_review.invalidate();
    if (!m_entries.isEmpty()) {
        Q_EMIT dataChanged(index(0, Review), index(count() - 1, Review),
                           {Qt::DisplayRole, Qt::ToolTipRole, ReviewFailsRole});
    }
}

int BatchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int BatchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BatchListModel::data(const QModelIndex& index, int role) const {
    // Rejects an invalid index, one of another model and one outside the table, so that the row
    // and column can be used unchecked below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const BatchEntry& entry = m_entries.at(index.row());
    // Must come before the text is fetched, as this column has no field in the table.
    if (index.column() == Review) {
        return reviewData(entry, verdict(index.row()), role);
    }
    const QString text =
        index.column() == State ? batchStateText(entry.state) : entry.*fieldOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ToolTipRole:
        // The whole of a cut-off name or comment; markup in it is shown, not applied.
        if ((index.column() == Name || index.column() == Comment) && !text.isEmpty()) {
            return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
        }
        if (const QString& reason = entry.reason; index.column() == State && !reason.isEmpty()) {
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
    // Matches the centred cells that data() gives these two columns, so caption and values line
    // up.
    if (role == Qt::TextAlignmentRole && (section == Score || section == Rating)) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return {};
}

// Score, comment and rating all pass through here. The column must be one that has a field, so
// State goes through setOutcome instead.
void BatchListModel::setCell(int row, Column column, const QString& text) {
    QString& target = m_entries[row].*fieldOf(column);
    // Setting the same text again changes nothing, so it does not undo the member's choice to
    // leave the row out either.
    if (target == text) {
        return;
    }
    target = text;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole});
    if (column == Comment && m_entries[row].state == BatchState::SkippedByMember) {
        setOutcome(row, BatchState::None, {}); // the member's choice was about the old comment
    }
    if (column == Comment || column == Name) {
        // The note explains an empty comment, so a comment with content ends it, while a blank one
        // keeps it. No signal of its own is needed: reviewChanged announces the display text and
        // tooltip of that column.
        if (!text.trimmed().isEmpty()) {
            m_entries[row].note.clear();
        }
        reviewChanged(); // a comment is judged against the other rows too
    }
}

} // namespace quillora::core
