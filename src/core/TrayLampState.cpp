/*
 * Turns the main window's lamps into one link state for the tray. The constructor snapshots the
 * lamps, lampChanged() notes real changes as timestamped events for the tooltip, and
 * minutePassed() times a link drop on the program's clock. Every change of colour, tooltip or last
 * event is announced by changed(). Warnings go out through balloon(), either when an ending is
 * announced or once for each drop that outlasts a Rejoin period.
 */
#include "core/TrayLampState.h"

#include "core/MainState.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "text/TextRules.h"

#include <algorithm>

namespace pg::core {

TrayLampState::TrayLampState(const MainState& panel, const SharedState& state, const Services& services,
                             QObject* parent)
    : QObject(parent), m_panel(panel), m_state(state), m_services(services)
{
    connect(&panel, &MainState::lampChanged, this, &TrayLampState::lampChanged);
    connect(&panel, &MainState::stationChanged, this, &TrayLampState::changed);
    connect(&panel, &MainState::clockDue, this, &TrayLampState::minutePassed);
    connect(&panel, &MainState::endingAnnouncedWithReason, this, [this](const QString& why) {
        noteEvent(QStringLiteral("Ponteguard sta per terminare"));
        emit balloon(endingTitle(), QStringLiteral("Motivo: ") + why, true);
    });
    // The snapshot makes the first periodic pass, which sets every lamp again, report no change.
    for (int lamp = 0; lamp < MainState::lampCount; ++lamp) {
        m_lamps[std::size_t(lamp)] = panel.lampShown(lamp);
    }
    // A link already down at start is timed from now, but no event is noted for it.
    if (panel.lampShown(MainState::lampDisconnected)) {
        m_droppedAt = services.now();
    }
}

TrayLampState::Link TrayLampState::link() const
{
    // A busy node was put so on purpose (the Sleep section sets it and drops the link): that
    // says more than the drop itself.
    if (m_panel.lampShown(MainState::lampBusy)) {
        return Link::Busy;
    }
    if (m_panel.lampShown(MainState::lampDisconnected)) {
        return Link::Disconnected;
    }
    if (m_panel.lampShown(MainState::lampListenOnly)) {
        return Link::ListenOnly;
    }
    return Link::Connected;
}

QColor TrayLampState::colour(Link link)
{
    switch (link) {
    case Link::Connected:
        return {0, 128, 0};
    case Link::Disconnected:
        return {0, 0, 255};
    case Link::ListenOnly:
        return Qt::black;
    case Link::Busy:
        return {0, 255, 255};
    }
    // Reached only for a value outside the enum, which a cast can produce.
    return Qt::gray;
}

QString TrayLampState::linkText(Link link)
{
    switch (link) {
    case Link::Connected:
        return QStringLiteral("connesso");
    case Link::Disconnected:
        return QStringLiteral("disconnesso");
    case Link::ListenOnly:
        return QStringLiteral("connesso, in Listen-Only");
    case Link::Busy:
        return QStringLiteral("Busy");
    }
    return {};
}

QString TrayLampState::toolTip() const
{
    const QString callsign = m_panel.station(0);
    const QString conference = m_state.RejoinConference.trimmed();
    // For example, no callsign and no conference give "Ponteguard - -", "Conferenza: -" and "Link:
    // connesso" on three lines, with the last event as a fourth line when there is one.
    QString tip = QStringLiteral("Ponteguard - ") + (callsign.isEmpty() ? QStringLiteral("-") : callsign) +
                  QStringLiteral("\nConferenza: ") +
                  (conference.isEmpty() ? QStringLiteral("-") : conference) + QStringLiteral("\nLink: ") +
                  linkText(link());
    if (!m_lastEvent.isEmpty()) {
        tip += QStringLiteral("\n") + m_lastEvent;
    }
    return tip;
}

void TrayLampState::noteEvent(const QString& what)
{
    // The time comes from the program's clock, so a virtual clock stamps events in its own time.
    m_lastEvent = text::hhmm(m_services.now()) + QLatin1Char(' ') + what;
    emit changed();
}

void TrayLampState::lampChanged(int lamp, bool on)
{
    // The periodic check sets every lamp again: only a real change is an event.
    if (lamp < 0 || lamp >= int(m_lamps.size()) || m_lamps[std::size_t(lamp)] == on) {
        return;
    }
    m_lamps[std::size_t(lamp)] = on;
    switch (lamp) {
    case MainState::lampDisconnected:
        // Only a new drop starts the timing; clearing m_dropTold lets this drop raise its own
        // balloon.
        if (on && !m_droppedAt.isValid()) {
            m_droppedAt = m_services.now();
            m_dropTold = false;
            noteEvent(QStringLiteral("collegamento caduto"));
        } else if (!on && m_droppedAt.isValid()) {
            m_droppedAt = {};
            noteEvent(QStringLiteral("collegamento ripristinato"));
        }
        return;
    case MainState::lampListenOnly:
        noteEvent(on ? QStringLiteral("Listen-Only attivato") : QStringLiteral("Listen-Only tolto"));
        return;
    case MainState::lampBusy:
        noteEvent(on ? QStringLiteral("Busy attivato") : QStringLiteral("Busy tolto"));
        return;
    default:
        return; // the receive and transmit lamps come and go by the second: not worth a tooltip
    }
}

void TrayLampState::minutePassed()
{
    emit changed(); // the conference may have been changed and saved meanwhile
    if (!m_droppedAt.isValid() || m_dropTold) {
        return;
    }
    // The Sleep section holds the link off on purpose: no warning for that, and a drop is timed
    // from the end of the hold.
    if (m_state.SleepHold != 0) {
        m_droppedAt = m_services.now();
        return;
    }
    // A RejoinPeriod of zero or less counts as one minute. Example: with a period of 5 and a drop
    // at 10:00, there is no balloon at 10:05, since 300 seconds is not more than 300, but there is
    // one at 10:06.
    const qint64 period = std::max<qint64>(1, m_state.RejoinPeriod);
    const QDateTime now = m_services.now();
    if (m_droppedAt.secsTo(now) <= period * 60) {
        return;
    }
    // Set before the balloon so that each drop is told once; only a new drop in lampChanged clears
    // it.
    m_dropTold = true;
    emit balloon(droppedTitle(),
                 QStringLiteral("Il collegamento è caduto alle ") + text::hhmm(m_droppedAt) +
                     QStringLiteral(" e non è tornato dopo un controllo Rejoin (ogni") +
                     text::numberInMessage(period) + QStringLiteral(" minuti)."),
                 true);
}

} // namespace pg::core
