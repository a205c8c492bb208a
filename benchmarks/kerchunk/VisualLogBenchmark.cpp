// Opening the log viewer as "Vedi LOG" does, until every line of the log is listed and painted:
// on a log of 100,000 records (400,000 lines) and on a log of 1 GiB. Reports the time per opening,
// the peak memory the opening adds to the process, and how late a 100 ms timer of the program
// ticks meanwhile (the program's timers and host events must keep running).

#include "sections/kerchunk/KerchunkLog.h"
#include "sections/kerchunk/LogListModel.h"
#include "sections/kerchunk/LogSnapshot.h"
#include "sections/kerchunk/VisualLog.h"
#include "text/EightBitFile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

constexpr int recordCount = 100000;
constexpr qint64 hugeBytes = qint64(1024) * 1024 * 1024;
constexpr int tickMs = 100;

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

// The records written again and again up to at least minBytes.
QString writeLog(const QString& folder, const QByteArray& block, qint64 minBytes)
{
    const QString path = folder + QStringLiteral("/Log_Ponte_Kerchunk.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    qint64 written = 0;
    do {
        if (file.write(block) != block.size()) {
            return {};
        }
        written += block.size();
    } while (written < minBytes);
    return path;
}

bool exposed(const QWidget& window)
{
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}

// How late a periodic timer of the program ticks.
class TickWatch
{
public:
    TickWatch()
    {
        m_timer.setInterval(tickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_worstMs = std::max(m_worstMs, m_since.restart() - tickMs);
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

// Opens the viewer and returns once the whole log is listed and painted, or false. heldMb: what
// the heap holds then.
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
    rows = viewer.ListBoxRX->model()->rowCount();
    heldMb = heapMb();
    return viewer.model()->snapshot().error().isEmpty();
}

void openViewer(benchmark::State& state, qint64 minBytes)
{
    QTemporaryDir folder;
    const QString path = writeLog(folder.path(), records(recordCount), minBytes);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the log");
        return;
    }
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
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
    const double heapBefore = heapMb();
    for (auto _ : state) {
        ticks.start();
        QElapsedTimer wall;
        wall.start();
        if (!openAndList(path, rows, heldMb)) {
            state.SkipWithError("the log was not read");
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
    state.counters["worst_tick_late_ms"] = double(ticks.worstMs());
}

void BM_OpenVisualLog100kRecords(benchmark::State& state)
{
    openViewer(state, 0);
}

void BM_OpenVisualLog1GiB(benchmark::State& state)
{
    openViewer(state, hugeBytes);
}

BENCHMARK(BM_OpenVisualLog100kRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_OpenVisualLog1GiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
