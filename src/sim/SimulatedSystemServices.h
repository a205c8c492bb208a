#pragma once

#include "core/SystemServices.h"

namespace pg::sim {

class SimulatedNode;

// System services beside the simulated node: ending the node program's processes closes the
// simulated node and a power-off is only recorded in it; the beep and opening a document are real.
class SimulatedSystemServices : public core::SystemServices
{
public:
    SimulatedSystemServices(SimulatedNode& node, QString programFolder);
    void terminateProcesses(const QString& executableName) override;
    void powerOff() override;
    void beep() override;
    bool openDocument(const QString& path) override;
    QString programFolder() const override { return m_programFolder; }
    QString startHostProgram(const QString& path) override;
    QString registeredHostProgram() const override { return {}; }
    QString startNewCopy(const QStringList& arguments) override;

private:
    SimulatedNode& m_node;
    QString m_programFolder;
};

} // namespace pg::sim
