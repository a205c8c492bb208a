/*
 * Holds what the main window shows as plain values and emits a signal on each change, so a window
 * can mirror the program while the program runs and decides without one. Setters that take an
 * index ignore values outside their range, storing and signalling nothing, and the matching
 * getters answer false or an empty string for them.
 */
#include "core/MainState.h"

namespace pg::core {

MainState::MainState(QObject* parent) : QObject(parent) {}

void MainState::setLamp(int lamp, bool on)
{
    if (lamp < 0 || lamp >= lampCount) {
        return;
    }
    m_lamps[std::size_t(lamp)] = on;
    emit lampChanged(lamp, on);
}

bool MainState::lampShown(int lamp) const
{
    return lamp >= 0 && lamp < lampCount && m_lamps[std::size_t(lamp)];
}

void MainState::setStation(int field, const QString& text)
{
    if (field < 0 || field >= 3) {
        return;
    }
    m_station[std::size_t(field)] = text;
    emit stationChanged(field);
}

void MainState::showNotice(const QString& line1, const QString& line2)
{
    m_notice = {line1, line2};
    m_noticeShown = true;
    emit noticeChanged();
}

void MainState::hideNotice()
{
    m_noticeShown = false;
    emit noticeChanged();
}

void MainState::setStatus(StatusLine line, const QString& text)
{
    m_status[index(line)] = text;
    emit statusChanged(line);
}

void MainState::setStatus(StatusLine line, const QString& text, const QColor& colour)
{
    // The colour is stored before the text overload runs, so its single statusChanged signal
    // already finds the new colour.
    m_statusColour[index(line)] = colour;
    setStatus(line, text);
}

void MainState::setMenuEntryShown(int entry, bool shown)
{
    if (entry < 0 || entry >= pageCount) {
        return;
    }
    m_menuEntries[std::size_t(entry)] = shown;
    emit menuEntryChanged(entry, shown);
}

bool MainState::menuEntryShown(int entry) const
{
    return entry >= 0 && entry < pageCount && m_menuEntries[std::size_t(entry)];
}

void MainState::setMenuEntryEnabled(int entry, bool enabled)
{
    // Nothing is stored here, only signalled, so no getter can report this state.
    if (entry >= 0 && entry < pageCount) {
        emit menuEntryEnabledChanged(entry, enabled);
    }
}

void MainState::openPage(int page)
{
    if (page < 0 || page >= pageCount) {
        return;
    }
    m_page = page;
    emit pageOpened(page);
}

void MainState::setTitle(const QString& title)
{
    m_title = title;
    emit titleChanged(title);
}

void MainState::setInputEnabled(bool enabled)
{
    m_inputEnabled = enabled;
    emit inputEnabledChanged(enabled);
}

void MainState::announceEnding(const QString& why)
{
    // Only the first reason is signalled; later calls are dropped.
    if (m_endingAnnounced) {
        return;
    }
    m_endingAnnounced = true;
    emit endingAnnouncedWithReason(why);
}

} // namespace pg::core
