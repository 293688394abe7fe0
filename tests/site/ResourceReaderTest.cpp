#include "sandbox/SandboxPages.h"
#include "site/CommentThreadReader.h"
#include "site/ResourceFetch.h"
#include "site/ResourcePageReader.h"
#include "site/ResourceReadJob.h"
#include "site/SiteError.h"
#include "tests/site/SandboxFixture.h"

#include "tests/support/Printers.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillora::site;
using namespace quillora::sandbox;

// One rule for every link: the trailing digits of its last path segment, on a path of the site.
TEST(resourceIdFromLink, TakesTheTrailingDigitsOfTheLastSegment) {
    // Exactly the longest id allowed, so the two rows that use it sit on either side of the limit:
    // MaxResourceIdDigits digits are taken whole, and one more 7 in front gives no id at all
    // rather than a shortened one.
    const QString longDigits(MaxResourceIdDigits, u'7');
    const struct {
        QString link;
        QString id; // empty: not a link of a resource
    } cases[] = {
        {QStringLiteral("/detail/someone/4711"), QStringLiteral("4711")},
        {QStringLiteral("/abcdef/someone/4711"), QStringLiteral("4711")},
        {QStringLiteral("/abcdef/4711"), QStringLiteral("4711")},
        {QStringLiteral("/download/h/9100012"), QStringLiteral("9100012")},
        {QStringLiteral("/detail/a/b/9"), QStringLiteral("9")},
        {QStringLiteral("/detail/a/res9100012"), QStringLiteral("9100012")},
        {QStringLiteral("/detail/a/4711?from=list#comment"), QStringLiteral("4711")},
        {QStringLiteral("/detail/a/abc?id=4711"), {}},
        {QStringLiteral("/detail/a/4711#c9"), QStringLiteral("4711")},
        {QStringLiteral("/4711"), QStringLiteral("4711")},
        {QStringLiteral("/detail/a/") + longDigits, longDigits},
        {QStringLiteral("/detail/a/7") + longDigits, {}}, // more digits than any id has
        {QStringLiteral("/detail/h/abc"), {}},
        {QStringLiteral("/detail/a/4711/"), {}},
        {QStringLiteral("/detail/a/4711x"), {}},
        {QStringLiteral("/detail/a/4711?id=9"), QStringLiteral("4711")},
        {QStringLiteral("/detail/4711/abc"), {}},
        {QStringLiteral("/detail/a/４７１１"), {}}, // full-width digits
        {QStringLiteral("/abcdef"), {}},
        {QStringLiteral("/"), {}},
        {QStringLiteral("javascript:alert(4711)"), {}},
        {QStringLiteral("javascript:void(0);//4711"), {}},
        {QStringLiteral("http://elsewhere.example/detail/a/4711"), {}},
        {QStringLiteral("//elsewhere.example/4711"), {}},
        {QStringLiteral("detail/a/4711"), {}},
        {QStringLiteral("/detail/a/47\n11"), {}},
        {QStringLiteral("/detail/a/\r4711"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resourceIdFromLink(c.link), c.id) << c.link.toStdString();
        // The two functions must agree on each row: the reason is empty exactly when an id was
        // found. "/detail/a/4711x" has no id, so its reason must be there and begin with the fixed
        // wording.
        const QString reason = unrecognisedLinkReason(c.link);
        EXPECT_EQ(reason.isEmpty(), !c.id.isEmpty()) << c.link.toStdString();
        if (c.id.isEmpty()) {
            EXPECT_TRUE(reason.startsWith(QStringLiteral("资源链接无法识别：")))
                << reason.toStdString();
        }
    }
}

TEST(typeIconIndex, MapsTheTenWordsAndFallsBackToGeneric) {
    // A word's position in this list is the icon index expected for it, so the order is part of
    // the check: "pdf文件" is fifth and must give 4, "rar文件" is seventh and must give 6.
    const QStringList words = {QStringLiteral("7z文件"),  QStringLiteral("word文件"),
                               QStringLiteral("exe文件"), QStringLiteral("其他文档"),
                               QStringLiteral("pdf文件"), QStringLiteral("ppt文件"),
                               QStringLiteral("rar文件"), QStringLiteral("txt文件"),
                               QStringLiteral("xls文件"), QStringLiteral("zip文件")};
    for (int i = 0; i < words.size(); ++i) {
        EXPECT_EQ(typeIconIndex(words[i]), i);
    }
    // Index 3 belongs to "其他文档" and doubles as the fallback for unknown and empty words. The match
    // minds case: "ZIP文件" falls back to 3, while "zip文件" gives 9.
    EXPECT_EQ(typeIconIndex(QStringLiteral("apk文件")), 3);
    EXPECT_EQ(typeIconIndex(QStringLiteral("ZIP文件")), 3);
    EXPECT_EQ(typeIconIndex(QString()), 3);
}

TEST(ResourcePageReader, ReadsTitleTypeAndDescription) {
    // Two headings on purpose: the title belongs to the one that follows the icon's span, and the
    // description runs from the second heading up to the ad_link block, keeping the line break
    // between its paragraphs.
    const QString page = QStringLiteral(
        "<h1><span class=\"icon\" title=\"pdf文件\"></span>一本书</h1>\n"
        "<h1>资源简介</h1><p>第一段</p>\n<p>第二段</p><div class=\"ad_link\"></div>");
    const auto read = readResourcePage(page);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->typeWord, QStringLiteral("pdf文件"));
    EXPECT_EQ(read->iconIndex, 4);
    EXPECT_EQ(read->title, QStringLiteral("一本书"));
    EXPECT_EQ(read->descriptionDocument,
              QStringLiteral(
                  "<head><style type=\"text/css\">body {background-color: #DADADA}"
                  "p {font-size: 80%}</style></head><body><p>第一段</p>\n<p>第二段</p></body>"));

    // A title without a description is still a resource, with only the description absent. The
    // page in the last check has a heading but no icon markup, so it reads as no resource.
    const auto bare = readResourcePage(QStringLiteral("title=\"x\"></span>t</h1>"));
    ASSERT_TRUE(bare.has_value());
    EXPECT_FALSE(bare->descriptionDocument.has_value());
    EXPECT_FALSE(readResourcePage(QStringLiteral("<h1>页面不存在</h1>")).has_value());
}

TEST(CommentThreadReader, CountsStarsAndReadsCommentsLeftToRight) {
    // Four full stars and an empty one: only the full ones count, so the score is 4 and not 5.
    QString thread = QStringLiteral("<dfn class=\"star_full\">★</dfn>").repeated(4) +
                     QStringLiteral("<dfn class=\"star_empty\"></dfn>");
    for (int i = 1; i <= 3; ++i) {
        // arg() replaces each %1 in the template at once, so the time, user and text of one
        // comment carry the same number. The line break inside <dd> checks that a comment may span
        // lines.
        thread += QStringLiteral(
                      "<dl><dt><span class=\"fr\">t%1</span><img>"
                      "<a href=\"/u\" class=\"user_name\">u%1</a></dt>\n<dd>c%1\nline</dd></dl>")
                      .arg(i);
    }
    EXPECT_EQ(resourceScore(thread), 4);
    const QList<SiteComment> comments = readSiteComments(thread);
    ASSERT_EQ(comments.size(), 3);
    EXPECT_EQ(comments[2], (SiteComment{QStringLiteral("t3"), QStringLiteral("u3"),
                                        QStringLiteral("c3\nline")}));
    // An empty thread is valid input, giving a score of 0 and no comments.
    EXPECT_EQ(resourceScore(QString()), 0);
    EXPECT_TRUE(readSiteComments(QString()).isEmpty());
}

class ResourceFetchTest : public SandboxFixture {
protected:
    static SandboxData oneResource() {
        SandboxData data;
        data.member = {QStringLiteral("tester"), QStringLiteral("1")};
        SandboxResource r;
        r.id = QStringLiteral("4711");
        r.owner = QStringLiteral("someone");
        r.title = QStringLiteral("示例资源");
        r.type = QStringLiteral("rar文件");
        r.score = 4;
        r.description = QStringLiteral("<p>简介</p>");
        // The texts carry characters that quoting or escaping on the way could damage: an
        // apostrophe, a slash, double quotes, a percent sign and a backslash.
        // FetchesAndDecodesTheCommentThread compares what arrives with them.
        r.comments = {
            {QStringLiteral("2019-01-01 10:00"), QStringLiteral("甲"),
             QStringLiteral("It's good / \"ok\"")},
            {QStringLiteral("2019-01-02 10:00"), QStringLiteral("乙"), QStringLiteral("100% 好")},
            {QStringLiteral("2019-01-03 10:00"), QStringLiteral("丙"), QStringLiteral("a\\b")}};
        data.resources = {r};
        return data;
    }
};

TEST_F(ResourceFetchTest, ReadsTheResourcePage) {
    startSandbox(oneResource());
    BlockingRequest request = session->blockingRequest();
    const auto page =
        fetchResourcePage(request, session->addresses(), QStringLiteral("/detail/someone/4711"));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->title, QStringLiteral("示例资源"));
    EXPECT_EQ(page->iconIndex, 6);
    EXPECT_TRUE(page->descriptionDocument->contains(QStringLiteral("<p>简介</p></body>")));

    // A page without the resource's title reads as no resource; an error status is a failure.
    EXPECT_FALSE(
        fetchResourcePage(request, session->addresses(), QStringLiteral("/my")).has_value());
    try {
        // The sandbox knows only 4711, so id 1 is answered with a 404. The call has to leave by
        // the exception; ADD_FAILURE() runs if it returns at all, be it with a page or with an
        // empty optional.
        fetchResourcePage(request, session->addresses(), QStringLiteral("/detail/someone/1"));
        ADD_FAILURE() << "a 404 page read as an answer";
    } catch (const RequestError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("HTTP 404")))
            << error.text().toStdString();
    }
}

TEST_F(ResourceFetchTest, NeverRequestsALinkThatIsNotASitePath) {
    startSandbox(oneResource());
    BlockingRequest request = session->blockingRequest();
    for (const QString& bad :
         {QStringLiteral("detail/x/1"), QStringLiteral("/detail/x/1\n"),
          QStringLiteral("/a\u0000b"), QStringLiteral("https://evil.example/")}) {
        EXPECT_THROW(fetchResourcePage(request, session->addresses(), bad), RequestError);
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

// Reading a resource takes its id from its link by the same rule as posting: a link that names
// none is read not at all, and says why.
TEST_F(ResourceFetchTest, AReadOfALinkThatNamesNoResourceIsNeverSent) {
    startSandbox(oneResource());
    // The last link ends in digits, but its two leading slashes make it name another host, so it
    // is no path of the site.
    for (const QString& link : {QStringLiteral("/detail/h/abc"), QStringLiteral("javascript:x(1)"),
                                QStringLiteral("//elsewhere.example/4711")}) {
        QObject owner;
        auto* job = new ResourceReadJob(*session, link, &owner);
        QSignalSpy finished(job, &ResourceReadJob::finished);
        job->start();
        // wait() succeeds only if the signal comes after the wait begins. The refusal therefore
        // has to be delivered from the event loop; a job that finished within start() would fail
        // here.
        ASSERT_TRUE(finished.wait(5'000)) << link.toStdString();
        const auto read = finished.first().first().value<ResourceRead>();
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.error.value_or(QString()).contains(QStringLiteral("资源链接")))
            << read.error.value_or(QString()).toStdString();
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(ResourceFetchTest, FetchesAndDecodesTheCommentThread) {
    startSandbox(oneResource());
    BlockingRequest request = session->blockingRequest();
    const QString thread =
        fetchCommentThread(request, session->addresses(), QStringLiteral("4711"));

    ASSERT_EQ(server->requests().size(), 1);
    // Anchored at both ends, so the whole address must match, doubled ampersand included. The two
    // thirteen-digit numbers are checked only for their length.
    const QRegularExpression address(QStringLiteral(
        R"(^/index\.php/comment/get_comment_data/4711/1\?jsonpcallback=jsonp\d{13}&&t=\d{13}$)"));
    EXPECT_TRUE(address.match(QString::fromLatin1(server->requests().first().target)).hasMatch())
        << server->requests().first().target.toStdString();

    // The score and the three comments are those set in oneResource(), so these checks cover the
    // whole way from the sandbox's data through the encoded answer to the parsers.
    EXPECT_EQ(resourceScore(thread), 4);
    const QList<SiteComment> comments = readSiteComments(thread);
    ASSERT_EQ(comments.size(), 3);
    // The site escapes markup characters; the apostrophe comes out as a left quotation mark.
    EXPECT_EQ(comments[0].content, QStringLiteral("It‘s good / \"ok\""));
    EXPECT_EQ(comments[0].user, QStringLiteral("甲"));
    EXPECT_EQ(comments[1].content, QStringLiteral("100% 好"));
    EXPECT_EQ(comments[2].content, QStringLiteral("a\\b"));
    EXPECT_EQ(comments[2].time, QStringLiteral("2019-01-03 10:00"));
}

TEST_F(ResourceFetchTest, EscapesTheResourceIdInTheThreadAddress) {
    startSandbox(oneResource());
    BlockingRequest request = session->blockingRequest();
    EXPECT_THROW(
        fetchCommentThread(request, session->addresses(), QStringLiteral("1/../../my?x=1#")),
        RequestError); // the stand-in has no such thread: 404
    ASSERT_EQ(server->requests().size(), 1);
    // Percent-encoding keeps the id a single path segment: "/" becomes %2F, "?" %3F, "=" %3D and
    // "#" %23. Put in raw, the "?" would begin the query early and the "#" would begin a fragment,
    // which is not sent at all.
    EXPECT_TRUE(server->requests().first().target.startsWith(
        "/index.php/comment/get_comment_data/1%2F..%2F..%2Fmy%3Fx%3D1%23/1?jsonpcallback=jsonp"))
        << server->requests().first().target.toStdString();
}

// Cancelled while its thread is read, the read finishes once, from the event loop, with the page
// it read.
TEST_F(ResourceFetchTest, ACancelWhileTheThreadIsReadFinishesOnce) {
    startSandbox(oneResource());
    // Only the thread's address stalls. The page is answered as usual, which holds the job in its
    // second step.
    server->setFault(QStringLiteral("/index.php/comment/get_comment_data/"), Fault::Stall);
    QObject owner; // takes the job along should it not delete itself
    auto* job = new ResourceReadJob(*session, QStringLiteral("/detail/someone/4711"), &owner);
    QPointer<ResourceReadJob> watched = job;
    QSignalSpy finished(job, &ResourceReadJob::finished);
    job->start();
    // Two logged requests mean the page has been read and the thread's request has arrived.
    // Waiting for that, and not for a fixed time, pins down the moment at which the cancel comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->requests().size() == 2; }, 5'000));
    ASSERT_EQ(finished.count(), 0); // stalled on its thread
    job->cancel();
    job->cancel();
    EXPECT_EQ(finished.count(), 0); // not from within cancel()
    // The QPointer turns null when the job is destroyed, so this waits for the job to delete
    // itself while running the event loop that delivers `finished`. Waiting for the deletion also
    // lets a second emission before it be counted. `job` must not be used after this line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 5'000));
    ASSERT_EQ(finished.count(), 1);
    // The spy keeps its own copies of the signal's arguments, so the result can be read although
    // the job is gone.
    const auto read = finished.first().first().value<ResourceRead>();
    EXPECT_TRUE(read.cancelled);
    EXPECT_EQ(read.error.value_or(QString()), QStringLiteral("请求已取消"));
    EXPECT_TRUE(read.page.has_value()); // the page was read
    EXPECT_TRUE(read.thread.isEmpty());
}
