#include "gui/window/FetchReport.h"

#include "core/MemberSession.h"
#include "gui/lists/DownloadListPage.h"
#include "gui/lists/FetchProgress.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/MessageBoxes.h"

#include <QPlainTextEdit>
#include <QProgressBar>

namespace quillora::window {

FetchReport::FetchReport(core::MemberSession& member, Views views, QObject* parent)
    : QObject(parent)
    , m_member(member)
    , m_views(views) {
    connect(&m_member, &core::MemberSession::fetchStarted, this, &FetchReport::fetchStarted);
    connect(&m_member, &core::MemberSession::fetchFinished, this, &FetchReport::historyFetched);
    connect(&m_member, &core::MemberSession::fetchResourceCount, this, [this](qint64 count) {
        if (m_progress) {
            m_progress->resourceCountRead(count);
        }
    });
    connect(&m_member, &core::MemberSession::fetchPageStored, this,
            [this](qint64 page, qsizetype stored, qsizetype total) {
                if (m_progress) {
                    m_progress->pageStored(page, stored, total);
                }
            });
    // Another member logged in: the fetch for the one before was dropped.
    connect(&m_member, &core::MemberSession::accountChanged, this, [this] { m_progress.reset(); });
}

FetchReport::~FetchReport() = default;

void FetchReport::fetchStarted() {
    m_views.progress.setValue(0);
    m_progress = std::make_unique<lists::FetchProgress>(m_views.log, m_views.progress);
}

void FetchReport::historyFetched(const core::FetchOutcome& outcome) {
    if (m_progress) {
        m_progress->flush();
        m_progress.reset();
    }
    Q_EMIT fetchEnded(); // a fetch can be repeated however the last one ended
    const site::HistoryFetchResult& result = outcome.result;
    m_views.log.appendPlainText(QString());
    m_views.log.appendPlainText(lists::FetchProgress::summary(
        result.elapsedSeconds(), outcome.entriesRead, result.interrupted()));
    m_views.progress.setValue(m_views.progress.maximum());
    Q_EMIT historyShown();
    if (result.loginRequired) {
        return; // the window says the login is gone, with the way back
    }
    if (outcome.keptPrevious && result.error) {
        m_views.messages.showMessage(widgets::MessageBar::Kind::Warning,
                                     QStringLiteral("获取失败，已保留上次的列表：") + *result.error,
                                     QStringLiteral("重试(&R)"),
                                     [this] { m_member.fetchHistory(); });
        return;
    }
    std::optional<QString> error = result.error;
    if (!error && !m_views.downloadList.pointsError().isEmpty()) {
        error = m_views.downloadList.pointsError();
    }
    if (error) {
        widgets::showErrorBox(&m_views.window, *error);
    }
}

} // namespace quillora::window
