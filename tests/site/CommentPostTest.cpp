/*
 * Tests the posting of a comment in two layers. The plain cases hand strings to the encoder and to
 * the readers of the site's answer; the fixture cases send real HTTP requests through postComment
 * to a sandbox server and inspect the answers or the requests it received. Once a request may have
 * reached the server the result is a returned PostOutcome, while a post refused before sending
 * throws RequestError. The session holds the login cookie and the server remembers comments, so
 * the order of posts within a case decides what each one is answered.
 */
#include "site/CommentPost.h"
#include "site/SiteError.h"
#include "tests/site/SandboxFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quillora::site;
using namespace quillora::sandbox;

namespace {

// Two resources are the least that can tell a second comment on the same resource from a comment
// on another one made too soon. An id outside this list, such as 9999 below, stands for a resource
// the site does not have.
SandboxData twoResources() {
    SandboxData data;
    data.member = {QStringLiteral("tester"), QStringLiteral("10")};
    for (const char* id : {"4711", "4712"}) {
        SandboxResource r;
        r.id = QString::fromLatin1(id);
        r.owner = QStringLiteral("someone");
        r.title = QStringLiteral("资源") + r.id;
        r.type = QStringLiteral("zip文件");
        r.points = QStringLiteral("2");
        data.resources.append(r);
    }
    return data;
}

// The id is the last segment of the path, which is where postComment looks for it: "4711" gives
// /detail/someone/4711. The owner segment matches the owner set in twoResources().
QString link(const char* id) {
    return QStringLiteral("/detail/someone/") + QString::fromLatin1(id);
}

} // namespace

// A blank becomes +, so a plus in the comment has to become %2B or it would be read back as a
// blank. Other escapes go by UTF-8 byte: 很 is the three bytes E5 BE 88 and the emoji, two UTF-16
// units, is four bytes. A NUL ends the text, so the five units of ab, NUL, cd give just "ab"; the
// length 5 is passed because fromUtf16 would otherwise stop at the NUL itself.
TEST(encodeCommentField, EncodesByteByByte) {
    const struct {
        QString comment;
        QByteArray field;
    } cases[] = {
        {QStringLiteral("很好 ok!"), "%E5%BE%88%E5%A5%BD+ok!"},
        {QStringLiteral("a+b=c"), "a%2Bb%3Dc"},
        {QStringLiteral("~"), "%7E"},
        {QStringLiteral("it's (fine)*"), "it's+(fine)*"},
        {QStringLiteral("AZaz09!$'()*-._@"), "AZaz09!$'()*-._@"},
        {QStringLiteral("&#%\"<>/\\:;,?[]^`{|}"),
         "%26%23%25%22%3C%3E%2F%5C%3A%3B%2C%3F%5B%5D%5E%60%7B%7C%7D"},
        {QStringLiteral("\t\n\r"), "%09%0A%0D"},
        {QString::fromUtf16(u"😀"), "%F0%9F%98%80"},
        {QString::fromUtf16(u"ab\u0000cd", 5), "ab"},
        {QString(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeCommentField(c.comment), c.field) << c.comment.toStdString();
    }
}

// The answer is read as the script the post asked for, never searched: the callback the post
// named around one JSON object whose succ is 1 or 0; a refusal by its decoded msg.
TEST(ReadPostAnswer, TakesOnlyTheCallbackItNamedAroundSuccOneOrZero) {
    // The name must match in full. The table tries a shorter name (jsonp1), this one with a 1
    // after it and this one with an x before it, and all three are unrecognised.
    const QString cb = QStringLiteral("jsonp1700000000000");
    const QString already = QStringLiteral(R"(\u60a8\u5df2\u7ecf\u53d1\u8868\u8fc7\u8bc4\u8bba)");
    const QString tooSoon =
        QStringLiteral(R"(\u4e24\u6b21\u8bc4\u8bba\u9700\u8981\u95f4\u969460\u79d2)");
    const struct {
        QString answer;
        PostOutcome outcome;
        QString message;
    } cases[] = {
        {cb + QStringLiteral(R"(({"succ":1,"msg":"\u8bc4\u8bba\u6210\u529f"});)"),
         PostOutcome::Posted,
         {}},
        {cb + QStringLiteral(R"(({"succ":1}))"), PostOutcome::Posted, {}},
        {QStringLiteral(" \r\n") + cb + QStringLiteral(R"(( { "succ" : 1 } ) ;)") + u'\n',
         PostOutcome::Posted,
         {}},
        // succ decides, not the words in msg
        {cb + QStringLiteral(R"(({"succ":1,"msg":")") + already + QStringLiteral(R"("}))"),
         PostOutcome::Posted,
         {}},
        {cb + QStringLiteral(R"(({"succ":0,"msg":")") + already + QStringLiteral(R"("}))"),
         PostOutcome::AlreadyCommented, QStringLiteral("您已经发表过评论")},
        {cb + QStringLiteral(R"(({"succ":0,"msg":"您已经发表过评论"}))"),
         PostOutcome::AlreadyCommented, QStringLiteral("您已经发表过评论")},
        {cb + QStringLiteral(R"(({"succ":0,"msg":")") + tooSoon + QStringLiteral(R"("});)"),
         PostOutcome::TooSoon, QStringLiteral("两次评论需要间隔60秒")},
        // any msg asking for a login: the login is gone
        {cb + QStringLiteral(R"(({"succ":0,"msg":"\u8bf7\u5148\u767b\u5f55"}))"),
         PostOutcome::NotLoggedIn, QStringLiteral("请先登录")},
        {cb + QStringLiteral(R"(({"succ":0,"msg":"请登录"}))"), PostOutcome::NotLoggedIn,
         QStringLiteral("请登录")},
        {cb + QStringLiteral(R"(({"succ":0,"msg":"登录已过期，请重新登录"}))"),
         PostOutcome::NotLoggedIn, QStringLiteral("登录已过期，请重新登录")},
        // other refusals are the refusals they are
        {cb + QStringLiteral(
                  R"(({"succ":0,"msg":"\u8bc4\u8bba\u5185\u5bb9\u4e0d\u80fd\u4e3a\u7a7a"}))"),
         PostOutcome::Rejected, QStringLiteral("评论内容不能为空")},
        {cb + QStringLiteral(R"(({"succ":0}))"), PostOutcome::Rejected, {}},
        // not the script asked for, or neither yes nor no: unrecognised
        {QStringLiteral(R"(notjsonp({"succ":1}))"), PostOutcome::Unrecognised, {}},
        {QStringLiteral(R"(jsonp1({"succ":1}))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(1({"succ":1}))"), PostOutcome::Unrecognised, {}},
        {QStringLiteral(R"(x)") + cb + QStringLiteral(R"(({"succ":1}))"),
         PostOutcome::Unrecognised,
         {}},
        {QStringLiteral(R"({"succ":1})"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":10}))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":-1}))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":0.5}))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":"1"}))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":true}))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"SUCC":1}))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":1})alert(1))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":1});cb({"succ":0}))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":1}, 2))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(([{"succ":1}]))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(({"succ":1))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral(R"(("succ":1))"), PostOutcome::Unrecognised, {}},
        {cb + QStringLiteral("()"), PostOutcome::Unrecognised, {}},
        {cb, PostOutcome::Unrecognised, {}},
        {already + tooSoon, PostOutcome::Unrecognised, {}},
        {QStringLiteral("<html>login</html>"), PostOutcome::Unrecognised, {}},
        {QString(), PostOutcome::Unrecognised, {}},
    };
    for (const auto& c : cases) {
        const PostAnswer read = readPostAnswer(c.answer, cb);
        EXPECT_EQ(read.outcome, c.outcome) << c.answer.toStdString();
        // The message is filled for refusals only. The first case carries a msg along with succ 1
        // and still expects an empty message, as do the unrecognised answers.
        EXPECT_EQ(read.message, c.message) << c.answer.toStdString();
        // The short form has to agree with the full reader on every row.
        EXPECT_EQ(classifyPostAnswer(c.answer, cb), c.outcome);
    }
    // No callback named, none taken.
    EXPECT_EQ(classifyPostAnswer(QStringLiteral(R"(({"succ":1}))"), QString()),
              PostOutcome::Unrecognised);
}

// Each case calls startSandbox() before its first post(), which relies on the session being there.
class CommentPostTest : public SandboxFixture {
protected:
    // Builds the link from the same id, so the check that link and id agree passes and the case
    // sees the site's answer. The request object is new for each call, but the cookies live in the
    // session and carry over from one post to the next.
    PostOutcome post(const char* id, const QString& comment,
                     const QString& rating = QStringLiteral("5")) {
        BlockingRequest request = session->blockingRequest();
        return postComment(request, session->addresses(), QString::fromLatin1(id), link(id),
                           comment, rating);
    }
};

TEST(PostAnswerMessage, TakesTheSitesMessageOutOfItsScript) {
    struct Case {
        QString answer;
        std::optional<QString> message;
    };
    // Unlike readPostAnswer, this takes no callback name, so both jsonp1700000000000 and cb will
    // do. Escapes are undone, \" to a quote and \/ to a slash. A msg of blanks, an answer without
    // msg and a page that is no script all give nullopt, so a caller never gets a blank message to
    // show.
    const Case cases[] = {
        {QStringLiteral(R"(jsonp1700000000000({"succ":0,"msg":"评论内容不能为空"}))"),
         QStringLiteral("评论内容不能为空")},
        {QStringLiteral(R"(cb({"succ":0,"msg":"\u8bf7\u5148\u767b\u5f55"}))"),
         QStringLiteral("请先登录")},
        {QStringLiteral(R"(cb({"succ":0, "msg" : "a \"quoted\" \/ word"}))"),
         QStringLiteral("a \"quoted\" / word")},
        {QStringLiteral(R"(cb({"succ":0,"msg":"  "}))"), std::nullopt},
        {QStringLiteral(R"(cb({"succ":0,"data":null}))"), std::nullopt},
        {QStringLiteral("<html>Bad Gateway</html>"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(postAnswerMessage(c.answer), c.message) << c.answer.toStdString();
    }
}

TEST_F(CommentPostTest, SendsTheAddressAndTheSevenHeadersInOrder) {
    startSandbox(twoResources());
    // The clock is read on both sides of the post, so the two times in the address can be checked
    // without knowing them: they have to fall between before and after.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(post("4711", QStringLiteral("很好 ok!")), PostOutcome::Posted);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    ASSERT_EQ(server->requests().size(), 1);
    const ReceivedRequest& received = server->requests().first();
    // The pattern is anchored at both ends, so an extra, missing or reordered field fails the
    // match. Thirteen digits fit a time in milliseconds since 1970 for any present date. The
    // backslash before + makes it a literal plus, the encoded blank of the comment.
    const QRegularExpression address(QStringLiteral(
        R"(^/index\.php/comment/post_comment\?jsonpcallback=jsonp(\d{13})&sourceid=4711)"
        R"(&content=%E5%BE%88%E5%A5%BD\+ok!&rating=5&t=(\d{13})$)"));
    const auto match = address.match(QString::fromLatin1(received.target));
    ASSERT_TRUE(match.hasMatch()) << received.target.toStdString();
    const qint64 t1 = match.captured(1).toLongLong();
    const qint64 t2 = match.captured(2).toLongLong();
    EXPECT_LE(before, t1);
    // The number in the callback name is taken no later than the value of t; the two may be equal.
    EXPECT_LE(t1, t2);
    EXPECT_LE(t2, after);

    const QByteArray base = server->baseUrl().toLatin1();
    // The lines are compared as one block, so their order, their exact spelling and the absence of
    // other headers between them are all checked. Headers before or after the block, such as Host,
    // are left open. The Referer is the resource's own link on the site's address with #comment
    // added.
    const QByteArray expected = "Accept-Language: zh-cn\r\n"
                                "Referer: " +
                                base +
                                "/detail/someone/4711#comment\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n"
                                "Accept: text/javascript, application/javascript, */*\r\n"
                                "x-requested-with: XMLHttpRequest\r\n"
                                "Accept-Encoding: gzip, deflate\r\n"
                                "Connection: Keep-Alive\r\n";
    EXPECT_TRUE(received.head.contains(expected)) << received.head.toStdString();
    EXPECT_TRUE(received.head.startsWith("GET "));
    // The comment travels in the address alone; the form Content-Type is sent although there is no
    // body.
    EXPECT_TRUE(received.body.isEmpty());
}

TEST_F(CommentPostTest, ClassifiesTheSitesAnswers) {
    startSandbox(twoResources());
    // The order of these posts matters. The first starts the waiting time and marks 4711 as
    // commented; the second falls within that time but is refused for the resource, so that
    // refusal comes before the one for haste. The third, on the untouched 4712, can only meet the
    // waiting time.
    EXPECT_EQ(post("4711", QStringLiteral("第一条")), PostOutcome::Posted);
    EXPECT_EQ(post("4711", QStringLiteral("同一资源再评")), PostOutcome::AlreadyCommented);
    EXPECT_EQ(post("4712", QStringLiteral("六十秒内另一资源")), PostOutcome::TooSoon);

    // Without its cookie the session is logged out. The next post follows straight after one
    // refused as too soon, so the missing login is answered before the waiting time.
    session->cookieJar().deleteCookie(server->sessionCookie());
    EXPECT_EQ(post("4712", QStringLiteral("未登录")), PostOutcome::NotLoggedIn);
}

// Answers the stand-in gives in place of its own, over HTTP: only the callback the post named
// wrapping succ 1 is a post, and nothing but a refusal that asks for a login ends the login.
TEST_F(CommentPostTest, ReadsTheAnswersOfOtherCallbacksAndSuccValues) {
    // The callback name contains the time of the post and cannot be written down beforehand, so
    // the server has to put the name from the request where {callback} stands. Rows without it
    // answer with a fixed name or none.
    const struct {
        const char* answer;
        PostOutcome outcome;
    } cases[] = {
        {R"({callback}({"succ":1,"msg":"\u8bc4\u8bba\u6210\u529f"});)", PostOutcome::Posted},
        {R"({callback}({"succ":10});)", PostOutcome::Unrecognised},
        {R"(notjsonp({"succ":1});)", PostOutcome::Unrecognised},
        {R"(jsonp({"succ":1});)", PostOutcome::Unrecognised},
        {R"({callback}({"succ":"1"});)", PostOutcome::Unrecognised},
        {R"({callback}({"data":{"succ":1}});)", PostOutcome::Unrecognised},
        {R"({callback}({"succ":1}/*)", PostOutcome::Unrecognised},
        {R"({"succ":1})", PostOutcome::Unrecognised},
        {R"({callback}({"succ":0,"msg":"\u8bf7\u767b\u5f55"});)", PostOutcome::NotLoggedIn},
        {R"({callback}({"succ":0,"msg":"\u8bf7\u5148\u767b\u5f55"});)", PostOutcome::NotLoggedIn},
        {R"({callback}({"succ":0,"msg":"\u8d44\u6e90\u4e0d\u5b58\u5728"});)",
         PostOutcome::Rejected},
    };
    // One sandbox serves all rows. An answer set by hand, even the one with succ 1, does not count
    // as a comment on 4711, or the last post of this case could not be Posted.
    startSandbox(twoResources());
    for (const auto& c : cases) {
        server->setPostAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(post("4711", QStringLiteral("x")), c.outcome) << c.answer;
    }
    // The site's own answers, each read the same way.
    server->setPostAnswer(std::nullopt);
    // Neither this refusal nor the next one marks the resource or starts the waiting time, since
    // the post after them goes through at once.
    EXPECT_EQ(post("4711", QString()), PostOutcome::Rejected);           // 评论内容不能为空
    EXPECT_EQ(post("9999", QStringLiteral("x")), PostOutcome::Rejected); // 资源不存在
    EXPECT_EQ(post("4711", QStringLiteral("x")), PostOutcome::Posted);
}

TEST_F(CommentPostTest, ReadsCompressedAnswers) {
    for (const Fault fault : {Fault::Gzip, Fault::Deflate}) {
        // A new sandbox for each encoding, because 4711 would already be commented in the second
        // round.
        startSandbox(twoResources());
        // Takes the waiting time out of play, so the second answer depends on the resource alone.
        server->setCommentInterval(std::chrono::milliseconds(0));
        server->setFault(QStringLiteral("/index.php/comment/post_comment"), fault);
        // The answer is recognised only if it was unpacked first: compressed bytes hold no
        // callback and would not come out as Posted.
        EXPECT_EQ(post("4711", QStringLiteral("压缩")), PostOutcome::Posted);
        EXPECT_EQ(post("4711", QStringLiteral("压缩")), PostOutcome::AlreadyCommented);
    }
}

// A server error (the site may have stored the comment before it failed) and a cut-off answer
// are unknown outcomes; a request refused before anything was sent is a failure.
TEST_F(CommentPostTest, AServerErrorOrACutOffAnswerIsUnknownAndAnUnsentPostAFailure) {
    startSandbox(twoResources());
    server->setFault(QStringLiteral("/index.php/comment/post_comment"), Fault::ServerError);
    // An unclear end is returned, not thrown, so a caller can tell it from a post that surely did
    // not happen and need not send the comment twice.
    EXPECT_EQ(post("4711", QStringLiteral("x")), PostOutcome::Unknown);
    server->setFault(QStringLiteral("/index.php/comment/post_comment"), Fault::CutOffMidBody);
    EXPECT_EQ(post("4711", QStringLiteral("x")), PostOutcome::Unknown);

    // Refused before anything was sent: a failure, not an unknown outcome.
    server->close();
    // A new session has no kept-open connection from the earlier posts, so this one must connect
    // afresh to the closed server and fails before it can send.
    session =
        std::make_unique<quillora::site::SiteSession>(*SiteAddresses::forSite(server->baseUrl()));
    EXPECT_THROW(post("4711", QStringLiteral("x")), RequestError);
}

// A rating read from a kept list is one value of the post's query whatever it holds: the
// stand-in finds one field of each name, holding the text as it was sent.
TEST_F(CommentPostTest, EscapesTheRatingAsAValue) {
    startSandbox(twoResources());
    // Each rating holds a character that means something in a query: & would begin another field,
    // # would cut the rest off as a fragment, and ; and = are separators to some readers. The last
    // one also has a character outside ASCII.
    for (const QString& rating :
         {QStringLiteral("5&sourceid=999999"), QStringLiteral("4#&t=0"), QStringLiteral("五;=3")}) {
        // Leaves only this round's request for the size check below. The outcome of the post is
        // ignored: the same resource is posted to three times, so later rounds may be refused, but
        // the request is sent all the same.
        server->clearRequests();
        BlockingRequest request = session->blockingRequest();
        postComment(request, session->addresses(), QStringLiteral("4711"), link("4711"),
                    QStringLiteral("x"), rating);
        ASSERT_EQ(server->requests().size(), 1);
        const ReceivedRequest& received = server->requests().first();
        const QByteArray query = received.target.mid(received.target.indexOf('?') + 1);
        QStringList names;
        // The query is split as it was received. Unescaped, the first rating would show up here as
        // a sixth field, a second sourceid between rating and t.
        for (const auto& [name, value] : received.formFields(query)) {
            names.append(name);
        }
        EXPECT_EQ(names.join(u' '), QStringLiteral("jsonpcallback sourceid content rating t"))
            << received.target.toStdString();
        EXPECT_EQ(received.queryField(u"sourceid"), QStringLiteral("4711"));
        // The decoded value equals the original text, so the rating is escaped once, with nothing
        // removed or escaped twice.
        EXPECT_EQ(received.queryField(u"rating"), rating);
        EXPECT_EQ(received.queryField(u"content"), QStringLiteral("x"));
    }
}

// The id a post goes to is the one its link names: a link that names none, or names another id
// than the one given, sends nothing.
TEST_F(CommentPostTest, PostsOnlyToTheIdItsLinkNames) {
    startSandbox(twoResources());
    // The same request object goes through all the refusals and then the accepted post, so a
    // refusal must leave it usable.
    BlockingRequest request = session->blockingRequest();
    // The reasons tell three failures apart: 不符, the link names another id than the one given;
    // 无法识别, no id can be read from the link; 无效, the link itself is not accepted, such as another
    // scheme or host, a path without its leading slash, a line break or an empty link. For
    // /download/h/9100012 the id is 9100012, so "h/9100012" does not match. With the empty id and
    // /detail/h/abc the link's own failure is the one told.
    const struct {
        QString id;
        QString link;
        const char16_t* reason;
    } refused[] = {
        {QStringLiteral("4711&sourceid=999999"), link("4711"), u"不符"},
        {QStringLiteral("1&rating=1#x"), link("4711"), u"不符"},
        {QStringLiteral("4712"), link("4711"), u"不符"},
        {QStringLiteral("h/9100012"), QStringLiteral("/download/h/9100012"), u"不符"},
        {QString(), QStringLiteral("/detail/h/abc"), u"资源链接无法识别"},
        {QStringLiteral("4711"), QStringLiteral("javascript:alert(4711)"), u"资源链接无效"},
        {QStringLiteral("4711"), QStringLiteral("//elsewhere.example/4711"), u"资源链接无法识别"},
        {QStringLiteral("4711"), QStringLiteral("detail/someone/4711"), u"资源链接无效"},
        {QStringLiteral("4711"), QStringLiteral("/detail\r\nX: y/4711"), u"资源链接无效"},
        {QStringLiteral("4711"), QStringLiteral("http://elsewhere/x/4711"), u"资源链接无效"},
        {QStringLiteral("4711"), QString(), u"资源链接无效"},
    };
    for (const auto& c : refused) {
        try {
            postComment(request, session->addresses(), c.id, c.link, QStringLiteral("x"),
                        QStringLiteral("5"));
            // Reached only when postComment returned without throwing. It records the failure and
            // goes on, so the remaining links are still tried.
            ADD_FAILURE() << "sent: " << c.link.toStdString();
        } catch (const RequestError& error) {
            EXPECT_TRUE(error.text().contains(QString::fromUtf16(c.reason)))
                << c.link.toStdString() << ": " << error.text().toStdString();
        }
    }
    // Checked on the server's side as well, since a post that was sent first and refused
    // afterwards would throw just the same.
    EXPECT_TRUE(server->requests().isEmpty());

    // A link of another shape names its id by the same rule.
    postComment(request, session->addresses(), QStringLiteral("4712"),
                QStringLiteral("/download/someone/4712"), QStringLiteral("x"), QStringLiteral("5"));
    // A count of one again shows that the refused posts sent nothing, as the list is not cleared
    // in between.
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(server->requests().first().queryField(u"sourceid"), QStringLiteral("4712"));
}
