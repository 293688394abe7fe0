#include "gui/window/CommentJournalSearch.h"

#include "gui/window/CommentJournalModel.h"

namespace quillora::window {

CommentJournalSearch::CommentJournalSearch(core::CommentJournalModel& model, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_model(model) {
    setSourceModel(&model);
}

void CommentJournalSearch::setSearchText(const QString& text) {
    if (text == m_search) {
        return;
    }
    m_search = text;
    // One layout change for every row, not a removal or insertion per run of rows.
    invalidate();
}

bool CommentJournalSearch::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return sourceParent.isValid() || m_model.holds(sourceRow, m_search);
}

} // namespace quillora::window
