/*
 * Decides which actions are open by reducing the session and two flags to one Situation and
 * testing that snapshot. The session's signals and the two setters all end in changed(), which
 * carries no answer, so a control has to ask again. The static rules read nothing but the snapshot
 * they are given. Where more than one obstacle holds, the order of the tests decides which reason
 * is shown.
 */
#include "core/Availability.h"

#include "core/MemberSession.h"

namespace quillora::core {

namespace {

const QString& loginLostReason() {
    static const QString text = QStringLiteral("登录已失效：请先重新登录");
    return text;
}

// Switching accounts or fetching during a run would let the old account's list post under
// another login, or mix two histories; a post of its own during a run would fail the run's next
// row; a run or a post during a fetch would act on a history still being read.
const QString& runReason() {
    static const QString text = QStringLiteral("批量评价进行中：请在评价结束或停止后再操作");
    return text;
}

} // namespace

// The session makes this object as its last member, so account() is already there to connect to.
// The signals' arguments are dropped, as situation() reads the state afresh.
Availability::Availability(MemberSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session) {
    connect(&session.account(), &Account::stateChanged, this, &Availability::changed);
    connect(&session, &MemberSession::accountChanged, this, &Availability::changed);
    connect(&session, &MemberSession::fetchStarted, this, &Availability::changed);
    connect(&session, &MemberSession::fetchFinished, this, &Availability::changed);
    connect(&session, &MemberSession::journalChanged, this, &Availability::changed);
}

// The flag is set before the signal, so a slot that asks at once gets the new answer; a repeated
// value stays silent. setGenerating() works the same way.
void Availability::setBatchRunning(bool running) {
    if (running != m_batchRunning) {
        m_batchRunning = running;
        Q_EMIT changed();
    }
}

void Availability::setGenerating(bool generating) {
    if (generating != m_generating) {
        m_generating = generating;
        Q_EMIT changed();
    }
}

Availability::Situation Availability::situation() const {
    using State = Account::State;
    const State account = m_session.account().state();
    // A name stays from the login until the member signs out, also while logging in again.
    const bool known = !m_session.account().name().isEmpty();
    // An expired login being renewed goes from Expired to LoggingIn with the name kept, so
    // loginLost stays true. After signing out the state is LoggingIn too, but the name is empty,
    // so accountKnown and loginLost are both false.
    return {.accountKnown = known,
            .loginLost = account == State::Expired || (account == State::LoggingIn && known),
            .fetching = m_session.fetching(),
            .batchRunning = m_batchRunning,
            .generating = m_generating,
            .journalOpen = m_session.journal() != nullptr};
}

// A run or a lost login is named as the reason; a missing account or a fetch already going on is
// refused without one.
Permission Availability::fetchHistory(const Situation& now) {
    if (now.batchRunning) {
        return Permission::refused(runReason());
    }
    if (now.loginLost) {
        return Permission::refused(loginLostReason());
    }
    return now.accountKnown && !now.fetching ? Permission::granted() : Permission::refused();
}

Permission Availability::cancelFetch(const Situation& now) {
    return now.fetching ? Permission::granted() : Permission::refused();
}

Permission Availability::switchAccount(const Situation& now) {
    if (now.batchRunning) {
        return Permission::refused(runReason());
    }
    if (now.fetching) {
        return Permission::refused(QStringLiteral("正在获取下载资源：获取结束后才能切换账号"));
    }
    return Permission::granted();
}

// An open journal is enough, so it can be shown during a run, a fetch or after the login is lost.
// Only when there is none does accountKnown pick the reason.
Permission Availability::showJournal(const Situation& now) {
    if (now.journalOpen) {
        return Permission::granted();
    }
    return Permission::refused(
        now.accountKnown
            ? QStringLiteral("本账号的评论记录无法打开：评论记录能写入之前不会发表评论")
            : QStringLiteral("登录后可查看本账号发表过的评论"));
}

// Generating is no obstacle here, unlike in startBatch().
Permission Availability::postSingleComment(const Situation& now) {
    if (now.batchRunning) {
        return Permission::refused(
            QStringLiteral("批量评价进行中：请在批量评价结束或停止后再发表单个评论"));
    }
    if (now.fetching) {
        return Permission::refused(QStringLiteral("正在获取下载资源：获取结束后才能评论"));
    }
    return now.loginLost ? Permission::refused(loginLostReason()) : Permission::granted();
}

// With a fetch and a lost login at once, the fetch is the reason given, as it is tested first.
Permission Availability::startBatch(const Situation& now) {
    if (now.batchRunning) {
        return Permission::refused();
    }
    if (now.fetching) {
        return Permission::refused(QStringLiteral("正在获取下载资源：获取结束后才能开始评价"));
    }
    if (now.loginLost) {
        return Permission::refused(loginLostReason());
    }
    return now.generating ? Permission::refused() : Permission::granted();
}

Permission Availability::stopBatch(const Situation& now) {
    return now.batchRunning ? Permission::granted() : Permission::refused();
}

Permission Availability::changeBatchList(const Situation& now) {
    if (now.batchRunning) {
        return Permission::refused(runReason());
    }
    return now.generating ? Permission::refused() : Permission::granted();
}

Permission Availability::generateComments(const Situation& now) {
    return changeBatchList(now);
}

Permission Availability::stopGenerating(const Situation& now) {
    return now.generating ? Permission::granted() : Permission::refused();
}

// Refuses in the same situations as changeBatchList(), but gives no reason for a run.
Permission Availability::editBatchList(const Situation& now) {
    return now.batchRunning || now.generating ? Permission::refused() : Permission::granted();
}

Permission Availability::changeIntervals(const Situation& now) {
    return now.batchRunning ? Permission::refused() : Permission::granted();
}

} // namespace quillora::core
