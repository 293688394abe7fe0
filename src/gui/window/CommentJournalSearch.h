#pragma once

#include <QSortFilterProxyModel>

namespace quillora::core {
class CommentJournalModel;
}

namespace quillora::window {

// The journal's rows whose title or comment holds the search text, in any case; all of them
// when it is empty. A new text filters every row again in one layout change, keeping the
// selection of the rows still shown; new and settled entries are filtered as they come.
class CommentJournalSearch final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CommentJournalSearch(core::CommentJournalModel& model, QObject* parent = nullptr);

    void setSearchText(const QString& text);
    const QString& searchText() const { return m_search; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const core::CommentJournalModel& m_model;
    QString m_search;
};

} // namespace quillora::window
