/*
 * Shows the download history held in the shared unit state and passes the member's wishes on as
 * signals. A change of the history or a click on a filter button leads to rebuildList(), which
 * refills the model; a double-click, Enter or the menu leads to openSelected(), which asks for the
 * resource to be opened. The countdown runs beside this: startCountdown() puts the seconds into
 * the unit state, and the timer counts them down there while rewriting the interval label. That
 * label is more than display, because intervalText() hands it out as the sign that posting is
 * allowed.
 */
#include "lists/DownloadListPage.h"

#include "lists/DownloadListModel.h"
#include "resources/WindowResources.h"
#include "site/ObtainablePoints.h"
#include "site/SiteError.h"
#include "site/WholeNumber.h"
#include "ui/MessageBoxes.h"
#include "ui/PlainLabel.h"
#include "ui/ReportTableView.h"
#include "ui/UnitState.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace quillora::lists {

using resources::WindowResources;

namespace {

const QString PointsCaption = QStringLiteral("可获得积分【评价全部通过审核】: ");

} // namespace

DownloadListPage::DownloadListPage(ui::UnitState& state, site::SiteAddresses addresses,
                                   QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_addresses(std::move(addresses))
    , m_model(new DownloadListModel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* top = new QHBoxLayout;
    top->addWidget(ui::plainLabel(QStringLiteral("【评价状态】："), "ratingStateCaption", this));
    // The label starts with the exact text that means posting is allowed, so a post can be made
    // before any countdown has run.
    m_intervalLabel = ui::plainLabel(MayRate.toString(), "ratingStateLabel", this);
    top->addWidget(m_intervalLabel);
    top->addStretch();
    QLabel* hint =
        ui::plainLabel(QStringLiteral("试试单击右键或双击列表进行评价丨两次评论需要间隔60秒丨"
                                      "文件下载后10分钟方可评价"),
                       "ratingHintLabel", this);
    QFont underlined = hint->font();
    underlined.setUnderline(true);
    hint->setFont(underlined);
    top->addWidget(hint);
    layout->addLayout(top);

    m_list = new ui::ReportTableView(this);
    m_list->setObjectName(QStringLiteral("downloadList"));
    m_list->setAccessibleName(QStringLiteral("下载资源列表"));
    m_list->setModel(m_model);
    QList<int> widths;
    for (int column = 0; column < DownloadListModel::ColumnCount; ++column) {
        widths.append(DownloadListModel::columnWidth(column));
    }
    m_list->setColumnWidths(widths);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list, 1);

    auto* bottom = new QHBoxLayout;
    m_pointsLabel = ui::plainLabel(PointsCaption + u'0', "obtainablePointsLabel", this);
    bottom->addWidget(m_pointsLabel);
    bottom->addStretch();
    m_sortButton = new QPushButton(QStringLiteral("按积分从大到小排序"), this);
    m_sortButton->setObjectName(QStringLiteral("sortByPointsButton"));
    bottom->addWidget(m_sortButton);
    // Both radio buttons have this page as their parent, which makes them exclude each other. With
    // different parents both could be checked at once.
    m_showAll = new QRadioButton(QStringLiteral("显示全部"), this);
    m_showAll->setObjectName(QStringLiteral("showAllButton"));
    m_showAll->setChecked(true);
    m_showPending = new QRadioButton(QStringLiteral("只显示待评价"), this);
    m_showPending->setObjectName(QStringLiteral("showPendingButton"));
    bottom->addWidget(m_showAll);
    bottom->addWidget(m_showPending);
    m_batchButton = new QPushButton(QStringLiteral("批量评论(&B)"), this);
    m_batchButton->setObjectName(QStringLiteral("batchCommentButton"));
    bottom->addWidget(m_batchButton);
    layout->addLayout(bottom);
    // A line of its own: the row above is full at the window's default width.
    m_includeTooEarly =
        new QCheckBox(QStringLiteral("批量评论时也包括“时间未到”的资源（可评价后再评论）"), this);
    m_includeTooEarly->setObjectName(QStringLiteral("includeTooEarlyCheckBox"));
    layout->addWidget(m_includeTooEarly);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("downloadListMenu"));
    QAction* rate = m_menu->addAction(WindowResources::menuIcon(WindowResources::RateIcon),
                                      QStringLiteral("评价资源"));
    rate->setObjectName(QStringLiteral("rateAction"));
    QAction* open = m_menu->addAction(WindowResources::menuIcon(WindowResources::OpenPageIcon),
                                      QStringLiteral("打开网页"));
    open->setObjectName(QStringLiteral("openWebPageAction"));

    m_countdown.setObjectName(QStringLiteral("commentCooldownTimer"));
    connect(&m_countdown, &QTimer::timeout, this, &DownloadListPage::tickCommentCooldown);
    connect(m_sortButton, &QPushButton::clicked, this, &DownloadListPage::sortByPoints);
    connect(&m_state.downloadHistory, &run::DownloadHistory::changed, this,
            &DownloadListPage::rebuildList);
    for (QRadioButton* filter : {m_showAll, m_showPending}) {
        // The signal clicked comes from the member's press and not from setChecked(), so code that
        // sets a filter button must call rebuildList() itself. The check on the button's state
        // lets only the button that is now on rebuild the list.
        connect(filter, &QRadioButton::clicked, this, [this, filter] {
            if (filter->isChecked()) {
                rebuildList();
            }
        });
    }
    connect(m_batchButton, &QPushButton::clicked, this, &DownloadListPage::batchRequested);
    connect(m_list, &QTableView::doubleClicked, this, &DownloadListPage::openSelected);
    m_list->installEventFilter(this); // Enter on a row opens it, as a double-click does
    connect(rate, &QAction::triggered, this, &DownloadListPage::openSelected);
    connect(open, &QAction::triggered, this, &DownloadListPage::openWebPage);
    // A scroll area reports this point in its viewport's coordinates. Mapping it through the list
    // itself would open the menu too high, by the height of the header.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
}

bool DownloadListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSelected();
            // The key is used up even when the selected row is not pending, so the table does not
            // handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DownloadListPage::includesTooEarly() const {
    return m_includeTooEarly->isChecked();
}

bool DownloadListPage::showsPendingOnly() const {
    // The full list wins: the filter applies only when the first button is off and the second is
    // on.
    return !m_showAll->isChecked() && m_showPending->isChecked();
}

void DownloadListPage::rebuildList() {
    m_model->setRows(showsPendingOnly() ? m_state.downloadHistory.pending()
                                        : m_state.downloadHistory.entries());
}

// The sum is an out parameter so that it outlives the exception. If the first two entries yield 3
// and 2 and the third cannot be read, total is 5, three rows are shown and the error goes on to
// the caller. The points label is not touched; that takes a call to setObtainableTotal(). The
// filter buttons keep their state too, so the next rebuildList() applies the filter again.
void DownloadListPage::showFetchedHistory(qint64& total) {
    total = 0;
    const site::DownloadEntries& history = m_state.downloadHistory.entries();
    for (qsizetype i = 0; i < history.size(); ++i) {
        try {
            total += site::obtainablePointsOf(history[i]);
        } catch (const site::NumberFormatError&) {
            // The entry that failed is included, so the member can see where the reading stopped.
            m_model->setRows(history.first(i + 1));
            throw;
        }
    }
    m_model->setRows(history);
}

void DownloadListPage::setObtainableTotal(qint64 total) {
    m_pointsLabel->setText(PointsCaption + QString::number(total));
}

void DownloadListPage::showObtainablePoints() {
    // The sum is worked out before the label is written, so if it throws, the label keeps its
    // earlier text.
    setObtainableTotal(m_state.downloadHistory.obtainablePoints());
}

void DownloadListPage::sortByPoints() {
    m_sortButton->setEnabled(false);
    try {
        // The model is not refilled here. A new order reaches the list through the history's
        // changed signal, which is connected to rebuildList().
        m_state.downloadHistory.sortByPoints();
    } catch (const site::NumberFormatError& error) {
        // Nothing has moved: the history stays in its order.
        ui::showErrorBox(window(), error.text());
    }
}

void DownloadListPage::startCountdown() {
    // Whole seconds still to wait, as the pacer counts them (a full minute after a post, less
    // after a restart that came within the minute).
    const qint64 remaining = m_state.pacer.remaining().count();
    // Rounds up to whole seconds, so that a started second still counts: 59001 ms gives 60, 1 ms
    // gives 1 and 0 ms gives 0.
    const int seconds = static_cast<int>((remaining + 999) / 1000);
    if (seconds <= 0) {
        return;
    }
    m_state.commentCooldown = seconds;
    // The timer first fires one interval from now, so the label does not change yet. Starting it
    // while it runs begins the interval again with the new count.
    m_countdown.start(m_countdownTick);
}

// Shows the count first and lowers it afterwards. Starting from 3, the ticks show 3, 2 and 1, and
// the fourth one stops the timer and allows posting again, one interval later than the count alone
// would suggest.
void DownloadListPage::tickCommentCooldown() {
    if (m_state.commentCooldown <= 0) {
        m_countdown.stop();
        // The label changes before the signal goes out, so a receiver that asks intervalText()
        // already finds posting allowed.
        m_intervalLabel->setText(MayRate.toString());
        Q_EMIT postButtonChanged(QStringLiteral("评价"), true);
        return;
    }
    const QString seconds = QString::number(m_state.commentCooldown);
    m_intervalLabel->setText(QStringLiteral("还剩") + seconds + QStringLiteral("秒可评价"));
    Q_EMIT postButtonChanged(seconds + QStringLiteral("秒"), false);
    --m_state.commentCooldown;
}

QString DownloadListPage::intervalText() const {
    return m_intervalLabel->text();
}

const site::DownloadEntries& DownloadListPage::shownEntries() const {
    return m_model->rows();
}

void DownloadListPage::saveState(QSettings& settings) const {
    settings.setValue(QStringLiteral("downloadList/columns"),
                      m_list->horizontalHeader()->saveState());
    settings.setValue(QStringLiteral("downloadList/pendingOnly"), showsPendingOnly());
    settings.setValue(QStringLiteral("downloadList/includeTooEarly"),
                      m_includeTooEarly->isChecked());
}

void DownloadListPage::restoreState(const QSettings& settings) {
    // When nothing was kept, the empty array is refused by the header and the widths set in the
    // constructor stay.
    m_list->horizontalHeader()->restoreState(
        settings.value(QStringLiteral("downloadList/columns")).toByteArray());
    m_includeTooEarly->setChecked(
        settings.value(QStringLiteral("downloadList/includeTooEarly"), false).toBool());
    // Only the pending filter needs work here, as the constructor already chose the full list.
    // Checking this button unchecks the other one.
    if (settings.value(QStringLiteral("downloadList/pendingOnly"), false).toBool()) {
        m_showPending->setChecked(true);
        rebuildList();
    }
}

void DownloadListPage::setBatchButtonEnabled(bool enabled) {
    m_batchButton->setEnabled(enabled);
}

void DownloadListPage::setBatchBlockedReason(const QString& reason) {
    m_batchButton->setToolTip(reason);
}

// Returns null when the list is empty or no row is selected. The pointer leads into the model's
// rows, so it holds only until the rows are replaced: use it at once and do not store it.
const site::DownloadEntry* DownloadListPage::selectedEntry() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (m_model->rowCount() == 0 || rows.isEmpty()) {
        return nullptr;
    }
    return &m_model->rows()[rows.first().row()];
}

// Works on the selected row, not on the index a double-click delivers, so the mouse, the keyboard
// and the menu share one path. A row that is not pending is passed over silently.
void DownloadListPage::openSelected() {
    if (const site::DownloadEntry* entry = selectedEntry();
        entry != nullptr && entry->status == site::RatingStatus::Pending) {
        Q_EMIT openResourceRequested(*entry);
    }
}

void DownloadListPage::openWebPage() {
    const site::DownloadEntry* entry = selectedEntry();
    // A deleted entry has no link and opens the site itself; anything but a site path is
    // never turned into an address.
    if (entry != nullptr && (entry->link.isEmpty() || site::isSitePath(entry->link))) {
        QDesktopServices::openUrl(QUrl(m_addresses.url(entry->link)));
    }
}

} // namespace quillora::lists
