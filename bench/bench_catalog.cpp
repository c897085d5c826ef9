// Decoding a 10,000-book catalog answer into records, beside a plain parse
// of the same bytes. Prints both and their ratio.
#include "catalog_sample.h"
#include "service/catalog_payload.h"
#include "service/payload_decoding.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Measures two ways of reading the same bytes with Google Benchmark: a bare JSON parse and the
// decoding into catalog records. The bytes are made once, at the first call, and both benchmarks
// fetch them ahead of their timed loop. RatioReporter stores each run's time under its name and
// compares the two when all runs have ended.
const QByteArray &answer()
{
    static const QByteArray bytes = makeCatalogAnswer(10000);
    return bytes;
}

void PlainParse(benchmark::State &state)
{
    const QByteArray &bytes = answer();
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void DecodeCatalog(benchmark::State &state)
{
    const QByteArray &bytes = answer();
    for (auto _ : state) {
        auto catalog = velira::catalogFromPayload(velira::decodePayload(200, bytes, velira::catalogShape()));
        benchmark::DoNotOptimize(catalog);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The unit also sets what GetAdjustedRealTime() returns, so the summary's ms depend on it.
BENCHMARK(PlainParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DecodeCatalog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_ms[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // The library adds the minimum time to a benchmark's name, so these keys have to change
        // with MinTime(2.0). For a name not in the map operator[] gives 0, and with a parse time
        // of 0 no summary is printed.
        const double parse = m_ms["PlainParse/min_time:2.000"];
        const double decode = m_ms["DecodeCatalog/min_time:2.000"];
        if (parse > 0)
            std::printf("\nanswer: %.2f MB, 10000 books\nplain parse: %.2f ms, records: %.2f ms, ratio %.3f (aim <= 1.2)\n",
                        answer().size() / 1e6, parse, decode, decode / parse);
    }

private:
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
