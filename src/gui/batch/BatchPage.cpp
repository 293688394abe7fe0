/*
 * Builds the page on which a member fills a list of resources, has comments generated or writes
 * them, and posts them in one run. Rows come in from the download list. The list, its model, the
 * view, the editor, the run and the generator share one BatchList, so a change made by one reaches
 * the others through the model's signals. What the buttons permit comes from the member's
 * Availability, whose change signal leads to updateControls, while replacing the list and removing
 * rows also ask busy() first. The settings panel folds by the room left until the member works its
 * toggle, and the destructor saves and stops before the child objects go.
 */
#include "gui/batch/BatchPage.h"

#include "comments/CommentLibrary.h"
#include "core/MemberSession.h"
#include "core/batch/BatchDocument.h"
#include "core/batch/BatchList.h"
#include "core/batch/FollowOwnComments.h"
#include "core/history/ResourceDetails.h"
#include "core/posting/CommentPacer.h"
#include "gui/batch/BatchListEditor.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchListView.h"
#include "gui/batch/BatchRunControls.h"
#include "gui/batch/BatchSettings.h"
#include "gui/batch/BatchTexts.h"
#include "gui/batch/CommentGeneratorGroup.h"
#include "gui/batch/GenerationControls.h"
#include "gui/batch/LibraryCountsGroup.h"
#include "gui/batch/ResourceNotesView.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/PlainLabel.h"
#include "gui/widgets/TabOrder.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace quillora::batch {

// The order of construction matters: the model needs the list, the view the model, the editor
// both, and the run and the generator take references to the list, the view and their settings
// widgets. Signals are connected after the objects at both ends exist, and the layouts come last
// because they only arrange widgets made before.
BatchPage::BatchPage(BatchContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context)) {
    m_batchList = new core::BatchList(this);
    m_model = new BatchListModel(*m_batchList, this);
    core::followOwnComments(*m_batchList, m_context.member);
    // The document gets a function instead of a copy, so a save takes the entries as they stand at
    // that moment. It captures the list pointer and not the page.
    m_document = new core::BatchDocument([list = m_batchList] { return list->entries(); }, this);
    m_list = new batch::BatchListView(*m_model, this);
    m_editor = new batch::BatchListEditor(*m_model, *m_list, this);
    m_settings = new BatchSettings(this);
    m_generatorGroup = new CommentGeneratorGroup(this);
    m_start = new QPushButton(QStringLiteral("开始评价(&S)"), this);
    m_start->setObjectName(QStringLiteral("startRatingButton"));
    m_stop = new QPushButton(QStringLiteral("停止评价(&T)"), this);
    m_stop->setObjectName(QStringLiteral("stopRatingButton"));
    m_stop->setEnabled(false);
    // This action belongs to the context, not to the page, so it has to be switched together with
    // the stop button: here at the start and in updateControls later.
    m_context.stopRatingEntry.setEnabled(false);
    m_removeRows = new QAction(QStringLiteral("删除所选行(&D)"), this);
    m_removeRows->setObjectName(QStringLiteral("removeBatchRowsAction"));
    m_removeRows->setShortcut(QKeySequence::Delete); // shown in the menu; the list takes the key
    m_removeRows->setShortcutContext(Qt::WidgetShortcut);

    // The run receives saving as a function that hands back saveNow's result, so it can keep the
    // list at a post's boundaries without knowing the document.
    m_run = new BatchRunControls(
        m_context, *m_batchList, *m_list, *m_settings, [this] { return m_document->saveNow(); },
        *this);
    m_generator =
        new GenerationControls(m_context, *m_batchList, *m_list, *m_generatorGroup, *this);
    // The connection is kept in a member because the destructor has to cut this one by itself,
    // before the run and the generator are deleted.
    m_availabilityChanged = connect(&m_context.member.availability(), &core::Availability::changed,
                                    this, &BatchPage::updateControls);
    // The tooltip of the start button names the seconds left, so it is written again as the
    // countdown moves, although no permission has changed.
    connect(&m_context.member.pacer(), &core::CommentPacer::countdownChanged, this,
            &BatchPage::updateStartButton);
    connect(m_run, &BatchRunControls::progressChanged, this, &BatchPage::updateStartButton);

    connect(m_start, &QPushButton::clicked, m_run, &BatchRunControls::startBatch);
    connect(m_stop, &QPushButton::clicked, m_run, &BatchRunControls::stop);
    connect(&m_context.stopRatingEntry, &QAction::triggered, m_run, &BatchRunControls::stop);
    connect(&m_generatorGroup->generateButton(), &QPushButton::clicked, m_generator,
            &GenerationControls::generate);
    connect(&m_generatorGroup->stopButton(), &QPushButton::clicked, m_generator,
            &GenerationControls::stopGenerating);
    connect(&m_generatorGroup->editLibraryButton(), &QPushButton::clicked, this,
            &BatchPage::openCommentLibrary);

    // How many rows 开始评价 would post, kept up to date with the list.
    m_postable = new QLabel(this);
    m_postable->setObjectName(QStringLiteral("postableCountLabel"));
    // The count is asked of the list afresh instead of being added up from the signals, so edits,
    // a new list and removed rows can share one handler. It is called once below for the rows
    // present before the first signal.
    const auto countPostable = [this] {
        m_postable->setText(QStringLiteral("待发表 %1 条").arg(m_batchList->postableRows()));
    };
    connect(m_model, &QAbstractItemModel::dataChanged, this, countPostable);
    connect(m_model, &QAbstractItemModel::modelReset, this, countPostable);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, countPostable);
    countPostable();

    // Edits are written together, a moment after the last; a new list or removed rows at once.
    // A run keeps the list itself at each post's boundaries.
    m_document->saveChangesOf(*m_batchList);
    connect(m_document, &core::BatchDocument::saveFailed, this, &BatchPage::keepFailed);
    // An empty holder means that the list is no longer held elsewhere and clears the problem.
    // Otherwise the text is kept in m_lockProblem, which refuses the start button until the next
    // lockChanged, and is also reported once through keepFailed. The button is refreshed in both
    // cases, so that it opens again after the lock is gone.
    connect(m_document, &core::BatchDocument::lockChanged, this,
            [this](const QString& refusedPath, const QString& holder) {
                m_lockProblem =
                    holder.isEmpty()
                        ? QString()
                        : QStringLiteral(
                              "批量评论列表 %1 正由 %2 使用：此窗口不会保存或发表其中的评论")
                              .arg(QDir::toNativeSeparators(refusedPath), holder);
                if (!m_lockProblem.isEmpty()) {
                    Q_EMIT keepFailed(m_lockProblem);
                }
                updateStartButton();
            });

    // The search over names and comments, and how many rows it shows.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("batchSearchEdit"));
    m_search->setPlaceholderText(QStringLiteral("搜索资源名称或评论"));
    m_search->setClearButtonEnabled(true);
    QLabel* searchLabel =
        widgets::plainLabel(QStringLiteral("搜索(&F)："), "batchSearchLabel", this);
    searchLabel->setBuddy(m_search);
    m_rowCount = widgets::plainLabel(QString(), "batchRowCountLabel", this);
    connect(m_search, &QLineEdit::textChanged, m_list, &BatchListView::setSearchText);
    connect(m_list, &BatchListView::shownRowsChanged, this, &BatchPage::showRowCount);
    // The view counted its rows in its own constructor, before this page was connected to
    // shownRowsChanged, so the label needs its first text from here.
    showRowCount(m_list->shownRowCount(), m_batchList->count());

    // Delete and the list's menu remove the selected rows.
    m_list->addAction(m_removeRows);
    // The filter sees the list's key presses before the list does; eventFilter turns Delete into a
    // removal there.
    m_list->installEventFilter(this);
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("batchListMenu"));
    m_listMenu->addAction(m_removeRows);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this table the position arrives in viewport coordinates. Mapping
    // it from the list itself would put the menu off by the size of the headers.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_listMenu->popup(m_list->viewport()->mapToGlobal(at)); });
    connect(m_removeRows, &QAction::triggered, this, &BatchPage::removeSelectedRows);

    // What the member writes about: the selected row's resource, read when the member first
    // selects it (a run or the generator moving the selection reads nothing).
    m_notes = new ResourceNotesView(m_context.member.resourceDetails(), this);
    // An invalid index, or one beyond the end of the list, gives an empty link, so entry() is not
    // asked for a row that is not there. The second argument is false while a run or the generator
    // works, as these move the selection themselves.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                m_notes->showResource(current.isValid() && current.row() < m_batchList->count()
                                          ? m_batchList->entry(current.row()).link
                                          : QString(),
                                      !busy());
            });
    // A selection model that is reset along with its model emits no currentRowChanged, so without
    // this line the notes would still show a resource of the old list.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_notes->showResource({}); });
    // A thread read for the notes counts for the pre-check too.
    connect(&m_context.member.resourceDetails(), &core::ResourceDetails::changed, this,
            &BatchPage::takeThread);

    // The settings fold away where the page is too small for them and the list together.
    m_settingsToggle = new QToolButton(this);
    m_settingsToggle->setObjectName(QStringLiteral("batchSettingsToggle"));
    m_settingsToggle->setText(QStringLiteral("生成与参数设置(&K)"));
    m_settingsToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_settingsToggle->setCheckable(true);
    m_settingsToggle->setChecked(true);
    m_settingsToggle->setArrowType(Qt::DownArrow);
    m_settingsToggle->setToolTip(QStringLiteral("显示或收起自动生成、评论列表和参数设置"));
    // clicked comes from the member's own click and not from setChecked, so the page can fold the
    // panel through showSettings without this counting as a choice. After one click fitSettings no
    // longer decides, for as long as this page lives.
    connect(m_settingsToggle, &QToolButton::clicked, this, [this](bool shown) {
        m_settingsChosen = true;
        showSettings(shown);
    });

    auto* runButtons = new QHBoxLayout;
    runButtons->addWidget(m_settingsToggle);
    runButtons->addStretch(1);
    runButtons->addWidget(m_postable);
    runButtons->addWidget(m_start);
    runButtons->addWidget(m_stop);
    m_settingsPanel = new QWidget(this);
    m_settingsPanel->setObjectName(QStringLiteral("batchSettingsPanel"));
    auto* lower = new QHBoxLayout(m_settingsPanel);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(m_generatorGroup, 1);
    m_libraryCounts = new LibraryCountsGroup(m_context.libraryPath, this);
    lower->addWidget(m_libraryCounts);
    lower->addWidget(m_settings);
    auto* search = new QHBoxLayout;
    search->addWidget(searchLabel);
    search->addWidget(m_search, 1);
    search->addWidget(m_rowCount);
    // The list, and beside it the resource and the comment being written; on a short page the
    // resource gives way to the editor.
    auto* writing = new QSplitter(Qt::Vertical, this);
    writing->setObjectName(QStringLiteral("batchWritingSplitter"));
    writing->addWidget(m_notes);
    writing->addWidget(m_editor);
    // The notes may be dragged shut but the editor below may not, so there is a place to write at
    // whatever height the splitter has.
    writing->setCollapsible(0, true);
    writing->setCollapsible(1, false);
    writing->setStretchFactor(0, 1);
    writing->setStretchFactor(1, 0);
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // the notes grow
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("batchSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_list);
    m_splitter->addWidget(writing);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    // The starting sizes have the same 3 to 2 ratio as the stretch factors, so the division looks
    // the same before and after the window grows.
    m_splitter->setSizes({600, 400});
    // Everything except the settings panel goes into this one widget, which lets minimumSizeHint
    // measure the page as it is with the panel folded.
    m_work = new QWidget(this);
    auto* work = new QVBoxLayout(m_work);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(4);
    work->addLayout(search);
    work->addWidget(m_splitter, 1);
    work->addLayout(runButtons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 6);
    layout->setSpacing(4);
    layout->addWidget(m_work, 1);
    // Added without a stretch factor, the panel stays near its own height and spare height goes to
    // the list above. fitSettings relies on this when it takes the panel's height off the list.
    layout->addWidget(m_settingsPanel);
    // Tab follows the page as it reads: left to right, top to bottom.
    widgets::setTabOrderByRegions({m_search, m_list, m_editor, m_notes, m_settingsToggle,
                                   m_generatorGroup, m_libraryCounts, m_settings, m_start, m_stop});
}

// Handles Delete on the list. The key counts as handled even while removal is disabled, so it does
// not travel on to the view or its parents during a run. Other keys and other objects go the usual
// way.
bool BatchPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        if (m_removeRows->isEnabled()) {
            removeSelectedRows();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A parent layout that asks this hint may make the page lower than the list and the settings
// together, which is the case fitSettings answers by folding. With the margins of 2, 2, 2 and 6
// set in the constructor, the hint is 4 pixels wider and 8 higher than m_work's own.
QSize BatchPage::minimumSizeHint() const {
    // The settings fold away when there is no room for them: the list and the editor need it.
    const QMargins margins = layout()->contentsMargins();
    return m_work->minimumSizeHint().grownBy(margins);
}

// Counts the whole rows that fit into the viewport, whether or not the list has that many: 250
// pixels at 24 per row give 10. The lower bound of 1 for the row height keeps the division
// defined.
int BatchPage::listRowsShown() const {
    const int rowHeight = std::max(1, m_list->verticalHeader()->defaultSectionSize());
    return std::max(0, m_list->viewport()->height()) / rowHeight;
}

void BatchPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitSettingsSoon();
}

void BatchPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fitSettingsSoon();
}

// Puts the fitting off until control returns to the event loop. Several resize and show events
// before that share one queued call, which m_fitPending marks. With the page as context object,
// the call is dropped if the page is destroyed first.
void BatchPage::fitSettingsSoon() {
    // Once the layout placed the list at the new size.
    if (m_settingsChosen || m_fitPending) {
        return;
    }
    m_fitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before fitSettings runs: folding the panel may resize the page's
            // children, and a later resize of the page must be able to queue a new call. The
            // choice is tested again because the member may have clicked the toggle in between.
            m_fitPending = false;
            if (!m_settingsChosen && isVisible()) {
                fitSettings();
            }
        },
        Qt::QueuedConnection);
}

void BatchPage::fitSettings() {
    // With the settings shown, the list keeps ListRowsWithSettings rows, the resource's notes
    // NotesLinesWithSettings lines and the panel its width.
    const int rowHeight = std::max(1, m_list->verticalHeader()->defaultSectionSize());
    // The layout's spacing is included because it separates the panel from the list and disappears
    // with it.
    const int panelHeight = m_settingsPanel->sizeHint().height() + layout()->spacing();
    // Both states are judged by the layout with the panel shown. If it is hidden, the height it
    // would take is subtracted first; if it is shown, the measured heights already lack it. With a
    // hint of 200 and a spacing of 4, a hidden panel turns a viewport of 500 into 296. Without
    // this the panel would open, find too little room and close again on the next resize.
    const int taken = m_settingsPanel->isHidden() ? panelHeight : 0;
    const int listRoom = m_list->viewport()->height() - taken;
    const int notesRoom = m_notes->height() - taken;
    const QMargins margins = layout()->contentsMargins();
    const bool room =
        listRoom >= ListRowsWithSettings * rowHeight &&
        notesRoom >= NotesLinesWithSettings * m_notes->fontMetrics().lineSpacing() &&
        width() >= m_settingsPanel->minimumSizeHint().width() + margins.left() + margins.right();
    // The two are equal exactly when the panel is in the wrong state: there is room and it is
    // hidden, or there is none and it is shown. isHidden tells the panel's own state, where
    // isVisible would also depend on its parents.
    if (room == m_settingsPanel->isHidden()) {
        showSettings(room);
    }
}

// Keeps the panel, the toggle's check mark and its arrow in step, for a click as well as for
// automatic folding. Changing the panel's visibility elsewhere would leave the toggle showing the
// wrong state.
void BatchPage::showSettings(bool shown) {
    m_settingsPanel->setVisible(shown);
    m_settingsToggle->setChecked(shown);
    m_settingsToggle->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
}

// Hands a thread that was read for the notes to the batch list, so the pre-check knows the
// comments already there. A link without a detail, or one whose reading has not reached Read, is
// ignored; later change signals for the same link come through here again.
void BatchPage::takeThread(const QString& link) {
    const core::ResourceDetail* detail = m_context.member.resourceDetails().detail(link);
    if (detail == nullptr || detail->state != core::ResourceDetail::State::Read) {
        return;
    }
    QStringList comments;
    for (const site::SiteComment& comment : detail->comments) {
        comments.append(comment.content);
    }
    for (int row = 0; row < m_batchList->count(); ++row) {
        // The signal carries a link while the list's setters want the resource id, so the row is
        // looked up first. The search ends at the first match, and a link with no row in the list
        // changes nothing.
        if (const core::BatchEntry& entry = m_batchList->entry(row); entry.link == link) {
            const QString description = plainDescription(detail->description.value_or(QString()));
            m_batchList->setThreadComments(entry.resourceId, comments);
            m_batchList->setResourceAbout(entry.resourceId, description, detail->typeWord);
            return;
        }
    }
}

void BatchPage::showRowCount(int shown, int total) {
    m_rowCount->setText(QStringLiteral("显示 %1 / 共 %2 条").arg(shown).arg(total));
}

// Removes the selected rows, asking first if at least one of them holds work. Nothing happens
// while a run or the generator works, or while an earlier question is still open.
void BatchPage::removeSelectedRows() {
    if (busy() || widgets::isOpen(m_removeQuestion)) {
        return;
    }
    // Persistent indexes follow their rows when others are inserted or removed, and become invalid
    // when their row goes or the model is reset. Plain row numbers could point at other entries by
    // the time the member answers.
    QList<QPersistentModelIndex> rows;
    bool work = false;
    for (const QModelIndex& row : m_list->selectionModel()->selectedRows()) {
        rows.append(row);
        work = work || m_batchList->rowHoldsWork(row.row());
    }
    if (rows.isEmpty()) {
        return;
    }
    // The rows are found again when the answer comes: the list may have changed meanwhile.
    const auto remove = [this, rows] {
        // A run may have begun while the question stood open, so the test made at the start is
        // repeated here.
        if (busy()) {
            return;
        }
        QList<int> numbers;
        for (const QPersistentModelIndex& row : rows) {
            if (row.isValid()) {
                numbers.append(row.row());
            }
        }
        // Going from the highest row down keeps the remaining numbers right. For rows 2, 5 and 7
        // the order is 7, 5, 2; removing 2 first would move row 5 to 4, and the next step would
        // delete its neighbour.
        std::sort(numbers.begin(), numbers.end(), std::greater<>());
        for (const int row : numbers) {
            m_batchList->remove(row);
        }
    };
    if (!work) {
        remove();
        return;
    }
    m_removeQuestion = widgets::askChoice(
        this, QMessageBox::Question, widgets::CommonTexts::NoticeTitle,
        QStringLiteral("所选的 %1 行已有评论、评分或状态，删除后无法恢复。确定删除吗？")
            .arg(rows.size()),
        this,
        {{QStringLiteral("删除这 %1 行(&D)").arg(rows.size()), remove},
         {QStringLiteral("取消"), {}}},
        1);
}

// Saves first, while the list and the document are whole, then stops what is still running, and
// cuts the availability connection last. Child objects are deleted only after this body, when the
// page's own members are gone, so an updateControls call at that point would reach into a
// half-destroyed page.
BatchPage::~BatchPage() {
    m_document->saveNow();
    // A run or generation that still goes ends while its controls all exist. (An owner that
    // holds the context stops it first: by now the context may be gone.)
    if (busy()) {
        stopAll();
    }
    // The run and the generator, deleted after this, tell the availability they end.
    disconnect(m_availabilityChanged);
}

// Replaces the whole list without asking; offerRows is the way that asks. It returns the number of
// entries now in the list, or 0 with the old list untouched when there is nothing to take or work
// is going on.
int BatchPage::fillFromDownloadList(const QList<site::DownloadEntry>& shownRows,
                                    bool includeTooEarly) {
    if (shownRows.isEmpty() || busy()) {
        return 0;
    }
    m_batchList->setEntries(core::BatchList::entriesFrom(shownRows, includeTooEarly));
    return m_batchList->count();
}

void BatchPage::offerRows(const QList<site::DownloadEntry>& shownRows, bool includeTooEarly) {
    if (shownRows.isEmpty() || busy() || widgets::isOpen(m_replaceQuestion)) {
        return;
    }
    // The rows are captured by value, since the caller's list may be gone when the member answers.
    // If a run started meanwhile, fillFromDownloadList returns 0 and rowsFilled is not emitted.
    const auto fill = [this, shownRows, includeTooEarly] {
        if (const int count = fillFromDownloadList(shownRows, includeTooEarly); count >= 1) {
            Q_EMIT rowsFilled(count);
        }
    };
    if (!m_batchList->holdsWork()) {
        fill();
        return;
    }
    m_replaceQuestion = widgets::askChoice(
        this, QMessageBox::Question, widgets::CommonTexts::NoticeTitle, BatchTexts::ReplaceQuestion,
        this, {{QStringLiteral("替换这个列表(&R)"), fill}, {QStringLiteral("取消"), {}}}, 1);
}

// True while either the run or the generator works. The methods that replace or remove rows rest
// on it, as both workers hold a reference to the same list.
bool BatchPage::busy() const {
    return m_run->running() || m_generator->running();
}

void BatchPage::updateControls() {
    const core::Availability& now = m_context.member.availability();
    // Calls apply only if the permission differs from the remembered value, and remembers the new
    // one by writing through the reference. A change signal that leaves the permission as it was
    // thus does not reach the widget or the callback.
    const auto follow = [](bool& shown, bool allowed, const auto& apply) {
        if (allowed != shown) {
            shown = allowed;
            apply(allowed);
        }
    };
    m_generatorGroup->stopButton().setEnabled(now.stopGenerating().allowed);
    follow(m_intervalsEnabled, now.changeIntervals().allowed,
           [this](bool on) { m_settings->setIntervalsEnabled(on); });
    follow(m_batchButtonEnabled, now.changeBatchList().allowed,
           [set = m_context.setBatchButtonEnabled](bool on) {
               // The callback is optional, so an empty one is skipped; calling an empty
               // std::function would throw.
               if (set) {
                   set(on);
               }
           });
    m_stop->setEnabled(now.stopBatch().allowed);
    m_context.stopRatingEntry.setEnabled(now.stopBatch().allowed);
    updateStartButton();
    const bool editable = now.editBatchList().allowed;
    follow(m_editorEnabled, editable, [this](bool on) { m_editor->setButtonsEnabled(on); });
    const core::Permission generate = now.generateComments();
    m_generatorGroup->generateButton().setEnabled(generate.allowed);
    m_generatorGroup->generateButton().setToolTip(generate.reason);
    m_removeRows->setEnabled(editable);
}

// Works out the permission in order of importance: the availability's answer, then the lock, then
// a pre-check in progress, then the waiting time. The last two steps look only at a start that is
// still allowed, so they do not replace the reason of an earlier refusal.
void BatchPage::updateStartButton() {
    core::Permission start = m_context.member.availability().startBatch();
    // Another program holding the list comes first, unless a run holds the button anyway.
    if (!m_lockProblem.isEmpty() && !m_context.member.availability().situation().batchRunning) {
        start = core::Permission::refused(m_lockProblem);
    }
    if (start.allowed && m_run && m_run->preparing()) {
        start = core::Permission::refused(QStringLiteral("审核预检中，随后开始评价"));
    }
    // Allowed while the site's minute runs: the run begins with the wait.
    const int seconds = m_context.member.pacer().shownSeconds();
    // The button stays enabled here and only its tooltip changes: with 42 seconds left it says
    // that the first comment is posted 42 seconds after starting.
    if (start.allowed && seconds > 0) {
        start.reason =
            QStringLiteral("两次评论需要间隔60秒：现在开始，第一条评论在%1秒后发表").arg(seconds);
    }
    m_start->setEnabled(start.allowed);
    m_start->setToolTip(start.reason);
}

// The two keys written here are the ones restoreState reads, so a renamed key has to change in
// both places. The settings and the generator group store their own values in the same QSettings.
void BatchPage::saveState(QSettings& settings) const {
    settings.setValue(QStringLiteral("batchList/columnLayout"),
                      m_list->horizontalHeader()->saveState());
    settings.setValue(QStringLiteral("batchList/splitter"), m_splitter->saveState());
    m_settings->saveState(settings);
    m_generatorGroup->saveState(settings);
}

// On a first start the keys are missing and the byte arrays empty; the header and the splitter
// refuse such a state and keep the layout given by the constructor.
void BatchPage::restoreState(const QSettings& settings) {
    m_list->horizontalHeader()->restoreState(
        settings.value(QStringLiteral("batchList/columnLayout")).toByteArray());
    m_splitter->restoreState(settings.value(QStringLiteral("batchList/splitter")).toByteArray());
    m_settings->restoreState(settings);
    m_generatorGroup->restoreState(settings);
}

// Stops both kinds of work without asking which one is going. The destructor uses it too, so it
// must not rely on anything that is torn down before then.
void BatchPage::stopAll() {
    m_generator->stopGenerating();
    m_run->stop();
}

void BatchPage::openCommentLibrary() {
    m_libraryCounts->openForEditing();
}

} // namespace quillora::batch
