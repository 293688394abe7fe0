#include "core/history/HistoryReader.h"
#include "tests/site/SandboxFixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace quillora;
using namespace quillora::sandbox;
using core::HistoryRead;
using core::HistoryTarget;

namespace {

// `count` pending downloads, `pageSize` a page.
SandboxData pendingHistory(int count, int pageSize) {
    SandboxData data = SandboxData::demo(count, pageSize);
    for (SandboxResource& r : data.resources) {
        r.kind = BlockKind::Pending;
    }
    return data;
}

site::DownloadEntry entryWithLink(const QString& link) {
    site::DownloadEntry entry;
    entry.link = link;
    entry.name = link;
    return entry;
}

QStringList linksOf(const site::DownloadEntries& entries) {
    QStringList links;
    for (const site::DownloadEntry& entry : entries) {
        links.append(entry.link);
    }
    return links;
}

} // namespace

// Runs one reader against the stand-in and records everything it tells.
class HistoryReaderTest : public SandboxFixture {
protected:
    struct Stored {
        qint64 page;
        qsizetype stored;
        qsizetype total;
        bool operator==(const Stored&) const = default;
    };

    HistoryRead read(HistoryTarget target) {
        QObject owner; // takes the reader along should it not delete itself
        auto* reader = new core::HistoryReader(*session, std::move(target), &owner);
        QPointer<core::HistoryReader> watched = reader;
        QObject::connect(reader, &core::HistoryReader::pageStored,
                         [this, reader](qint64 page, qsizetype stored, qsizetype total) {
                             pages.append({page, stored, total});
                             if (onStored) {
                                 onStored(*reader);
                             }
                         });
        // A receiver that cancels the reader it is told has finished changes nothing.
        QObject::connect(reader, &core::HistoryReader::finished, reader,
                         &core::HistoryReader::cancel);
        QSignalSpy finished(reader, &core::HistoryReader::finished);
        reader->start();
        EXPECT_EQ(finished.count(), 0); // not from within start()
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 10'000)); // deleted itself
        EXPECT_EQ(finished.count(), 1);
        return finished.isEmpty() ? HistoryRead{} : finished.first().first().value<HistoryRead>();
    }

    QList<Stored> pages;
    std::function<void(core::HistoryReader&)> onStored;
};

TEST_F(HistoryReaderTest, AWholeReadReadsEveryPageInOrder) {
    startSandbox(pendingHistory(45, 20));
    const HistoryRead done = read({});
    EXPECT_FALSE(done.result.interrupted());
    EXPECT_FALSE(done.keptPrevious);
    EXPECT_EQ(done.entriesRead, 45);
    ASSERT_EQ(done.entries.size(), 45);
    for (qsizetype i = 0; i < done.entries.size(); ++i) {
        ASSERT_EQ(done.entries[i].link, server->data().resources[i].link()) << i;
    }
    EXPECT_EQ(pages, (QList<Stored>{{1, 20, 20}, {2, 20, 40}, {3, 5, 45}}));
}

// A refresh asks for the newest pages only; read to its end, what it read is the list, whatever
// the list before held.
TEST_F(HistoryReaderTest, ARefreshReadsOnlyItsNewestPages) {
    startSandbox(pendingHistory(50, 10)); // five pages
    const HistoryRead done =
        read({.pageLimit = 2, .previous = {entryWithLink(QStringLiteral("/gone/1"))}});
    EXPECT_FALSE(done.result.interrupted());
    QList<QByteArray> targets = receivedTargets();
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (QList<QByteArray>{"/my/downloads", "/my/downloads/2"}));
    EXPECT_EQ(done.entriesRead, 20);
    EXPECT_EQ(done.entries.size(), 20);
    EXPECT_EQ(done.entries.last().link, server->data().resources[19].link());
    EXPECT_FALSE(done.keptPrevious);
}

// A read that ends early keeps what it read; over a previous list, that list's entries it did
// not reach stay after it, and those it reached are not repeated.
TEST_F(HistoryReaderTest, AReadThatEndsEarlyKeepsWhatItReadAndThePreviousRest) {
    const struct {
        const char* name;
        Fault fault;
        bool withPrevious;
    } cases[] = {
        {"server error, no previous list", Fault::ServerError, false},
        {"server error over a previous list", Fault::ServerError, true},
        {"dropped connection over a previous list", Fault::Drop, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startSandbox(pendingHistory(30, 10)); // three pages
        server->setFault(QStringLiteral("/my/downloads/2"), c.fault);
        const QString reached = server->data().resources[3].link();
        site::DownloadEntries previous;
        if (c.withPrevious) {
            previous = {entryWithLink(reached), entryWithLink(QStringLiteral("/gone/1"))};
        }
        const HistoryRead done = read({.previous = previous});
        ASSERT_TRUE(done.result.error.has_value());
        EXPECT_TRUE(done.result.interrupted());
        ASSERT_EQ(done.entriesRead, 10); // page 1
        ASSERT_GE(done.entries.size(), 10);
        EXPECT_EQ(done.keptPrevious, c.withPrevious);
        QStringList expected = linksOf(done.entries.first(10));
        EXPECT_EQ(expected.first(), server->data().resources[0].link());
        if (c.withPrevious) {
            expected.append(QStringLiteral("/gone/1"));
        }
        EXPECT_EQ(linksOf(done.entries), expected);
        pages.clear();
    }
}

TEST_F(HistoryReaderTest, TheLoginPageInsteadOfTheHistoryIsAFailureOfTheLogin) {
    startSandbox(pendingHistory(5, 10), /*loggedIn=*/false);
    const HistoryRead done = read({});
    EXPECT_TRUE(done.result.loginRequired);
    ASSERT_TRUE(done.result.error.has_value());
    EXPECT_TRUE(done.result.error->contains(QStringLiteral("登录")));
    EXPECT_TRUE(done.entries.isEmpty());
}

// Cancelled midway (by a receiver of a page, then once more), the reader finishes once, from
// the event loop, keeping what was read and the previous rest.
TEST_F(HistoryReaderTest, ACancelFinishesOnceAndKeepsWhatWasRead) {
    startSandbox(pendingHistory(30, 10)); // three pages
    server->setFault(QStringLiteral("/my/downloads/2"), Fault::Stall);
    std::optional<int> finishedWithinCancel;
    onStored = [&](core::HistoryReader& reader) {
        QSignalSpy finished(&reader, &core::HistoryReader::finished);
        reader.cancel();
        reader.cancel();
        finishedWithinCancel = static_cast<int>(finished.count());
    };
    const HistoryRead done = read({.previous = {entryWithLink(QStringLiteral("/gone/1"))}});
    EXPECT_EQ(finishedWithinCancel, 0);
    EXPECT_TRUE(done.result.cancelled);
    EXPECT_FALSE(done.result.error.has_value());
    EXPECT_EQ(pages, (QList<Stored>{{1, 10, 10}})); // nothing stored after the cancel
    EXPECT_EQ(done.entriesRead, 10);
    EXPECT_TRUE(done.keptPrevious);
    ASSERT_EQ(done.entries.size(), 11);
    EXPECT_EQ(done.entries.last().link, QStringLiteral("/gone/1"));
}
