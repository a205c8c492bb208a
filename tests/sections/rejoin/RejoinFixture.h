/*
 * Puts the Rejoin section on the program of a base fixture, with or without a main window, and
 * gives tests short handles on it. installSections builds the section over the base's program and
 * wires counters to its signals. startWith writes the three-line settings file and starts the
 * program. tickAt and tick then call the engine's tick handler directly, without waiting for its
 * timer. The remaining helpers read the panel's status lines, the section's inputs and error line,
 * and the simulated node's connections.
 */
#pragma once

#include "LocalTime.h"
#include "ProgramFixture.h"
#include "sections/rejoin/RejoinSection.h"

#include <QFile>
#include <memory>

namespace pg::test {

// The Rejoin section on the simulated node, on a program with or without its main window.
template <typename Base> class RejoinFixtureOn : public Base
{
protected:
    // Only the voice file is prepared here; the program is started later through startWith.
    void SetUp() override { this->putVoiceFile(); }
    void installSections() override
    {
        // The section is built on the program by reference, so it must be dropped before the
        // program is, as TearDown and restart do.
        section = std::make_unique<rejoin::RejoinSection>(*this->program);
        storedSignals = 0;
        QObject::connect(&section->engine(), &rejoin::RejoinEngine::settingsStored,
                         [this] { ++storedSignals; });
        QObject::connect(this->program.get(), &core::MainEngine::reactivated, [this] { ++reactivations; });
        QObject::connect(&this->program->panel, &core::MainState::clockDue, [this] { ++clockRefreshes; });
        // Only entry 0 is followed; changes to any other menu entry are ignored.
        QObject::connect(&this->program->panel, &core::MainState::menuEntryEnabledChanged,
                         [this](int entry, bool enabled) {
                             if (entry == 0) {
                                 rejoinEntryEnabled = enabled;
                             }
                         });
    }
    void TearDown() override { section.reset(); }

    // The settings file lives in the fixture's data directory under this fixed name.
    QString filePath() const { return this->dataDir.filePath(QStringLiteral("ponte_rj.dat")); }
    void writeFile(const QByteArray& bytes)
    {
        QFile file(filePath());
        // An ASSERT inside a void helper ends only this helper on failure, and the caller carries
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile file(filePath());
        // A file that cannot be opened reads as a marker text, so a comparison fails visibly
        // instead of matching empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    rejoin::RejoinEngine& engine() const { return section->engine(); }
    rejoin::RejoinState& rejoinState() const { return section->state(); }
    bool timerRecActive() const { return section->engine().TimerRec.isActive(); }
    QString conference() const { return rejoinState().input(rejoin::RejoinState::conferenceInput); }
    QString minutes() const { return rejoinState().input(rejoin::RejoinState::minutesInput); }
    void setConference(const QString& text)
    {
        rejoinState().setInput(rejoin::RejoinState::conferenceInput, text);
    }
    void setMinutes(const QString& text) { rejoinState().setInput(rejoin::RejoinState::minutesInput, text); }
    // "Salva" as the page passes it on.
    void save() { engine().ImagePulsanteRec_Click(); }

    QString statusLine(core::MainState::StatusLine line) const { return this->program->panel.status(line); }
    QString status() const { return statusLine(core::MainState::StatusLine::Link); }
    QColor statusColour() const
    {
        return this->program->panel.statusColour(core::MainState::StatusLine::Link);
    }
    QString countdown() const { return statusLine(core::MainState::StatusLine::NextCheck); }
    QString information() const { return statusLine(core::MainState::StatusLine::Reactivation); }
    QString errorLine() const { return rejoinState().errorLine(); }
    std::vector<std::string> connections() const { return this->node.state().connections; }
    // True only for exactly one connection, to this name; any extra connection makes it false.
    bool connectedTo(const char* name) const { return connections() == std::vector<std::string>{name}; }

    // Starts with a settings file naming this conference and period.
    bool startWith(const char* conference, int period, int twiceDaily = 0)
    {
        // Three CRLF lines are written: the conference, the period in minutes and the twice-daily
        // disconnect flag, which is 0 unless given.
        writeFile(QByteArray(conference) + "\r\n" + QByteArray::number(period) + "\r\n" +
                  QByteArray::number(twiceDaily) + "\r\n");
        return this->startProgram();
    }

    // One tick of the engine at this moment of 11 December 2026.
    void tickAt(int hour, int minute, int second = 0, int ms = 0)
    {
        // Sets the simulated clock and then calls the tick handler directly, so the timer's own
        // schedule plays no part.
        this->clock.set(at(2026, 12, 11, hour, minute, second, ms));
        engine().TimerRec_Timer();
    }
    void tick() { engine().TimerRec_Timer(); }

    // A count of 1 gets the singular sentence; any other count goes into the plural one, so 3
    // gives "Mancano 3 minuti…".
    static QString countdownText(int remaining)
    {
        return remaining == 1
                   ? QStringLiteral("Manca 1 minuto al prossimo controllo Rejoin sulla Conferenza indicata")
                   : QStringLiteral(
                         "Mancano %1 minuti al prossimo controllo Rejoin sulla Conferenza indicata")
                         .arg(remaining);
    }

    std::unique_ptr<rejoin::RejoinSection> section;
    int reactivations = 0; // the Sleep section brings back its controls and its daily schedule on each
    // Counts the panel's clockDue signals, which the tests expect once per tick, held or not.
    int clockRefreshes = 0;
    int storedSignals = 0;          // the engine's word that the inputs are saved (the page clears its marks)
    bool rejoinEntryEnabled = true; // the menu's Rejoin entry
};

// The engine without a window.
using RejoinEngineFixture = RejoinFixtureOn<ProgramFixture>;

} // namespace pg::test
