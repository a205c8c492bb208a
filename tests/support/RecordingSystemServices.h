/*
 * Implements core::SystemServices without touching the operating system: each request is appended
 * to a public list or bumps a public counter that tests read afterwards. Every answer comes from a
 * public field or hook that the test sets first. The hooks are optional; with none set, starting a
 * host program returns an empty string.
 */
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
        // The viewer flag alone decides success, and the path is recorded either way.
        return viewerPresent;
    }
    QString programFolder() const override { return folder; }
    QString startHostProgram(const QString& path) override
    {
        hostStarts.append(path);
        if (onStartHost) {
            return onStartHost(path);
        }
        return {};
    }
    QString registeredHostProgram() const override { return registeredHost; }
    QString startNewCopy(const QStringList& arguments) override
    {
        newCopies.append(arguments);
        // Records the arguments and returns the scripted error, which is empty until a test sets
        // it.
        return newCopyError;
    }

    QStringList terminated;
    int powerOffs = 0;
    int beeps = 0;
    QStringList openedDocuments;
    bool viewerPresent = true;
    QString folder;
    std::function<void(const QString&)> onTerminate; // e.g. close a simulated node
    QStringList hostStarts;
    std::function<QString(const QString&)> onStartHost; // e.g. start a simulated node
    QString registeredHost;
    QList<QStringList> newCopies;
    QString newCopyError;
};

} // namespace pg::test
