/*
 * Exercises the HTTP layer beneath the site code: blocking requests with their redirects, cookies,
 * time limits and size limits, and the helpers that decode bodies and read or write cookie files.
 * The fixture's tests mostly talk to the sandbox. Answers that need exact control come from
 * RawHttpServer, whose handler picks a reply by path and whose recorded heads show what the client
 * really sent. Those tests listen before they build the session, because the session's addresses
 * contain the port. The tests from SiteCookieJar on use no network and call their functions
 * directly.
 */
#include "site/BlockingRequest.h"
#include "site/HttpBody.h"
#include "site/NetscapeCookieFile.h"
#include "site/SiteError.h"
#include "tests/site/RawHttpServer.h"
#include "tests/site/SandboxFixture.h"

#include "tests/support/Printers.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace quillora::site;
using namespace quillora::sandbox;

namespace {

// Expects `call` to throw a RequestError whose text holds `reason`.
template <typename Call> void expectRequestError(Call&& call, const QString& reason) {
    // Only RequestError is caught. An exception of another type passes through and is reported by
    // gtest as a failure of the test.
    try {
        call();
        ADD_FAILURE() << "no error, expected one about " << reason.toStdString();
    } catch (const RequestError& error) {
        EXPECT_TRUE(error.text().contains(reason)) << error.text().toStdString();
    }
}

} // namespace

class SiteExchangeTest : public SandboxFixture {};

TEST_F(SiteExchangeTest, ReadsErrorPagesAndFollowsRedirects) {
    startSandbox(SandboxData::demo(3, 10), /*loggedIn=*/false);
    BlockingRequest request = session->blockingRequest();

    // An error status is no failure at this level: get() returns the text of the page for a server
    // error and for an unknown path alike. It is fetchResourcePage() that turns a 404 into a
    // RequestError.
    server->setFault(QStringLiteral("/my/downloads"), Fault::ServerError);
    EXPECT_TRUE(request.get(server->baseUrl() + QStringLiteral("/my/downloads"))
                    .contains(QStringLiteral("服务器内部错误")));
    EXPECT_TRUE(request.get(server->baseUrl() + QStringLiteral("/nothing"))
                    .contains(QStringLiteral("页面不存在")));

    // Not logged in, "/my" redirects to the login page, whose text is the answer.
    const QString login = request.get(server->baseUrl() + QStringLiteral("/my"));
    EXPECT_TRUE(login.contains(QStringLiteral("<form method=\"post\" action=\"/account/login\">")));
    // The server's log confirms that the login page was fetched by a further request to its own
    // address.
    EXPECT_EQ(server->requests().last().path(), "/account/login");
}

TEST_F(SiteExchangeTest, SendsTheCookiesOfTheSharedJar) {
    startSandbox(SandboxData::demo(3, 10));
    // Neither request is handed a cookie itself. The login cookie that startSandbox() put into the
    // session's jar has to reach both, or "/my" would lead to the login page, as in the test
    // above.
    BlockingRequest first = session->blockingRequest();
    EXPECT_TRUE(
        first.get(server->baseUrl() + QStringLiteral("/my")).contains(QStringLiteral("我的资源")));
    BlockingRequest second = session->blockingRequest();
    EXPECT_TRUE(
        second.get(server->baseUrl() + QStringLiteral("/my")).contains(QStringLiteral("我的资源")));
}

TEST_F(SiteExchangeTest, ReportsEveryTransportFailure) {
    startSandbox(SandboxData::demo(3, 10));
    // The first message below repeats this limit in seconds, 200 ms as "0.2 秒", so the two have to
    // change together.
    session->setTransferTimeout(std::chrono::milliseconds(200));
    const QString my = server->baseUrl() + QStringLiteral("/my");
    BlockingRequest request = session->blockingRequest();

    // One request object goes through all the failures, so a failed exchange must leave it fit for
    // the next. A body cut off midway and a dropped connection give the same message, since in
    // both the other side closed.
    server->setFault(QStringLiteral("/my"), Fault::Stall);
    expectRequestError([&] { request.get(my); }, QStringLiteral("0.2 秒没有收到数据"));
    server->setFault(QStringLiteral("/my"), Fault::CutOffMidBody);
    expectRequestError([&] { request.get(my); }, QStringLiteral("连接被对方关闭"));
    server->setFault(QStringLiteral("/my"), Fault::Drop);
    expectRequestError([&] { request.get(my); }, QStringLiteral("连接被对方关闭"));

    // With the server closed, nothing listens on its port and the connection is refused. The two
    // addresses after it need no server: the top-level domain "invalid" is reserved and does not
    // resolve, and the last text is no address at all.
    server->close();
    expectRequestError([&] { request.get(my); }, QStringLiteral("连接被拒绝"));
    expectRequestError([&] { request.get(QStringLiteral("http://name.invalid/my")); },
                       QStringLiteral("无法解析主机名 name.invalid"));
    expectRequestError([&] { request.get(QStringLiteral("not an address")); },
                       QStringLiteral("地址无效"));
}

TEST_F(SiteExchangeTest, VerifiesTlsCertificates) {
    // startSandbox() is not called here, so the fixture's `server` and `session` stay null and the
    // test builds its own. Nothing answers HTTP behind the TLS server; the test is about the
    // handshake alone, and the message tells its failure from other errors.
    QFile certificateFile(QStringLiteral(QUILLORA_TEST_DATA "/fixtures/untrusted-localhost.crt"));
    QFile keyFile(QStringLiteral(QUILLORA_TEST_DATA "/fixtures/untrusted-localhost.key"));
    ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    QSslServer tlsServer;
    tlsServer.setSslConfiguration(tls);
    ASSERT_TRUE(tlsServer.listen(QHostAddress::LocalHost));

    quillora::site::SiteSession tlsSession(
        *SiteAddresses::forSite(QStringLiteral("https://127.0.0.1")));
    BlockingRequest request = tlsSession.blockingRequest();
    expectRequestError(
        [&] { request.get(QStringLiteral("https://127.0.0.1:%1/my").arg(tlsServer.serverPort())); },
        QStringLiteral("TLS 握手失败"));
}

TEST(BlockingRequest, EachRedirectHopTakesTheCookiesOfItsOwnAddress) {
    RawHttpServer elsewhere([](const QByteArray&, QTcpSocket& socket) {
        socket.write(RawHttpServer::response("200 OK", "elsewhere"));
    });
    ASSERT_TRUE(elsewhere.listen());
    // A path that is not listed, "/stolen" and "/landed" among them, gets a 200 with "here". The
    // handler asks `elsewhere` for its address, so that server has to be listening before the
    // first request.
    RawHttpServer site([&](const QByteArray& path, QTcpSocket& socket) {
        const QByteArray port = QByteArray::number(socket.localPort());
        QByteArray location;
        if (path == "/to-other-name") {
            // The same port under another name leads back to this very server, which listens on
            // all addresses. Its recorded heads therefore show both hops, although for cookies the
            // host is a different one.
            location = "http://localhost:" + port + "/stolen";
        } else if (path == "/to-other-port") {
            location = elsewhere.base().toLatin1() + "/stolen";
        } else if (path == "/to-same-host") {
            location = "/landed";
        }
        socket.write(location.isEmpty() ? RawHttpServer::response("200 OK", "here")
                                        : RawHttpServer::response(
                                              "302 Found", "", "Location: " + location + "\r\n"));
    });
    ASSERT_TRUE(site.listen());

    quillora::site::SiteSession session(*SiteAddresses::forSite(site.base()));
    QNetworkCookie login("login", "secret"); // host-only: 127.0.0.1
    login.setDomain(QStringLiteral("127.0.0.1"));
    login.setPath(QStringLiteral("/"));
    session.cookieJar().insertCookie(login);
    BlockingRequest request = session.blockingRequest();

    EXPECT_EQ(request.get(site.base() + QStringLiteral("/to-other-name")), QStringLiteral("here"));
    // heads() keeps growing through the test. The first request adds indexes 0 and 1, the one by
    // way of the other port adds only index 2, since its second hop lands on `elsewhere`, and the
    // last adds 3 and 4. That is why five heads and index 4 are expected further down.
    ASSERT_EQ(site.heads().size(), 2);
    EXPECT_TRUE(site.heads()[0].contains("login=secret"));
    // Without this check, a missing cookie would prove nothing: the Host header shows that the
    // second hop really went out under the other name.
    EXPECT_TRUE(site.heads()[1].contains("Host: localhost:")) << site.heads()[1].toStdString();
    EXPECT_FALSE(site.heads()[1].contains("secret")) << site.heads()[1].toStdString();

    EXPECT_EQ(request.get(site.base() + QStringLiteral("/to-other-port")),
              QStringLiteral("elsewhere"));
    ASSERT_EQ(elsewhere.heads().size(), 1);
    // Cookies are not bound to a port by their standard, and the host here is the same 127.0.0.1.
    // Holding the login back takes a check of the port beyond the usual domain match.
    EXPECT_FALSE(elsewhere.heads()[0].contains("secret")) << elsewhere.heads()[0].toStdString();

    // exchange() also tells which address the final answer came from. The Location is a bare path,
    // so it resolves against the site itself and the login goes along on the second hop.
    const SiteAnswer same = request.exchange(site.base() + QStringLiteral("/to-same-host"));
    EXPECT_EQ(same.url.path(), QStringLiteral("/landed"));
    ASSERT_EQ(site.heads().size(), 5);
    EXPECT_TRUE(site.heads()[4].startsWith("GET /landed "));
    EXPECT_TRUE(site.heads()[4].contains("login=secret"));
}

// Only the site's own addresses set cookies: a redirect hop through another port of its host,
// or through another name of it, that sets a cookie of the login's name leaves the login as it
// is, while the site's own answers still set theirs.
TEST(BlockingRequest, OnlyTheSitesOwnAnswersSetCookies) {
    // The ports are known only after listen(), so both addresses are filled in later. The handler
    // refers to these variables, and the copy of it in each server sees the final values. Declared
    // before the servers, they also outlive them.
    QByteArray siteBase;
    QByteArray otherBase;
    const auto serve = [&](const QByteArray& path, QTcpSocket& socket) {
        const QByteArray port = QByteArray::number(socket.localPort());
        QByteArray headers;
        if (path == "/via-other-port") {
            headers = "Location: " + otherBase + "/bounce\r\n";
        } else if (path == "/via-other-name") {
            headers = "Location: http://localhost:" + port + "/bounce\r\n";
        } else if (path == "/bounce") {
            // Both servers share this handler, so whether the cookie comes from the site depends
            // on the address "/bounce" was asked under. From here the chain returns to "/landed"
            // on the site, whose answer sets fresh=1.
            headers = "Set-Cookie: login=stolen; Path=/\r\nLocation: " + siteBase + "/landed\r\n";
        } else {
            socket.write(RawHttpServer::response("200 OK", "landed", "Set-Cookie: fresh=1\r\n"));
            return;
        }
        socket.write(RawHttpServer::response("302 Found", "", headers));
    };
    RawHttpServer site(serve);
    RawHttpServer other(serve);
    ASSERT_TRUE(site.listen());
    ASSERT_TRUE(other.listen());
    siteBase = site.base().toLatin1();
    otherBase = other.base().toLatin1();

    quillora::site::SiteSession session(*SiteAddresses::forSite(site.base()));
    QNetworkCookie login("login", "secret");
    login.setDomain(QStringLiteral("127.0.0.1"));
    login.setPath(QStringLiteral("/"));
    const struct {
        const char* path;
        QStringList jar; // what the jar holds afterwards
    } cases[] = {
        {"/via-other-port", {QStringLiteral("fresh=1"), QStringLiteral("login=secret")}},
        {"/via-other-name", {QStringLiteral("fresh=1"), QStringLiteral("login=secret")}},
        {"/bounce", {QStringLiteral("fresh=1"), QStringLiteral("login=stolen")}}, // the site's own
    };
    for (const auto& c : cases) {
        // Each row starts from a jar with the login alone. Otherwise fresh=1 from the row before
        // would already be there, and the check that the site's own answer sets it would show
        // nothing.
        session.cookieJar().clear();
        session.cookieJar().insertCookie(login);
        BlockingRequest request = session.blockingRequest();
        const SiteAnswer answer = request.exchange(site.base() + QString::fromLatin1(c.path));
        ASSERT_FALSE(answer.failed()) << c.path << ": " << answer.error->toStdString();
        EXPECT_EQ(answer.url.path(), QStringLiteral("/landed")) << c.path;
        // The last head on the site is that of "/landed". It must carry the login the jar held by
        // then: still "secret" after a detour, but "stolen" for "/bounce", where the site itself
        // set it one hop earlier.
        EXPECT_TRUE(site.heads().last().contains(
            c.jar.contains(QStringLiteral("login=secret")) ? "login=secret" : "login=stolen"))
            << c.path << ": " << site.heads().last().toStdString();
        QStringList held;
        for (const QNetworkCookie& cookie : session.cookieJar().cookies()) {
            held.append(QString::fromLatin1(cookie.name() + '=' + cookie.value()));
        }
        // The jar's order is not part of the check. The expected lists are written in sorted
        // order, so the pairs found are sorted before they are compared.
        held.sort();
        EXPECT_EQ(held.join(u' '), c.jar.join(u' ')) << c.path;
    }
}

TEST(BlockingRequest, HostileAnswersMeetTheirLimits) {
    const QByteArray twoMegabytes(2 * 1024 * 1024, 'a');
    // qCompress() puts four bytes with the original length before the zlib stream, and mid(4)
    // removes them, leaving what "Content-Encoding: deflate" announces. Sixteen megabytes of zeros
    // shrink to some kilobytes, so the body passes maxBodyBytes and only the limit on inflated
    // bytes can stop it.
    const QByteArray bomb = qCompress(QByteArray(16 * 1024 * 1024, '\0'), 9).mid(4); // zlib
    RawHttpServer server([&](const QByteArray& path, QTcpSocket& socket) {
        if (path == "/large") {
            socket.write(RawHttpServer::response("200 OK", twoMegabytes));
        } else if (path == "/large-unannounced") {
            // Without a Content-Length the body ends when the connection closes, so its size shows
            // only by counting what arrives. disconnectFromHost() closes the socket after the
            // pending bytes are written.
            socket.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + twoMegabytes);
            socket.disconnectFromHost();
        } else if (path == "/bomb") {
            socket.write(RawHttpServer::response("200 OK", bomb, "Content-Encoding: deflate\r\n"));
        } else if (path == "/trickle") {
            // A byte every 20 ms keeps the connection from ever being idle for 2000 ms, and the
            // 1000 bytes announced would take some 20 seconds, so it is the deadline of 600 ms
            // that ends this. The timer is a child of the socket and goes with it.
            socket.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
            auto* drip = new QTimer(&socket);
            QObject::connect(drip, &QTimer::timeout, &socket, [&socket] { socket.write("x"); });
            drip->start(20);
        } else if (path == "/loop") {
            socket.write(RawHttpServer::response("302 Found", "", "Location: /loop\r\n"));
        }
    });
    ASSERT_TRUE(server.listen());
    quillora::site::SiteSession session(*SiteAddresses::forSite(server.base()));
    // The limits come back in the expected messages: 1024 * 1024 bytes as "1 MB" and 600 ms as
    // "0.6 秒". Both size limits are equal, and the longer text expected for "/bomb" shows that the
    // inflated one was met.
    session.setLimits({.idleTimeout = std::chrono::milliseconds(2000),
                       .deadline = std::chrono::milliseconds(600),
                       .maxBodyBytes = 1024 * 1024,
                       .maxInflatedBytes = 1024 * 1024,
                       .maxRedirects = 10});
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"/large", "回应超过 1 MB"},        {"/large-unannounced", "回应超过 1 MB"},
        {"/bomb", "解压后的回应超过 1 MB"}, {"/trickle", "超过 0.6 秒仍未完成"},
        {"/loop", "重定向次数过多"},
    };
    for (const auto& c : cases) {
        BlockingRequest request = session.blockingRequest();
        expectRequestError([&] { request.get(server.base() + QString::fromLatin1(c.path)); },
                           QString::fromUtf8(c.reason));
    }
    const auto loops =
        std::count_if(server.heads().cbegin(), server.heads().cend(),
                      [](const QByteArray& head) { return head.startsWith("GET /loop "); });
    EXPECT_EQ(loops, 1 + 10); // the loop stops after ten further hops
}

// An endless chunked answer ends at the cap while it is read: the client resets the connection
// having taken from the network not much more than the cap (what the server handed to its
// socket, kernel buffers included), where a body buffered whole ran on for tens of megabytes and
// more before the cap was looked at.
TEST(BlockingRequest, AnEndlessAnswerIsCutOffAtTheCapAsItArrives) {
    constexpr qint64 cap = 1024 * 1024;
    constexpr qint64 giveUp = qint64{1024} * 1024 * 1024; // the server stops there
    qint64 sent = 0;                                      // handed to the network by the server
    RawHttpServer server([&](const QByteArray&, QTcpSocket& socket) {
        socket.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        // A chunk is its length in hexadecimal, a line break, the data and another line break;
        // "4000" stands for the 0x4000 = 16384 bytes that follow. The closing chunk of length zero
        // is never sent, so for the client the body has no end.
        const QByteArray chunk = "4000\r\n" + QByteArray(0x4000, 'a') + "\r\n";
        // Adds the bytes the socket has passed on to `sent`, then queues chunks until about four
        // are waiting. Capping the queue keeps the server's memory small, and counting in
        // bytesWritten leaves out what is merely queued. `chunk` is captured by value because the
        // handler has returned by the time the signal arrives.
        const auto pump = [&socket, &sent, chunk](qint64 written) {
            sent += written;
            while (socket.state() == QAbstractSocket::ConnectedState &&
                   socket.bytesToWrite() < 4 * chunk.size() && sent < giveUp) {
                socket.write(chunk);
            }
        };
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, pump);
        // Queues the first chunks; from then on each bytesWritten refills the queue.
        pump(0);
    });
    ASSERT_TRUE(server.listen());
    quillora::site::SiteSession session(*SiteAddresses::forSite(server.base()));
    // Both time limits are generous, so that the cap is what ends the request.
    session.setLimits({.idleTimeout = std::chrono::milliseconds(10'000),
                       .deadline = std::chrono::milliseconds(60'000),
                       .maxBodyBytes = cap,
                       .maxInflatedBytes = cap,
                       .maxRedirects = 10});
    BlockingRequest request = session.blockingRequest();
    const SiteAnswer answer = request.exchange(server.base() + QStringLiteral("/endless"));
    ASSERT_TRUE(answer.failed());
    EXPECT_TRUE(answer.error->contains(QStringLiteral("回应超过 1 MB")))
        << answer.error->toStdString();
    // The bound is 17 MB in all, against the 1 GB at which the server would stop by itself, so it
    // clearly tells a client that stopped at the cap from one that kept reading.
    EXPECT_LT(sent, cap + 16 * 1024 * 1024) << sent;
}

TEST(SiteCookieJar, InsertsManyCookiesAsOneByOne) {
    // `expires` counts in seconds from now: 0 leaves a session cookie without a date, and a
    // negative number makes one that has already expired.
    const auto cookie = [](const char* name, const char* value, const char* domain,
                           const char* path, qint64 expires = 0) {
        QNetworkCookie c(name, value);
        c.setDomain(QString::fromLatin1(domain));
        c.setPath(QString::fromLatin1(path));
        if (expires != 0) {
            c.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(expires));
        }
        return c;
    };
    const QList<QNetworkCookie> before = {cookie("a", "1", ".x.example", "/"),
                                          cookie("b", "1", ".x.example", "/")};
    const QList<QNetworkCookie> added = {
        cookie("a", "2", ".x.example", "/"),      // replaces a=1
        cookie("a", "3", ".x.example", "/sub"),   // another path: kept beside it
        cookie("b", "0", ".x.example", "/", -60), // expired: removes b
        cookie("c", "1", ".x.example", "/", 3600),
        cookie("c", "2", ".x.example", "/", 3600), // the later one wins
    };
    const QList<QUrl> site = {QUrl(QStringLiteral("http://x.example"))};
    SiteCookieJar oneByOne(site);
    SiteCookieJar atOnce(site);
    for (const QNetworkCookie& c : before) {
        oneByOne.insertCookie(c);
        atOnce.insertCookie(c);
    }
    for (const QNetworkCookie& c : added) {
        oneByOne.insertCookie(c);
    }
    atOnce.insertCookies(added);
    // Compares name, value and path only, sorted, so the order inside a jar does not matter.
    const auto text = [](const QList<QNetworkCookie>& cookies) {
        QStringList lines;
        for (const QNetworkCookie& c : cookies) {
            lines.append(QString::fromLatin1(c.name() + '=' + c.value()) + c.path());
        }
        lines.sort();
        return lines;
    };
    EXPECT_EQ(text(atOnce.cookies()), text(oneByOne.cookies()));
    // The equality above would also hold if both ways were wrong alike, so the result is spelled
    // out once: a=2 replaced a=1, a=3 stays beside it under "/sub", b is gone and the later c won.
    EXPECT_EQ(
        text(atOnce.cookies()),
        (QStringList{QStringLiteral("a=2/"), QStringLiteral("a=3/sub"), QStringLiteral("c=2/")}));
}

TEST(HttpBody, DecodesByDeclaredCharsetAndByteOrderMark) {
    // These bytes are not valid UTF-8, so ignoring the declared charset could not give the right
    // text by chance.
    const QByteArray gbk = QByteArray::fromHex("c4e3bac3"); // 你好 in GBK
    EXPECT_EQ(decodeBody(gbk, "text/html; charset=GBK"), QStringLiteral("你好"));
    EXPECT_EQ(decodeBody(gbk, "text/html; charset=\"gb2312\""), QStringLiteral("你好"));
    // With no charset, and with one that is unknown, the body is read as UTF-8.
    EXPECT_EQ(decodeBody("\xe4\xbd\xa0", "text/html"), QStringLiteral("你"));
    EXPECT_EQ(decodeBody("\xe4\xbd\xa0", "text/html; charset=no-such-charset"),
              QStringLiteral("你"));
    // The mark outranks the declared GBK and is dropped from the text. The literal is split
    // because "a" is a hexadecimal digit and would otherwise be taken into the escape before it.
    EXPECT_EQ(decodeBody("\xef\xbb\xbf"
                         "a",
                         "text/html; charset=GBK"),
              QStringLiteral("a"));
    // FF FE marks little-endian UTF-16, in which "a" is the bytes 61 00. The length of 4 is given
    // because the array would otherwise end before the zero byte. The content type is empty, so
    // the mark alone decides.
    EXPECT_EQ(decodeBody(QByteArray("\xff\xfe"
                                    "a\0",
                                    4),
                         ""),
              QStringLiteral("a"));
}

TEST(HttpBody, RejectsCorruptCompressedData) {
    QByteArray out;
    EXPECT_EQ(inflateBody("not gzip at all", "gzip", 1024, out), InflateStatus::Corrupt);
    // A complete gzip header of ten bytes with nothing behind it. Such a truncated stream counts
    // as corrupt, not as an empty body.
    EXPECT_EQ(inflateBody(QByteArray::fromHex("1f8b0800000000000003"), "gzip", 1024, out),
              InflateStatus::Corrupt);
    EXPECT_EQ(inflateBody("plain", "identity", 1024, out), InflateStatus::Ok);
    EXPECT_EQ(out, QByteArray("plain"));
}

TEST(NetscapeCookieFile, ReadsCurlAndBrowserExports) {
    // The time is passed in, so expiry does not depend on the day the test runs: 1800000000 lies
    // after it and is kept, 1600000000 lies before it and is dropped.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // Seven lines yield two cookies. The comment, the empty line, the expired cookie, the line
    // without tabs and the one whose expiry is no number are skipped. "#HttpOnly_" looks like a
    // comment but marks a cookie, and an expiry of 0 means a session cookie. Both kinds of line
    // end occur.
    const QByteArray text = "# Netscape HTTP Cookie File\r\n"
                            "\r\n"
                            ".csdn.net\tTRUE\t/\tTRUE\t1800000000\tUserToken\tabc\r\n"
                            "#HttpOnly_127.0.0.1\tFALSE\t/my\tFALSE\t0\tsession\tx=y\n"
                            "old.example\tFALSE\t/\tFALSE\t1600000000\tgone\t1\n"
                            "broken line without tabs\n"
                            "a.example\tFALSE\t/\tFALSE\tsoon\tbad\t1\n";
    const QList<QNetworkCookie> cookies = readNetscapeCookies(text, now);
    ASSERT_EQ(cookies.size(), 2);
    EXPECT_EQ(cookies[0].domain(), QStringLiteral(".csdn.net"));
    EXPECT_EQ(cookies[0].name(), "UserToken");
    EXPECT_TRUE(cookies[0].isSecure());
    EXPECT_FALSE(cookies[0].isSessionCookie());
    EXPECT_EQ(cookies[1].domain(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(cookies[1].path(), QStringLiteral("/my"));
    EXPECT_EQ(cookies[1].value(), "x=y");
    EXPECT_TRUE(cookies[1].isHttpOnly());
    EXPECT_TRUE(cookies[1].isSessionCookie());
}

// What writeNetscapeCookies() writes reads back as it was; a cookie the format cannot hold is
// left out rather than let it split into lines of its own.
TEST(NetscapeCookieFile, WritesWhatItReadsBack) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const QList<QNetworkCookie> read =
        readNetscapeCookies(".csdn.net\tTRUE\t/\tTRUE\t1800000000\tUserToken\tabc\n"
                            "#HttpOnly_127.0.0.1\tFALSE\t/my\tFALSE\t0\tsession\tx=y\n",
                            now);
    ASSERT_EQ(read.size(), 2);
    // The value contains a line break and then seven tab-separated fields. Written as it is, its
    // second half would read back as a valid cookie for .example.com.
    QNetworkCookie broken("evil", "a\n.example.com\tTRUE\t/\tFALSE\t0\tsid\t1");
    broken.setDomain(QStringLiteral(".csdn.net"));
    const QByteArray written = writeNetscapeCookies(read + QList<QNetworkCookie>{broken});
    EXPECT_FALSE(written.contains("evil"));
    const QList<QNetworkCookie> again = readNetscapeCookies(written, now);
    ASSERT_EQ(again.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        // toRawForm() renders a cookie with its attributes as one line, so a single comparison
        // covers value, domain, path and expiry.
        EXPECT_EQ(again[i].toRawForm(), read[i].toRawForm()) << i;
        EXPECT_EQ(again[i].isHttpOnly(), read[i].isHttpOnly()) << i;
    }
}
