#include "gui/batch/BatchListEditor.h"

#include "gui/widgets/MessageBoxes.h"

#include "comments/ReviewRule.h"
#include "core/batch/BatchList.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchListView.h"
#include "gui/batch/CommentEditor.h"
#include "gui/widgets/CommentLengthLabel.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/LinesLabel.h"
#include "gui/widgets/StarBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <utility>

namespace quillora::batch {

using core::BatchEntry;

BatchListEditor::BatchListEditor(BatchListModel& model, BatchListView& view, QWidget* parent)
    : QGroupBox(QStringLiteral("评论设置"), parent)
    , m_model(model)
    , m_view(view) {
    setObjectName(QStringLiteral("batchEditorGroup"));

    auto* label = new QLabel(QStringLiteral("评论内容(&O)："), this);
    m_comment = new CommentEditor(this);
    m_comment->setObjectName(QStringLiteral("batchCommentEdit"));
    label->setBuddy(m_comment);
    // Three lines whatever the verdict says, so the editor and buttons stay where they are; one
    // in a window too small for more (the whole verdict is the tooltip, and in the list).
    m_verdict = new widgets::LinesLabel(3, 1, this);
    m_verdict->setObjectName(QStringLiteral("batchVerdictLabel"));
    m_rating = new widgets::StarBox(this);
    m_rating->setObjectName(QStringLiteral("batchStarBox"));
    m_rating->setAccessibleName(QStringLiteral("评分"));
    auto* ratingLabel = new QLabel(QStringLiteral("评分(&R)："), this);
    ratingLabel->setObjectName(QStringLiteral("batchRatingLabel"));
    ratingLabel->setBuddy(m_rating);
    m_previous = new QPushButton(QStringLiteral("上一条(&P)"), this);
    m_previous->setObjectName(QStringLiteral("previousRowButton"));
    m_next = new QPushButton(QStringLiteral("下一条(&N)"), this);
    m_next->setObjectName(QStringLiteral("nextRowButton"));
    m_save = new QPushButton(QStringLiteral("保存内容(&V)"), this);
    m_save->setObjectName(QStringLiteral("saveRowButton"));
    // Kept with the row all the same; a run does not send it while it is too long.
    auto* length = new widgets::CommentLengthLabel(*m_comment, this);
    length->setObjectName(QStringLiteral("batchCommentLengthLabel"));

    // The comment over the group's width, the count and the stars above it; under it the
    // pre-check, then the buttons.
    auto* layout = new QGridLayout(this);
    layout->setVerticalSpacing(3);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addStretch(1);
    top->addWidget(length);
    top->addSpacing(8);
    top->addWidget(ratingLabel);
    top->addWidget(m_rating);
    layout->addLayout(top, 0, 0, 1, 4);
    layout->addWidget(m_comment, 1, 0, 1, 4);
    layout->addWidget(m_verdict, 2, 0, 1, 4);
    layout->setColumnStretch(0, 1);
    layout->addWidget(m_previous, 3, 1);
    layout->addWidget(m_next, 3, 2);
    layout->addWidget(m_save, 3, 3);

    connect(m_view.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                keepEdits();
                show(current.isValid() ? std::optional<int>(current.row()) : std::nullopt);
            });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { show(std::nullopt); });
    // Removed rows: the edits go to their row while it is there, then the row selected after
    // the removal is shown (the shown row may be gone, or have moved up).
    connect(&m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { keepEdits(); });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        const QModelIndex current = m_view.selectionModel()->currentIndex();
        show(current.isValid() ? std::optional<int>(current.row()) : std::nullopt);
    });
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                rowChangedOutside(topLeft.row(), bottomRight.row());
            });
    // What the typed comment is judged against changed: another row's comment, a thread or page
    // read, the journal. Once for each change, however many rows it touched.
    connect(&m_model.list(), &core::BatchList::reviewChanged, this, [this] {
        if (!m_loading) {
            judgeComment();
        }
    });
    connect(m_comment, &CommentEditor::edited, this, [this] {
        m_edited = true;
        judgeComment();
    });
    connect(m_comment, &CommentEditor::keepRequested, this, &BatchListEditor::saveRow);
    connect(m_comment, &CommentEditor::keepAndNextEmptyRequested, this,
            &BatchListEditor::saveAndGoToNextEmptyRow);
    connect(m_rating, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) {
            m_edited = true;
        }
    });
    connect(m_previous, &QPushButton::clicked, this, &BatchListEditor::previousRow);
    connect(m_next, &QPushButton::clicked, this, &BatchListEditor::nextRow);
    connect(m_save, &QPushButton::clicked, this, &BatchListEditor::saveRow);
    judgeComment();
}

void BatchListEditor::setButtonsEnabled(bool enabled) {
    if (!enabled) {
        keepEdits();
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_comment, m_rating, m_previous, m_next, m_save}) {
        control->setEnabled(enabled);
    }
}

void BatchListEditor::previousRow() {
    step(-1, QStringLiteral("已经到列表第一条"));
}

void BatchListEditor::nextRow() {
    step(1, QStringLiteral("已经到列表最后一条"));
}

void BatchListEditor::saveAndGoToNextEmptyRow() {
    if (!m_shown) {
        return;
    }
    saveRow();
    const int count = m_model.list().count();
    // From the row after the shown one, round to the rows above it; rows the search hides are
    // passed over.
    for (int offset = 1; offset < count; ++offset) {
        const int row = (*m_shown + offset) % count;
        if (!m_view.isRowHidden(row) && m_model.list().entry(row).comment.trimmed().isEmpty()) {
            m_view.selectOnly(row);
            m_comment->setFocus();
            return;
        }
    }
    notice(QStringLiteral("列表中没有其他未写评论的行"));
}

void BatchListEditor::step(int direction, const QString& atTheEnd) {
    if (m_model.list().count() == 0) {
        return;
    }
    // Rows the search hides are passed over.
    const auto shownFrom = [this](int row, int towards) {
        while (row >= 0 && row < m_model.list().count() && m_view.isRowHidden(row)) {
            row += towards;
        }
        return row >= 0 && row < m_model.list().count() ? std::optional<int>(row) : std::nullopt;
    };
    const auto row = m_view.selectedRow();
    if (!row) {
        if (const auto first = shownFrom(0, 1)) {
            m_view.selectOnly(*first);
        }
    } else if (const auto next = shownFrom(*row + direction, direction)) {
        m_view.selectOnly(*next);
    } else {
        notice(atTheEnd);
    }
}

void BatchListEditor::saveRow() {
    if (!m_shown) {
        return;
    }
    // Written as shown, also when unchanged: "保存内容" is the member's own act.
    const int row = *m_shown;
    const QString comment = m_comment->text();
    const int rating = m_rating->rating();
    m_edited = false;
    const bool wasLoading = std::exchange(m_loading, true); // its own writes change nothing here
    m_model.list().setComment(row, comment);
    m_model.list().setRating(row, rating);
    m_loading = wasLoading;
}

void BatchListEditor::keepEdits() {
    if (m_edited && m_shown && *m_shown < m_model.list().count()) {
        saveRow();
    }
    m_edited = false;
}

void BatchListEditor::show(std::optional<int> row) {
    m_edited = false;
    m_shown = row && *row < m_model.list().count() ? row : std::nullopt;
    const bool wasLoading = std::exchange(m_loading, true);
    if (m_shown) {
        const BatchEntry& entry = m_model.list().entry(*m_shown);
        m_comment->load(entry.comment);
        m_rating->setRating(entry.rating == 0 ? widgets::StarBox::HighestRating : entry.rating);
    } else {
        m_comment->load({});
        m_rating->setRating(widgets::StarBox::HighestRating);
    }
    m_loading = wasLoading;
    judgeComment();
}

void BatchListEditor::rowChangedOutside(int first, int last) {
    // The generator or the run wrote the shown row: show it, unless the member is editing it.
    // Another row's comment, which this one may repeat, is judged again through reviewChanged.
    if (m_shown && *m_shown >= first && *m_shown <= last && !m_edited && !m_loading) {
        show(m_shown);
    }
}

void BatchListEditor::judgeComment() {
    QString text;
    QString level;
    if (!m_shown || *m_shown >= m_model.list().count()) {
        text = QStringLiteral("预检：选择一行后在此写评论");
    } else {
        // Judged in the row's place, against what the list's review knows: no copy of the rows.
        if (const auto verdict = m_model.list().verdictOf(*m_shown, m_comment->text()); !verdict) {
            text = QStringLiteral("预检：尚未填写评论");
        } else {
            level = comments::reviewLevelId(verdict->level());
            text = QStringLiteral("预检：") + comments::reviewLevelTitle(verdict->level());
            if (!verdict->passes()) {
                text += QStringLiteral("——") + verdict->reasons().join(QStringLiteral("；"));
            }
        }
    }
    m_verdict->setFullText(text);
    m_verdict->setProperty("verdict", level);
    QPalette colours = palette();
    if (level == u"fail") {
        colours.setColor(QPalette::WindowText, QColor(0xb0, 0x1c, 0x1c));
    } else if (level == u"doubt") {
        colours.setColor(QPalette::WindowText, QColor(0x9a, 0x5b, 0x00));
    } else if (level == u"pass") {
        colours.setColor(QPalette::WindowText, QColor(0x1b, 0x6e, 0x36));
    }
    m_verdict->setPalette(colours);
}

void BatchListEditor::notice(const QString& text) {
    widgets::showNotice(this, text);
}

} // namespace quillora::batch
