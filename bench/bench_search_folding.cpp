// Matching a word on a page set as close as a novel's, with the search's
// folding (accents, case, ligatures, line ends) beside the plain
// case-insensitive indexOf it replaces. The folding runs outside the
// engine's lock; a page's share of the engine is its getAllText alone.
#include "dense_pdf.h"
#include "screens/reading/pages/search_folding.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// One dense page as the engine gives it (lines broken by "\r\n"), in
// Portuguese with its accents.
const QString &page()
{
    static const QString text = [] {
        QString joined = velira::densePdf(1).pages.at(0).join(QStringLiteral("\r\n"));
        joined.replace(QStringLiteral("mae"), QStringLiteral("mãe"));
        joined.replace(QStringLiteral("livro"), QStringLiteral("coração"));
        joined.replace(QStringLiteral("segredos"), QStringLiteral("segrêdos"));
        return joined;
    }();
    return text;
}

const QString word = QStringLiteral("coração");

int plainCount()
{
    int found = 0;
    for (qsizetype at = page().indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = page().indexOf(word, at + word.size(), Qt::CaseInsensitive))
        ++found;
    return found;
}

void PlainIndexOf(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(plainCount());
}

void FoldPage(benchmark::State &state)
{
    for (auto _ : state) {
        auto folded = velira::foldPageText(page(), false);
        benchmark::DoNotOptimize(folded);
    }
}

void FoldAndFind(benchmark::State &state)
{
    const velira::SearchOptions options { false, state.range(0) != 0 };
    for (auto _ : state) {
        auto matches
            = velira::findMatches(velira::foldPageText(page(), false), QStringLiteral("coracao"), options);
        benchmark::DoNotOptimize(matches);
    }
}

BENCHMARK(PlainIndexOf)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(FoldPage)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(FoldAndFind)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

class Figures : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_us[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double plain = m_us["PlainIndexOf/min_time:1.000"];
        const double folded = m_us["FoldAndFind/0/min_time:1.000"];
        const double whole = m_us["FoldAndFind/1/min_time:1.000"];
        const int folds = int(
            velira::findMatches(velira::foldPageText(page(), false), QStringLiteral("coracao"), {}).size());
        std::printf(
            "\npage: %lld characters\nplain indexOf: %.1f us a page, folded: %.1f us, whole words: %.1f us "
            "(so %.1f ms for 1000 pages, off the engine's lock)\n",
            static_cast<long long>(page().size()), plain, folded, whole, folded);
        std::printf("search exact: %d hits (\"coração\")\nsearch folded: %d hits (\"coracao\")\n",
                    plainCount(), folds);
    }

private:
    std::map<std::string, double> m_us;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Figures reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
