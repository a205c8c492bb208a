#pragma once

#include "core/SystemServices.h"

#include <QStringList>
#include <functional>

namespace pg::test {

// Records what the program asks of the operating system; nothing real happens.
class RecordingSystemServices : public core::SystemServices
{
public:
    void terminateProcesses(const QString& executableName) override;
    void powerOff() override { ++powerOffs; }
    void beep() override { ++beeps; }
    bool openDocument(const QString& path) override
    {
        openedDocuments.append(path);
        return viewerPresent;
    }
    QString programFolder() const override { return folder; }

    QStringList terminated;
    int powerOffs = 0;
    int beeps = 0;
    QStringList openedDocuments;
    bool viewerPresent = true;
    QString folder;
    std::function<void(const QString&)> onTerminate; // e.g. close a simulated node
};

} // namespace pg::test
