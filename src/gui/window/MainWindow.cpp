/*
 * Puts together the main window: the constructor makes the tray controller and the pages, then
 * joins the page buttons, the member's session, the batch run and the helper objects by signals.
 * The list pages start locked, and enablePage opens one when its content arrives. The account's
 * state steers the caption, the notice of an expired login and the offer of the kept batch list.
 * Closing asks first, stops what runs, then stores the placement and the batch document.
 */
#include "gui/window/MainWindow.h"

#include "comments/RandomSource.h"
#include "core/batch/BatchDocument.h"
#include "core/posting/CommentPacer.h"
#include "gui/batch/BatchPage.h"
#include "gui/batch/BatchRunControls.h"
#include "gui/batch/GenerationControls.h"
#include "gui/lists/DownloadListPage.h"
#include "gui/lists/SingleCommentPage.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/StatusLine.h"
#include "gui/widgets/TrayIcon.h"
#include "gui/window/AccountSwitch.h"
#include "gui/window/CloseQuestion.h"
#include "gui/window/CommentJournalOpener.h"
#include "gui/window/FetchReport.h"
#include "gui/window/KeptListOffer.h"
#include "gui/window/LoginPage.h"
#include "gui/window/LoginProfile.h"
#include "gui/window/StandardsPage.h"
#include "gui/window/TrayController.h"
#include "gui/window/WindowFit.h"
#include "resources/WindowResources.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillora::window {

using resources::WindowResources;

MainWindow::MainWindow(WindowSettings settings, core::MemberSession& member, LoginProfile& profile,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_settings(std::move(settings))
    , m_member(member)
    , m_profile(profile) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(widgets::CommonTexts::Caption);
    setWindowIcon(WindowResources::programIcon());
    // Before buildPages, which hands the controller's tray icon and stop entry to the batch page.
    m_trayController = new TrayController(*this, m_settings);
    buildPages();
    m_placement.fitToScreen(*m_pages); // at least what every page needs, where it fits
    // Only after fitToScreen: from here on the hidden pages no longer count towards the minimum
    // size. The scroll area is found by the object name buildPages gives it and dereferenced at
    // once, so both strings must change together.
    sizeByShownPage(*m_pages, *findChild<QScrollArea*>(QStringLiteral("pagesScrollArea")));
    connect(m_trayController, &TrayController::commentLibraryRequested, m_batchPage,
            &batch::BatchPage::openCommentLibrary);
    connect(m_trayController, &TrayController::exitRequested, this,
            &MainWindow::close); // asks first while a batch run goes

    connect(m_fetchButton, &QPushButton::clicked, &m_member, &core::MemberSession::fetchHistory);
    connect(m_cancelFetch, &QPushButton::clicked, &m_member, &core::MemberSession::cancelFetch);
    auto* journal = new CommentJournalOpener(*this, m_member);
    connect(m_myComments, &QPushButton::clicked, journal, &CommentJournalOpener::show);
    connect(m_downloadList, &lists::DownloadListPage::openResourceRequested, m_singleComment,
            &lists::SingleCommentPage::openResource);
    connect(m_singleComment, &lists::SingleCommentPage::opened, this,
            [this] { enablePage(SingleCommentPage); });
    auto* fetchReport = new FetchReport(
        m_member, {*m_fetchLog, *m_progressBar, *m_messages, *m_downloadList, *this}, this);
    // After the login page's own connection: the page is in place when the window follows.
    connect(&m_member.account(), &core::Account::stateChanged, this,
            &MainWindow::accountStateChanged);
    connect(&m_member, &core::MemberSession::accountChanged, this, &MainWindow::accountChanged);
    connect(fetchReport, &FetchReport::historyShown, this,
            [this] { enablePage(DownloadListPage); });
    connect(&m_batchPage->run(), &batch::BatchRunControls::started, m_messages, &QWidget::hide);
    m_trayController->reportRunEnds(m_batchPage->run(), *m_messages);
    // A run that loses the login ends in the same notice as an expired account state, only led by
    // how far the run came.
    connect(m_trayController, &TrayController::runLostLogin, this, &MainWindow::showLoginExpired);
    // The run's progress in the status bar, also without a tray, and outside a run the site's
    // minute after any post. It changes every second while either counts down: redrawn in
    // place, only when it changes.
    m_batchStatus = new widgets::StatusLine(this);
    m_batchStatus->setObjectName(QStringLiteral("batchStatusLabel"));
    statusBar()->addWidget(m_batchStatus, 1);
    statusBar()->setSizeGripEnabled(false);
    // The countdown shows only when no run is running or preparing and seconds are left: 42 gives
    // "还剩42秒可评价". Otherwise the run's own text stands, so the label falls back to it when the
    // count reaches 0.
    const auto showStatus = [this] {
        const int seconds = m_member.pacer().shownSeconds();
        const batch::BatchRunControls& run = m_batchPage->run();
        m_batchStatus->setText(!run.running() && !run.preparing() && seconds > 0
                                   ? QStringLiteral("还剩%1秒可评价").arg(seconds)
                                   : run.statusText());
    };
    connect(&m_batchPage->run(), &batch::BatchRunControls::progressChanged, this, showStatus);
    connect(&m_member.pacer(), &core::CommentPacer::countdownChanged, this, showStatus);
    m_keptList =
        new KeptListOffer(*this, m_settings, m_member, *m_batchPage, *m_downloadList, *m_messages);
    // Every pending entry of the history, whatever the list shows.
    connect(m_downloadList, &lists::DownloadListPage::batchRequested, m_keptList,
            &KeptListOffer::offerBatch);
    connect(m_keptList, &KeptListOffer::listLoaded, this, [this] { enablePage(BatchPage); });
    connect(m_batchPage, &batch::BatchPage::rowsFilled, this, [this] { enablePage(BatchPage); });
    // What could not be kept is said at once.
    const auto keepFailed = [this](const QString& reason) {
        m_messages->showMessage(widgets::MessageBar::Kind::Error, reason);
    };
    connect(m_batchPage, &batch::BatchPage::keepFailed, this, keepFailed);
    // Inside this class the plain name LoginPage is the enumerator of Page, so the class needs its
    // namespace.
    connect(m_loginPage, &window::LoginPage::problem, this, keepFailed);
    connect(&m_member.poster(), &core::Poster::keepFailed, this, keepFailed);
    connect(&m_member, &core::MemberSession::journalProblem, this, keepFailed);
    connect(&m_member.poster(), &core::Poster::refused, this,
            [this](const site::CommentTarget& target, const QString& reason) {
                // Both texts go into one arg call, which fills the two places in a single pass: a
                // title that itself contains "%2" is shown as it is. Chained calls would put the
                // reason into the title.
                m_messages->showMessage(
                    widgets::MessageBar::Kind::Error,
                    QStringLiteral("评论未发表（%1）：%2").arg(target.title, reason));
            });
    auto* accountSwitch = new AccountSwitch(*this, m_member, m_batchPage->batchList(), *m_keptList);
    connect(m_switchAccount, &QPushButton::clicked, accountSwitch, &AccountSwitch::switchAccount);
    // showNoAccount empties and locks pages but does not choose the login page; signedOut does
    // that.
    connect(accountSwitch, &AccountSwitch::forgetting, this, &MainWindow::showNoAccount);
    connect(accountSwitch, &AccountSwitch::signedOut, this, [this] { enablePage(LoginPage); });
    m_closeQuestion = new CloseQuestion(*this, m_batchPage->run());

    m_placement.keepStateOf(*m_downloadList);
    m_placement.keepStateOf(*m_singleComment);
    m_placement.keepStateOf(*m_batchPage);
    m_placement.restore();
    // Last, so that whatever the login probe brings finds every connection in place and the
    // placement restored.
    startUp();
}

MainWindow::~MainWindow() {
    // Whatever still runs ends while the window can still take its signals.
    stopEverything();
}

// Tabs are addressed by the values of Page, so the addPage calls must keep the enumerators' order;
// a tab put in between would make enablePage open the wrong page.
void MainWindow::buildPages() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_messages = new widgets::MessageBar(central);
    m_messages->setObjectName(QStringLiteral("windowMessages"));
    // The pages scroll, rather than cut their controls, where the window is smaller than they
    // need (a small screen at a high scale factor).
    auto* scroll = new QScrollArea(central);
    scroll->setObjectName(QStringLiteral("pagesScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Not a Tab stop of its own: it scrolls to the control that has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(m_pages);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_messages);
    layout->addWidget(scroll);

    const auto addPage = [this](QWidget* page, const char* name, const QString& caption) {
        page->setObjectName(QString::fromLatin1(name));
        m_pages->addTab(page, caption);
    };
    m_loginPage =
        new window::LoginPage(m_settings, m_member.account(), m_member.availability(), m_profile);
    addPage(m_loginPage, "loginPage", QStringLiteral("登录CSDN"));
    m_fetchButton = m_loginPage->fetchButton();
    m_cancelFetch = m_loginPage->cancelFetchButton();
    m_progressBar = m_loginPage->progressBar();
    m_fetchLog = m_loginPage->fetchLog();
    m_myComments = m_loginPage->myCommentsButton();
    m_switchAccount = m_loginPage->switchAccountButton();
    m_downloadList = new lists::DownloadListPage(m_member, m_settings.addresses);
    addPage(m_downloadList, "downloadListPage", QStringLiteral("下载资源列表"));
    m_singleComment = new lists::SingleCommentPage(m_member);
    addPage(m_singleComment, "singleCommentPage", QStringLiteral("单个评论"));
    // The batch page is given a callback to the list page, and the pages are destroyed one after
    // another: the QPointer turns null once the list page is gone, and the call then does nothing.
    QPointer<lists::DownloadListPage> downloadList = m_downloadList;
    m_batchPage = new batch::BatchPage(batch::BatchContext{
        m_member,
        m_trayController->tray(),
        m_trayController->stopRatingEntry(),
        comments::RandomSource::shared(),
        m_settings.blogAddress,
        m_settings.libraryPath(),
        [downloadList](bool enabled) {
            if (downloadList) {
                downloadList->setBatchButtonEnabled(enabled);
            }
        },
    });
    addPage(m_batchPage, "batchPage", QStringLiteral("批量评论"));
    addPage(new window::StandardsPage, "reviewStandardsPage", QStringLiteral("评论审核标准"));
    for (const Page page : {DownloadListPage, SingleCommentPage, BatchPage}) {
        m_pages->setTabEnabled(page, false);
    }
}

void MainWindow::startUp() {
    m_pages->setCurrentIndex(LoginPage);
    m_loginPage->probeAfter(m_settings.probeDelay);
}

void MainWindow::enablePage(Page page) {
    m_pages->setTabEnabled(page, true);
    m_pages->setCurrentIndex(page);
}

void MainWindow::accountStateChanged(core::Account::State state) {
    using State = core::Account::State;
    switch (state) {
    case State::LoggedIn:
        setWindowTitle(widgets::CommonTexts::accountCaption(m_member.account().name(),
                                                            m_member.account().points()));
        // m_accountShown stays true when the login expires, so logging in again keeps the fetch
        // log; after showNoAccount it is false, and the next login starts with an empty one.
        if (!m_accountShown) {
            m_fetchLog->clear();
        }
        m_accountShown = true;
        // The property is set together with the notice of an expired login. Unless it is set, a
        // login leaves the bar alone, so other notices stay readable.
        if (m_messages->property("loginExpired").toBool()) {
            m_messages->hide();
            m_messages->setProperty("loginExpired", false);
        }
        m_keptList->offerKeptBatch(m_member.account().name());
        break;
    case State::Expired:
        showLoginExpired(QString());
        break;
    case State::LoggingIn:
    case State::Unknown:
        break;
    }
}

// `before` must bring its own full stop, since the notice follows it directly: the tray controller
// adds one, and an expired account state passes an empty text.
void MainWindow::showLoginExpired(const QString& before) {
    m_messages->showMessage(widgets::MessageBar::Kind::Error,
                            before + QStringLiteral("登录已失效，请重新登录。"
                                                    "已读取的列表和批量评论列表都会保留。"),
                            QStringLiteral("重新登录(&L)"), [this] { logInAgain(); });
    m_messages->setProperty("loginExpired", true);
}

void MainWindow::logInAgain() {
    m_member.account().beginLogin(); // the login page opens
    enablePage(LoginPage);
}

// The kept list decides first: when it answers false, everything on show stays as it is. The
// message bar and the tabs' enabled state are not touched here, unlike in showNoAccount.
void MainWindow::accountChanged(const QString& name) {
    if (!m_keptList->accountChanged(name)) {
        return;
    }
    m_singleComment->clearResource();
    m_batchStatus->clear();
    m_fetchLog->clear();
    m_progressBar->setValue(0);
}

void MainWindow::showNoAccount() {
    m_singleComment->clearResource();
    m_fetchLog->clear();
    m_progressBar->setValue(0);
    m_messages->hide();
    m_batchStatus->clear();
    for (const Page page : {DownloadListPage, SingleCommentPage, BatchPage}) {
        m_pages->setTabEnabled(page, false);
    }
    m_accountShown = false;
}

// Runs twice when the window is closed and then destroyed, so both calls must bear being made with
// nothing left to stop.
void MainWindow::stopEverything() {
    m_member.cancelFetch();
    m_batchPage->stopAll();
}

// Esc without modifiers is used up only while a fetch or the generator goes; otherwise it reaches
// the base class. cancelFetch is called in either case, also when only the generator runs.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        (m_member.fetching() || m_batchPage->generator().running())) {
        m_member.cancelFetch();
        if (m_batchPage->generator().running()) {
            m_batchPage->generator().stopGenerating();
        }
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The question comes before anything is stopped, so a member who decides to stay loses nothing.
// Saving comes after stopping, so the document is written as the stopped work left it.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_closeQuestion->mayClose()) {
        event->ignore();
        return;
    }
    stopEverything();
    m_placement.keep();
    m_batchPage->document().saveNow();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Hiding waits for the next pass of the event loop, so the window is not hidden from inside
    // the handling of its own state change. Without a tray it is minimised as usual, as no icon
    // could bring it back.
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        widgets::TrayIcon::available()) {
        // Hidden to the tray instead of the taskbar; shown again from the tray menu.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

} // namespace quillora::window
