#pragma once

#include "site/DownloadEntry.h"
#include "site/SiteAddresses.h"

#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;
class QMenu;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QSettings;

namespace quillora::ui {
class ReportTableView;
struct UnitState;
} // namespace quillora::ui

namespace quillora::lists {

class DownloadListModel;

// The page "下载资源列表": the member's download history as a list, its filter and sort, the
// points still to be earned and the countdown of the site's interval between two comments.
// The list is a view of the history kept in the unit state, rebuilt after every change.
class DownloadListPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr QStringView MayRate = u"可评价";

    DownloadListPage(ui::UnitState& state, site::SiteAddresses addresses,
                     QWidget* parent = nullptr);

    // Shows the entries of the history that pass the filter, in store order.
    void rebuildList();
    // Writes the points still to be earned into the points label. Throws NumberFormatError.
    void showObtainablePoints();

    // After a fetch: shows every entry, whatever the filter, and returns the points total. A
    // pending entry whose points are not a whole number ends the filling there: the rows up to
    // it stay shown, `total` holds the sum so far, and NumberFormatError is thrown.
    void showFetchedHistory(qint64& total);
    void setObtainableTotal(qint64 total);

    // Starts the site's 60-second countdown after a single post.
    void startCountdown();
    void setCountdownTick(std::chrono::milliseconds tick) { m_countdownTick = tick; }
    // The interval label's text; posting is allowed only while it reads "可评价".
    QString intervalText() const;

    // The entries as the list shows them now.
    const site::DownloadEntries& shownEntries() const;
    void setBatchButtonEnabled(bool enabled);
    // 批量评论 takes the too-early downloads as well (the check box below the list).
    bool includesTooEarly() const;
    // The column widths and the filter, kept between runs of the program.
    void saveState(QSettings& settings) const;
    void restoreState(const QSettings& settings);
    // Why 批量评论 is unavailable now (its tooltip); empty when it is not.
    void setBatchBlockedReason(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // A pending entry is to be opened on the single-comment page.
    void openResourceRequested(const site::DownloadEntry& entry);
    // "批量评论" was pressed.
    void batchRequested();
    // The countdown wants the single-comment page's post button to read `caption`.
    void postButtonChanged(const QString& caption, bool enabled);

private:
    void sortByPoints();
    void tickCommentCooldown();
    void openSelected();
    void openWebPage();
    const site::DownloadEntry* selectedEntry() const;
    bool showsPendingOnly() const;

    ui::UnitState& m_state;
    site::SiteAddresses m_addresses;
    DownloadListModel* m_model;
    ui::ReportTableView* m_list = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QLabel* m_pointsLabel = nullptr;
    QPushButton* m_sortButton = nullptr;
    QRadioButton* m_showAll = nullptr;
    QRadioButton* m_showPending = nullptr;
    QCheckBox* m_includeTooEarly = nullptr;
    QPushButton* m_batchButton = nullptr;
    QMenu* m_menu = nullptr;
    QTimer m_countdown;
    std::chrono::milliseconds m_countdownTick{1000};
};

} // namespace quillora::lists
