/*
 * Drives HttpRequest against a local sandbox server and checks either the text that get returns or
 * the reason inside the RequestError it throws. The sandbox tests call startSandbox first, then
 * take requests from the session and plant faults on the server by path. The TLS test sets up its
 * own server and session instead. Body decoding, decompression and cookie file parsing are tested
 * directly on byte strings.
 */
#include "HttpRequest.h"
#include "HttpBody.h"
#include "NetscapeCookieFile.h"
#include "SandboxFixture.h"
#include "SiteError.h"

#include "../support/Printers.h"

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
    // A call that returns is recorded as a failure without ending the test, so the checks after it
    // still run.
    try {
        call();
        ADD_FAILURE() << "no error, expected one about " << reason.toStdString();
    } catch (const RequestError& error) {
        EXPECT_TRUE(error.text().contains(reason)) << error.text().toStdString();
    }
}

} // namespace

class HttpRequestTest : public SandboxFixture {};

TEST_F(HttpRequestTest, ReadsErrorPagesAndFollowsRedirects) {
    startSandbox(SandboxData::demo(3, 10), /*loggedIn=*/false);
    HttpRequest request = session->newRequest();

    // An error page counts as an answer: get returns its text instead of throwing.
    server->setFault(QStringLiteral("/my/downloads"), Fault::ServerError);
    EXPECT_TRUE(request.get(server->baseUrl() + QStringLiteral("/my/downloads"))
                    .contains(QStringLiteral("服务器内部错误")));
    EXPECT_TRUE(request.get(server->baseUrl() + QStringLiteral("/nothing"))
                    .contains(QStringLiteral("页面不存在")));

    // Not logged in, "/my" redirects to the login page, whose text is the answer.
    const QString login = request.get(server->baseUrl() + QStringLiteral("/my"));
    EXPECT_TRUE(login.contains(QStringLiteral("<form method=\"post\" action=\"/account/login\">")));
    EXPECT_EQ(server->requests().last().path(), "/account/login");
}

TEST_F(HttpRequestTest, SendsTheCookiesOfTheSharedJar) {
    startSandbox(SandboxData::demo(3, 10));
    HttpRequest first = session->newRequest();
    EXPECT_TRUE(
        first.get(server->baseUrl() + QStringLiteral("/my")).contains(QStringLiteral("我的资源")));
    // A second request object finds the login too, because the cookies belong to the session and
    // not to one request.
    HttpRequest second = session->newRequest();
    EXPECT_TRUE(
        second.get(server->baseUrl() + QStringLiteral("/my")).contains(QStringLiteral("我的资源")));
}

TEST_F(HttpRequestTest, ReportsEveryTransportFailure) {
    startSandbox(SandboxData::demo(3, 10));
    // The short limit keeps the stall quick, and the message checked below repeats it: 200 ms
    // reads as 0.2 秒.
    session->setTransferTimeout(std::chrono::milliseconds(200));
    const QString my = server->baseUrl() + QStringLiteral("/my");
    HttpRequest request = session->newRequest();

    // One HttpRequest serves all the cases, so a failed get must leave it usable for the next.
    server->setFault(QStringLiteral("/my"), Fault::Stall);
    expectRequestError([&] { request.get(my); }, QStringLiteral("0.2 秒没有收到数据"));
    server->setFault(QStringLiteral("/my"), Fault::ResetMidBody);
    expectRequestError([&] { request.get(my); }, QStringLiteral("连接被对方关闭"));
    server->setFault(QStringLiteral("/my"), Fault::Drop);
    expectRequestError([&] { request.get(my); }, QStringLiteral("连接被对方关闭"));

    server->close();
    expectRequestError([&] { request.get(my); }, QStringLiteral("连接被拒绝"));
    // The .invalid top-level domain is reserved and has no hosts, so the lookup has to fail.
    expectRequestError([&] { request.get(QStringLiteral("http://name.invalid/my")); },
                       QStringLiteral("无法解析主机名 name.invalid"));
    expectRequestError([&] { request.get(QStringLiteral("not an address")); },
                       QStringLiteral("地址无效"));
}

TEST_F(HttpRequestTest, VerifiesTlsCertificates) {
    QFile certificateFile(QStringLiteral(QUILLORA_TEST_DATA "/fixtures/untrusted-localhost.crt"));
    QFile keyFile(QStringLiteral(QUILLORA_TEST_DATA "/fixtures/untrusted-localhost.key"));
    ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    QSslServer tlsServer;
    tlsServer.setSslConfiguration(tls);
    // With no port given, listen picks a free one, which the address below takes from serverPort.
    ASSERT_TRUE(tlsServer.listen(QHostAddress::LocalHost));

    quillora::site::SiteSession tlsSession(
        *SiteAddresses::forSite(QStringLiteral("https://127.0.0.1")));
    HttpRequest request = tlsSession.newRequest();
    expectRequestError(
        [&] { request.get(QStringLiteral("https://127.0.0.1:%1/my").arg(tlsServer.serverPort())); },
        QStringLiteral("TLS 握手失败"));
}

TEST(HttpBody, DecodesByDeclaredCharsetAndByteOrderMark) {
    const QByteArray gbk = QByteArray::fromHex("c4e3bac3"); // 你好 in GBK
    EXPECT_EQ(decodeBody(gbk, "text/html; charset=GBK"), QStringLiteral("你好"));
    EXPECT_EQ(decodeBody(gbk, "text/html; charset=\"gb2312\""), QStringLiteral("你好"));
    EXPECT_EQ(decodeBody("\xe4\xbd\xa0", "text/html"), QStringLiteral("你"));
    EXPECT_EQ(decodeBody("\xe4\xbd\xa0", "text/html; charset=no-such-charset"),
              QStringLiteral("你"));
    // The UTF-8 byte order mark outranks the declared GBK and is removed. The literal is split
    // because a hex escape takes in every hex digit that follows, and the letter a is one.
    EXPECT_EQ(decodeBody("\xef\xbb\xbf"
                         "a",
                         "text/html; charset=GBK"),
              QStringLiteral("a"));
    // The length is explicit because the text ends in a zero byte: ff fe marks UTF-16
    // little-endian and 61 00 is the letter a.
    EXPECT_EQ(decodeBody(QByteArray("\xff\xfe"
                                    "a\0",
                                    4),
                         ""),
              QStringLiteral("a"));
}

TEST(HttpBody, RejectsCorruptCompressedData) {
    EXPECT_FALSE(inflateBody("not gzip at all", "gzip").has_value());
    // A bare ten-byte gzip header with no data after it is truncated input, not an empty body.
    EXPECT_FALSE(inflateBody(QByteArray::fromHex("1f8b0800000000000003"), "gzip").has_value());
    EXPECT_EQ(inflateBody("plain", "identity"), QByteArray("plain"));
}

TEST(NetscapeCookieFile, ReadsCurlAndBrowserExports) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const QByteArray text = "# Netscape HTTP Cookie File\r\n"
                            "\r\n"
                            ".csdn.net\tTRUE\t/\tTRUE\t1800000000\tUserToken\tabc\r\n"
                            "#HttpOnly_127.0.0.1\tFALSE\t/my\tFALSE\t0\tsession\tx=y\n"
                            "old.example\tFALSE\t/\tFALSE\t1600000000\tgone\t1\n"
                            "broken line without tabs\n"
                            "a.example\tFALSE\t/\tFALSE\tsoon\tbad\t1\n";
    const QList<QNetworkCookie> cookies = readNetscapeCookies(text, now);
    // Of five record lines two survive. The one that expired before the fixed time in now, the one
    // without tabs and the one whose expiry is no number are skipped without an error.
    ASSERT_EQ(cookies.size(), 2);
    EXPECT_EQ(cookies[0].domain(), QStringLiteral(".csdn.net"));
    EXPECT_EQ(cookies[0].name(), "UserToken");
    EXPECT_TRUE(cookies[0].isSecure());
    EXPECT_FALSE(cookies[0].isSessionCookie());
    // The #HttpOnly_ prefix marks a cookie line although # otherwise starts a comment; it is cut
    // from the domain and sets the flag.
    EXPECT_EQ(cookies[1].domain(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(cookies[1].path(), QStringLiteral("/my"));
    EXPECT_EQ(cookies[1].value(), "x=y");
    EXPECT_TRUE(cookies[1].isHttpOnly());
    // An expiry of 0 means a session cookie, not one that ran out in 1970.
    EXPECT_TRUE(cookies[1].isSessionCookie());
}
