#include "app/CommandLine.h"
#include "app/Sections.h"
#include "sim/SimulatedWorld.h"
#include "controls/CaretRest.h"
#include "sim/VirtualClock.h"
#include "controls/WindowAccessibility.h"
#include "core/MessageDialog.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/SystemServices.h"
#include "core/FrmMain.h"
#include "core/Journal.h"
#include "host/Clock.h"
#include "link/LinkMonitor.h"

#ifdef Q_OS_WIN
#include "core/WindowsSystemServices.h"
#include "host/ComHost.h"
#endif

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <memory>

using namespace pg;

namespace {

constexpr int exitBadCommandLine = 2;

// The real node program runs in real time, so the program does too; the simulated world runs on
// virtual time, where every timer falls due at its exact simulated moment at any speed.
std::unique_ptr<host::Clock> makeClock(const app::CommandLine& options, bool simulatedHost)
{
    if (!simulatedHost) {
        return std::make_unique<host::SystemClock>();
    }
    const QDateTime start = options.simStart.value_or(QDateTime::currentDateTime());
    auto clock =
        std::make_unique<sim::VirtualClock>(host::Clock::TimePoint(std::chrono::milliseconds(start.toMSecsSinceEpoch())));
    switch (options.simSpeed.kind) {
    case sim::ClockSpeed::Kind::Paced:
        clock->setPaced(options.simSpeed.factor);
        break;
    case sim::ClockSpeed::Kind::Max:
        clock->setMax();
        break;
    case sim::ClockSpeed::Kind::Paused:
        clock->pause();
        break;
    }
    return clock;
}

} // namespace

int main(int argc, char* argv[])
{
    if (app::CommandLine::wantsHelp(argc, argv)) {
        std::fputs(app::CommandLine::help().toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ponteguard"));
    controls::installWindowAccessibility();
    controls::CaretRest caretRest;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator qtItalian;
    if (qtItalian.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtItalian);
    }

    const app::CommandLine options = app::CommandLine::parse(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(options.error), qPrintable(app::CommandLine::usage()));
        return exitBadCommandLine;
    }
    const QString programFolder = QApplication::applicationDirPath();
    const QString dataDir = options.dataDir.isEmpty() ? programFolder : QDir(options.dataDir).absolutePath();
    if (!QDir().mkpath(dataDir)) {
        std::fprintf(stderr, "Impossibile creare la cartella dei dati %s\n", qPrintable(dataDir));
    }

    // The real node program on Windows; the simulated one wherever it is asked for or none exists.
#ifdef Q_OS_WIN
    const bool simulatedHost = options.host != QStringLiteral("echolink");
#else
    const bool simulatedHost = true;
#endif
    std::unique_ptr<host::Clock> clock = makeClock(options, simulatedHost);
    core::DialogMessageService messages;
    core::Journal journal(*clock, dataDir);

    std::unique_ptr<sim::SimulatedWorld> simulated;
    std::unique_ptr<host::HostFactory> realHost;
    std::unique_ptr<core::SystemServices> realSystem;
#ifdef Q_OS_WIN
    if (!simulatedHost) {
        // The node program is a program of its own: never load its classes into this process.
        realHost = std::make_unique<host::ComHost>(host::ComHost::Activation::OutOfProcess);
        realSystem = std::make_unique<core::WindowsSystemServices>();
    }
#endif
    if (realHost == nullptr) {
        simulated = std::make_unique<sim::SimulatedWorld>(dataDir, programFolder, *clock);
        const QString error = simulated->start(options.simControl, messages);
        if (!error.isEmpty()) {
            journal.recordAndPrint(QStringLiteral("Ponteguard terminato (codice di uscita %1): ").arg(exitBadCommandLine) +
                                   error);
            return exitBadCommandLine;
        }
    }
    host::HostFactory& hostFactory = realHost != nullptr ? *realHost : simulated->hostFactory();
    core::SystemServices& system = realSystem != nullptr ? *realSystem : simulated->systemServices();
    core::Services services{hostFactory, *clock, messages, system, dataDir, journal};
    journal.record(QStringLiteral("Ponteguard avviato"));
    core::SharedState state;

    core::FrmMain frmMain(services, state);
    link::LinkMonitor linkMonitor(frmMain);
    const auto sections = app::installSections(frmMain, linkMonitor);
    QObject::connect(&frmMain, &core::FrmMain::programEnded, &application, &QApplication::exit);
    if (simulated != nullptr) {
        frmMain.addWindowAction(QStringLiteral("Mostra la finestra del Nodo simulato"),
                                [&simulated] { simulated->showWindow(); });
    }
    frmMain.Form_Load();
    if (frmMain.hasEnded()) {
        return static_cast<int>(frmMain.endReason());
    }
    if (simulated != nullptr) {
        simulated->placeBeside(&frmMain);
    }
    return QApplication::exec();
}
