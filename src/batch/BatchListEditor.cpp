/*
 * Edits one row of the batch list at a time through a comment field and a star box. The view's
 * selection says which row is meant, and no row number is kept here: load() copies a row from the
 * model into the fields, and saveRow() writes the fields to whichever row is selected at that
 * moment. Edits that are not saved are lost when another row is loaded.
 */
#include "batch/BatchListEditor.h"

#include "ui/MessageBoxes.h"

#include "batch/BatchListModel.h"
#include "batch/BatchListView.h"
#include "ui/CommonTexts.h"
#include "ui/StarBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillora::batch {

BatchListEditor::BatchListEditor(BatchListModel& model, BatchListView& view, QWidget* parent)
    : QGroupBox(QStringLiteral("评论设置"), parent)
    , m_model(model)
    , m_view(view) {
    setObjectName(QStringLiteral("batchEditorGroup"));

    auto* label = new QLabel(QStringLiteral("评论内容："), this);
    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("batchCommentEdit"));
    label->setBuddy(m_comment);
    m_rating = new ui::StarBox(this);
    m_rating->setObjectName(QStringLiteral("batchStarBox"));
    m_rating->setAccessibleName(QStringLiteral("评分"));
    m_previous = new QPushButton(QStringLiteral("上一条"), this);
    m_previous->setObjectName(QStringLiteral("previousRowButton"));
    m_next = new QPushButton(QStringLiteral("下一条"), this);
    m_next->setObjectName(QStringLiteral("nextRowButton"));
    m_save = new QPushButton(QStringLiteral("保存内容"), this);
    m_save->setObjectName(QStringLiteral("saveRowButton"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_comment, 1);
    layout->addWidget(m_rating);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_save);

    // Selecting a row in code does not emit clicked(), which is why moveTo() loads the row itself.
    connect(&m_view, &BatchListView::clicked, this, &BatchListEditor::showSelectedRow);
    connect(m_previous, &QPushButton::clicked, this, &BatchListEditor::previousRow);
    connect(m_next, &QPushButton::clicked, this, &BatchListEditor::nextRow);
    connect(m_save, &QPushButton::clicked, this, &BatchListEditor::saveRow);
}

void BatchListEditor::setButtonsEnabled(bool enabled) {
    // Switches the buttons alone; the comment field and the stars stay open for input.
    for (QPushButton* button : {m_previous, m_next, m_save}) {
        button->setEnabled(enabled);
    }
}

void BatchListEditor::showSelectedRow() {
    if (const auto row = m_view.selectedRow(); row && m_model.count() > 0) {
        load(*row);
    }
}

void BatchListEditor::previousRow() {
    if (m_model.count() == 0) {
        return;
    }
    const auto row = m_view.selectedRow();
    // With nothing selected, both this and nextRow() begin at the first row.
    if (!row) {
        moveTo(0);
    } else if (*row > 0) {
        moveTo(*row - 1);
    } else {
        // The walk does not wrap around: at either end the user gets a notice and the fields stay
        // as they are.
        notice(QStringLiteral("已经到列表第一条"));
    }
}

void BatchListEditor::nextRow() {
    if (m_model.count() == 0) {
        return;
    }
    const auto row = m_view.selectedRow();
    if (!row) {
        // Rows count from 0, so with 3 rows the step is allowed from 0 and 1, and row 2 is the
        // last.
        moveTo(0);
    } else if (*row < m_model.count() - 1) {
        moveTo(*row + 1);
    } else {
        notice(QStringLiteral("已经到列表最后一条"));
    }
}

void BatchListEditor::saveRow() {
    const auto row = m_view.selectedRow();
    if (!row || m_model.count() == 0) {
        return;
    }
    m_model.setComment(*row, m_comment->text());
    // The model keeps the rating as text, so 4 stars are stored as "4" and load() turns them back
    // into a number.
    m_model.setRating(*row, QString::number(m_rating->rating()));
}

// Needs a row that exists in the model; the callers see to that by checking the count and the
// selection first.
void BatchListEditor::load(int row) {
    const BatchEntry& entry = m_model.entry(row);
    m_comment->setText(entry.comment);
    // setText() leaves the cursor at the end, which would scroll a long comment to its tail; this
    // shows its beginning.
    m_comment->setCursorPosition(0);
    // A row without a rating is offered the highest one, but the model keeps it empty until
    // saveRow() runs.
    m_rating->setRating(entry.rating.isEmpty() ? ui::StarBox::HighestRating : entry.rating.toInt());
}

void BatchListEditor::moveTo(int row) {
    m_view.selectOnly(row);
    load(row);
}

void BatchListEditor::notice(const QString& text) {
    ui::showNotice(this, text);
}

} // namespace quillora::batch
