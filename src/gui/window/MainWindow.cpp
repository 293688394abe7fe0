#include "gui/window/MainWindow.h"

#include "gui/widgets/MessageBoxes.h"

#include "comments/CommentLibrary.h"
#include "comments/RandomSource.h"
#include "core/batch/BatchDocument.h"
#include "core/batch/BatchList.h"
#include "core/journal/CommentJournal.h"
#include "gui/batch/BatchPage.h"
#include "gui/batch/BatchRun.h"
#include "gui/batch/CommentGenerator.h"
#include "gui/lists/DownloadListPage.h"
#include "gui/lists/SingleCommentPage.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/StatusLine.h"
#include "gui/widgets/TrayIcon.h"
#include "gui/window/CommentJournalDialog.h"
#include "gui/window/FetchReport.h"
#include "gui/window/KeptListOffer.h"
#include "gui/window/LoginPage.h"
#include "gui/window/LoginProfile.h"
#include "gui/window/StandardsPage.h"
#include "gui/window/TrayController.h"
#include "resources/WindowResources.h"
#include "site/HistoryFetchJob.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillora::shell {

using resources::WindowResources;

MainWindow::MainWindow(ShellSettings settings, core::MemberSession& member, LoginProfile& profile,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_settings(std::move(settings))
    , m_member(member)
    , m_profile(profile) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(ui::CommonTexts::Caption);
    setWindowIcon(WindowResources::programIcon());
    m_trayController = new TrayController(*this, m_settings);
    buildPages();
    m_placement.fitToScreen(*m_pages);
    connect(m_trayController, &TrayController::commentLibraryRequested, m_batchPage,
            &batch::BatchPage::openCommentLibrary);
    connect(m_trayController, &TrayController::exitRequested, this,
            &MainWindow::close); // asks first while a batch run goes

    connect(m_fetchButton, &QPushButton::clicked, &m_member, &core::MemberSession::fetchHistory);
    connect(m_cancelFetch, &QPushButton::clicked, &m_member, &core::MemberSession::cancelFetch);
    connect(m_switchAccount, &QPushButton::clicked, this, &MainWindow::switchAccount);
    connect(m_myComments, &QPushButton::clicked, this, &MainWindow::showCommentJournal);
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
    connect(&m_batchPage->run(), &batch::BatchRun::started, m_messages, &QWidget::hide);
    m_trayController->reportRunEnds(m_batchPage->run(), *m_messages);
    connect(m_trayController, &TrayController::runLostLogin, this, &MainWindow::showLoginExpired);
    // The run's progress in the status bar, also without a tray.
    // It changes every second while the run waits: redrawn in place, only when it changes.
    m_batchStatus = new ui::StatusLine(this);
    m_batchStatus->setObjectName(QStringLiteral("batchStatusLabel"));
    statusBar()->addWidget(m_batchStatus, 1);
    statusBar()->setSizeGripEnabled(false);
    connect(&m_batchPage->run(), &batch::BatchRun::progressChanged, this,
            [this] { m_batchStatus->setText(m_batchPage->run().statusText()); });
    m_keptList =
        new KeptListOffer(*this, m_settings, m_member, *m_batchPage, *m_downloadList, *m_messages);
    // Every pending entry of the history, whatever the list shows.
    connect(m_downloadList, &lists::DownloadListPage::batchRequested, m_keptList,
            &KeptListOffer::offerBatch);
    connect(m_keptList, &KeptListOffer::listLoaded, this, [this] { enablePage(BatchPage); });
    connect(m_batchPage, &batch::BatchPage::rowsFilled, this, [this] { enablePage(BatchPage); });
    // What could not be kept is said at once.
    const auto keepFailed = [this](const QString& reason) {
        m_messages->showMessage(ui::MessageBar::Kind::Error, reason);
    };
    connect(m_batchPage, &batch::BatchPage::keepFailed, this, keepFailed);
    connect(m_loginPage, &shell::LoginPage::problem, this, keepFailed);
    connect(&m_member.poster(), &core::Poster::keepFailed, this, keepFailed);
    connect(&m_member, &core::MemberSession::journalProblem, this, keepFailed);
    connect(&m_member.poster(), &core::Poster::refused, this,
            [this](const site::CommentTarget& target, const QString& reason) {
                m_messages->showMessage(
                    ui::MessageBar::Kind::Error,
                    QStringLiteral("评论未发表（%1）：%2").arg(target.title, reason));
            });
    connect(&m_member, &core::MemberSession::journalChanged, this, &MainWindow::journalChanged);

    m_placement.keepStateOf(*m_downloadList);
    m_placement.keepStateOf(*m_singleComment);
    m_placement.keepStateOf(*m_batchPage);
    m_placement.restore();
    startUp();
}

MainWindow::~MainWindow() {
    // Whatever still runs ends while the window can still take its signals.
    stopEverything();
}

void MainWindow::buildPages() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_messages = new ui::MessageBar(central);
    m_messages->setObjectName(QStringLiteral("windowMessages"));
    // The pages scroll, rather than cut their controls, where the window is smaller than they
    // need (a small screen at a high scale factor).
    auto* scroll = new QScrollArea(central);
    scroll->setObjectName(QStringLiteral("pagesScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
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
        new shell::LoginPage(m_settings, m_member.account(), m_member.availability(), m_profile);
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
    addPage(new shell::StandardsPage, "reviewStandardsPage", QStringLiteral("评论审核标准"));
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
        setWindowTitle(ui::CommonTexts::accountCaption(m_member.account().name(),
                                                       m_member.account().points()));
        if (!m_accountShown) {
            m_fetchLog->clear();
        }
        m_accountShown = true;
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

void MainWindow::showLoginExpired(const QString& before) {
    m_messages->showMessage(ui::MessageBar::Kind::Error,
                            before + QStringLiteral("登录已失效，请重新登录。"
                                                    "已读取的列表和批量评论列表都会保留。"),
                            QStringLiteral("重新登录(&L)"), [this] { logInAgain(); });
    m_messages->setProperty("loginExpired", true);
}

void MainWindow::logInAgain() {
    m_member.account().beginLogin(); // the login page opens
    enablePage(LoginPage);
}

void MainWindow::accountChanged(const QString& name) {
    if (!m_keptList->accountChanged(name)) {
        return;
    }
    m_singleComment->clearResource();
    m_batchStatus->clear();
    m_fetchLog->clear();
    m_progressBar->setValue(0);
}

void MainWindow::switchAccount() {
    if (ui::isOpen(m_switchQuestion)) {
        return;
    }
    if (m_batchPage->batchList().holdsWork()) {
        m_switchQuestion = ui::askChoice(
            this, QMessageBox::Question, ui::CommonTexts::NoticeTitle,
            QStringLiteral("切换账号将清空批量评论列表（其中已有评论、评分或评价结果），"
                           "确定要切换吗？"),
            this,
            {{QStringLiteral("切换并清空(&S)"),
              [this] {
                  forgetAccount();
              }},
             {QStringLiteral("取消"), {}}},
            1);
        return;
    }
    forgetAccount();
}

void MainWindow::showCommentJournal() {
    core::CommentJournal* journal = m_member.journal();
    if (journal == nullptr) {
        return;
    }
    if (!m_journalDialog) {
        m_journalDialog = new CommentJournalDialog(this);
        m_journalDialog->setJournal(journal);
    }
    m_journalDialog->show();
    m_journalDialog->raise();
    m_journalDialog->activateWindow();
}

void MainWindow::journalChanged() {
    if (m_journalDialog) {
        const core::CommentJournal* journal = m_member.journal();
        m_journalDialog->setJournal(journal);
        if (journal == nullptr) {
            m_journalDialog->close();
        }
    }
}

void MainWindow::forgetAccount() {
    if (!m_member.availability().switchAccount().allowed) {
        return; // a question answered late changes nothing
    }
    // Nothing of the previous account stays: its history, lists and the batch list this window
    // keeps. A kept list left for later, a newer one's or another program's stays as it is.
    m_keptList->forgetAccount();
    m_singleComment->clearResource();
    m_batchPage->batchList().setEntries({});
    m_fetchLog->clear();
    m_progressBar->setValue(0);
    m_messages->hide();
    m_batchStatus->clear();
    for (const Page page : {DownloadListPage, SingleCommentPage, BatchPage}) {
        m_pages->setTabEnabled(page, false);
    }
    m_accountShown = false;
    // The session forgets the history and the journal, the login profile the login; the login
    // page opens.
    m_member.account().signOut();
    enablePage(LoginPage);
}

void MainWindow::stopEverything() {
    m_member.cancelFetch();
    m_batchPage->stopAll();
}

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

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_batchPage->run().running() && !m_closeConfirmed) {
        event->ignore();
        if (ui::isOpen(m_closeQuestion)) {
            m_closeQuestion->raise(); // asked once, however often the window is told to close
            return;
        }
        m_closeQuestion =
            ui::askChoice(this, QMessageBox::Question, ui::CommonTexts::NoticeTitle,
                          QStringLiteral("批量评价正在进行。停止评价并退出程序吗？"), this,
                          {{QStringLiteral("停止并退出(&Q)"),
                            [this] {
                                m_closeConfirmed = true;
                                close();
                            }},
                           {QStringLiteral("取消"), {}}},
                          1);
        return;
    }
    stopEverything();
    m_placement.keep();
    m_batchPage->document().saveNow();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && ui::TrayIcon::available()) {
        // Hidden to the tray instead of the taskbar; shown again from the tray menu.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

} // namespace quillora::shell
