#pragma once

#include <QObject>
#include <QString>

namespace pg::core {
class MainEngine;
}

namespace pg::tagline {

struct TaglineState;

// The one-minute tick that puts the next Name line on the station while the section is on and
// the link is connected.
class NameCycler : public QObject
{
    Q_OBJECT
public:
    NameCycler(core::MainEngine& mainEngine, TaglineState& state, QObject* parent = nullptr);

    void TimerNP_Timer();

private:
    void tick();
    // Reads the station's Name and shows it; returns it.
    QString showCurrentName();

    core::MainEngine& m_main;
    TaglineState& m_state;
};

} // namespace pg::tagline
