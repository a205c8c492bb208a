/*
 * Shows TrayLampState in the notification area. mirror() redraws the icon and tooltip on every
 * changed() signal, and balloon() becomes a tray message. A double click or the menu's first entry
 * brings the window back. The icon is drawn at several sizes so that the system can pick a sharp
 * one.
 */
#include "core/TrayLamp.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QWidget>

namespace pg::core {

QIcon TrayLamp::icon(TrayLampState::Link link)
{
    QIcon icon;
    for (const int side : {16, 20, 24, 32, 48, 64}) {
        QPixmap image(side, side);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = TrayLampState::colour(link);
        // A light ring round a dark one: the lamp stands out on a dark or a light task bar.
        const qreal ring = std::max(1.0, side / 16.0);
        painter.setPen(QPen(Qt::white, ring));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(ring / 2, ring / 2, side - ring, side - ring));
        painter.setPen(QPen(QColor(40, 40, 40), ring));
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(ring * 1.5, ring * 1.5, side - 3 * ring, side - 3 * ring));
        // A highlight, so that the disc reads as a lamp.
        QRadialGradient shine(QPointF(side * 0.38, side * 0.34), side * 0.3);
        shine.setColorAt(0, QColor(255, 255, 255, 170));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shine);
        painter.drawEllipse(QRectF(ring * 1.5, ring * 1.5, side - 3 * ring, side - 3 * ring));
        painter.end();
        icon.addPixmap(image);
    }
    return icon;
}

TrayLamp::TrayLamp(TrayLampState& lamp, QWidget& window, QObject* parent)
    : QObject(parent), m_lamp(lamp), m_window(window), m_menu(std::make_unique<QMenu>())
{
    // Parented to this object, so the tray icon goes with it; the menu has no parent and is held
    // by m_menu instead.
    m_icon = new QSystemTrayIcon(this);
    m_icon->setObjectName(QStringLiteral("TrayLamp"));
    QAction* show = m_menu->addAction(showWindowText());
    connect(show, &QAction::triggered, this, &TrayLamp::bringBack);
    // The window's right-click entries (the simulated node's window among them).
    const QList<QAction*> entries = window.actions();
    if (!entries.isEmpty()) {
        m_menu->addSeparator();
        // The window's own QAction objects are added, so triggering them here runs the window's
        // handlers.
        m_menu->addActions(entries);
    }
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick) {
            bringBack();
        }
    });
    connect(&lamp, &TrayLampState::changed, this, &TrayLamp::mirror);
    connect(&lamp, &TrayLampState::balloon, this,
            [this](const QString& title, const QString& text, bool warning) {
                m_icon->showMessage(title, text,
                                    warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
            });
    // Sets the icon and tooltip before show(), so the lamp never appears blank.
    mirror();
    m_icon->show();
}

TrayLamp::~TrayLamp() = default;

void TrayLamp::mirror()
{
    m_icon->setIcon(icon(m_lamp.link()));
    m_icon->setToolTip(m_lamp.toolTip());
}

void TrayLamp::bringBack()
{
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

} // namespace pg::core
