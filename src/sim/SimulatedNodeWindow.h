#pragma once

#include "core/LocalTimeCache.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QDoubleSpinBox;
class QFormLayout;
class QScrollArea;

namespace pg::sim {

class SimulatedNodeDriver;

// "Nodo simulato": shows the simulated node live and lets a person act as the world around it.
class SimulatedNodeWindow : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("readsAsWindow", "true")
public:
    explicit SimulatedNodeWindow(SimulatedNodeDriver& driver, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The height that shows the whole contents at this width, without scrolling.
    int heightForWidth(int width) const override;

    void refresh();
    // Brings the window back from hidden or minimised, in front.
    void bringBack();

signals:
    // Hidden or minimised: the room beside the main window is free again.
    void setAside();

protected:
    // Closing only hides the window: the simulated node goes on, and the main window's menu or
    // the control socket's "show" brings it back.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Past the minute's turn, so that a tick never lands just before it.
    static constexpr int clockMarginMs = 5;

    void showClock();
    QLabel* addValue(QFormLayout* form, const QString& label, const QString& objectName);

    SimulatedNodeDriver& m_driver;
    QLabel* m_running = nullptr;
    QLabel* m_server = nullptr;
    QLabel* m_callsign = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_location = nullptr;
    QLabel* m_flags = nullptr;
    QLabel* m_radio = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_powerOff = nullptr;
    QListWidget* m_connections = nullptr;
    QListWidget* m_chat = nullptr;
    QListWidget* m_played = nullptr;
    QLineEdit* m_station = nullptr;
    QLineEdit* m_chatLine = nullptr;
    QDoubleSpinBox* m_seconds = nullptr;
    QPushButton* m_login = nullptr;
    QPushButton* m_close = nullptr;
    QScrollArea* m_scroll = nullptr;
    QTimer m_clockTick;
    core::LocalTimeCache m_localTime;
};

} // namespace pg::sim
