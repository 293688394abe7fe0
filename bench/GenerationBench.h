#pragma once
// What the generation benchmarks share: a stand-in with `rows` pending resources, a comment
// library of 1 000 comments (200 a section), a journal index of the member's earlier comments,
// and one run of the generator (core::BatchGenerationJob, shared by "生成" and `quillora-cli
// batch`) over a batch list, with the sizes checked before the clock starts.

#include "comments/CommentIndex.h"
#include "comments/CommentLibrary.h"
#include "comments/RandomSource.h"
#include "core/batch/BatchGenerationJob.h"
#include "core/batch/BatchList.h"
#include "sandbox/SandboxServer.h"
#include "site/SiteSession.h"

#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace quillora::bench {

// A comment put together from parts drawn from `random`, as different as a member's own; `key`
// fills the parts that take a number.
inline QString drawnComment(comments::RandomSource& random, int key) {
    static const QStringList openings = {
        QStringLiteral("第%1章的例子"),   QStringLiteral("附带的数据库脚本"),
        QStringLiteral("讲义里的案例"),   QStringLiteral("示例工程"),
        QStringLiteral("配套的习题答案"), QStringLiteral("接口文档"),
        QStringLiteral("源码里的注释"),   QStringLiteral("安装说明"),
        QStringLiteral("课件的第二部分"), QStringLiteral("演示视频"),
        QStringLiteral("测试用的数据集"), QStringLiteral("部署脚本"),
        QStringLiteral("前端页面模板"),   QStringLiteral("论文的实验部分"),
        QStringLiteral("电路原理图"),     QStringLiteral("驱动程序"),
    };
    static const QStringList middles = {
        QStringLiteral("都能直接编译运行"),    QStringLiteral("导入后没有报错"),
        QStringLiteral("写得很清楚"),          QStringLiteral("和书上的版本一致"),
        QStringLiteral("在 Windows 上也能用"), QStringLiteral("改两处路径就好"),
        QStringLiteral("解答很完整"),          QStringLiteral("结构清晰"),
        QStringLiteral("比官方的更详细"),      QStringLiteral("用 Qt 6 也能跑"),
        QStringLiteral("省了我不少时间"),      QStringLiteral("步骤一步不落"),
        QStringLiteral("配了详细的图"),        QStringLiteral("数据格式说明齐全"),
        QStringLiteral("注释很到位"),          QStringLiteral("可以直接拿来改"),
    };
    static const QStringList endings = {
        QStringLiteral("，适合入门"),
        QStringLiteral("，课程设计用上了"),
        QStringLiteral("，毕业设计参考了思路"),
        QStringLiteral("，推荐给同学了"),
        QStringLiteral("，只是缺少第%1节的说明"),
        QStringLiteral("，第%1题的思路很巧"),
        QStringLiteral("，期末复习正好用上"),
        QStringLiteral("，比网上零散的资料好"),
        QStringLiteral("，界面部分还可以再完善"),
        QStringLiteral("，对比了三个版本这个最全"),
        QStringLiteral("，英文注释稍多"),
        QStringLiteral("，解压密码在说明里"),
    };
    const auto draw = [&random](const QStringList& parts, int number) {
        const QString part = parts[random.position(parts.size())];
        return part.contains(u'%') ? part.arg(number % 97 + 1) : part;
    };
    // Drawn from the last part to the first, as the libraries measured in bench/README.md were.
    const QString fifth = draw(middles, key + 1);
    const QString fourth = draw(openings, key + 1);
    const QString third = draw(endings, key);
    const QString second = draw(middles, key);
    const QString first = draw(openings, key);
    return first + second + third + u'。' + fourth + fifth;
}

// Comments drawn at random (a fixed seed); `count` of them spread evenly over the five sections.
inline bool writeLibrary(const QString& path, int count) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    comments::RandomSource random(17);
    int key = 0;
    for (int stars = 1; stars <= 5; ++stars) {
        QByteArray section = QStringLiteral("[%1星]\n").arg(stars).toUtf8();
        for (int i = 0; i < count / 5; ++i) {
            ++key;
            section += QStringLiteral("%1=%2\n").arg(key).arg(drawnComment(random, key)).toUtf8();
        }
        file.write(section);
    }
    return file.flush();
}

// The member's earlier comments: `count` of them, each under a resource of its own.
inline void fillJournal(comments::CommentIndex& journal, int count) {
    for (int i = 0; i < count; ++i) {
        journal.add(QStringLiteral("第%1号资源的第%2章例子能直接编译，附带脚本%3")
                        .arg(i)
                        .arg(i % 37)
                        .arg(i % 101),
                    QString::number(900'000 + i), QStringLiteral("资源%1").arg(i));
    }
}

// A stand-in holding `rows` pending resources, each with a comment, answering comment threads
// after `threadDelay`. It serves from a thread of its own, so that what it spends on answering is
// not counted as the generator's processor time.
class StandIn {
public:
    StandIn(int rows, std::chrono::milliseconds threadDelay) {
        sandbox::SandboxData data = sandbox::SandboxData::demo(rows, 20);
        for (int i = 0; i < data.resources.size(); ++i) {
            sandbox::SandboxResource& r = data.resources[i];
            r.kind = sandbox::BlockKind::Pending;
            r.score = 1 + i % 5;
            r.comments = {
                {QStringLiteral("2019-05-02 10:00"), QStringLiteral("other"),
                 QStringLiteral("第%1章的例子能直接编译，改两处路径就好").arg(i % 17 + 1)}};
        }
        // Made in its thread, so that its sockets and timers belong there.
        m_thread.start();
        QObject context;
        context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &context,
            [this, &data, threadDelay] {
                m_server = std::make_unique<sandbox::SandboxServer>(std::move(data));
                m_server->setAnswerDelay(QStringLiteral("/index.php/comment/get_comment_data/"),
                                         threadDelay);
                m_listening = m_server->listen();
            },
            Qt::BlockingQueuedConnection);
    }
    ~StandIn() {
        QMetaObject::invokeMethod(
            m_server.get(), [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool listening() const { return m_listening; }
    const sandbox::SandboxServer& server() const { return *m_server; }

private:
    QThread m_thread;
    std::unique_ptr<sandbox::SandboxServer> m_server;
    bool m_listening = false;
};

inline QList<core::BatchEntry> batchRows(const sandbox::SandboxServer& server) {
    QList<core::BatchEntry> entries;
    for (const sandbox::SandboxResource& r : server.data().resources) {
        core::BatchEntry entry;
        entry.name = r.title;
        entry.link = r.link();
        entry.resourceId = r.id;
        entries.append(entry);
    }
    return entries;
}

// The comments a library holds in all.
inline qsizetype libraryComments(const QString& path) {
    qsizetype count = 0;
    for (const qsizetype section : comments::CommentLibrary(path).countComments()) {
        count += section;
    }
    return count;
}

// One run over `list` (its rows as they are); the rows it filled, none when it failed.
inline std::optional<int> generateOnce(site::SiteSession& session, core::BatchList& list,
                                       comments::RandomSource& random,
                                       const comments::CommentIndex* journal,
                                       const core::RowGeneration& how) {
    QEventLoop loop;
    auto* job = new core::BatchGenerationJob(session,
                                             {.list = list,
                                              .random = random,
                                              .journal = journal,
                                              .how =
                                                  [how] {
                                                      return how;
                                                  }},
                                             &loop); // deletes itself
    std::optional<core::BatchGenerationResult> result;
    QObject::connect(job, &core::BatchGenerationJob::finished, &loop,
                     [&](const core::BatchGenerationResult& ended) {
                         result = ended;
                         loop.quit();
                     });
    job->start();
    loop.exec();
    if (!result || result->interrupted()) {
        return std::nullopt;
    }
    return result->rowsFilled;
}

// The rows given a comment.
inline int rowsWithComments(const core::BatchList& list) {
    int filled = 0;
    for (const core::BatchEntry& entry : list.entries()) {
        filled += !entry.comment.isEmpty();
    }
    return filled;
}

} // namespace quillora::bench
