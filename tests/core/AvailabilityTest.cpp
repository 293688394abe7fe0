/*
 * Checks which actions are open to the member at a given moment and which reason a refusal
 * carries. The first test passes hand-made situations to the rules, so it needs no session. The
 * second binds an Availability to a bench session, drives the account through expiry, login and
 * sign-out, then sets the batch and generating flags, watching the derived situation and the
 * change signal.
 */
#include "core/Availability.h"

#include "tests/core/SessionBench.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quillora;
using core::Availability;
using core::Permission;

namespace {

const QString runReason = QStringLiteral("批量评价进行中：请在评价结束或停止后再操作");
const QString loginReason = QStringLiteral("登录已失效：请先重新登录");

} // namespace

// Which reason a control shows when several hold at once: a run before a lost login before
// a fetch, as the member can act on them in that order.
TEST(Availability, EachActionGivesTheReasonThatMattersFirst) {
    using S = Availability::Situation;
    // Fields not named in these initializers keep their defaults, so each situation lists just
    // what is set.
    const S idle{.accountKnown = true, .journalOpen = true};
    // A lost login, a fetch and a run hold together here, so the reason that comes back shows
    // which one wins: fetchHistory must name the run, not the login.
    const S running{.accountKnown = true,
                    .loginLost = true,
                    .fetching = true,
                    .batchRunning = true,
                    .journalOpen = true};
    // journalOpen is left out on purpose: the journal case below relies on a known account whose
    // journal is not open, which gives a different reason from having no account.
    const S lostWhileFetching{.accountKnown = true, .loginLost = true, .fetching = true};
    const S fetching{.accountKnown = true, .fetching = true, .journalOpen = true};
    const S nobody{};
    const S generating{.accountKnown = true, .generating = true, .journalOpen = true};
    // Both could block a start, but the expected answer is the fetch's reason, whereas generating
    // alone refuses without one.
    const S generatingWhileFetching{.accountKnown = true, .fetching = true, .generating = true};
    struct Case {
        const char* action;
        // The pointer type picks the overload that takes a situation. The same names are also
        // called without arguments on an object in the next test.
        Permission (*rule)(const S&);
        S now;
        Permission expected;
    };
    // refused() without text means the action is unavailable and no reason is given, as for
    // fetching while a fetch already runs. The order of reasons depends on the action: with the
    // login lost during a fetch, fetchHistory names the login, while postSingleComment and
    // startBatch name the fetch.
    const Case cases[] = {
        {"fetch", &Availability::fetchHistory, idle, Permission::granted()},
        {"fetch", &Availability::fetchHistory, running, Permission::refused(runReason)},
        {"fetch", &Availability::fetchHistory, lostWhileFetching, Permission::refused(loginReason)},
        {"fetch", &Availability::fetchHistory, fetching, Permission::refused()},
        {"fetch", &Availability::fetchHistory, nobody, Permission::refused()},
        {"cancel", &Availability::cancelFetch, fetching, Permission::granted()},
        {"cancel", &Availability::cancelFetch, idle, Permission::refused()},
        {"switch", &Availability::switchAccount, running, Permission::refused(runReason)},
        {"switch", &Availability::switchAccount, lostWhileFetching,
         Permission::refused(QStringLiteral("正在获取下载资源：获取结束后才能切换账号"))},
        {"switch", &Availability::switchAccount, nobody, Permission::granted()},
        {"journal", &Availability::showJournal, idle, Permission::granted()},
        {"journal", &Availability::showJournal, lostWhileFetching,
         Permission::refused(
             QStringLiteral("本账号的评论记录无法打开：评论记录能写入之前不会发表评论"))},
        {"journal", &Availability::showJournal, nobody,
         Permission::refused(QStringLiteral("登录后可查看本账号发表过的评论"))},
        {"post", &Availability::postSingleComment, running,
         Permission::refused(
             QStringLiteral("批量评价进行中：请在批量评价结束或停止后再发表单个评论"))},
        {"post", &Availability::postSingleComment, lostWhileFetching,
         Permission::refused(QStringLiteral("正在获取下载资源：获取结束后才能评论"))},
        {"post", &Availability::postSingleComment, S{.accountKnown = true, .loginLost = true},
         Permission::refused(loginReason)},
        {"post", &Availability::postSingleComment, idle, Permission::granted()},
        {"start", &Availability::startBatch, lostWhileFetching,
         Permission::refused(QStringLiteral("正在获取下载资源：获取结束后才能开始评价"))},
        {"start", &Availability::startBatch, S{.accountKnown = true, .loginLost = true},
         Permission::refused(loginReason)},
        {"start", &Availability::startBatch, idle, Permission::granted()},
        {"start", &Availability::startBatch, running, Permission::refused()},
        {"start", &Availability::startBatch, generating, Permission::refused()},
        {"start", &Availability::startBatch, generatingWhileFetching,
         Permission::refused(QStringLiteral("正在获取下载资源：获取结束后才能开始评价"))},
        {"stop", &Availability::stopBatch, running, Permission::granted()},
        {"stop", &Availability::stopBatch, generating, Permission::refused()},
        {"list", &Availability::changeBatchList, running, Permission::refused(runReason)},
        {"list", &Availability::changeBatchList, lostWhileFetching, Permission::granted()},
        {"list", &Availability::changeBatchList, generating, Permission::refused()},
        {"generate", &Availability::generateComments, running, Permission::refused(runReason)},
        {"generate", &Availability::generateComments, generating, Permission::refused()},
        {"generate", &Availability::generateComments, lostWhileFetching, Permission::granted()},
        {"stop generating", &Availability::stopGenerating, generating, Permission::granted()},
        {"stop generating", &Availability::stopGenerating, running, Permission::refused()},
        {"edit", &Availability::editBatchList, running, Permission::refused()},
        {"edit", &Availability::editBatchList, generating, Permission::refused()},
        {"edit", &Availability::editBatchList, lostWhileFetching, Permission::granted()},
        {"intervals", &Availability::changeIntervals, running, Permission::refused()},
        {"intervals", &Availability::changeIntervals, generating, Permission::granted()},
    };
    for (const Case& c : cases) {
        const Permission got = c.rule(c.now);
        // Permission and reason are compared separately, so a refusal that loses its text, or
        // gains one, fails even though allowed is right.
        EXPECT_EQ(got.allowed, c.expected.allowed) << c.action;
        EXPECT_EQ(got.reason.toStdString(), c.expected.reason.toStdString()) << c.action;
    }
}

// The situation follows the session's login through expiry, logging in again and signing out,
// and each change is announced.
TEST(Availability, FollowsTheLoginThroughExpiryAndSignOut) {
    // Declared before availability and so destroyed after it, since availability is built on the
    // bench's member.
    SessionBench bench;
    Availability availability(*bench.member);
    // Attached before the first account change, so that the count below includes all four.
    QSignalSpy changed(&availability, &Availability::changed);
    const auto expect = [&](bool known, bool lost, const char* step) {
        const Availability::Situation now = availability.situation();
        EXPECT_EQ(now.accountKnown, known) << step;
        EXPECT_EQ(now.loginLost, lost) << step;
    };
    expect(true, false, "logged in");
    // Expiry keeps the account known and only marks the login as lost; signing out further down
    // clears both.
    bench.member->account().expire();
    expect(true, true, "expired");
    EXPECT_EQ(availability.startBatch().reason, loginReason);
    // Starting a login is not enough to lift the loss: it stays until the account is recognised.
    bench.member->account().beginLogin();
    expect(true, true, "logging in again");
    bench.member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
    expect(true, false, "back");
    bench.member->account().signOut();
    expect(false, false, "signed out: logging in as for the first time");
    // A lower bound, because one account step may announce more than one change. The flag setters
    // below are held to exact counts.
    EXPECT_GE(changed.count(), 4);
    const qsizetype before = changed.count();
    availability.setBatchRunning(true);
    // Setting the value it already has announces nothing, so the two calls add one signal.
    availability.setBatchRunning(true);
    EXPECT_EQ(changed.count(), before + 1);
    // The run's reason is given even though nobody is signed in any more, a state in which
    // switching is otherwise granted.
    EXPECT_EQ(availability.switchAccount().reason, runReason);
    availability.setBatchRunning(false);
    availability.setGenerating(true);
    availability.setGenerating(true);
    // Three real changes since the count was taken: run on, run off, generating on. The repeated
    // calls add none.
    EXPECT_EQ(changed.count(), before + 3);
    EXPECT_FALSE(availability.editBatchList().allowed);
    EXPECT_TRUE(availability.stopGenerating().allowed);
}
