/*
 * The page with the member's download list: search, filter, sorting, the countdown to the next
 * comment and the ways to rate an entry. Rows flow from the history through rebuildList() into the
 * model, and from there through the proxy, which searches and sorts, to the table. Changes of the
 * history and clicks on the filter buttons both end in rebuildList(). Rows on screen are proxy
 * rows, so shownEntries() and selectedEntry() map them back before they read the model. Rating and
 * batch work are only requested by signal.
 */
#include "gui/lists/DownloadListPage.h"

#include "core/MemberSession.h"
#include "gui/lists/DownloadListModel.h"
#include "gui/lists/DownloadListProxy.h"
#include "gui/widgets/LinesLabel.h"
#include "gui/widgets/PlainLabel.h"
#include "gui/widgets/ReportTableView.h"
#include "gui/widgets/ShapeSizedDelegate.h"
#include "resources/WindowResources.h"
#include "site/ObtainablePoints.h"
#include "site/SiteError.h"
#include "site/WholeNumber.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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

// The number is appended to this; a "?" takes its place when the points cannot be worked out.
const QString PointsCaption = QStringLiteral("全部评价通过审核可获得积分：");

} // namespace

// The proxy is built from *m_model, so m_model has to be declared before m_proxy in the class:
// members are initialised in the order of their declaration.
DownloadListPage::DownloadListPage(core::MemberSession& member, site::SiteAddresses addresses,
                                   QWidget* parent)
    : QWidget(parent)
    , m_member(member)
    , m_addresses(std::move(addresses))
    , m_model(new DownloadListModel(this))
    , m_proxy(new DownloadListProxy(*m_model, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* top = new QHBoxLayout;
    top->addWidget(widgets::plainLabel(QStringLiteral("评价状态："), "ratingStateCaption", this));
    // Its text changes every second while a comment waits: a size that fits the longest
    // countdown keeps the window from being laid out again at each change.
    m_intervalLabel =
        widgets::plainLabel(QStringLiteral("还剩%1秒可评价").arg(9999), "ratingStateLabel", this);
    // The text with 9999 serves only for this measurement; showCountdown() replaces it further
    // down.
    m_intervalLabel->setFixedSize(m_intervalLabel->sizeHint());
    top->addWidget(m_intervalLabel);
    top->addStretch();
    // Cut short where the window is narrow (the whole of it in the tooltip): the page never
    // scrolls sideways for it.
    auto* hint = new widgets::LinesLabel(1, this);
    hint->setObjectName(QStringLiteral("ratingHintLabel"));
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hint->setFullText(QStringLiteral("双击或右键单击资源即可评价；两次评论至少间隔 60 秒；"
                                     "下载 10 分钟后才能评价"));
    QFont underlined = hint->font();
    underlined.setUnderline(true);
    hint->setFont(underlined);
    top->addWidget(hint, 1);
    layout->addLayout(top);

    // The search over the names, and how many rows the list shows.
    auto* search = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("downloadSearchEdit"));
    m_search->setPlaceholderText(QStringLiteral("搜索资源名称"));
    m_search->setClearButtonEnabled(true);
    QLabel* searchLabel =
        widgets::plainLabel(QStringLiteral("搜索(&F)："), "downloadSearchLabel", this);
    searchLabel->setBuddy(m_search);
    m_rowCount = widgets::plainLabel(QString(), "downloadRowCountLabel", this);
    search->addWidget(searchLabel);
    search->addWidget(m_search, 1);
    search->addWidget(m_rowCount);
    layout->addLayout(search);

    m_list = new widgets::ReportTableView(this);
    m_list->setObjectName(QStringLiteral("downloadList"));
    m_list->setAccessibleName(QStringLiteral("下载资源列表"));
    m_list->setModel(m_proxy);
    // The columns fitted to their content measure each shape of text once, not every row.
    auto* sized = new widgets::ShapeSizedDelegate(m_list);
    m_list->setItemDelegate(sized);
    // New rows may bring texts of other shapes, so the measured sizes are dropped at each reset.
    connect(m_proxy, &QAbstractItemModel::modelReset, sized, &widgets::ShapeSizedDelegate::clear);
    QList<int> widths;
    // The widths are passed by position, one for each column in the order of the enum.
    for (int column = 0; column < DownloadListModel::ColumnCount; ++column) {
        widths.append(DownloadListModel::columnWidth(column));
    }
    m_list->setColumnWidths(widths);
    // Every header sorts; 序号 gives the site's order back.
    showSiteOrder();
    // Enabling this sorts at once by the header's current indicator, so showSiteOrder() has to
    // come before it.
    m_list->setSortingEnabled(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list, 1);

    auto* bottom = new QHBoxLayout;
    m_pointsLabel = widgets::plainLabel(PointsCaption + u'0', "obtainablePointsLabel", this);
    bottom->addStretch();
    m_sortButton = new QPushButton(QStringLiteral("按积分从大到小排序(&P)"), this);
    m_sortButton->setObjectName(QStringLiteral("sortByPointsButton"));
    bottom->addWidget(m_sortButton);
    // The two radio buttons share a parent, which makes them exclusive: checking one unchecks the
    // other.
    m_showAll = new QRadioButton(QStringLiteral("显示全部(&A)"), this);
    m_showAll->setObjectName(QStringLiteral("showAllButton"));
    m_showAll->setChecked(true);
    m_showPending = new QRadioButton(QStringLiteral("只显示待评价(&W)"), this);
    m_showPending->setObjectName(QStringLiteral("showPendingButton"));
    bottom->addWidget(m_showAll);
    bottom->addWidget(m_showPending);
    m_batchButton = new QPushButton(QStringLiteral("批量评论(&B)"), this);
    m_batchButton->setObjectName(QStringLiteral("batchCommentButton"));
    bottom->addWidget(m_batchButton);
    layout->addLayout(bottom);
    // A line of its own with the points: the row above is full in a narrow window.
    m_includeTooEarly = new QCheckBox(
        QStringLiteral("批量评论时也包括“时间未到”的资源（可评价后再评论）(&E)"), this);
    m_includeTooEarly->setObjectName(QStringLiteral("includeTooEarlyCheckBox"));
    auto* last = new QHBoxLayout;
    last->addWidget(m_includeTooEarly);
    last->addStretch();
    last->addWidget(m_pointsLabel);
    layout->addLayout(last);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("downloadListMenu"));
    QAction* rate = m_menu->addAction(WindowResources::menuIcon(WindowResources::RateIcon),
                                      QStringLiteral("评价资源"));
    rate->setObjectName(QStringLiteral("rateAction"));
    QAction* open = m_menu->addAction(WindowResources::menuIcon(WindowResources::OpenPageIcon),
                                      QStringLiteral("打开网页"));
    open->setObjectName(QStringLiteral("openWebPageAction"));

    connect(m_sortButton, &QPushButton::clicked, this, &DownloadListPage::sortByPoints);
    // Filters at each change of the text; the model's rows stay as they are.
    connect(m_search, &QLineEdit::textChanged, m_proxy, &DownloadListProxy::setSearchText);
    // A search changes the layout; new rows reset the list.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DownloadListPage::showRowCount);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DownloadListPage::showRowCount);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &DownloadListPage::showRowCount);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DownloadListPage::showRowCount);
    // No signal has come yet at this point, so the label gets its first text by hand.
    showRowCount();
    connect(&m_member.history(), &core::DownloadHistory::changed, this,
            &DownloadListPage::rebuildList);
    connect(&m_member.pacer(), &core::CommentPacer::countdownChanged, this,
            &DownloadListPage::showCountdown);
    // countdownChanged tells only of later changes; a wait already running is picked up here.
    showCountdown(m_member.pacer().secondsLeft());
    for (QRadioButton* filter : {m_showAll, m_showPending}) {
        // clicked() comes from the user alone; setChecked() does not send it, which is why
        // restoreState() rebuilds the list itself.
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
    // An item view reports this position relative to its viewport. Mapped from the table itself,
    // the menu would be off by the height of the header.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
}

// Takes both the main Return key and the keypad's Enter. Returning true ends the event here, so
// the table does not act on the key as well; other keys go on to it.
bool DownloadListPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DownloadListPage::includesTooEarly() const {
    return m_includeTooEarly->isChecked();
}

bool DownloadListPage::showsPendingOnly() const {
    return !m_showAll->isChecked() && m_showPending->isChecked();
}

// Replacing the rows resets the model, which drops the selection and, through the proxy's reset,
// updates the row count. The points are worked out from the history, so the filter does not change
// them.
void DownloadListPage::rebuildList() {
    const core::DownloadHistory& history = m_member.history();
    m_model->setRows(showsPendingOnly() ? history.pending() : history.entries());
    showObtainablePoints();
}

void DownloadListPage::showObtainablePoints() {
    // A number in the history that cannot be read must not stop the list from showing: the label
    // gets a "?" and m_pointsError keeps the reason until a later call succeeds. Other exceptions
    // pass through.
    try {
        m_pointsLabel->setText(PointsCaption +
                               QString::number(m_member.history().obtainablePoints()));
        m_pointsError.clear();
    } catch (const site::NumberFormatError& error) {
        m_pointsLabel->setText(PointsCaption + u'?');
        m_pointsError = error.text();
    }
}

void DownloadListPage::sortByPoints() {
    // Sorts through the view, so the header's arrow moves to the points column too.
    m_list->sortByColumn(DownloadListModel::Points, Qt::DescendingOrder);
}

// Number ascending is the order in which the history delivered the rows. Once sorting is enabled,
// a change of the indicator also sorts the list, so restoreState() needs no sort call of its own.
void DownloadListPage::showSiteOrder() {
    QHeaderView* header = m_list->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(DownloadListModel::Number, Qt::AscendingOrder);
}

// The first number is what filter and search leave, the second the whole history: 5 matches among
// 20 entries read "显示 5 / 共 20 条".
void DownloadListPage::showRowCount() {
    m_rowCount->setText(QStringLiteral("显示 %1 / 共 %2 条")
                            .arg(m_proxy->rowCount())
                            .arg(m_member.history().size()));
}

void DownloadListPage::showCountdown(int seconds) {
    // 45 reads "还剩45秒可评价"; at 0 the text says that rating is possible.
    m_intervalLabel->setText(seconds > 0 ? QStringLiteral("还剩%1秒可评价").arg(seconds)
                                         : MayRate.toString());
}

// Copies the entries as the user sees them, with filter, search and sort order applied. The copies
// stay valid when the list is rebuilt.
site::DownloadEntries DownloadListPage::shownEntries() const {
    site::DownloadEntries shown;
    shown.reserve(m_proxy->rowCount());
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        // Only the row of the mapped index is used, so column 0 will do for each entry.
        shown.append(m_model->rows().at(m_proxy->mapToSource(m_proxy->index(row, 0)).row()));
    }
    return shown;
}

// The keys must match those in restoreState(). The search text is not kept.
void DownloadListPage::saveState(QSettings& settings) const {
    settings.setValue(QStringLiteral("downloadList/columnLayout"),
                      m_list->horizontalHeader()->saveState());
    settings.setValue(QStringLiteral("downloadList/pendingOnly"), showsPendingOnly());
    settings.setValue(QStringLiteral("downloadList/includeTooEarly"),
                      m_includeTooEarly->isChecked());
}

void DownloadListPage::restoreState(const QSettings& settings) {
    // Without a saved value this is an empty array, which the header refuses, leaving the widths
    // set in the constructor.
    m_list->horizontalHeader()->restoreState(
        settings.value(QStringLiteral("downloadList/columnLayout")).toByteArray());
    showSiteOrder(); // a new run starts in the site's order, whatever the kept header says
    m_includeTooEarly->setChecked(
        settings.value(QStringLiteral("downloadList/includeTooEarly"), false).toBool());
    // Only true needs handling, since the constructor has already checked the button for all
    // entries.
    if (settings.value(QStringLiteral("downloadList/pendingOnly"), false).toBool()) {
        m_showPending->setChecked(true);
    }
    // Runs after the filter is set, as rebuildList() picks the rows by it.
    rebuildList();
}

void DownloadListPage::setBatchButtonEnabled(bool enabled) {
    m_batchButton->setEnabled(enabled);
    // The reason is read at the time of this call, so the tooltip is only as recent as the last
    // call.
    m_batchButton->setToolTip(m_member.availability().changeBatchList().reason);
}

// Returns null when nothing is selected or the list is empty. The pointer leads into the model's
// rows and holds until the next rebuildList(), so it is fetched anew for each action and not
// stored.
const site::DownloadEntry* DownloadListPage::selectedEntry() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (m_model->rowCount() == 0 || rows.isEmpty()) {
        return nullptr;
    }
    // The selection speaks of proxy rows: with a sorted list its row 0 may be row 7 of the model,
    // and using it unmapped would pick another entry.
    const QModelIndex source = m_proxy->mapToSource(rows.first());
    return source.isValid() ? &m_model->rows()[source.row()] : nullptr;
}

// Shared by double-click, Enter and the menu's rate action. For an entry that is not pending it
// does nothing.
void DownloadListPage::openSelected() {
    if (const site::DownloadEntry* entry = selectedEntry();
        entry != nullptr && entry->status == site::RatingStatus::Pending) {
        Q_EMIT openResourceRequested(*entry);
    }
}

// Unlike openSelected(), this works for an entry of any status.
void DownloadListPage::openWebPage() {
    const site::DownloadEntry* entry = selectedEntry();
    // A deleted entry has no link and opens the site itself; anything but a site path is
    // never turned into an address.
    if (entry != nullptr && (entry->link.isEmpty() || site::isSitePath(entry->link))) {
        QDesktopServices::openUrl(QUrl(m_addresses.url(entry->link)));
    }
}

} // namespace quillora::lists
