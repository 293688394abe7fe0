// Loading a large cookies.txt into the session's jar: all at once against one by one.
#include "site/NetscapeCookieFile.h"
#include "site/SiteCookieJar.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

using namespace quillora::site;

namespace {

// Times the parsing of a generated cookies file, and the filling of a jar with its cookies in one
// call or in one call per cookie. The text or the cookie list is made before the timed loop, and a
// benchmark ends early when the number of cookies read differs from its argument. The two ways of
// inserting share the size of 10 000, where their times compare directly.
QByteArray cookiesFile(int lines) {
    QByteArray text = "# Netscape HTTP Cookie File\n";
    for (int i = 0; i < lines; ++i) {
        // For i = 100 this gives host 3 and name100: the 97 hosts come round again, the names do
        // not, so no two lines share name, domain and path.
        text += ".host" + QByteArray::number(i % 97) + ".example\tTRUE\t/\tFALSE\t0\tname" +
                QByteArray::number(i) + "\tvalue\n";
    }
    return text;
}

// The cookies read must be as many as the file's lines, or the benchmark times something else.
bool readAll(benchmark::State& state, const QList<QNetworkCookie>& cookies) {
    if (cookies.size() != state.range(0)) {
        state.SkipWithError("the file did not give one cookie a line");
        return false;
    }
    return true;
}

void insertAtOnce(benchmark::State& state) {
    const QList<QNetworkCookie> cookies =
        readNetscapeCookies(cookiesFile(static_cast<int>(state.range(0))));
    if (!readAll(state, cookies)) {
        return;
    }
    for (auto _ : state) {
        // A new jar each turn, so that no turn meets the cookies of the one before; making it is
        // timed too.
        SiteCookieJar jar({QUrl(QStringLiteral("https://download.example"))});
        jar.insertCookies(cookies);
        benchmark::DoNotOptimize(jar.cookies().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void insertOneByOne(benchmark::State& state) {
    const QList<QNetworkCookie> cookies =
        readNetscapeCookies(cookiesFile(static_cast<int>(state.range(0))));
    if (!readAll(state, cookies)) {
        return;
    }
    for (auto _ : state) {
        SiteCookieJar jar({QUrl(QStringLiteral("https://download.example"))});
        for (const QNetworkCookie& cookie : cookies) {
            jar.insertCookie(cookie);
        }
        benchmark::DoNotOptimize(jar.cookies().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void readFile(benchmark::State& state) {
    const QByteArray text = cookiesFile(static_cast<int>(state.range(0)));
    if (!readAll(state, readNetscapeCookies(text))) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(readNetscapeCookies(text).size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(readFile)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(insertAtOnce)->Arg(10'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
// One turn per size: a single filled jar is the whole measurement.
BENCHMARK(insertOneByOne)->Arg(10'000)->Arg(30'000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
