#pragma once

#include "core/SystemServices.h"

namespace pg::host {
class SimulatedNode;
}

namespace pg::core {

// System services beside the simulated node: ending the node program's processes closes the
// simulated node and a power-off is only recorded in it; the beep and opening a document are real.
class SimulatedSystemServices : public SystemServices
{
public:
    SimulatedSystemServices(host::SimulatedNode& node, QString programFolder);
    void terminateProcesses(const QString& executableName) override;
    void powerOff() override;
    void beep() override;
    bool openDocument(const QString& path) override;
    QString programFolder() const override { return m_programFolder; }

private:
    host::SimulatedNode& m_node;
    QString m_programFolder;
};

} // namespace pg::core
