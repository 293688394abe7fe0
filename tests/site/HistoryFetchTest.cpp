#include "sandbox/SandboxPages.h"
#include "site/HistoryFetchJob.h"
#include "site/HistoryPageReader.h"
#include "tests/site/RawHttpServer.h"
#include "tests/site/SandboxFixture.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace quillora::site;
using namespace quillora::sandbox;

namespace {

SandboxData history(int count, int pageSize) {
    SandboxData data = SandboxData::demo(count, pageSize);
    for (SandboxResource& r : data.resources) {
        r.kind = BlockKind::Pending;
    }
    return data;
}

} // namespace

// Runs a fetch job against the stand-in and records what it tells.
class HistoryFetchTest : public SandboxFixture {
protected:
    HistoryFetchResult fetch(DownloadEntries& out, int maxInFlight = 4) {
        QObject owner; // takes the job along should it not have ended
        auto* job = new HistoryFetchJob(*session, maxInFlight, &owner);
        job->setPageLimit(pageLimit);
        QObject::connect(job, &HistoryFetchJob::resourceCountRead,
                         [this](qint64 count) { resources = count; });
        QObject::connect(job, &HistoryFetchJob::pageStored,
                         [this, job](qint64 page, qsizetype stored) {
                             pages.append({page, stored, job->entries().size()});
                             if (onStored) {
                                 onStored(*job);
                             }
                         });
        QObject::connect(job, &HistoryFetchJob::finished,
                         [&out, job] { out = job->entries(); }); // it deletes itself next
        QSignalSpy done(job, &HistoryFetchJob::finished);
        job->start();
        EXPECT_TRUE(done.wait(10'000));
        return done.isEmpty() ? HistoryFetchResult{}
                              : done.first().first().value<HistoryFetchResult>();
    }

    // What pageStored() told: the page, its entries stored, and every entry stored by then.
    struct Stored {
        qint64 page;
        qsizetype stored;
        qsizetype total;
        bool operator==(const Stored&) const = default;
    };

    qint64 pageLimit = 0; // none
    qint64 resources = -1;
    QList<Stored> pages;
    std::function<void(HistoryFetchJob&)> onStored;
};

TEST_F(HistoryFetchTest, ReadsEveryPageInOrder) {
    startSandbox(history(45, 20)); // the pager reads 45 and 3
    DownloadEntries out(1);        // emptied first
    const HistoryFetchResult result = fetch(out);

    EXPECT_FALSE(result.interrupted());
    QList<QByteArray> targets = receivedTargets();
    ASSERT_FALSE(targets.isEmpty());
    EXPECT_EQ(targets.first(), "/my/downloads"); // the pager first, then the rest in any order
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (QList<QByteArray>{"/my/downloads", "/my/downloads/2", "/my/downloads/3"}));
    EXPECT_EQ(resources, 45);
    ASSERT_EQ(out.size(), 45);
    EXPECT_EQ(out.first().link, server->data().resources.first().link());
    EXPECT_EQ(out.last().link, server->data().resources.last().link());
    // Told once a page, in page order, each page's entries by then stored.
    EXPECT_EQ(pages, (QList<Stored>{{1, 20, 20}, {2, 20, 40}, {3, 5, 45}}));
}

TEST_F(HistoryFetchTest, StoresInPageOrderWhateverTheOrderOfTheAnswers) {
    for (const int inFlight : {1, 2, 6}) {
        startSandbox(history(95, 10)); // ten pages
        DownloadEntries out;
        EXPECT_FALSE(fetch(out, inFlight).interrupted()) << inFlight;
        ASSERT_EQ(out.size(), 95);
        for (qsizetype i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i].link, server->data().resources[i].link()) << inFlight << " " << i;
        }
        EXPECT_EQ(receivedTargets().size(), 10);
    }
}

TEST_F(HistoryFetchTest, KeepsToItsCapOfExchangesInFlight) {
    for (const int cap : {1, 3}) {
        startSandbox(history(95, 10)); // ten pages
        server->setAnswerDelay(std::chrono::milliseconds(20));
        DownloadEntries out;
        EXPECT_FALSE(fetch(out, cap).interrupted());
        EXPECT_EQ(out.size(), 95);
        EXPECT_EQ(server->mostAnswersAtOnce(), cap);
    }
}

TEST_F(HistoryFetchTest, OnePageOrNoPagerMakesOneRequest) {
    startSandbox(history(5, 20));
    DownloadEntries out;
    fetch(out);
    EXPECT_EQ(receivedTargets(), QList<QByteArray>{"/my/downloads"});
    EXPECT_EQ(out.size(), 5);

    // Logged out: the site sends the history's address on to its login page, which is not an
    // empty history but a failure.
    server->clearRequests();
    session->cookieJar().deleteCookie(server->sessionCookie());
    const HistoryFetchResult result = fetch(out);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(result.error->contains(QStringLiteral("登录"))) << result.error->toStdString();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(server->requests().first().target, "/my/downloads");
    EXPECT_EQ(resources, 5); // not reported again without a pager
}

TEST_F(HistoryFetchTest, ACancelEndsTheFetchAtOnceAndKeepsWhatWasStored) {
    startSandbox(history(50, 10)); // five pages
    onStored = [this](HistoryFetchJob& job) {
        if (pages.size() == 2) {
            job.cancel();
        }
    };
    DownloadEntries out;
    const HistoryFetchResult result = fetch(out, 1);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(out.size(), 20);
    EXPECT_EQ(pages.size(), 2);
    EXPECT_LE(receivedTargets().size(), 3);
}

TEST_F(HistoryFetchTest, AFailureKeepsWhatWasRead) {
    const struct {
        Fault fault;
        const char* reason;
    } cases[] = {
        {Fault::CutOffMidBody, "连接被对方关闭"},
        {Fault::Drop, "连接被对方关闭"},
        {Fault::Stall, "秒没有收到数据"},
    };
    for (const auto& c : cases) {
        startSandbox(history(30, 10));
        session->setTransferTimeout(std::chrono::milliseconds(300));
        server->setFault(QStringLiteral("/my/downloads/3"), c.fault);
        DownloadEntries out;
        const HistoryFetchResult result = fetch(out);
        ASSERT_TRUE(result.error.has_value());
        EXPECT_TRUE(result.error->contains(QString::fromUtf8(c.reason)))
            << result.error->toStdString();
        EXPECT_TRUE(result.error->contains(QStringLiteral("/my/downloads/3")));
        EXPECT_EQ(out.size(), 20);
    }
}

TEST_F(HistoryFetchTest, AnErrorStatusEndsTheFetchAndKeepsWhatWasRead) {
    const struct {
        const char* path;
        qsizetype kept;
    } cases[] = {{"/my/downloads/2", 10}, {"/my/downloads", 0}};
    for (const auto& c : cases) {
        startSandbox(history(30, 10));
        server->setFault(QString::fromLatin1(c.path), Fault::ServerError);
        DownloadEntries out;
        const HistoryFetchResult result = fetch(out);
        ASSERT_TRUE(result.error.has_value()) << c.path;
        EXPECT_TRUE(result.error->contains(QStringLiteral("HTTP 500")))
            << result.error->toStdString();
        EXPECT_EQ(out.size(), c.kept) << c.path;
        EXPECT_TRUE(receivedTargets().contains(QByteArray(c.path)));
    }
}

TEST_F(HistoryFetchTest, AnUnreadablePagerEndsTheFetch) {
    SandboxData odd = history(3, 10);
    odd.pager = QStringLiteral("共 x 个 y 共 z 页");
    startSandbox(odd);
    DownloadEntries out;
    const HistoryFetchResult result = fetch(out);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(result.error->contains(QStringLiteral("不是有效的整数")));
    EXPECT_TRUE(out.isEmpty());
}

// A pager that claims more pages than any history has is refused before a second page is asked
// for; a count up to the bound is taken at its word (here only two pages of it are read).
TEST_F(HistoryFetchTest, RefusesAnImplausiblePageCount) {
    const struct {
        const char* pages;
        const char* refusal; // none: the count is accepted
    } cases[] = {
        {"10000", nullptr},
        {"10001", "下载记录的页数不可信（10001 页）"},
        {"900000000000", "下载记录的页数不可信（900000000000 页）"},
    };
    for (const auto& c : cases) {
        SandboxData crafted = history(30, 10);
        crafted.pager = QStringLiteral("共 30 个资源 共 %1 页").arg(QString::fromLatin1(c.pages));
        startSandbox(crafted);
        pageLimit = 2;
        DownloadEntries out;
        const HistoryFetchResult result = fetch(out);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(result.error.has_value()) << c.pages;
            EXPECT_EQ(receivedTargets(), (QList<QByteArray>{"/my/downloads", "/my/downloads/2"}));
            EXPECT_EQ(out.size(), 20) << c.pages;
        } else {
            ASSERT_TRUE(result.error.has_value()) << c.pages;
            EXPECT_TRUE(result.error->contains(QString::fromUtf8(c.refusal)))
                << result.error->toStdString();
            EXPECT_EQ(receivedTargets(), QList<QByteArray>{"/my/downloads"}) << c.pages;
            EXPECT_TRUE(out.isEmpty()) << c.pages;
        }
    }
}

// Two new downloads arrive after page 1 is read: page 2 begins with the last two entries of
// page 1. The one with a link is stored once; the deleted one, which has no link to tell it by,
// is kept both times.
TEST_F(HistoryFetchTest, DropsEntriesALaterPageRepeats) {
    SandboxData before = history(30, 10);
    before.resources[4].kind = BlockKind::Deleted;
    before.resources[9].kind = BlockKind::Deleted;
    SandboxData after = before;
    for (const char* id : {"new1", "new2"}) {
        SandboxResource fresh = before.resources[0];
        fresh.id = QString::fromLatin1(id);
        after.resources.prepend(fresh);
    }
    RawHttpServer site([&](const QByteArray& path, QTcpSocket& socket) {
        const int page = path == "/my/downloads" ? 1 : path.split('/').last().toInt();
        const QString body = SandboxPages::historyPage(page == 1 ? before : after, page);
        socket.write(RawHttpServer::response("200 OK", body.toUtf8()));
    });
    ASSERT_TRUE(site.listen());
    session = std::make_unique<SiteSession>(*SiteAddresses::forSite(site.base()));

    DownloadEntries out;
    const HistoryFetchResult result = fetch(out);
    EXPECT_FALSE(result.interrupted());
    EXPECT_EQ(result.duplicatesDropped, 1);
    EXPECT_EQ(site.heads().size(), 3); // the pager of page 1 said three pages
    QStringList links;
    for (const DownloadEntry& entry : out) {
        links.append(entry.link);
    }
    QStringList expected;
    for (qsizetype i = 0; i < 28; ++i) { // pages 2 and 3 end two entries early
        const SandboxResource& r = before.resources[i];
        expected.append(r.kind == BlockKind::Deleted ? QString() : r.link());
    }
    expected.insert(10, QString()); // the deleted entry that page 2 repeats
    EXPECT_EQ(links.join(u'\n'), expected.join(u'\n'));
    // The dropped repeat is not counted: 10 entries from page 1, then 9 and 10.
    EXPECT_EQ(pages, (QList<Stored>{{1, 10, 10}, {2, 9, 19}, {3, 10, 29}}));
    EXPECT_EQ(out.size(), 29);
}

// Names, types, lines of description, times and owners of the uploaders' choosing that look like
// the pager: the whole history is read, from the pager of the page itself.
TEST_F(HistoryFetchTest, ReadsTheWholeHistoryWhateverTheNamesSay) {
    const QStringList hostile = {
        QStringLiteral("共8个视频共1页讲义"),
        QStringLiteral("共享单车数据集（共3个文件，共2页说明）"),
        QStringLiteral("共 x 个 y 共 z 页"),
        QStringLiteral("共100个资源 第1页 共100页"),
    };
    enum class Where { Name, Type, Summary, Time, Owner };
    for (const QString& text : hostile) {
        for (const Where where :
             {Where::Name, Where::Type, Where::Summary, Where::Time, Where::Owner}) {
            SandboxData data = history(60, 20); // three pages
            for (const qsizetype i : {0, 1, 25, 59}) {
                SandboxResource& r = data.resources[i];
                switch (where) {
                case Where::Name:
                    r.title = text;
                    break;
                case Where::Type:
                    r.type = text;
                    break;
                case Where::Summary:
                    r.summary = text;
                    break;
                case Where::Time:
                    r.time = text;
                    break;
                case Where::Owner:
                    r.owner = text;
                    break;
                }
            }
            startSandbox(data);
            DownloadEntries out;
            const HistoryFetchResult result = fetch(out);
            const std::string what = text.toStdString() + " at " + std::to_string(int(where));
            EXPECT_FALSE(result.interrupted())
                << what << ": " << result.error.value_or(QString()).toStdString();
            EXPECT_EQ(resources, 60) << what;
            EXPECT_EQ(receivedTargets().size(), 3) << what;
            ASSERT_EQ(out.size(), 60) << what;
            if (where == Where::Name) {
                EXPECT_EQ(out[25].name, text);
            }
        }
    }
}

// A page that cannot be read to its end ends the fetch with its reason: the pages before it stay
// and no page is taken for an empty one.
TEST_F(HistoryFetchTest, APageThatCannotBeReadToItsEndEndsTheFetch) {
    const struct {
        const char* what;
        std::function<void(SandboxData&)> spoil;
        const char16_t* reason;
        qsizetype stored; // the entries of the pages before
    } cases[] = {
        {"12 MB in one entry",
         [](SandboxData& d) { d.resources[25].title = QString(12 << 20, u'x'); },
         u"下载记录第 2 页无法读取：第 5 条下载记录之后的内容超出了正则表达式的匹配上限", 20},
        {"an entry over the cap",
         [](SandboxData& d) { d.resources[25].title = QString(MaxHistoryBlockChars, u'x'); },
         u"下载记录第 2 页无法读取：第 6 条下载记录有", 20},
        {"a page of a pager and no entry",
         [](SandboxData& d) { d.pager = QStringLiteral("共60个资源 共5页"); },
         u"下载记录第 4 页无法读取：页面有翻页栏（共60个资源）却没有一条下载记录", 60},
    };
    for (const auto& c : cases) {
        SandboxData data = history(60, 20); // three pages
        c.spoil(data);
        startSandbox(data);
        DownloadEntries out;
        const HistoryFetchResult result = fetch(out, 1);
        ASSERT_TRUE(result.error.has_value()) << c.what;
        EXPECT_TRUE(result.error->startsWith(QString::fromUtf16(c.reason)))
            << c.what << ": " << result.error->toStdString();
        EXPECT_EQ(out.size(), c.stored) << c.what;
    }
}

TEST_F(HistoryFetchTest, ReadsCompressedAndGbkPages) {
    for (const Fault fault : {Fault::Gzip, Fault::Deflate, Fault::Gbk}) {
        startSandbox(history(15, 10));
        server->setFault(QStringLiteral("/my/downloads"), fault);
        DownloadEntries out;
        const HistoryFetchResult result = fetch(out);
        EXPECT_FALSE(result.error.has_value());
        ASSERT_EQ(out.size(), 15);
        EXPECT_EQ(out[1].name, server->data().resources[1].title.toHtmlEscaped());
    }
}

TEST_F(HistoryFetchTest, ServesAFixtureFile) {
    QFile file(QStringLiteral(QUILLORA_TEST_DATA "/../../sandbox/fixtures/example.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    auto data = SandboxData::fromJson(file.readAll(), &error);
    ASSERT_TRUE(data.has_value()) << error.toStdString();
    startSandbox(*data);
    DownloadEntries out;
    EXPECT_FALSE(fetch(out).error.has_value());
    QStringList statuses;
    for (const DownloadEntry& entry : out) {
        statuses.append(entry.status);
    }
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("待评价"), QStringLiteral("已评价"),
                                     QStringLiteral("已删除"), QStringLiteral("时间未到")}));
    EXPECT_EQ(out[2].name, QStringLiteral("被删除的资源"));
    EXPECT_EQ(receivedTargets().size(), 3);

    EXPECT_FALSE(SandboxData::fromJson("[1,2]").has_value());
    EXPECT_FALSE(SandboxData::fromJson(R"({"resources":[{"id":"1","kind":"odd"}]})").has_value());
}

// The hostile fixture: names like the pager and links of every shape are read as the history
// gives them, over all its pages.
TEST_F(HistoryFetchTest, ServesTheHostileFixture) {
    QFile file(QStringLiteral(QUILLORA_TEST_DATA "/../../sandbox/fixtures/hostile.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto data = SandboxData::fromJson(file.readAll());
    ASSERT_TRUE(data.has_value());
    startSandbox(*data);
    DownloadEntries out;
    const HistoryFetchResult result = fetch(out);
    EXPECT_FALSE(result.interrupted()) << result.error.value_or(QString()).toStdString();
    EXPECT_EQ(receivedTargets().size(), 3);
    ASSERT_EQ(out.size(), data->resources.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].name, data->resources[i].title);
        EXPECT_EQ(out[i].link, data->resources[i].link());
    }
    EXPECT_EQ(out[2].link, QStringLiteral("/download/h/9100012"));
    EXPECT_EQ(out[4].link, QStringLiteral("javascript:alert(1)"));
}
