#pragma once

#include "LocalTime.h"
#include "ProgramFixture.h"
#include "app/Sections.h"
#include "sections/recovery/RecoverySection.h"
#include "sections/rejoin/RejoinSection.h"
#include "sections/sleep/SleepSection.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pg::test {

// The whole program without a window, every section on it, on the simulated node connected to
// the default conference. Starting the node program from its path starts the simulated one.
class RecoveryFixture : public ProgramFixture
{
protected:
    void SetUp() override
    {
        putVoiceFile();
        system.onStartHost = [this](const QString& path) {
            if (!startError.isEmpty()) {
                return startError;
            }
            node.startProgram(path.toStdString());
            if (neverLogsIn) {
                node.setLoggedIn(false);
            }
            return QString();
        };
    }

    void installSections() override
    {
        installed = app::installSections(*program, *linkMonitor, nullptr);
        for (const auto& object : installed) {
            if (auto* r = dynamic_cast<recovery::RecoverySection*>(object.get())) {
                recoverySection = r;
            }
            if (auto* s = dynamic_cast<sections::sleep::SleepSection*>(object.get())) {
                sleepSection = s;
            }
            if (auto* r = dynamic_cast<rejoin::RejoinSection*>(object.get())) {
                rejoinSection = r;
            }
        }
    }

    QString dataPath(const char* name) const { return dataDir.filePath(QString::fromLatin1(name)); }
    void putData(const char* name, const QByteArray& bytes)
    {
        QFile file(dataPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray dataBytes(const char* name) const
    {
        QFile file(dataPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Starts with this ponte_rv.dat, the node on the default conference.
    bool startWith(const QByteArray& recoveryFile)
    {
        putData("ponte_rv.dat", recoveryFile);
        node.stationConnects("*ITALINK*");
        return startProgram();
    }

    // The next periodic link check finds out what happened to the node program.
    void linkCheck() { linkMonitor->TimerControllo_Timer(); }

    // The probe's ticks, each two seconds on, until the node program is back or given up.
    int waitForNode(int most = 200)
    {
        int ticks = 0;
        while (engine().TimerRiavvio.isActive() && ticks < most) {
            clock.advance(std::chrono::milliseconds(recovery::RecoveryEngine::timerRiavvioMs));
            engine().TimerRiavvio_Timer();
            ++ticks;
        }
        return ticks;
    }

    // Timer5 runs out, as it does 5 s after the host was lost without a restart.
    void timer5()
    {
        clock.advance(std::chrono::seconds(5));
        program->Timer5_Timer();
    }

    bool onConference() const { return node.state().connections == std::vector<std::string>{"*ITALINK*"}; }

    // The start window reads ten entries of the node list: a node that knows that many.
    static sim::SimulatedNodeSetup fullListSetup()
    {
        sim::SimulatedNodeSetup setup = nodeSetup();
        for (int n = 1; n <= 10; ++n) {
            setup.stations.push_back("QX5N" + std::to_string(n) + "-L");
        }
        return setup;
    }

    recovery::RecoveryEngine& engine() const { return recoverySection->engine(); }
    const recovery::RecoveryState& recoveryState() const { return recoverySection->state(); }

    QString startError;
    bool neverLogsIn = false;
    std::vector<std::unique_ptr<QObject>> installed;
    recovery::RecoverySection* recoverySection = nullptr;
    sections::sleep::SleepSection* sleepSection = nullptr;
    rejoin::RejoinSection* rejoinSection = nullptr;
};

inline const QByteArray recoveryOn("1\r\n\r\n3\r\n1\r\n");

} // namespace pg::test
