/*
 * Checks how an Account moves between its login states and which signals it sends on the way. The
 * first test calls the account directly; the others let it learn of the login from HTTP exchanges
 * with a local server, through its own probe or through the site session's loginLost signal.
 * AccountLog turns the signals into a list of words, so that one comparison covers both their
 * content and their order. Exchanges that run as jobs are awaited with a QSignalSpy, while the
 * blocking ones are over when the call returns.
 */
#include "core/account/Account.h"

#include "sandbox/SandboxServer.h"
#include "site/CommentPost.h"
#include "site/CommentPostJob.h"
#include "site/HistoryFetchJob.h"
#include "site/ResourceFetch.h"
#include "site/SiteSession.h"
#include "tests/site/RawHttpServer.h"

#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quillora;
using State = core::Account::State;

namespace {

// Every signal of the account, in order, as words.
struct AccountLog {
    // The connections live as long as the account, but their lambdas write to this log. It must
    // stay where it was built and still exist whenever the account signals.
    explicit AccountLog(core::Account& account) {
        QObject::connect(&account, &core::Account::stateChanged, &account, [this](State state) {
            events << QStringLiteral("state:%1").arg(static_cast<int>(state));
        });
        QObject::connect(&account, &core::Account::memberChanged, &account,
                         [this](const QString& previous, const QString& name) {
                             // The previous name comes first and is empty when there was none:
                             // "member:>tester" is a first login, "member:tester>another" a change
                             // of member.
                             events << QStringLiteral("member:%1>%2").arg(previous, name);
                         });
        QObject::connect(&account, &core::Account::signedOut, &account,
                         [this] { events << QStringLiteral("signedOut"); });
    }
    QStringList events;
};

// Must build the same text as the stateChanged handler in AccountLog, or the comparisons fail
// though the state is right.
QString stateEvent(State state) {
    return QStringLiteral("state:%1").arg(static_cast<int>(state));
}

// Runs one probe to its end and returns its result. The spy is made before the probe starts so
// that the signal cannot be missed, and probing() is checked on both sides of the wait.
core::LoginProbeResult probeOnce(core::Account& account) {
    QSignalSpy finished(&account, &core::Account::probeFinished);
    account.probe();
    EXPECT_TRUE(account.probing());
    EXPECT_TRUE(finished.wait(10'000));
    EXPECT_FALSE(account.probing());
    // After a timeout the list is empty and first() would not be allowed, so a default result is
    // returned; the failed wait has already failed the test.
    return finished.isEmpty() ? core::LoginProbeResult{}
                              : finished.first().first().value<core::LoginProbeResult>();
}

} // namespace

// What each call does to the state, and what it says on the way.
TEST(AccountTest, MovesThroughItsStatesAndSaysWhatChanged) {
    // No server is started for this address. The test checks each call straight after it returns,
    // without running the event loop, so state and signals have to change within the call.
    site::SiteSession site(*site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:9")));
    core::Account account(site);
    AccountLog log(account);
    EXPECT_EQ(account.state(), State::Unknown);

    account.beginLogin(); // only after an expiry
    EXPECT_EQ(account.state(), State::Unknown);
    account.recognise(QStringLiteral("tester"), QStringLiteral("10"));
    // The member is announced before the state, so whoever hears LoggedIn has already been told
    // whose login it is.
    EXPECT_EQ(log.events,
              (QStringList{QStringLiteral("member:>tester"), stateEvent(State::LoggedIn)}));
    EXPECT_EQ(account.name(), QStringLiteral("tester"));
    EXPECT_EQ(account.points(), QStringLiteral("10"));

    // The same member again: new points, LoggedIn announced again, no other member.
    log.events.clear();
    account.recognise(QStringLiteral("tester"), QStringLiteral("12"));
    EXPECT_EQ(log.events, QStringList{stateEvent(State::LoggedIn)});
    EXPECT_EQ(account.points(), QStringLiteral("12"));

    log.events.clear();
    account.expire();
    // The second call finds the account already expired and adds no event: the log below holds one
    // entry, not two.
    account.expire();
    EXPECT_EQ(log.events, QStringList{stateEvent(State::Expired)});
    EXPECT_EQ(account.name(), QStringLiteral("tester")); // kept for the login again
    account.beginLogin();
    EXPECT_EQ(account.state(), State::LoggingIn);
    account.expire(); // nobody is logged in to lose
    EXPECT_EQ(account.state(), State::LoggingIn);

    // Another member: the one before is named first, then the state.
    log.events.clear();
    account.recognise(QStringLiteral("another"), QStringLiteral("1"));
    EXPECT_EQ(log.events,
              (QStringList{QStringLiteral("member:tester>another"), stateEvent(State::LoggedIn)}));

    log.events.clear();
    account.signOut();
    // Signing out clears the name and points without a memberChanged. The name being empty, the
    // next login is logged as "member:>another", even for the same member.
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("signedOut"), stateEvent(State::LoggingIn)}));
    EXPECT_TRUE(account.name().isEmpty());
    EXPECT_TRUE(account.points().isEmpty());
    account.recognise(QStringLiteral("another"), QStringLiteral("1"));
    EXPECT_EQ(log.events.last(), stateEvent(State::LoggedIn));
    EXPECT_TRUE(log.events.contains(QStringLiteral("member:>another")));
}

// The probe at start: a member logged in is recognised; nobody (sent on to the login page) means
// the member logs in, which is no expiry; a failed read changes nothing.
TEST(AccountTest, TheProbeRecognisesTheMemberOrOpensTheLogin) {
    sandbox::SandboxData data = sandbox::SandboxData::demo(3, 10);
    // Known values in place of the demo's own, so that the name and points read by the probe can
    // be compared below.
    data.member = {QStringLiteral("tester"), QStringLiteral("10")};
    sandbox::SandboxServer server(data);
    ASSERT_TRUE(server.listen());
    // Taken while the server listens, and used again by the last block after it has closed.
    const auto addresses = *site::SiteAddresses::forSite(server.baseUrl());
    {
        site::SiteSession site(addresses);
        site.cookieJar().insertCookie(server.sessionCookie());
        // recognise() is not called here: name, points and state can come only from what the probe
        // read.
        core::Account account(site);
        const core::LoginProbeResult result = probeOnce(account);
        EXPECT_TRUE(result.loggedIn());
        EXPECT_FALSE(result.loginPage);
        EXPECT_EQ(account.state(), State::LoggedIn);
        EXPECT_EQ(account.name(), QStringLiteral("tester"));
        EXPECT_EQ(account.points(), QStringLiteral("10"));
    }
    {
        site::SiteSession site(addresses);
        // The same site without the session cookie, which is all that differs from the block
        // above.
        core::Account account(site);
        AccountLog log(account);
        const core::LoginProbeResult result = probeOnce(account);
        EXPECT_TRUE(result.loginPage);
        EXPECT_FALSE(result.loggedIn());
        // One event in all: neither an expiry nor a change of member is announced when nobody was
        // logged in.
        EXPECT_EQ(log.events, QStringList{stateEvent(State::LoggingIn)});
    }
    // With the server closed the request itself fails. That says nothing about the login, so the
    // state stays Unknown and does not turn to LoggingIn.
    server.close();
    {
        site::SiteSession site(addresses);
        core::Account account(site);
        const core::LoginProbeResult result = probeOnce(account);
        EXPECT_TRUE(result.answer.failed());
        EXPECT_EQ(account.state(), State::Unknown);
    }
}

// Whatever exchange finds the login gone, the account hears of it from the site session: no
// caller passes it on.
TEST(AccountTest, ALoginPageOnAnyExchangeExpiresTheAccount) {
    // Every address but the login page is sent on to the login page.
    RawHttpServer server([&](const QByteArray& path, QTcpSocket& socket) {
        // The login page has to be answered directly; sent on like the rest, it would redirect to
        // itself without end.
        if (path.startsWith("/account/login")) {
            socket.write(RawHttpServer::response("200 OK", "<html><body>登录</body></html>"));
        } else {
            // The path is percent-encoded to stay one query value: "/a?b=1" becomes
            // "%2Fa%3Fb%3D1".
            socket.write(RawHttpServer::response(
                "302 Found", {},
                "Location: /account/login?from=" + path.toPercentEncoding() + "\r\n"));
        }
    });
    ASSERT_TRUE(server.listen());
    const auto addresses = *site::SiteAddresses::forSite(server.base());

    struct Case {
        const char* name;
        // Gets both objects, since an exchange starts either from the site session or from the
        // account. It returns only when the exchange is over, because the checks follow at once.
        std::function<void(site::SiteSession&, core::Account&)> exchange;
    };
    const QList<Case> cases = {
        {"a history page",
         [](site::SiteSession& site, core::Account&) {
             auto* job = new site::HistoryFetchJob(site, site::HistoryFetchJob::DefaultMaxInFlight);
             QSignalSpy done(job, &site::HistoryFetchJob::finished);
             job->start();
             ASSERT_TRUE(done.wait(10'000));
             EXPECT_TRUE(done.first().first().value<site::HistoryFetchResult>().loginRequired);
         }},
        {"a thread read",
         [](site::SiteSession& site, core::Account&) {
             // Nothing to wait for: the read blocks until it is done. Its result is dropped, as
             // this case is about the signal sent meanwhile.
             site::BlockingRequest request = site.blockingRequest();
             site::fetchCommentThread(request, site.addresses(), QStringLiteral("101"));
         }},
        {"a login taken on trial",
         [](site::SiteSession&, core::Account& account) {
             // Here the probe's result reports the login page to its caller, and the account
             // expires as well.
             core::LoginProbe* check = account.check(nullptr);
             QSignalSpy done(check, &core::LoginProbe::finished);
             ASSERT_TRUE(done.wait(10'000));
             EXPECT_TRUE(done.first().first().value<core::LoginProbeResult>().loginPage);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site::SiteSession site(addresses);
        core::Account account(site);
        // Each case starts logged in, so that Expired can only be the work of the exchange.
        account.recognise(QStringLiteral("tester"), QStringLiteral("10"));
        QSignalSpy lost(&site, &site::SiteSession::loginLost);
        c.exchange(site, account);
        // Being sent on and then given the login page takes two answers, yet the loss is announced
        // once.
        EXPECT_EQ(lost.size(), 1);
        EXPECT_EQ(account.state(), State::Expired);
    }
}

// A post the site refuses for want of a login (its answer, not the login page) expires the
// account, sent by the job or by the blocking post alike.
TEST(AccountTest, APostAnsweredNotLoggedInExpiresTheAccount) {
    sandbox::SandboxServer server(sandbox::SandboxData::demo(3, 10));
    ASSERT_TRUE(server.listen());
    const auto& resource = server.data().resources.first();
    // A resource the server really has, so that the refusal is about the login and not about an
    // unknown target.
    const site::CommentTarget target{resource.id, resource.link(), resource.title};

    struct Case {
        const char* name;
        std::function<site::PostOutcome(site::SiteSession&)> post;
    };
    const QList<Case> cases = {
        {"the post job",
         [&](site::SiteSession& site) {
             auto* job = new site::CommentPostJob(site, target, QStringLiteral("很有用的资源"),
                                                  QStringLiteral("5"));
             QSignalSpy done(job, &site::CommentPostJob::finished);
             job->start();
             EXPECT_TRUE(done.wait(10'000));
             // On a timeout the outcome is Failed, which is not the NotLoggedIn expected below, so
             // the case cannot pass by accident.
             return done.isEmpty() ? site::PostOutcome::Failed
                                   : done.first().at(1).value<site::PostOutcome>();
         }},
        {"the blocking post",
         [&](site::SiteSession& site) {
             site::BlockingRequest request = site.blockingRequest();
             return site::postComment(request, site.addresses(), target.resourceId, target.link,
                                      QStringLiteral("很有用的资源"), QStringLiteral("5"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session and account for each case, so the expiry from one does not carry into the
        // next.
        site::SiteSession site(*site::SiteAddresses::forSite(server.baseUrl()));
        core::Account account(site);
        account.recognise(QStringLiteral("tester"), QStringLiteral("10"));
        QSignalSpy lost(&site, &site::SiteSession::loginLost);
        EXPECT_EQ(c.post(site), site::PostOutcome::NotLoggedIn); // no cookie goes with it
        EXPECT_EQ(lost.size(), 1);
        EXPECT_EQ(account.state(), State::Expired);
    }
}

// The same login page during the account's own probe is the probe's to judge.
TEST(AccountTest, TheProbeIsNotExpiredByItsOwnLoginPage) {
    sandbox::SandboxServer server(sandbox::SandboxData::demo(3, 10));
    ASSERT_TRUE(server.listen());
    site::SiteSession site(*site::SiteAddresses::forSite(server.baseUrl()));
    core::Account account(site);
    // Shows that the site session did announce the loss during the probe. Without this count the
    // test would also pass if no signal had come at all.
    QSignalSpy lost(&site, &site::SiteSession::loginLost);
    AccountLog log(account);
    probeOnce(account);
    EXPECT_EQ(lost.size(), 1);
    // The account took the loss as the probe's finding: LoggingIn is the only event, with no
    // Expired before or after it.
    EXPECT_EQ(log.events, QStringList{stateEvent(State::LoggingIn)});
}
