#pragma once

#include "core/TrayLampState.h"

#include <QIcon>
#include <QObject>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace pg::core {

// The lamp in the notification area: shows what TrayLampState decides, brings the main window
// back on a double click, and offers the window's own right-click entries. Made only where the
// desktop has a notification area.
class TrayLamp : public QObject
{
    Q_OBJECT
public:
    TrayLamp(TrayLampState& lamp, QWidget& window, QObject* parent = nullptr);
    ~TrayLamp() override;

    // The icon for a state of the link: the logo's round face in the lamp's colour.
    static QIcon icon(TrayLampState::Link link);
    static QString showWindowText() { return QStringLiteral("Mostra Ponteguard"); }

private:
    void mirror();
    void bringBack();

    TrayLampState& m_lamp;
    QWidget& m_window;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_icon = nullptr;
};

} // namespace pg::core
