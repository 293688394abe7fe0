// unescapeUnicode on a comment-data answer of about 200 KB, built the way the site writes them:
// one JSONP string holding the thread's markup, Chinese text as \uXXXX, "/" and '"' escaped.

#include "site/ScriptText.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

QString escapedThread(qsizetype minimumSize) {
    // "资源很好，谢谢分享！" and "内容完整，可以直接使用。"
    const QString comments[] = {
        QStringLiteral(R"(\u8d44\u6e90\u5f88\u597d\uff0c\u8c22\u8c22\u5206\u4eab\uff01)"),
        QStringLiteral(
            R"(\u5185\u5bb9\u5b8c\u6574\uff0c\u53ef\u4ee5\u76f4\u63a5\u4f7f\u7528\u3002 ok)"),
    };
    QString thread = QStringLiteral("\rjsonp1700000000000({\"succ\":1,\"data\":\"");
    for (int n = 0; thread.size() < minimumSize; ++n) {
        thread +=
            QStringLiteral(R"(<dl class=\"comment_item\"><dt><span class=\"fr\">2024-01-02 10:)") +
            QString::number(10 + n % 50) +
            QStringLiteral(R"(:00<\/span><a href=\"https:\/\/blog.example.net\/user)") +
            QString::number(n) + QStringLiteral(R"(\" class=\"user_name\">user)") +
            QString::number(n) + QStringLiteral(R"(<\/a><\/dt><dd>)") + comments[n % 2] +
            QStringLiteral(R"(<\/dd><dd class=\"star\"><dfn class=\"star_full\"><\/dfn>)"
                           R"(<dfn class=\"star_full\"><\/dfn><\/dd><\/dl>\n)");
    }
    thread += QStringLiteral("\",\"total\":42})");
    return thread;
}

void UnescapeCommentThread(benchmark::State& state) {
    const QString thread = escapedThread(200 * 1024);
    if (quillora::site::unescapeUnicode(thread).isEmpty()) {
        state.SkipWithError("the thread does not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillora::site::unescapeUnicode(thread));
    }
    // The answer is ASCII: one character per byte received.
    state.SetBytesProcessed(state.iterations() * thread.size());
}
BENCHMARK(UnescapeCommentThread);

} // namespace

BENCHMARK_MAIN();
