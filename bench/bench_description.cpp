// A QTextBrowser (what the description view is) given a hostile description (elements nested
// 10 000 and 100 000 deep) as it is and as wrapDescription limits it, the slowest markup found
// within the limits, and limitMarkup alone on the 100 000-deep one and on a 200 KB ordinary
// description.

#include "site/MarkupLimits.h"
#include "site/ResourcePageReader.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextBrowser>
#include <QTextDocument>

#include <limits>

namespace {

using namespace quillora;

// The document wrapDescription made before descriptions were limited.
QString unlimitedDocument(const QString& fragment) {
    return QStringLiteral("<head><style type=\"text/css\">body {background-color: #DADADA}"
                          "p {font-size: 80%}</style></head><body>") +
           fragment + QStringLiteral("</body>");
}

// Elements nested levels deep, text in each, then closed.
QString nested(int levels) {
    return QStringLiteral("<div>层").repeated(levels) + QStringLiteral("</div>").repeated(levels);
}

// Paragraphs of the kind the site's editor writes, to about size characters.
QString ordinary(qsizetype size) {
    QString html;
    for (int n = 0; html.size() < size; ++n) {
        html += QStringLiteral(
                    "<p style=\"text-indent:2em\">第 %1 段：本资源包含<strong>示例代码</strong>与"
                    "<a href=\"https://example.net/doc?id=%1&amp;p=2\">文档</a>，"
                    "适用于 Qt 6 开发。<br>Some English text, &lt;tags&gt; and "
                    "<span style=\"color:#e74c3c\">colour</span>.</p>\n")
                    .arg(n);
    }
    return html;
}

// What the view does with a new description: read the markup and lay it out.
void show(QTextBrowser& view, const QString& document) {
    view.setHtml(document);
    benchmark::DoNotOptimize(view.document()->size());
    QCoreApplication::processEvents();
}

void runView(benchmark::State& state, const QString& document) {
    QTextBrowser view;
    view.resize(600, 400);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        show(view, document);
    }
}

void nestedUnlimited(benchmark::State& state) {
    runView(state, unlimitedDocument(nested(static_cast<int>(state.range(0)))));
}

void nestedLimited(benchmark::State& state) {
    const QString fragment = nested(static_cast<int>(state.range(0)));
    QTextBrowser view;
    view.resize(600, 400);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        show(view, site::wrapDescription(fragment)); // the limiting counts
    }
}

// The slowest markup found that the limits let through: tables nested as deep as they may be,
// the innermost cell filled with paragraphs up to the size limit.
void worstWithinLimits(benchmark::State& state) {
    const site::MarkupLimits limits;
    QString fragment = QStringLiteral("<table border=1><tr><td>").repeated(limits.maxTables);
    while (fragment.size() < limits.maxChars) {
        fragment += QStringLiteral("<p>x</p>");
    }
    runView(state, site::wrapDescription(fragment));
}

void ordinaryLimited(benchmark::State& state) {
    runView(state, site::wrapDescription(ordinary(200 * 1024)));
}

void limitMarkupNested(benchmark::State& state) {
    const QString html = nested(static_cast<int>(state.range(0)));
    const site::MarkupLimits whole{site::MarkupLimits{}.maxDepth,
                                   std::numeric_limits<qsizetype>::max()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(site::limitMarkup(html, whole));
    }
    state.SetBytesProcessed(state.iterations() * html.toUtf8().size());
}

void limitMarkupOrdinary(benchmark::State& state) {
    const QString html = ordinary(200 * 1024);
    const site::MarkupLimits whole{site::MarkupLimits{}.maxDepth,
                                   std::numeric_limits<qsizetype>::max()};
    if (site::limitMarkup(html, whole) != html) {
        state.SkipWithError("the ordinary description does not come back unchanged");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(site::limitMarkup(html, whole));
    }
    state.SetBytesProcessed(state.iterations() * html.toUtf8().size());
}

} // namespace

// Many seconds for one run; the 100 000 case takes minutes and is left out.
BENCHMARK(nestedUnlimited)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(nestedLimited)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(worstWithinLimits)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ordinaryLimited)->Unit(benchmark::kMillisecond);
BENCHMARK(limitMarkupNested)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(limitMarkupOrdinary)->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
