#include "gui/batch/BatchListEditor.h"

#include "gui/widgets/MessageBoxes.h"

#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchListView.h"
#include "gui/widgets/CommentLengthLabel.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/StarBox.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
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
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("batchCommentEdit"));
    label->setBuddy(m_comment);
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

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_comment, 1);
    // Kept with the row all the same; a run does not send it while it is too long.
    auto* length = new widgets::CommentLengthLabel(*m_comment, this);
    length->setObjectName(QStringLiteral("batchCommentLengthLabel"));
    layout->addWidget(length);
    layout->addWidget(ratingLabel);
    layout->addWidget(m_rating);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_save);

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
    connect(m_comment, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(m_comment, &QLineEdit::returnPressed, this, &BatchListEditor::saveRow); // Enter saves
    connect(m_rating, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) {
            m_edited = true;
        }
    });
    connect(m_previous, &QPushButton::clicked, this, &BatchListEditor::previousRow);
    connect(m_next, &QPushButton::clicked, this, &BatchListEditor::nextRow);
    connect(m_save, &QPushButton::clicked, this, &BatchListEditor::saveRow);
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
        m_comment->setText(entry.comment);
        m_comment->setCursorPosition(0);
        m_rating->setRating(entry.rating == 0 ? widgets::StarBox::HighestRating : entry.rating);
    } else {
        m_comment->clear();
        m_rating->setRating(widgets::StarBox::HighestRating);
    }
    m_loading = wasLoading;
}

void BatchListEditor::rowChangedOutside(int first, int last) {
    // The generator or the run wrote the shown row: show it, unless the member is editing it.
    if (m_shown && *m_shown >= first && *m_shown <= last && !m_edited && !m_loading) {
        show(m_shown);
    }
}

void BatchListEditor::notice(const QString& text) {
    widgets::showNotice(this, text);
}

} // namespace quillora::batch
