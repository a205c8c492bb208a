// Opening the log viewer as "Vedi LOG" does, until every line of the log is listed and painted,
// then scrolling it end to end: on a log of 100,000 records (400,000 lines) and of 1,000,000
// records; with --large also on a log of exactly the 2 GiB the viewer lists, and on one of
// 10,000,000 records (about 4 GiB, of which the newest 2 GiB are listed). Reports the time per
// opening, the peak memory the opening adds to the process, and the longest step that held the
// event loop meanwhile. Each opening must list exactly the lines the file holds within the limit.
//
// Goal: the program's timers and host events keep running while the viewer opens and scrolls, no
// timer more than 100 ms late: no single step may hold the event loop longer than that. The
// benchmark exits 1 when a log misses it, 2 when a log could not be written or read.

#include "sections/kerchunk/KerchunkLog.h"
#include "sections/kerchunk/LogListModel.h"
#include "sections/kerchunk/LogSnapshot.h"
#include "sections/kerchunk/VisualLog.h"
#include "text/EightBitFile.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int recordCount = 100000;
constexpr qint64 limitBytes = pg::kerchunk::LogLimits{}.maxBytes;
constexpr qint64 goalBlockMs = 100;
// The probe's period: a step that holds the loop longer than this shows as a late tick.
constexpr int probeMs = 5;

// Longest blocking step of each benchmark, judged after the run; and whether one failed.
std::vector<std::pair<std::string, qint64>> longestBlocks;
bool runFailed = false;

// The application, telling which event held the loop longest: where to look when the goal is missed.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0) {
            return QApplication::notify(receiver, event);
        }
        const char* const className = receiver->metaObject()->className();
        const int type = event->type();
        ++m_depth;
        QElapsedTimer spent;
        spent.start();
        const bool result = QApplication::notify(receiver, event);
        const qint64 ms = spent.elapsed();
        --m_depth;
        if (ms > longestMs) {
            longestMs = ms;
            longest = std::string(className) + ", event " + std::to_string(type);
        }
        return result;
    }

    static inline qint64 longestMs = 0;
    static inline std::string longest;

private:
    int m_depth = 0;
};

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stol(line.substr(key.size() + 1));
        }
    }
    return -1;
}

// Lets the peak figure start again from the present use, after the memory freed by the making of
// the log has gone back to the system.
void resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Bytes the heap holds in use, mapped blocks included.
double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

QByteArray records(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        pg::kerchunk::RecordValues v;
        v.date = pg::kerchunk::logDate(QDate(2020, 1, 1).addDays(i / 20));
        v.time = QTime(0, 0).addSecs((i * 37) % 86400).toString(QStringLiteral("HH:mm:ss"));
        v.thresholdSeconds = static_cast<qint16>(3 + i % 28);
        v.durations = {static_cast<qint16>(i % 3), static_cast<qint16>(i % 2), 0};
        v.listenOnlyMinutes = static_cast<qint16>(5 + i % 26);
        lines << pg::kerchunk::logRecord(i % 7 == 0 ? pg::kerchunk::RecordKind::NotStarted
                                                    : pg::kerchunk::RecordKind::Started,
                                         v);
    }
    return pg::text::encodeLines(lines);
}

// The records written again and again up to at least minBytes, or to exactly that many bytes when
// exact (the last record then cut short).
QString writeLog(const QString& folder, const QByteArray& block, qint64 minBytes, bool exact = false)
{
    const QString path = folder + QStringLiteral("/Log_Ponte_Kerchunk.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    qint64 written = 0;
    do {
        const qint64 part = exact ? std::min<qint64>(block.size(), minBytes - written) : block.size();
        if (file.write(block.constData(), part) != part) {
            return {};
        }
        written += part;
    } while (written < minBytes);
    return path;
}

// The rows the viewer must list for a file of the block repeated up to fileBytes (none of its
// lines is blank): every line that starts within the newest limitBytes.
qint64 expectedRows(const QByteArray& block, qint64 fileBytes)
{
    std::vector<qint64> starts; // the lines' starts within the block
    for (qsizetype at = 0; at < block.size();) {
        starts.push_back(at);
        const qsizetype end = block.indexOf('\n', at);
        at = end < 0 ? block.size() : end + 1;
    }
    const auto startsBefore = [&](qint64 offset) {
        const qint64 whole = offset / block.size();
        const qint64 rest = offset % block.size();
        return whole * qint64(starts.size()) +
               qint64(std::lower_bound(starts.begin(), starts.end(), rest) - starts.begin());
    };
    const qint64 base = std::max<qint64>(0, fileBytes - limitBytes);
    return startsBefore(fileBytes) - startsBefore(base);
}

bool exposed(const QWidget& window)
{
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}

// The longest time the event loop was held: a fast precise timer, and how much later than its
// period each tick came. A timer of the program due meanwhile is late by as much.
class TickWatch
{
public:
    TickWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(probeMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_worstMs = std::max(m_worstMs, m_since.restart() - probeMs);
            ++m_ticks;
        });
    }
    void start()
    {
        m_since.start();
        m_timer.start();
    }
    // Waits for one more tick, so that a freeze at the very end is counted too.
    void finish()
    {
        const int ticks = m_ticks;
        while (m_ticks == ticks) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        m_timer.stop();
    }
    qint64 worstMs() const { return m_worstMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_worstMs = 0;
    int m_ticks = 0;
};

// Lets the loop run a little, as the program's would between two user actions.
void breathe()
{
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < 2 * probeMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, probeMs);
    }
}

// Drags the list to the end, the middle and back to the start, then pages down, each step painted.
void scrollThrough(QAbstractItemView& list)
{
    QScrollBar* bar = list.verticalScrollBar();
    const int positions[] = {bar->maximum(), bar->maximum() / 2, bar->maximum() / 3, bar->minimum()};
    for (const int position : positions) {
        bar->setValue(position);
        list.viewport()->repaint();
        breathe();
    }
    for (int page = 0; page < 5; ++page) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        list.viewport()->repaint();
        breathe();
    }
}

// Opens the viewer and returns once the whole log is listed, painted and scrolled through, or
// false. heldMb: what the heap holds then.
bool openAndList(const QString& path, int& rows, double& heldMb)
{
    pg::kerchunk::VisualLog viewer(pg::kerchunk::LogSnapshot::open(path), [](const QString&, bool) {});
    viewer.show();
    // Until the last row has its place in the list: every row is laid out.
    const auto laidOut = [&] {
        const QAbstractItemModel* model = viewer.ListBoxRX->model();
        return !viewer.ListBoxRX->visualRect(model->index(model->rowCount() - 1, 0)).isEmpty();
    };
    while (!exposed(viewer) || !viewer.model()->isListed() || !laidOut()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    viewer.ListBoxRX->viewport()->repaint();
    breathe();
    scrollThrough(*viewer.ListBoxRX);
    rows = viewer.ListBoxRX->model()->rowCount();
    heldMb = heapMb();
    return viewer.model()->snapshot().error().isEmpty();
}

void openViewer(benchmark::State& state, const char* name, qint64 minBytes, bool exact = false)
{
    QTemporaryDir folder;
    const QByteArray block = records(recordCount);
    const QString path = writeLog(folder.path(), block, minBytes, exact);
    if (path.isEmpty()) {
        runFailed = true;
        state.SkipWithError("cannot write the log");
        return;
    }
    const qint64 fileBytes = QFileInfo(path).size();
    const qint64 wantedRows = expectedRows(block, fileBytes);
    const double fileMb = double(fileBytes) / (1024.0 * 1024.0);
    // Fonts, styles and the window system are set up once by any first window: not counted.
    {
        QTemporaryDir small;
        int rows = 0;
        double held = 0;
        openAndList(writeLog(small.path(), records(10), 0), rows, held);
    }
    int rows = 0;
    double heldMb = 0;
    TickWatch ticks;
    resetPeak();
    const long before = statusKb("VmRSS");
    TimedApplication::longestMs = 0;
    const double heapBefore = heapMb();
    for (auto _ : state) {
        ticks.start();
        QElapsedTimer wall;
        wall.start();
        if (!openAndList(path, rows, heldMb)) {
            runFailed = true;
            state.SkipWithError("the log was not read");
            return;
        }
        if (rows != wantedRows) {
            runFailed = true;
            std::printf("Log di %s: %d righe elencate invece di %lld\n", name, rows,
                        static_cast<long long>(wantedRows));
            state.SkipWithError("the log was not listed whole");
            return;
        }
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        ticks.finish();
    }
    const double peakMb = double(statusKb("VmHWM") - before) / 1024.0;
    state.counters["file_MB"] = fileMb;
    state.counters["rows"] = rows;
    state.counters["peak_added_MB"] = peakMb;
    state.counters["peak_per_file_size"] = peakMb / fileMb;
    state.counters["heap_held_MB"] = heldMb - heapBefore;
    state.counters["longest_block_ms"] = double(ticks.worstMs());
    longestBlocks.emplace_back(name, ticks.worstMs());
    std::printf("Log di %s: evento più lungo %lld ms (%s)\n", name,
                static_cast<long long>(TimedApplication::longestMs), TimedApplication::longest.c_str());
}

void BM_OpenVisualLog100kRecords(benchmark::State& state)
{
    openViewer(state, "100.000 record", 0);
}

void BM_OpenVisualLog1MRecords(benchmark::State& state)
{
    // Ten times the 100,000 records: the file is written until it holds them all.
    openViewer(state, "1.000.000 record", 10 * records(recordCount).size());
}

void BM_OpenVisualLog2GiB(benchmark::State& state)
{
    openViewer(state, "2 GiB", limitBytes, true);
}

void BM_OpenVisualLog10MRecords(benchmark::State& state)
{
    // Past the limit: only the newest 2 GiB are listed.
    openViewer(state, "10.000.000 record", 100 * records(recordCount).size());
}

BENCHMARK(BM_OpenVisualLog100kRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_OpenVisualLog1MRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The logs of 2 GiB and more take minutes and as much disk: only when asked for.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") == 0) {
            benchmark::RegisterBenchmark("BM_OpenVisualLog2GiB", BM_OpenVisualLog2GiB)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(2);
            benchmark::RegisterBenchmark("BM_OpenVisualLog10MRecords", BM_OpenVisualLog10MRecords)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(2);
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    TimedApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool met = true;
    for (const auto& [name, blockMs] : longestBlocks) {
        const bool ok = blockMs <= goalBlockMs;
        met = met && ok;
        std::printf("Log di %s: passo più lungo che ferma il ciclo degli eventi %lld ms "
                    "(obiettivo: al massimo %lld ms): %s\n",
                    name.c_str(), static_cast<long long>(blockMs), static_cast<long long>(goalBlockMs),
                    ok ? "raggiunto" : "MANCATO");
    }
    if (runFailed || longestBlocks.empty()) {
        std::printf(runFailed ? "Misura fallita: un log non è stato scritto o letto\n"
                              : "Misura fallita: nessun log misurato\n");
        return 2;
    }
    return met ? 0 : 1;
}
