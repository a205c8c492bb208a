#pragma once

#include "sections/tagline/NameCycler.h"
#include "sections/tagline/TaglineState.h"

#include <QObject>

namespace pg::core {
class MainEngine;
class TaglinePage;
} // namespace pg::core

namespace pg::tagline {

// The Tagline page on the main window: its switch, its "Salva" with the checks, the change marks,
// the loading of ponte_tl.dat at start-up, and the Name cycling on TimerNP.
class TaglineSection : public QObject
{
    Q_OBJECT
public:
    TaglineSection(core::MainEngine& mainEngine, core::TaglinePage& page, QObject* parent = nullptr);

    // 4 switches the section on, 5 off, 0 saves.
    void ImagePulsanteName_Click(int index);
    void TxtLabelName_Change(int index);
    void TxtMinName_Change();
    void loadSettings();

    NameCycler& engine() { return m_engine; }
    const TaglineState& settings() const { return m_state; }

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

    core::MainEngine& m_main;
    core::TaglinePage& m_page;
    TaglineState m_state;
    NameCycler m_engine;
};

} // namespace pg::tagline
