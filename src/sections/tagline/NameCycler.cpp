/*
 * Drives the Name rotation from the engine's TimerNP: each timeout counts one minute and shows the
 * station's current Name on the panel. When the count reaches the period, it writes the next Name
 * line through the settings writer and journals the change. Before an error leaves a tick through
 * the engine's guarded call, the timer is stopped, except for a not-logged-in host error, which
 * keeps it running.
 */
#include "sections/tagline/NameCycler.h"

#include "core/Journal.h"
#include "core/MainEngine.h"
#include "core/SharedState.h"
#include "host/HostError.h"
#include "host/MainObject.h"
#include "sections/tagline/StationName.h"
#include "sections/tagline/TaglineState.h"

#include <QLabel>

namespace pg::tagline {

NameCycler::NameCycler(core::MainEngine& mainEngine, TaglineState& state, QObject* parent)
    : QObject(parent), m_main(mainEngine), m_state(state)
{
    // The cycler has no timer of its own; it listens to the one the engine holds.
    connect(&mainEngine.TimerNP, &QTimer::timeout, this, &NameCycler::TimerNP_Timer);
}

void NameCycler::TimerNP_Timer()
{
    m_main.guarded(QStringLiteral("TimerNP_Timer"), [this] {
        try {
            tick();
        } catch (const host::HostError& e) {
            // Not logged in passes: the next tick tries again.
            if (e.number() != host::errnum::NotLoggedIn) {
                m_main.TimerNP.stop();
            }
            throw;
        } catch (...) {
            // Stopped before the error is shown, so no further tick runs behind the message.
            m_main.TimerNP.stop();
            throw;
        }
    });
}

void NameCycler::tick()
{
    core::SharedState& shared = m_main.state;
    if (shared.SectionsEnabled == 0 || shared.TaglineActive == 0) {
        return;
    }
    // The count rises before the Name is read. Example: with period 3 and the count at 0, ticks
    // one and two return early, and tick three resets the count and changes the Name.
    ++shared.TaglineMinuteCount;
    const QString before = showCurrentName();
    if (shared.TaglineMinuteCount < m_state.TaglinePeriod) {
        return;
    }
    shared.TaglineMinuteCount = 0;
    const std::optional<int> next = nextLinePosition(m_state.TaglineLines, m_state.TaglineIndex);
    if (!next.has_value()) {
        return;
    }
    m_state.TaglineIndex = qint16(*next);
    if (m_main.SettingsWriter == nullptr) {
        throw host::HostError(host::errnum::ObjectMissing, "no settings writer");
    }
    // Positions from nextLinePosition are 1-based, so one is subtracted to index TaglineLines.
    const QString name = m_state.TaglineLines[std::size_t(*next - 1)];
    m_main.SettingsWriter->SetName(name.toStdString());
    m_main.SettingsWriter->CommitSettings(true);
    // A line the station already has (a single line, or the same line twice) changes nothing.
    const QString after = showCurrentName();
    if (after != before) {
        m_main.services.journal.record(QStringLiteral("Tagline: Name cambiato in \"") + after +
                                       QStringLiteral("\""));
    }
}

QString NameCycler::showCurrentName()
{
    if (m_main.EchoL == nullptr) {
        throw host::HostError(host::errnum::ObjectMissing, "no main object");
    }
    const QString name = currentStationName(*m_main.EchoL);
    m_main.panel.setStation(1, name);
    return name;
}

} // namespace pg::tagline
