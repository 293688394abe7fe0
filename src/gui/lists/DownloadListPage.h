#pragma once

#include "site/DownloadEntry.h"
#include "site/SiteAddresses.h"

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSettings;

namespace quillora::widgets {
class ReportTableView;
}
namespace quillora::core {
class MemberSession;
}

namespace quillora::lists {

class DownloadListModel;
class DownloadListProxy;

// The page "下载资源列表": the member's download history as a list, its filter and sort, the
// points still to be earned and the countdown of the site's interval between two comments.
// The list is a view of the member's history, rebuilt after every change under the filter; the
// countdown is the member's pacer's.
class DownloadListPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr QStringView MayRate = u"可评价";

    DownloadListPage(core::MemberSession& member, site::SiteAddresses addresses,
                     QWidget* parent = nullptr);

    // Shows the entries of the history that pass the filter, and the points still to be
    // earned; the list keeps its sort and search.
    void rebuildList();
    // Why the points could not be summed (an entry's points are not a whole number); empty when
    // they were.
    const QString& pointsError() const { return m_pointsError; }

    // The entries as the list shows them now, top to bottom.
    site::DownloadEntries shownEntries() const;
    // 批量评论 may act or not (the batch page tells); its tooltip says why not.
    void setBatchButtonEnabled(bool enabled);
    // 批量评论 takes the too-early downloads as well (the check box below the list).
    bool includesTooEarly() const;
    // The column widths and the filter, kept between runs of the program.
    void saveState(QSettings& settings) const;
    void restoreState(const QSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // A pending entry is to be opened on the single-comment page.
    void openResourceRequested(const site::DownloadEntry& entry);
    // "批量评论" was pressed.
    void batchRequested();

private:
    void sortByPoints();
    void showRowCount();
    void showSiteOrder();
    void showCountdown(int seconds);
    void showObtainablePoints();
    void openSelected();
    void openWebPage();
    const site::DownloadEntry* selectedEntry() const;
    bool showsPendingOnly() const;

    core::MemberSession& m_member;
    site::SiteAddresses m_addresses;
    DownloadListModel* m_model;
    DownloadListProxy* m_proxy;
    QLineEdit* m_search = nullptr;
    QLabel* m_rowCount = nullptr;
    widgets::ReportTableView* m_list = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QLabel* m_pointsLabel = nullptr;
    QPushButton* m_sortButton = nullptr;
    QRadioButton* m_showAll = nullptr;
    QRadioButton* m_showPending = nullptr;
    QCheckBox* m_includeTooEarly = nullptr;
    QPushButton* m_batchButton = nullptr;
    QMenu* m_menu = nullptr;
    QString m_pointsError;
};

} // namespace quillora::lists
