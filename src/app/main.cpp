#include "app/CommandLine.h"
#include "app/Sections.h"
#include "core/MessageDialog.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/SimulatedSystemServices.h"
#include "core/SystemServices.h"
#include "core/FrmMain.h"
#include "host/Clock.h"
#include "host/SimulatedHost.h"
#include "host/SimulatedNode.h"
#include "host/SimulatedNodeConfig.h"
#include "host/SimulatedNodeDriver.h"
#include "host/SimulatedNodeServer.h"
#include "host/SimulatedNodeWindow.h"
#include "link/LinkMonitor.h"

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

std::unique_ptr<host::Clock> makeClock(const app::CommandLine& options)
{
    if (options.simSpeed == 1.0 && !options.simStart) {
        return std::make_unique<host::SystemClock>();
    }
    const QDateTime start = options.simStart.value_or(QDateTime::currentDateTime());
    return std::make_unique<host::SimulatedClock>(
        host::Clock::TimePoint(std::chrono::milliseconds(start.toMSecsSinceEpoch())), options.simSpeed);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ponteguard"));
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

    std::unique_ptr<host::Clock> clock = makeClock(options);
    core::DialogMessageService messages;

    // The simulated node program: the only host on this platform.
    const host::SimulatedNodeConfig config = host::SimulatedNodeConfig::load(dataDir);
    host::SimulatedNode node(config.setup, *clock);
    host::SimulatedNodeDriver driver(node);
    // What the simulated world records that a script cannot ask once this process has ended.
    bool wasRunning = true;
    bool wasPoweredOff = false;
    node.addObserver([&node, &wasRunning, &wasPoweredOff] {
        if (wasRunning && !node.state().running) {
            std::fprintf(stderr, "Nodo simulato: il programma EchoLink è stato chiuso\n");
        }
        if (!wasPoweredOff && node.state().poweredOff) {
            std::fprintf(stderr, "Nodo simulato: comando di spegnimento del PC registrato (%s)\n", core::powerOffCommand);
        }
        wasRunning = node.state().running;
        wasPoweredOff = node.state().poweredOff;
    });
    host::SimulatedNodeWindow simulatorWindow(driver);
    simulatorWindow.show();
    host::SimulatedNodeServer server(driver);
    if (!options.simControl.isEmpty()) {
        const QString error = server.listen(options.simControl);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "Socket di controllo %s non disponibile: %s\n", qPrintable(options.simControl),
                         qPrintable(error));
            return exitBadCommandLine;
        }
    }
    if (!config.warning.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(config.warning));
        messages.ShowMessage(core::MessageCall::notice(QStringLiteral("\r\n") + config.warning,
                                                       QStringLiteral("Nodo simulato")));
    }

    host::SimulatedHost hostFactory(node);
    core::SimulatedSystemServices system(node, programFolder);
    core::Services services{hostFactory, *clock, messages, system, dataDir};
    core::SharedState state;

    core::FrmMain frmMain(services, state);
    link::LinkMonitor linkMonitor(frmMain);
    const auto sections = app::installSections(frmMain, linkMonitor);
    QObject::connect(&frmMain, &core::FrmMain::programEnded, &application, &QApplication::exit);
    frmMain.Form_Load();
    if (frmMain.hasEnded()) {
        return static_cast<int>(frmMain.endReason());
    }
    return QApplication::exec();
}
