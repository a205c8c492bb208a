#include "app/CommandLine.h"
#include "app/OneGuard.h"
#include "app/Rehearse.h"
#include "app/Sections.h"
#include "controls/CaretRest.h"
#include "controls/WindowAccessibility.h"
#include "core/FrmMain.h"
#include "core/Journal.h"
#include "core/Logo.h"
#include "core/MainEngine.h"
#include "core/MessageDialog.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/StartEngine.h"
#include "core/SystemServices.h"
#include "core/Timers.h"
#include "core/TrayLamp.h"
#include "host/Clock.h"
#include "link/LinkMonitor.h"
#include "sim/SimulatedWorld.h"
#include "sim/VirtualClock.h"

#ifdef Q_OS_WIN
#include "core/WindowsSystemServices.h"
#include "host/ComHost.h"

#include <windows.h>
#endif

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSystemTrayIcon>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <optional>

using namespace pg;

namespace {

constexpr int exitBadCommandLine = 2;

// The real node program runs in real time, so the program does too; the simulated world runs on
// virtual time, where every timer falls due at its exact simulated moment at any speed. A rehearsal
// runs as fast as the machine allows, from its scenario's start.
std::unique_ptr<host::Clock> makeClock(const app::CommandLine& options, bool simulatedHost,
                                       const app::RehearsalRun* rehearsal)
{
    if (!simulatedHost) {
        return std::make_unique<host::SystemClock>();
    }
    if (rehearsal != nullptr) {
        auto clock = std::make_unique<sim::VirtualClock>(rehearsal->start());
        clock->setMax();
        return clock;
    }
    const QDateTime start = options.simStart.value_or(QDateTime::currentDateTime());
    auto clock = std::make_unique<sim::VirtualClock>(
        host::Clock::TimePoint(std::chrono::milliseconds(start.toMSecsSinceEpoch())));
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

// A Windows GUI program has no console of its own: what it prints for the help or a rehearsal goes
// to the console it was started from, unless its output was already sent somewhere else.
void printToParentConsole()
{
#ifdef Q_OS_WIN
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    if (app::CommandLine::wantsHelp(argc, argv) || app::CommandLine::wantsRehearsal(argc, argv)) {
        printToParentConsole();
    }
    if (app::CommandLine::wantsHelp(argc, argv)) {
        std::fputs(app::CommandLine::help().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A rehearsal builds states and engines only: a core application, under which a widget made
    // by mistake stops it at once, and which needs no screen.
    const bool rehearsing = app::CommandLine::wantsRehearsal(argc, argv);
    const std::unique_ptr<QCoreApplication> application = rehearsing
                                                              ? std::make_unique<QCoreApplication>(argc, argv)
                                                              : std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ponteguard"));
    std::optional<controls::CaretRest> caretRest;
    if (!rehearsing) {
        controls::installWindowAccessibility();
        caretRest.emplace();
        // Every window, and the task bar, shows the logo at the size the desktop needs.
        QApplication::setWindowIcon(core::Logo::icon());
    }
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTranslator qtItalian;
    if (qtItalian.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtItalian);
    }

    const app::CommandLine options = app::CommandLine::parse(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(options.error), qPrintable(app::CommandLine::usage()));
        return exitBadCommandLine;
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
    QString dataDir = options.dataDir.isEmpty() ? programFolder : QDir(options.dataDir).absolutePath();
    std::unique_ptr<app::RehearsalRun> rehearsal;
    if (!options.rehearse.isEmpty()) {
        QString error;
        rehearsal = app::RehearsalRun::prepare(options, dataDir, error);
        if (rehearsal == nullptr) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return exitBadCommandLine;
        }
        dataDir = rehearsal->dataDir();
    }
    if (!QDir().mkpath(dataDir)) {
        std::fprintf(stderr, "Impossibile creare la cartella dei dati %s\n", qPrintable(dataDir));
    }

    // The real node program on Windows; the simulated one wherever it is asked for or none exists.
#ifdef Q_OS_WIN
    const bool simulatedHost = options.host != QStringLiteral("echolink");
#else
    const bool simulatedHost = true;
#endif
    std::unique_ptr<host::Clock> clock = makeClock(options, simulatedHost, rehearsal.get());
    core::DialogMessageService dialogs(*clock);
    core::MessageService& messages =
        rehearsal != nullptr ? static_cast<core::MessageService&>(*rehearsal) : dialogs;
    core::Journal journal(*clock, dataDir);
    if (rehearsal != nullptr) {
        rehearsal->watch(journal);
    } else {
        dialogs.setJournal(&journal);
    }
    // Nothing shown before the node is guarded waits for a person.
    messages.holdUntilStarted();

    // A rehearsal runs on a copy of the folder and never drives the operator's node.
    std::unique_ptr<app::OneGuard> oneGuard;
    if (rehearsal == nullptr) {
        oneGuard = std::make_unique<app::OneGuard>(dataDir);
        // The copy that started this one ends right after: its lock is waited for.
        constexpr int restartedWaitMs = 30000;
        switch (oneGuard->take(options.restarted ? restartedWaitMs : 0)) {
        case app::OneGuard::Verdict::Guard:
            break;
        case app::OneGuard::Verdict::NoLock:
            journal.recordAndPrint(QStringLiteral("ATTENZIONE: ") + oneGuard->why());
            break;
        case app::OneGuard::Verdict::AnotherGuards:
            journal.recordAndPrint(
                QStringLiteral("Ponteguard terminato (codice di uscita %1): ").arg(app::OneGuard::exitCode) +
                oneGuard->why());
            return app::OneGuard::exitCode;
        }
    }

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
        simulated = std::make_unique<sim::SimulatedWorld>(
            dataDir, programFolder, *clock,
            rehearsal != nullptr ? sim::SimulatedWorld::Window::None : sim::SimulatedWorld::Window::Shown);
        const QString error = simulated->start(options.simControl, messages);
        if (!error.isEmpty()) {
            journal.recordAndPrint(
                QStringLiteral("Ponteguard terminato (codice di uscita %1): ").arg(exitBadCommandLine) +
                error);
            return exitBadCommandLine;
        }
    }
    host::HostFactory& hostFactory = realHost != nullptr ? *realHost : simulated->hostFactory();
    core::SystemServices& system = realSystem != nullptr ? *realSystem : simulated->systemServices();
    core::Services services{hostFactory, *clock, messages, system, dataDir, journal};
    journal.record(
        options.restarted
            ? QStringLiteral("Ponteguard avviato di nuovo dalla copia precedente, terminata per un "
                             "errore interno (vedi Riavvii_Ponteguard.txt)")
            : QStringLiteral("Ponteguard avviato"));
    core::SharedState state;

    core::MainEngine mainEngine(services, state);
    std::unique_ptr<core::FrmMain> frmMain;
    if (rehearsal == nullptr) {
        frmMain = std::make_unique<core::FrmMain>(mainEngine);
    } else {
        // Unseen, the start-up still takes the time it takes on screen: the start window's checks,
        // then the caption typed letter by letter.
        host::Clock& programClock = *clock;
        mainEngine.hooks.runStartWindow = [&services, &state, &mainEngine] {
            core::StartEngine start(services, state);
            start.startAbsentHost = mainEngine.hooks.startAbsentHost;
            start.runToEnd();
        };
        mainEngine.hooks.showWindow = [&mainEngine, &programClock] {
            mainEngine.typeCaption(
                {}, [&programClock](int designMs) { core::waitOnClock(programClock, designMs); });
        };
    }
    link::LinkMonitor linkMonitor(mainEngine);
    const auto sections = app::installSections(mainEngine, linkMonitor, frmMain.get());
    auto* virtualClock = dynamic_cast<sim::VirtualClock*>(clock.get());
    if (virtualClock != nullptr) {
        // Nothing of the simulated world runs past the program's end.
        QObject::connect(&mainEngine, &core::MainEngine::programEnded, virtualClock,
                         &sim::VirtualClock::pause);
    }
    QObject::connect(&mainEngine, &core::MainEngine::programEnded, application.get(),
                     &QCoreApplication::exit);
    if (oneGuard != nullptr && frmMain != nullptr) {
        oneGuard->onShowRequest([window = frmMain.get()] {
            if (window->isVisible() || window->isMinimized()) {
                window->showNormal();
                window->raise();
                window->activateWindow();
            }
        });
    }
    if (simulated != nullptr && frmMain != nullptr) {
        frmMain->addWindowAction(QStringLiteral("Mostra la finestra del Nodo simulato"),
                                 [&simulated] { simulated->showWindow(); });
    }
    bool scenarioDone = false;
    if (rehearsal != nullptr) {
        rehearsal->begin(simulated->driver(), *clock, [&scenarioDone, virtualClock] {
            scenarioDone = true;
            if (virtualClock != nullptr) {
                virtualClock->pause(); // the rehearsal ends at the last line's moment
            }
            QCoreApplication::exit(0);
        });
    }
    if (frmMain != nullptr) {
        frmMain->Form_Load();
    } else {
        mainEngine.load();
    }
    if (mainEngine.hasEnded() || scenarioDone) {
        const int code = mainEngine.hasEnded() ? static_cast<int>(mainEngine.endReason()) : 0;
        return rehearsal != nullptr ? rehearsal->finish(code, *clock) : code;
    }
    if (virtualClock != nullptr) {
        virtualClock->fireInRunsInNextLoop();
    }
    if (rehearsal != nullptr) {
        return rehearsal->finish(QCoreApplication::exec(), *clock);
    }
    if (simulated != nullptr) {
        simulated->placeBeside(frmMain.get());
    }
    // The lamp in the notification area, where the desktop has one.
    std::unique_ptr<core::TrayLampState> trayState;
    std::unique_ptr<core::TrayLamp> tray;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayState = std::make_unique<core::TrayLampState>(mainEngine.panel, state, services);
        tray = std::make_unique<core::TrayLamp>(*trayState, *frmMain);
    }
    return QCoreApplication::exec();
}
