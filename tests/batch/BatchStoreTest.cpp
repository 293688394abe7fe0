#include "run/BatchStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::run;

TEST(BatchStore, KeepsEveryFieldOfEveryRowAndRemovesAnEmptyList) {
    QTemporaryDir dir;
    const BatchStore store(BatchStore::pathFor(dir.path(), QStringLiteral("quillora"),
                                               QStringLiteral("会员/../名字")));
    EXPECT_TRUE(store.path().startsWith(dir.path() + u'/'));
    EXPECT_FALSE(store.path().mid(dir.path().size() + 1).contains(u'/'));
    EXPECT_NE(store.path(), BatchStore::pathFor(dir.path(), QStringLiteral("quillora"),
                                                QStringLiteral("另一个会员")));
    EXPECT_FALSE(store.load().has_value()); // nothing kept yet

    const QList<BatchEntry> rows = {
        {QStringLiteral("1"), QStringLiteral("C&C++ <手册>"), QStringLiteral("4"),
         QStringLiteral("好，\"很\"好\n"), QStringLiteral("5"), BatchState::Sending.toString(),
         QStringLiteral("/detail/a/1"), QStringLiteral("1"), QString()},
        {QStringLiteral("2"), QStringLiteral("B"), QString(), QString(), QString(),
         BatchState::Failed.toString(), QStringLiteral("/detail/a/2"), QStringLiteral("2"),
         QStringLiteral("评论太快")},
    };
    ASSERT_FALSE(store.save(rows).has_value());
    EXPECT_EQ(store.load(), rows);

    ASSERT_FALSE(store.save({}).has_value());
    EXPECT_FALSE(QFile::exists(store.path()));
}

TEST(BatchStore, AFileThatIsNoBatchListReadsAsNone) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    for (const QByteArray& content :
         {QByteArray("not json"), QByteArray(R"({"version":2,"rows":[]})"),
          QByteArray(R"({"version":1,"rows":[{"name":"no link"}]})")}) {
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_FALSE(store.load().has_value()) << content.toStdString();
    }
}
