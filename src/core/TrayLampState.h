#pragma once

#include "core/MainState.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>

namespace pg::core {

struct Services;
struct SharedState;

// What the lamp in the notification area says, worked out from the main window's state alone:
// the link's colour, the tooltip, and when a balloon is worth raising. No widget, so that it is
// checked without a tray; the tray icon only mirrors it.
class TrayLampState : public QObject
{
    Q_OBJECT
public:
    enum class Link { Connected, Disconnected, ListenOnly, Busy };

    TrayLampState(const MainState& panel, const SharedState& state, const Services& services,
                  QObject* parent = nullptr);

    Link link() const;
    // The colours of the window's own lamps, so the tray reads as the window does.
    static QColor colour(Link link);
    static QString linkText(Link link);
    QString toolTip() const;
    QString lastEvent() const { return m_lastEvent; }

    static QString droppedTitle() { return QStringLiteral("Ponteguard: collegamento caduto"); }
    static QString endingTitle() { return QStringLiteral("Ponteguard sta per terminare"); }

signals:
    // The colour or the tooltip changed.
    void changed();
    void balloon(const QString& title, const QString& text, bool warning);

private:
    void lampChanged(int lamp, bool on);
    // Each minute of the program's clock: a drop that outlasts one Rejoin period is told once.
    void minutePassed();
    void noteEvent(const QString& what);

    const MainState& m_panel;
    const SharedState& m_state;
    const Services& m_services;
    QString m_lastEvent;
    std::array<bool, MainState::lampCount> m_lamps{}; // as last seen
    QDateTime m_droppedAt;                            // invalid while the link is up
    bool m_dropTold = false;
};

} // namespace pg::core
