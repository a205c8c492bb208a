#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <cmath>

namespace pg::app {

namespace {
constexpr double maxSpeed = 3600.0;

// The node programs this build can drive; the first is the default.
QStringList knownHosts()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("echolink"), QStringLiteral("simulated")};
#else
    return {QStringLiteral("simulated")};
#endif
}
} // namespace

QString CommandLine::usage()
{
    return QStringLiteral(
        "Uso: ponteguard [--data-dir CARTELLA] [--host simulated] [--sim-control NOME]\n"
        "                [--sim-speed N] [--sim-start AAAA-MM-GGTHH:MM:SS]\n");
}

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine result;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Settings and log folder."),
                                     QStringLiteral("dir"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Node program to drive."),
                                  QStringLiteral("host"), knownHosts().first());
    const QCommandLineOption simControl(QStringLiteral("sim-control"),
                                        QStringLiteral("Control socket of the simulated node."),
                                        QStringLiteral("name"));
    const QCommandLineOption simSpeed(QStringLiteral("sim-speed"), QStringLiteral("Clock speed-up."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption simStart(QStringLiteral("sim-start"), QStringLiteral("Start of the simulated clock."),
                                      QStringLiteral("when"));
    parser.addOptions({dataDir, host, simControl, simSpeed, simStart});
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("Argomento non previsto: ") + parser.positionalArguments().first();
        return result;
    }
    result.dataDir = parser.value(dataDir);
    result.host = parser.value(host);
    if (!knownHosts().contains(result.host)) {
        result.error = QStringLiteral("Host sconosciuto: ") + result.host + QStringLiteral(" (previsti: ") +
                       knownHosts().join(QStringLiteral(", ")) + QLatin1Char(')');
        return result;
    }
    result.simControl = parser.value(simControl);
    bool ok = false;
    result.simSpeed = parser.value(simSpeed).toDouble(&ok);
    if (!ok || !std::isfinite(result.simSpeed) || result.simSpeed <= 0 || result.simSpeed > maxSpeed) {
        result.error = QStringLiteral("--sim-speed vuole un numero maggiore di 0 e non oltre 3600");
        return result;
    }
    if (parser.isSet(simStart)) {
        const QDateTime when = QDateTime::fromString(parser.value(simStart), Qt::ISODate);
        if (!when.isValid()) {
            result.error = QStringLiteral("--sim-start vuole una data e ora come 2026-12-11T21:59:00");
            return result;
        }
        result.simStart = when;
    }
    return result;
}

} // namespace pg::app
