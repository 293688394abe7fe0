// Reading one history page of 20 entries: the entry walk with its inner patterns, as the fetch
// does it for every page. Throughput counts the page's UTF-8 bytes (its size on the wire).

#include "sandbox/SandboxPages.h"
#include "site/HistoryPageReader.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quillora;

// The stand-in's page of 20 entries; `padding` bytes of ordinary site chrome (navigation,
// scripts, footers) before and after it, as the real pages carry.
QString historyPage(qsizetype padding) {
    sandbox::SandboxData data = sandbox::SandboxData::demo(20, 20);
    QString page = sandbox::SandboxPages::historyPage(data, 1);
    QString chrome;
    while (chrome.size() < padding / 2) {
        chrome += QStringLiteral(
                      "<li class=\"nav_item\"><a href=\"/nav/%1\" title=\"栏目\">导航 %1</a></li>\n"
                      "<script type=\"text/javascript\">var c%1 = {\"k\": %1};</script>\n")
                      .arg(chrome.size());
    }
    const qsizetype body = page.indexOf(QStringLiteral("<body>")) + 6;
    page.insert(body, chrome);
    page.insert(page.indexOf(QStringLiteral("</body>")), chrome);
    return page;
}

void readPage(benchmark::State& state) {
    const QString page = historyPage(state.range(0));
    const auto bytes = page.toUtf8().size();
    for (auto _ : state) {
        const site::DownloadEntries entries = site::readHistoryEntries(page);
        benchmark::DoNotOptimize(entries);
        if (entries.size() != 19) { // one of the demo's first twenty blocks is skipped
            state.SkipWithError("unexpected entry count");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["page_bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(readPage)->Arg(0)->Arg(60'000)->Arg(200'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
