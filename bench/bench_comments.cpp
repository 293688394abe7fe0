// The comment library and the synonym spinner: one spin of a long comment, the table read it
// starts with, the start-up count and one pick from a library of 10 000 comments.
#include "comments/CommentLibrary.h"
#include "comments/SpinSynonyms.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace quillora::comments;
using namespace Qt::StringLiterals;

namespace {

// 200 characters with a dozen phrases of the table, blanks and ASCII punctuation.
QString longComment() {
    const QString sentence =
        u"谢谢分享, 这个资料很详细, 适合初学者. 不过有点旧, 好像安装不上, 试了几次还是运行不了. "_s;
    QString comment;
    while (comment.size() < 200) {
        comment += sentence;
    }
    return comment.left(200);
}

// A UTF-8 library of 10 000 comments, 2 000 per section, in a temporary folder.
class GeneratedLibrary {
public:
    GeneratedLibrary() {
        if (!m_dir.isValid()) {
            throw std::runtime_error("no temporary folder");
        }
        QByteArray text;
        for (int stars = 1; stars <= 5; ++stars) {
            text += '[' + QByteArray::number(stars) + "星]\n";
            for (int i = 1; i <= 2000; ++i) {
                text += QByteArray::number(i) + "=第" + QByteArray::number(i) +
                        "条评论：资源很好，内容详细，适合初学者，谢谢分享！\n";
            }
        }
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            throw std::runtime_error("cannot write the library");
        }
    }

    QString path() const { return m_dir.filePath(u"评论列表.ini"_s); }

private:
    QTemporaryDir m_dir;
};

void SpinLongComment(benchmark::State& state) {
    const QString comment = longComment();
    if (comment.size() != 200) {
        state.SkipWithError("the comment is not 200 characters long");
        return;
    }
    RandomSource random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(spinSynonyms(comment, random));
    }
}
BENCHMARK(SpinLongComment);

// The share of a spin that reads the table from the resources and splits it.
void ReadSynonymTable(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SynonymTable::builtIn());
    }
}
BENCHMARK(ReadSynonymTable);

void CountLibrary(benchmark::State& state) {
    const GeneratedLibrary generated;
    const CommentLibrary library(generated.path());
    if (library.readSections().size() != 5 ||
        CommentLibrary::commentsOf(library.readSections(), 3).size() != 2000) {
        state.SkipWithError("the library does not hold 5 sections of 2 000 comments");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.countComments());
    }
}
BENCHMARK(CountLibrary)->Unit(benchmark::kMillisecond);

void PickFromLibrary(benchmark::State& state) {
    const GeneratedLibrary generated;
    const CommentLibrary library(generated.path());
    if (CommentLibrary::commentsOf(library.readSections(), 4).size() != 2000) {
        state.SkipWithError("the library's section does not hold 2 000 comments");
        return;
    }
    RandomSource random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(library.pickComment(4, random));
    }
}
BENCHMARK(PickFromLibrary)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
