#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace pg::core {
class MainEngine;
}

namespace pg::tagline {

class TaglineState;

// The Tagline section without its page: the loading of ponte_tl.dat at start-up, the switch, the
// "Salva" with its checks, the link monitor's gate, and the one-minute tick TimerNP that puts the
// next Name line on the station while the section is on and the link is connected.
class TaglineEngine : public QObject
{
    Q_OBJECT
public:
    TaglineEngine(core::MainEngine& mainEngine, TaglineState& state, QObject* parent = nullptr);

    // 4 switches the section on, 5 off, 0 saves.
    void ImagePulsanteName_Click(int index);
    // What a person typed into a line input (1..6) or into the period input.
    void lineEdited(int line, const QString& text);
    void periodEdited(const QString& text);
    void loadSettings();
    void TimerNP_Timer();

    QTimer TimerNP;

    static constexpr int buttonSave = 0;
    static constexpr int buttonActivate = 4;
    static constexpr int buttonDeactivate = 5;

private:
    // The link monitor's gate: the section opens once the link is up, and is locked while it is down.
    bool open();
    void lock();
    void setSectionOn(bool on);
    void save();
    void showNotice(const QString& text);
    // The period read from the file, in the period input.
    void showPeriod(const QString& text, qint16 period);
    QString filePath() const;
    void tick();
    // Reads the station's Name and shows it; returns it.
    QString showCurrentName();

    core::MainEngine& m_main;
    TaglineState& m_state;
};

} // namespace pg::tagline
