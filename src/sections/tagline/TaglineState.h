#pragma once

#include "sections/tagline/TaglineRules.h"

#include <QObject>
#include <QString>

namespace pg::tagline {

// The Tagline section's settings in use, and what its page shows: the inputs' texts, which
// controls can be used, which switch picture shows. The page mirrors it; the section decides on it
// alone. The minute count lives in the shared state, because the link monitor resets it.
class TaglineState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static constexpr int periodInputLength = 2;

    // The values the Name cycling uses: set by the loading and by each successful save.
    NameLines TaglineLines;
    qint16 TaglinePeriod = 0;
    // Position (1..6) of the line applied last; 0 until the first change. Never reset.
    qint16 TaglineIndex = 0;

    // The text of a line input (1..6) and of the period input, as typed or put there: an input
    // keeps no more than it holds.
    QString lineText(int line) const;
    void setLineText(int line, const QString& text);
    QString periodText() const { return m_periodText; }
    void setPeriodText(const QString& text);
    // How many characters the period input holds: more than two only for a longer period read
    // from the file, so that it shows whole.
    int periodLength() const { return m_periodLength; }
    void setPeriodLength(int length);

    // The switch shows "Disattiva questa sezione" while the section is on.
    bool switchOn() const { return m_switchOn; }
    void setSwitchOn(bool on);
    bool periodInputEnabled() const { return m_periodInputEnabled; }
    void setPeriodInputEnabled(bool enabled);
    bool lineInputsEnabled() const { return m_lineInputsEnabled; }
    void setLineInputsEnabled(bool enabled);
    // The captions of the sentence and of the six lines.
    bool captionsEnabled() const { return m_captionsEnabled; }
    void setCaptionsEnabled(bool enabled);
    bool saveShown() const { return m_saveShown; }
    void setSaveShown(bool shown);

    // The inputs' values were stored: none of them is an unsaved change any more.
    void markSaved() { emit saved(); }

signals:
    void lineTextChanged(int line);
    void periodTextChanged();
    void periodLengthChanged();
    void switchChanged();
    void periodInputEnabledChanged();
    void lineInputsEnabledChanged();
    void captionsEnabledChanged();
    void saveShownChanged();
    void saved();

private:
    NameLines m_lineTexts;
    QString m_periodText;
    int m_periodLength = periodInputLength;
    // Drawn as a page of a section that is on, as the page starts.
    bool m_switchOn = true;
    bool m_periodInputEnabled = true;
    bool m_lineInputsEnabled = true;
    bool m_captionsEnabled = true;
    bool m_saveShown = true;
};

} // namespace pg::tagline
