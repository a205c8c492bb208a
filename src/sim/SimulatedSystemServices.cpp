#include "sim/SimulatedSystemServices.h"

#include "sim/SimulatedNode.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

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
