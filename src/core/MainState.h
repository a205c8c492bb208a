#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

namespace pg::core {

// What the main window shows of the program, kept apart from the window so that the program runs,
// and decides, without one: the lamps, the station panel, the notice lines under the pages, the
// link's status lines, the section entries of the menu, the page in front and the caption.
// Every change is signalled; the window only mirrors it.
class MainState : public QObject
{
    Q_OBJECT
public:
    static constexpr int lampCount = 7; // 0 "RX EchoLink" … 6 "Busy"
    static constexpr int lampRxEchoLink = 0;
    static constexpr int lampTxLocal = 1;
    static constexpr int lampRxLocal = 2;
    static constexpr int lampTxEchoLink = 3;
    static constexpr int lampListenOnly = 4;
    static constexpr int lampDisconnected = 5;
    static constexpr int lampBusy = 6;
    static constexpr int pageCount = 5; // Rejoin, Kerchunk, Sleep, Tagline, Riavvio

    // The status lines of the Rejoin page that the link's state, the Rejoin checks and the Sleep
    // sequence write: the link, the next Rejoin check, the reactivation.
    enum class StatusLine { Link, NextCheck, Reactivation };

    explicit MainState(QObject* parent = nullptr);

    void setLamp(int lamp, bool on);
    bool lampShown(int lamp) const;

    // Callsign, Name and Location of the station panel.
    void setStation(int field, const QString& text);
    QString station(int field) const
    {
        return field >= 0 && field < 3 ? m_station[std::size_t(field)] : QString();
    }

    // The two red lines under the pages.
    void showNotice(const QString& line1, const QString& line2);
    void hideNotice();
    bool noticeShown() const { return m_noticeShown; }
    QString noticeLine(int line) const { return line == 0 ? m_notice[0] : m_notice[1]; }

    void setStatus(StatusLine line, const QString& text);
    void setStatus(StatusLine line, const QString& text, const QColor& colour);
    QString status(StatusLine line) const { return m_status[index(line)]; }
    QColor statusColour(StatusLine line) const { return m_statusColour[index(line)]; }

    // The menu entries of the Kerchunk, Sleep and Tagline pages (1..3).
    void setMenuEntryShown(int entry, bool shown);
    bool menuEntryShown(int entry) const;
    // The Rejoin entry (0) is never hidden, only disabled while the link sleeps.
    void setMenuEntryEnabled(int entry, bool enabled);

    // Brings a page to the front (0 Rejoin … 3 Tagline).
    void openPage(int page);
    int currentPage() const { return m_page; }

    void setTitle(const QString& title);
    QString title() const { return m_title; }

    // The clock and date are shown again (each minute of the program's clock).
    void showClockAndDate() { emit clockDue(); }

    // The program is about to end, and why: said once, for whoever shows it outside the window.
    void announceEnding(const QString& why);
    bool endingAnnounced() const { return m_endingAnnounced; }

    // The window takes no input while the program winds down.
    void setInputEnabled(bool enabled);
    bool inputEnabled() const { return m_inputEnabled; }

signals:
    void lampChanged(int lamp, bool on);
    void stationChanged(int field);
    void noticeChanged();
    void statusChanged(pg::core::MainState::StatusLine line);
    void menuEntryChanged(int entry, bool shown);
    void menuEntryEnabledChanged(int entry, bool enabled);
    void pageOpened(int page);
    void titleChanged(const QString& title);
    void clockDue();
    void inputEnabledChanged(bool enabled);
    void endingAnnouncedWithReason(const QString& why);

private:
    static std::size_t index(StatusLine line) { return static_cast<std::size_t>(line); }

    std::array<bool, lampCount> m_lamps{};
    std::array<QString, 3> m_station;
    std::array<QString, 2> m_notice;
    bool m_noticeShown = false;
    std::array<QString, 3> m_status;
    std::array<QColor, 3> m_statusColour;
    std::array<bool, pageCount> m_menuEntries{true, true, true, true, true};
    int m_page = -1;
    QString m_title;
    bool m_inputEnabled = true;
    bool m_endingAnnounced = false;
};

} // namespace pg::core
