#include "sim/SimulatedSystemServices.h"

#include "sim/SimulatedNode.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

namespace pg::sim {

SimulatedSystemServices::SimulatedSystemServices(sim::SimulatedNode& node, QString programFolder)
    : m_node(node), m_programFolder(std::move(programFolder))
{
}

void SimulatedSystemServices::terminateProcesses(const QString& executableName)
{
    if (executableName.compare(QString::fromLatin1(core::hostExecutableName), Qt::CaseInsensitive) == 0) {
        m_node.terminateProgram();
    }
}

void SimulatedSystemServices::powerOff()
{
    m_node.recordPowerOff();
}

void SimulatedSystemServices::beep()
{
    QApplication::beep();
}

bool SimulatedSystemServices::openDocument(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace pg::sim

namespace pg::sim {

QString SimulatedSystemServices::startHostProgram(const QString& path)
{
    // The simulated node needs no path; one that is given must at least be a file.
    if (!path.isEmpty() && !QFileInfo(path).isFile()) {
        return QStringLiteral("file non trovato");
    }
    m_node.startProgram(path.toStdString());
    std::fprintf(stderr, "Nodo simulato: programma EchoLink avviato (avvio n. %d)\n", m_node.state().starts);
    return {};
}

QString SimulatedSystemServices::startNewCopy(const QStringList& arguments)
{
    // Beside the simulated node a new copy is only recorded: it would find a world of its own.
    m_node.recordNewCopy();
    std::fprintf(stderr, "Nodo simulato: avvio di una nuova copia di Ponteguard registrato (%s)\n",
                 qPrintable(arguments.join(QLatin1Char(' '))));
    return {};
}

} // namespace pg::sim
