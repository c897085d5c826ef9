// What hostile answers cost: the process's resident size before, at its
// peak and after each answer, the bytes the server got out before the
// client stopped, and how long the failure took; beside plain answers of
// ordinary size as the baseline. Prints figures, asserts nothing. Linux
// only (reads /proc/self/status; resets the peak with /proc/self/clear_refs).
#include "scripted_server.h"
#include "service/http_exchange.h"
#include "service/payload_decoding.h"
#include "service/premium_api.h"
#include "service/service_errors.h"
#include "task_runner.h"
#include "ui/allocator_policy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>

#include <cstdio>

using namespace velira;
using namespace std::chrono_literals;

namespace {

// Sends a series of scripted answers through the application's own API client and transfer code,
// one after another in a single process. For each case main installs a reply on the server and
// gives measure a callable, catalog or fetch, that runs the request and returns its outcome as
// text; print writes the row. The server runs in the same process, so its memory is in the
// resident figures too. Cases are not isolated: each starts from whatever the earlier ones left
// resident, which is why each row has its own before value.
constexpr qint64 MiB = 1024 * 1024;

// The field is given with its colon, which is cut off with it: a line "VmRSS:  20480 kB" leaves
// "20480 kB" after trimming, and its first word gives 20480. The result is -1 when the file does
// not open or no line starts with the field.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go because files under /proc report a size of 0, so a loop on atEnd() could stop
    // before the first line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Writing 5 makes the kernel set VmHWM back to the present resident size. Without it the peaks
// after a large answer would still show that answer's.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Figures
{
    double before = 0;
    double peak = 0;
    double after = 0;
    double sentMiB = 0;
    qint64 ms = 0;
    QString outcome;
};

template<typename Run> Figures measure(ScriptedServer &server, Run run)
{
    QCoreApplication::processEvents();
    Figures figures;
    const qint64 sentBefore = server.bodyBytesSent();
    figures.before = double(statusKiB("VmRSS:")) / 1024;
    // Comes after the before figure and right ahead of the run, so the peak starts from about that
    // figure and covers this run alone.
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    figures.outcome = run();
    figures.ms = clock.elapsed();
    figures.peak = double(statusKiB("VmHWM:")) / 1024;
    // Let the reply's deferred deletion and the server's threads settle.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    figures.after = double(statusKiB("VmRSS:")) / 1024;
    figures.sentMiB = double(server.bodyBytesSent() - sentBefore) / MiB;
    return figures;
}

void print(const char *name, const Figures &f)
{
    std::printf("%-44s %8.0f %8.0f %8.0f %+7.0f %9.1f %7lld  %s\n", name, f.before, f.peak, f.after,
                f.after - f.before, f.sentMiB, static_cast<long long>(f.ms), qPrintable(f.outcome));
    std::fflush(stdout);
}

template<typename T> QString outcomeText(const TaskOutcome<T> &outcome)
{
    // Looked at before the error, so that a task still unfinished at its time limit is not
    // reported as ok.
    if (!outcome.done)
        return QStringLiteral("no end");
    return outcome.error ? errorText(outcome.error) : QStringLiteral("ok");
}

// The rules the book's download passes to the transfer.
TransferRules bookRules()
{
    TransferRules rules;
    rules.silenceLimit = 30s;
    // The 1536 MiB book below goes past this limit; the answer that announces 500 MiB stays under
    // it, so its length alone does not break the rule.
    rules.sizeLimit = 512 * MiB;
    rules.wipeBuffers = true;
    return rules;
}

} // namespace

int main(int argc, char **argv)
{
    returnLargeBlocksToSystem(); // as the application does
    QCoreApplication app(argc, argv);
    QNetworkAccessManager http;
    ScriptedServer server(testCertificates().server);
    PremiumApiOptions options;
    options.site = server.baseUrl().toString();
    options.trustedCertificates = testCertificates().caCertificates();
    PremiumApi api(http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);
    const QByteArray catalogPath = "/api/premium-mobile.php";
    const QByteArray book = "%PDF-1.7 0123456789abcdefghijklmnopqrstuvwxyz\n";

    const auto catalog = [&] { return outcomeText(runTask(api.catalogPayload(), 120000)); };
    const auto fetch = [&](const char *path) {
        HttpRequest request;
        request.url = server.url(path);
        request.deadline = 0ms;
        return outcomeText(
            runTask(transfer(http, request, options.trustedCertificates, bookRules()), 120000));
    };

    std::printf("%-44s %8s %8s %8s %7s %9s %7s  %s\n", "answer", "before", "peak", "after", "kept", "sent MB",
                "ms", "outcome");
    std::printf("%-44s %8s %8s %8s %7s\n", "", "(MB resident)", "", "", "");

    // Baseline: answers of ordinary size.
    {
        QByteArray books = "{\"books\":[";
        for (int i = 0; i < 2000; ++i)
            books += "{\"id\":\"" + QByteArray::number(i) + "\",\"title\":\"Obra\",\"price\":39.9},";
        // Each entry of the loop ends in a comma, so one without a comma has to close the list for
        // the JSON to be valid.
        books += "{\"id\":\"last\"}]}";
        server.script("GET", catalogPath, ScriptedReply::json(200, books));
        print("baseline: a catalog of 2,000 books", measure(server, catalog));
        server.script("GET", "/plain.pdf", ScriptedReply { 200, {}, book }.repeatedTo(20 * MiB, true));
        print("baseline: a 20 MB book with a length", measure(server, [&] { return fetch("/plain.pdf"); }));
    }

    server.script("GET", catalogPath,
                  ScriptedReply::json(200, "{\"books\":[{\"id\":\"1\",\"title\":\"x\"}]}")
                      .repeatedTo(qint64(1536) * MiB, false));
    print("1.5 GB catalog, chunked", measure(server, catalog));

    server.script("GET", catalogPath,
                  ScriptedReply::json(200, "{\"x\":[{},{},{},{},{},{},{},{}],").repeatedTo(100 * MiB, true));
    print("100 MB catalog of tiny objects, with length", measure(server, catalog));

    {
        // Within the bound: what decoding such an answer costs (the server's
        // own copy of the body, about 60 MB, is in these figures).
        QByteArray tiny = "{\"books\":[],\"x\":[{}";
        // Room for the whole text at once: the loop adds 24 bytes a turn and stops less than 24
        // bytes past 60 MiB, so the string does not grow by reallocation while it is filled.
        tiny.reserve(61 * MiB);
        while (tiny.size() < 60 * MiB)
            tiny += ",{},{},{},{},{},{},{},{}";
        tiny += "]}";
        server.script("GET", catalogPath, ScriptedReply::json(200, tiny));
        print("60 MB catalog of tiny objects, within", measure(server, catalog));

        // The same tiny objects as books, every one a record of its own.
        QByteArray empty = "{\"books\":[{}";
        empty.reserve(61 * MiB);
        while (empty.size() < 60 * MiB)
            empty += ",{},{},{},{},{},{},{},{}";
        empty += "]}";
        server.script("GET", catalogPath, ScriptedReply::json(200, empty));
        print("60 MB catalog of {} books, within", measure(server, catalog));

        // As many of them as a list keeps.
        QByteArray most = "{\"books\":[{}";
        // Counts from 1 because the text already holds one {}, so the list ends up with exactly
        // listEntryLimit entries.
        for (std::size_t i = 1; i < listEntryLimit; ++i)
            most += ",{}";
        most += "]}";
        server.script("GET", catalogPath, ScriptedReply::json(200, most));
        print("catalog of 131,072 {} books (the most kept)", measure(server, catalog));
        server.script("GET", catalogPath, ScriptedReply::json(200, "{}"));
    }

    server.script("GET", "/huge.pdf", ScriptedReply { 200, {}, book }.repeatedTo(qint64(1536) * MiB, false));
    print("1.5 GB book without a length", measure(server, [&] { return fetch("/huge.pdf"); }));

    server.script("GET", "/short.pdf",
                  ScriptedReply { 200, {}, QByteArray(64 * 1024, 'b') }.cutShortAt(500 * MiB));
    print("500 MB announced, 64 KB sent, closed", measure(server, [&] { return fetch("/short.pdf"); }));
    // The same address and reply once more: a kept figure that grows again would point to memory
    // left behind by each failure.
    print("  ... and again (Tentar novamente)", measure(server, [&] { return fetch("/short.pdf"); }));
    return 0;
}
