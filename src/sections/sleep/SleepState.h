#pragma once

#include <QObject>
#include <QString>
#include <array>

namespace pg::sections::sleep {

// The Sleep section's settings and run state. The inputs and boxes hold what the page shows,
// saved or not, since the sequence reads some of them live; the saved copies and the switch-off
// time are what the sequence keeps to. The page mirrors every value that has a signal.
class SleepState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // What the page shows and the user changes, as it stands.
    enum class Field {
        SwitchOffInput,      // TxtOra 0
        ReactivationInput,   // TxtOra 1
        ChatText,            // TextChat 1
        VoiceMessageBox,     // CheckMsgVoc
        RejoinOffBox,        // CheckRec
        CloseHostBox,        // CheckClhiudiEcho
        PcShutdownBox,       // CheckPC 1
        InfoLine0,           // LblInfo 0
        InfoLine1,           // LblInfo 1
        SwitchedOn,          // which switch picture shows: "Disattiva" (on) or "Attiva" (off)
        SettingsEnabled,     // the sentence, the three option boxes and the switch-off time
        ReactivationEnabled, // the reactivation time and its captions
        LinkInputsEnabled,   // the PC-shutdown box and the chat text, which need the link
        SaveShown,           // "Salva"
        ActivateEnabled,     // the "Attiva" picture
    };
    Q_ENUM(Field)

    const QString& switchOffInput() const { return m_switchOffInput; }
    const QString& reactivationInput() const { return m_reactivationInput; }
    const QString& chatText() const { return m_chatText; }
    bool voiceMessageBox() const { return m_voiceMessageBox; }
    bool rejoinOffBox() const { return m_rejoinOffBox; }
    bool closeHostBox() const { return m_closeHostBox; }
    bool pcShutdownBox() const { return m_pcShutdownBox; }
    const QString& infoLine(int line) const { return m_infoLines[std::size_t(line)]; }
    bool switchedOn() const { return m_switchedOn; }
    bool settingsEnabled() const { return m_settingsEnabled; }
    bool reactivationEnabled() const { return m_reactivationEnabled; }
    bool linkInputsEnabled() const { return m_linkInputsEnabled; }
    bool saveShown() const { return m_saveShown; }
    bool activateEnabled() const { return m_activateEnabled; }

    void setSwitchOffInput(const QString& text) { set(m_switchOffInput, text, Field::SwitchOffInput); }
    void setReactivationInput(const QString& text)
    {
        set(m_reactivationInput, text, Field::ReactivationInput);
    }
    void setChatText(const QString& text) { set(m_chatText, text, Field::ChatText); }
    void setVoiceMessageBox(bool on) { set(m_voiceMessageBox, on, Field::VoiceMessageBox); }
    void setRejoinOffBox(bool on) { set(m_rejoinOffBox, on, Field::RejoinOffBox); }
    void setCloseHostBox(bool on) { set(m_closeHostBox, on, Field::CloseHostBox); }
    void setPcShutdownBox(bool on) { set(m_pcShutdownBox, on, Field::PcShutdownBox); }
    void setInfoLine(int line, const QString& text)
    {
        set(m_infoLines[std::size_t(line)], text, line == 0 ? Field::InfoLine0 : Field::InfoLine1);
    }
    void setSwitchedOn(bool on) { set(m_switchedOn, on, Field::SwitchedOn); }
    void setSettingsEnabled(bool on) { set(m_settingsEnabled, on, Field::SettingsEnabled); }
    void setReactivationEnabled(bool on) { set(m_reactivationEnabled, on, Field::ReactivationEnabled); }
    void setLinkInputsEnabled(bool on) { set(m_linkInputsEnabled, on, Field::LinkInputsEnabled); }
    void setSaveShown(bool on) { set(m_saveShown, on, Field::SaveShown); }
    void setActivateEnabled(bool on) { set(m_activateEnabled, on, Field::ActivateEnabled); }

    // Taken from the switch-off input as it is edited, at loading and at a save.
    QString SwitchOffTime;
    // The PC clock's hh:mm as last read.
    QString CurrentHourMinute;
    // The voice-message and close-host boxes as saved or loaded: the sequence keeps to these.
    qint16 VoiceMessageOption = 0;
    qint16 CloseHostOption = 0;
    qint16 SwitchOffStep = 0;

signals:
    void changed(pg::sections::sleep::SleepState::Field field);

private:
    template <typename T> void set(T& member, const T& value, Field field)
    {
        if (member == value) {
            return;
        }
        member = value;
        emit changed(field);
    }

    QString m_switchOffInput;
    QString m_reactivationInput;
    QString m_chatText;
    bool m_voiceMessageBox = false;
    bool m_rejoinOffBox = false;
    bool m_closeHostBox = false;
    bool m_pcShutdownBox = false;
    std::array<QString, 2> m_infoLines;
    // As the page is drawn before the start-up: the section on, everything usable.
    bool m_switchedOn = true;
    bool m_settingsEnabled = true;
    bool m_reactivationEnabled = true;
    bool m_linkInputsEnabled = true;
    bool m_saveShown = true;
    bool m_activateEnabled = true;
};

} // namespace pg::sections::sleep
