/*
 * Checks how files kept on disk behave when something goes wrong: a full disk, a second holder of
 * the same list, and content that cannot be read. Saving functions return an optional error text,
 * so an empty optional means success. The full-disk test has two halves in one body: the outer run
 * starts this program again with an environment variable set, and the inner run, which finds the
 * variable, does the real checks on the small disk. The other tests work in temporary folders of
 * their own.
 */
#include "core/files/KeptFile.h"
#include "core/MemberSession.h"
#include "core/batch/BatchStore.h"
#include "core/batch/ListLock.h"
#include "site/SiteSession.h"

#include "tests/support/FastClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::core;

namespace {

// Numbers, names, links and resource ids count from 1, so rows differ from each other. The length
// of the comment and the count decide how much room the saved list needs.
QList<BatchEntry> rowsOf(int count, const QString& comment) {
    QList<BatchEntry> rows;
    for (int i = 0; i < count; ++i) {
        BatchEntry row;
        row.number = QString::number(i + 1);
        row.name = QStringLiteral("资源 %1").arg(i + 1);
        row.comment = comment;
        row.rating = 5;
        row.link = QStringLiteral("/detail/someone/%1").arg(i + 1);
        row.resourceId = QString::number(i + 1);
        rows.append(row);
    }
    return rows;
}

// A file that cannot be opened gives empty bytes, the same as an empty file, so compare the result
// with content that is not empty.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// On a full disk the kept list and the time of the last comment stay as they were, and the
// reason is told. The disk is a 64 KiB tmpfs in a mount namespace of its own: the test runs
// itself again inside one (where the machine allows it).
TEST(KeptFile, AFullDiskKeepsThePreviousFilesAndSaysSo) {
    // The variable is both the switch and the path: empty means the outer run, otherwise it names
    // the folder where the tmpfs is mounted.
    const QString disk = qEnvironmentVariable("QUILLORA_FULL_DISK");
    if (disk.isEmpty()) {
        QTemporaryDir mountPoint;
        QProcess inside;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLORA_FULL_DISK"), mountPoint.path());
        inside.setProcessEnvironment(environment);
        // After sh -c and its script, the next arguments become $0, the mount point, and $1, this
        // program. The exec replaces the shell, so the exit code read below is that of the test
        // run. The mount exists only in the child's namespace and goes away with it, so nothing
        // has to be unmounted here.
        inside.start(QStringLiteral("unshare"),
                     {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$0\" && exec \"$1\" "
                                     "--gtest_filter=KeptFile.AFullDisk*"),
                      mountPoint.path(), QCoreApplication::applicationFilePath()});
        if (!inside.waitForStarted(30'000)) {
            GTEST_SKIP() << "no unshare here (a Linux mount namespace holds the full disk)";
        }
        if (!inside.waitForFinished(30'000) || inside.exitStatus() != QProcess::NormalExit) {
            FAIL() << "the test inside the mount namespace did not end";
        }
        const QByteArray output = inside.readAllStandardOutput() + inside.readAllStandardError();
        // This has to come before the exit code is checked: a refused unshare or mount also ends
        // with a nonzero code, but it means the machine does not allow the setup, not that the
        // test failed.
        if (output.contains("mount:") || output.contains("unshare:")) {
            GTEST_SKIP() << "no mount namespace here: " << output.toStdString();
        }
        EXPECT_EQ(inside.exitCode(), 0) << output.toStdString();
        // An exit code of 0 is not enough, since a filter that matches no test, or a test that
        // skips itself, also gives 0.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }

    const QString listPath = disk + QStringLiteral("/batch.json");
    const QString lastComment = disk + QStringLiteral("/last-comment.txt");
    const BatchStore store(listPath);
    const QList<BatchEntry> before = rowsOf(3, QStringLiteral("写得清楚"));
    ASSERT_FALSE(store.save(before).has_value());
    ASSERT_FALSE(writeKeptFile(lastComment, "1700000000000\n").has_value());

    // Fill the disk.
    QFile filler(disk + QStringLiteral("/filler"));
    // Without buffering, each write reaches the file system at once, so a full disk shows in the
    // result of write() and not later at close.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    // Ends at the first short or failed write. 64 KiB has room for at most sixteen blocks of 4096
    // bytes, and the two kept files already take some of it.
    while (filler.write(block) == block.size()) {
    }
    filler.close();

    // Forty rows with a long comment need more room than the three rows saved before, and the
    // filler has left none.
    const auto error = store.save(rowsOf(40, QStringLiteral("一条长一些的评论，写满了这一行")));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("磁盘已满"))) << error->toStdString();
    EXPECT_EQ(store.load(), before);

    FastClock clock;
    quillora::site::SiteSession site(
        *quillora::site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:1")));
    MemberSession member(
        site,
        {.lastCommentPath = lastComment, .clock = &clock, .journalFolder = {}, .profileName = {}});
    QSignalSpy failed(&member.poster(), &Poster::keepFailed);
    // Recording a post makes the session write the time of the last comment to lastCommentPath.
    // The failure comes out through the poster's signal before recordPost() returns, so no event
    // loop is needed.
    member.pacer().recordPost();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("磁盘已满")));
    EXPECT_EQ(contentOf(lastComment), "1700000000000\n");
}

// Two programs never hold one list: the second is told who holds it, until the first is done.
TEST(ListLock, OneListOneHolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("batch.json"));
    {
        // The inner scope matters: both locks are destroyed at its end, and only then can the lock
        // taken below succeed.
        const ListLock first(path);
        ASSERT_TRUE(first.locked());
        const ListLock second(path);
        EXPECT_FALSE(second.locked());
        // Both locks belong to this process, so the holder that is named is the test's own process
        // id.
        EXPECT_TRUE(second.holder().contains(QString::number(QCoreApplication::applicationPid())))
            << second.holder().toStdString();
    }
    const ListLock after(path);
    EXPECT_TRUE(after.locked());
}

// A kept list that cannot be read is never taken for an empty one: it is moved aside, named;
// one of a newer version is left as it is.
TEST(BatchStore, WhatCannotBeReadIsSetAsideNotLost) {
    struct Case {
        const char* name;
        QByteArray content;
        KeptList::Status status;
    };
    // The first content breaks off inside a key and is not valid JSON. The last one is valid JSON
    // with a known version, but its rows are an object where a list is expected, so the structure
    // has to be checked too.
    const Case cases[] = {
        {"cut off", R"({"version":2,"rows":[{"link":"/detail/a/1","resourceId":"1","stat)",
         KeptList::Status::Unreadable},
        {"a newer version", R"({"version":9,"rows":[]})", KeptList::Status::Newer},
        {"no batch list", R"({"version":2,"rows":{}})", KeptList::Status::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("batch.json"));
        ASSERT_FALSE(writeKeptFile(path, c.content).has_value());
        const BatchStore store(path);
        const KeptList kept = store.read();
        EXPECT_EQ(kept.status, c.status);
        EXPECT_FALSE(kept.problem.isEmpty());
        if (c.status == KeptList::Status::Unreadable) {
            const auto aside = store.setAside();
            ASSERT_TRUE(aside.has_value());
            EXPECT_TRUE(aside->contains(QStringLiteral(".bad-")));
            // The bytes must be the same as before, so that whatever is still readable in the
            // damaged list can be recovered by hand.
            EXPECT_EQ(contentOf(*aside), c.content);
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}
