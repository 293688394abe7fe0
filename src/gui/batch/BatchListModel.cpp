/*
 * Presents a BatchList to Qt's views as a flat table that keeps no rows of its own: a cell is
 * worked out from the list when a view asks for it. Changes travel the other way: the list's
 * signals, connected in the constructor, become the model's reset, insert, remove and dataChanged
 * notices, which the editor follows as well. The review column takes a path of its own, because it
 * shows the list's verdict on a row, while the other columns show text taken from the entry.
 */
#include "gui/batch/BatchListModel.h"

#include <QBrush>
#include <QColor>

#include <array>

namespace quillora::batch {

using core::BatchEntry;
using core::BatchList;
using core::BatchState;

namespace {

// Indexed by column number in headerData(), so the order must match the Column enum; a column
// added without a caption here would get an empty header.
constexpr std::array<QStringView, BatchListModel::ColumnCount> captions = {
    u"序号", u"资源名称", u"得分", u"评论内容", u"评分", u"状态", u"detail", u"id", u"审核预检",
};

// The states as the member reads them, in the order of BatchState; a row the member left out
// reads 跳过 like one the run skipped.
constexpr std::array<QStringView, 8> stateTexts = {
    u"", u"成功", u"失败", u"跳过", u"结果未知", u"发表中", u"等待可评价", u"跳过",
};

// The column that shows a field.
BatchListModel::Column columnOf(BatchList::Field field) {
    switch (field) {
    case BatchList::Field::Score:
        return BatchListModel::Score;
    case BatchList::Field::Comment:
        return BatchListModel::Comment;
    case BatchList::Field::Rating:
        return BatchListModel::Rating;
    case BatchList::Field::State:
        return BatchListModel::State;
    case BatchList::Field::Ungenerated:
        // Why a row has no comment is told in the review column, so this field shares the return
        // below.
        break;
    }
    return BatchListModel::Review;
}

// A row the generator left empty: neither the green of 通过 nor the red of 不通过.
constexpr QColor ungeneratedColour(0x6b, 0x70, 0x78);

// The review column: the verdict in a few words, its reasons in the tooltip; a row without a
// comment says why the generator left it empty.
QVariant reviewData(const core::BatchEntry& entry,
                    const std::optional<comments::ReviewVerdict>& verdict, int role) {
    // A verdict takes precedence: a reason still stored in the entry counts only while there is no
    // verdict.
    const bool ungenerated = !verdict && !entry.ungenerated.isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        if (!verdict) {
            return ungenerated ? QStringLiteral("未生成评论") : QString();
        }
        if (verdict->passes()) {
            return QStringLiteral("通过");
        }
        // With two broken rules the cell reads level title, colon, first rule, "、", second rule;
        // the full reasons are left to the tooltip.
        return comments::reviewLevelTitle(verdict->level()) + u'：' +
               verdict->ruleTitles().join(u'、');
    case Qt::ToolTipRole:
        if (!verdict) {
            return ungenerated ? QStringLiteral("<p>%1</p>")
                                     .arg(core::ungeneratedWords(entry.ungenerated).toHtmlEscaped())
                               : QVariant();
        }
        if (verdict->passes()) {
            return QStringLiteral("<p>预检未发现违反评论审核标准的地方</p>");
        }
        {
            QStringList reasons;
            for (const QString& reason : verdict->reasons()) {
                // Escaped one by one before joining, so that the <br> between the reasons still
                // works as markup.
                reasons.append(reason.toHtmlEscaped());
            }
            return QStringLiteral("<p>%1</p>").arg(reasons.join(QStringLiteral("<br>")));
        }
    case Qt::ForegroundRole: // changes only with the text, 未生成评论
        return ungenerated ? QVariant(QBrush(ungeneratedColour)) : QVariant();
    case BatchListModel::ReviewFailsRole:
        // None without a verdict: a row left empty is drawn neither as passing nor as failing.
        return verdict ? QVariant(verdict->fails()) : QVariant();
    case BatchListModel::ReviewLevelRole:
        return verdict ? QVariant(static_cast<int>(verdict->level())) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

} // namespace

QString batchStateText(BatchState state) {
    // The index is not range-checked: a state added to BatchState needs its text at the same
    // position in stateTexts, or this reads past the array.
    return stateTexts[static_cast<std::size_t>(state)].toString();
}

namespace {

// The text a column shows; the review column has words of its own.
QString cellText(const BatchEntry& entry, int column) {
    switch (column) {
    case BatchListModel::Number:
        return entry.number;
    case BatchListModel::Name:
        return entry.name;
    case BatchListModel::Score:
        return core::scoreText(entry);
    case BatchListModel::Comment:
        return entry.comment;
    case BatchListModel::Rating:
        return core::ratingText(entry);
    case BatchListModel::State:
        return batchStateText(entry.state);
    case BatchListModel::Link:
        return entry.link;
    case BatchListModel::ResourceId:
        return entry.resourceId;
    // The review column does not get here from data(), which hands it to reviewData() first.
    default:
        return {};
    }
}

} // namespace

BatchListModel::BatchListModel(BatchList& list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list) {
    // Qt wants the begin call before the data changes and the end call after it, so each pair
    // hangs on the list's own before and after signals. Changing the list without them would leave
    // views with stale indexes.
    connect(&list, &BatchList::aboutToReset, this, [this] { beginResetModel(); });
    connect(&list, &BatchList::reset, this, [this] { endResetModel(); });
    connect(&list, &BatchList::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&list, &BatchList::rowsInserted, this, [this] { endInsertRows(); });
    connect(&list, &BatchList::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&list, &BatchList::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&list, &BatchList::rowChanged, this, &BatchListModel::rowChanged);
    connect(&list, &BatchList::reviewChanged, this, &BatchListModel::reviewChanged);
}

bool BatchListModel::removeRows(int row, int count, const QModelIndex& parent) {
    // No beginRemoveRows() here: the list's removal signals drive it through the constructor's
    // connections. The table is flat, so a valid parent has no rows to remove and gives false.
    return !parent.isValid() && m_list.remove(row, count);
}

void BatchListModel::rowChanged(int row, BatchList::Field field) {
    const QModelIndex changed = index(row, columnOf(field));
    // The tooltip goes with the text because both can come from the same field, as with a name or
    // comment; the verdict's roles are announced by reviewChanged().
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole});
}

void BatchListModel::reviewChanged(const QList<int>& rows) {
    // One change per run of neighbouring rows.
    for (qsizetype at = 0; at < rows.size();) {
        qsizetype end = at + 1;
        // Rows 2, 3, 4, 7 give two signals, 2 to 4 and 7 alone. Only ascending neighbours are
        // joined: 4, 3 would still be announced correctly, but as two signals. An empty list
        // announces nothing.
        while (end < rows.size() && rows[end] == rows[end - 1] + 1) {
            ++end;
        }
        Q_EMIT dataChanged(index(rows[at], Review), index(rows[end - 1], Review),
                           {Qt::DisplayRole, Qt::ToolTipRole, ReviewFailsRole, ReviewLevelRole});
        at = end;
    }
}

int BatchListModel::rowCount(const QModelIndex& parent) const {
    // A cell has no children; without the check for a valid parent, each cell would claim a whole
    // table beneath it.
    return parent.isValid() ? 0 : m_list.count();
}

int BatchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BatchListModel::data(const QModelIndex& index, int role) const {
    // Stops an invalid index, one of another model or one out of range before its row is used to
    // look up an entry.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const core::BatchEntry& entry = m_list.entry(index.row());
    if (index.column() == Review) {
        // The verdict is asked for in this column only, so painting the other cells does not need
        // it.
        return reviewData(entry, m_list.verdict(index.row()), role);
    }
    const QString text = cellText(entry, index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ToolTipRole:
        // The whole of a cut-off name or comment; markup in it is shown, not applied.
        if ((index.column() == Name || index.column() == Comment) && !text.isEmpty()) {
            // The paragraph tag makes Qt treat the tooltip as rich text, which wraps a long
            // comment instead of showing it on one wide line.
            return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
        }
        // Only the state column explains itself this way; a row without a reason falls through to
        // no tooltip.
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
    // Row headers get nothing, as the number is a column of its own. The range check also protects
    // the captions lookup below.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return captions[static_cast<std::size_t>(section)].toString();
    }
    // The same two columns data() centres, so that their headers stand over the values.
    if (role == Qt::TextAlignmentRole && (section == Score || section == Rating)) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return {};
}

} // namespace quillora::batch
