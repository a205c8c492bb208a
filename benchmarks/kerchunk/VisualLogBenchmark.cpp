// Opening the log viewer on a log of 100,000 records (400,000 lines), as "Vedi LOG" does: read
// the file, build the window and show it until its list is painted. Reports the time per
// opening and the peak memory the opening adds to the process.

#include "core/MessageService.h"
#include "sections/kerchunk/KerchunkLog.h"
#include "sections/kerchunk/LogSnapshot.h"
#include "sections/kerchunk/VisualLog.h"
#include "text/EightBitFile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QTemporaryDir>
#include <QTime>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int recordCount = 100000;

class NoMessages : public pg::core::MessageService
{
public:
    qint16 ShowMessage(const pg::core::MessageCall&) override { return 0; }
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

// Lets the peak figure start again from the present use.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

QString writeLog(const QString& folder)
{
    const QString path = folder + QStringLiteral("/Log_Ponte_Kerchunk.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    QStringList chunk;
    for (int i = 0; i < recordCount; ++i) {
        pg::kerchunk::RecordValues v;
        v.date = pg::kerchunk::logDate(QDate(2020, 1, 1).addDays(i / 20));
        v.time = QTime(0, 0).addSecs((i * 37) % 86400).toString(QStringLiteral("HH:mm:ss"));
        v.thresholdSeconds = static_cast<qint16>(3 + i % 28);
        v.durations = {static_cast<qint16>(i % 3), static_cast<qint16>(i % 2), 0};
        v.listenOnlyMinutes = static_cast<qint16>(5 + i % 26);
        chunk << pg::kerchunk::logRecord(i % 7 == 0 ? pg::kerchunk::RecordKind::NotStarted
                                                    : pg::kerchunk::RecordKind::Started,
                                         v);
        if (chunk.size() >= 4000) {
            file.write(pg::text::encodeLines(chunk));
            chunk.clear();
        }
    }
    file.write(pg::text::encodeLines(chunk));
    return path;
}

bool exposed(const QWidget& window)
{
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}

void BM_OpenVisualLog(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = writeLog(folder.path());
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the log");
        return;
    }
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    NoMessages messages;
    int rows = 0;
    const long before = statusKb("VmRSS");
    resetPeak();
    for (auto _ : state) {
        pg::kerchunk::LogSnapshot snapshot = pg::kerchunk::LogSnapshot::read(path);
        pg::kerchunk::VisualLog viewer(path, std::move(snapshot), messages);
        viewer.show();
        // Until the window is on the screen, without sleeping between the rounds.
        for (int round = 0; round < 10000 && !exposed(viewer); ++round) {
            QCoreApplication::processEvents();
        }
        if (!exposed(viewer)) {
            state.SkipWithError("the viewer was not shown");
            return;
        }
        viewer.ListBoxRX->viewport()->repaint(); // the list painted, as a person sees it
        rows = viewer.ListBoxRX->model()->rowCount();
        benchmark::DoNotOptimize(rows);
    }
    const double peakMb = double(statusKb("VmHWM") - before) / 1024.0;
    state.counters["file_MB"] = fileMb;
    state.counters["rows"] = rows;
    state.counters["peak_added_MB"] = peakMb;
    state.counters["peak_per_file_size"] = peakMb / fileMb;
}

BENCHMARK(BM_OpenVisualLog)->Unit(benchmark::kMillisecond)->Iterations(10);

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
