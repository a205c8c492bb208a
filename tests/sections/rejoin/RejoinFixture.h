#pragma once

#include "LocalTime.h"
#include "MainWindowFixture.h"
#include "controls/ImageButton.h"
#include "core/pages/RejoinPage.h"
#include "sections/rejoin/RejoinSection.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace pg::test {

// The main window with the Rejoin section on the simulated node.
class RejoinFixture : public MainWindowFixture
{
protected:
    void SetUp() override { putVoiceFile(); }
    void installSections() override
    {
        section = std::make_unique<rejoin::RejoinSection>(*program, *frm->PageRejoin);
        QObject::connect(program.get(), &core::MainEngine::reactivated, [this] { ++reactivations; });
    }
    int reactivations = 0; // the Sleep section brings back its controls and its daily schedule on each
    void TearDown() override { section.reset(); }

    QString filePath() const { return dataDir.filePath(QStringLiteral("ponte_rj.dat")); }
    void writeFile(const QByteArray& bytes)
    {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    core::RejoinPage& page() const { return *frm->PageRejoin; }
    QLineEdit* conferenceInput() const { return page().TextNomeConf[0]; }
    QLineEdit* minutesInput() const { return page().TextNomeConf[1]; }
    QString status() const { return page().LabelRec[4]->text(); }
    QColor statusColour() const { return page().LabelRec[4]->palette().color(QPalette::WindowText); }
    QString countdown() const { return page().LabelRec[6]->text(); }
    QString information() const { return page().LabelRec[7]->text(); }
    QString errorLine() const { return page().Label1[2]->text(); }
    std::vector<std::string> connections() const { return node.state().connections; }
    bool connectedTo(const char* name) const { return connections() == std::vector<std::string>{name}; }

    // Starts with a settings file naming this conference and period.
    bool startWith(const char* conference, int period, int twiceDaily = 0)
    {
        writeFile(QByteArray(conference) + "\r\n" + QByteArray::number(period) + "\r\n" +
                  QByteArray::number(twiceDaily) + "\r\n");
        return startProgram();
    }

    // One tick of the engine at this moment of 11 December 2026.
    void tickAt(int hour, int minute, int second = 0, int ms = 0)
    {
        clock.set(at(2026, 12, 11, hour, minute, second, ms));
        section->engine().TimerRec_Timer();
    }
    void tick() { section->engine().TimerRec_Timer(); }

    static QString countdownText(int remaining)
    {
        return remaining == 1
                   ? QStringLiteral("Manca 1 minuto al prossimo controllo Rejoin sulla Conferenza indicata")
                   : QStringLiteral(
                         "Mancano %1 minuti al prossimo controllo Rejoin sulla Conferenza indicata")
                         .arg(remaining);
    }

    std::unique_ptr<rejoin::RejoinSection> section;
};

} // namespace pg::test
