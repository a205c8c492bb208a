#pragma once

#include "sections/kerchunk/KerchunkSettings.h"
#include "sections/kerchunk/LocalRxSeries.h"

#include <QObject>
#include <QString>
#include <array>

namespace pg::kerchunk {

// What the Kerchunk section holds and shows: its settings, the series being detected, and the
// page as the section leaves it (input values, texts, which commands show, what is greyed). The
// page only mirrors it; the section decides from it, never from a control. Every write is
// signalled, also when the value stays, so that the page follows each step in order.
class KerchunkState : public QObject
{
    Q_OBJECT
public:
    // The commands, numbered as the page's ImagePulsanteKerchunk elements.
    static constexpr int saveButton = 0;
    static constexpr int cancelButton = 1;
    static constexpr int switchOnPicture = 2;
    static constexpr int switchOffPicture = 3;
    static constexpr int resetButton = 4;
    static constexpr int logButton = 5;
    static constexpr int buttonCount = 6;

    // The texts the section writes, numbered as the page's LabelKerchunk elements.
    static constexpr int firstDuration = 8; // durations of receives 1..3 are elements 8..10
    static constexpr int statusLine1 = 11;
    static constexpr int statusLine2 = 12;
    static constexpr int listenOnlyProgress = 17;
    static constexpr int resetProgress = 18;
    static constexpr int textCount = 22;

    static constexpr int inputCount = 3; // TextMin 0 threshold, 1 listen-only, 2 reset minutes

    explicit KerchunkState(QObject* parent = nullptr);

    KerchunkSettings settings;
    LocalRxSeries series;

    // The program writes an input; the page shows it.
    void setInput(int element, const QString& text);
    // What a person typed, as the page reports it: nothing to show back.
    void takeInput(int element, const QString& text);
    QString input(int element) const;

    void setText(int element, const QString& text);
    QString text(int element) const;

    void setButtonShown(int element, bool shown);
    bool buttonShown(int element) const;

    void setInputsEnabled(bool enabled);
    bool inputsEnabled() const { return m_inputsEnabled; }
    // The sentence around the inputs and the row labels of the detection block.
    void setSentenceEnabled(bool enabled);
    bool sentenceEnabled() const { return m_sentenceEnabled; }
    // The alert picture beside the status lines.
    void setAlertShown(bool shown);
    bool alertShown() const { return m_alertShown; }

    void setDurationsIdle();
    void setStatusLines(const QString& line1, const QString& line2);

    // A save took the inputs' values (their marks of unsaved values go), or could not write them
    // (every input is marked again).
    void reportSaved() { emit changesSaved(); }
    void reportNotSaved() { emit changesNotSaved(); }

signals:
    void inputChanged(int element);
    void textChanged(int element);
    void buttonShownChanged(int element);
    void inputsEnabledChanged(bool enabled);
    void sentenceEnabledChanged(bool enabled);
    void alertShownChanged(bool shown);
    void changesSaved();
    void changesNotSaved();

private:
    static bool valid(int element, int count) { return element >= 0 && element < count; }

    std::array<QString, inputCount> m_inputs;
    std::array<QString, textCount> m_texts;
    // As the page is drawn: on and idle, "Annulla" only during a procedure.
    std::array<bool, buttonCount> m_buttons{true, false, false, true, true, true};
    bool m_inputsEnabled = true;
    bool m_sentenceEnabled = true;
    bool m_alertShown = false;
};

} // namespace pg::kerchunk
