#pragma once

#include "sections/rejoin/RejoinEngine.h"
#include "sections/rejoin/RejoinSettings.h"
#include "sections/rejoin/UpperCaseTyping.h"

#include <QObject>

namespace pg::core {
class MainEngine;
class RejoinPage;
} // namespace pg::core

namespace pg::rejoin {

// The Rejoin section on the main window: its page (upper-case typing, change marks, the save),
// ponte_rj.dat, and the engine that the start-up sets going.
class RejoinSection : public QObject
{
    Q_OBJECT
public:
    RejoinSection(core::MainEngine& mainEngine, core::RejoinPage& page, QObject* parent = nullptr);

    // The start-up's slice: reads and normalises the settings, shows them, starts the engine.
    void loadSettings();
    void ImagePulsanteRec_Click();

    RejoinEngine& engine() { return m_engine; }

private:
    QString filePath() const;
    // Writes the file; an error text, empty on success.
    QString writeFile(const RejoinSettings& settings) const;
    void restorePeriod(qint16 old);
    void showMessage(const QString& body);
    void store(qint16 period);

    core::MainEngine& m_main;
    core::RejoinPage& m_page;
    RejoinEngine m_engine;
    UpperCaseTyping m_upperCase;
};

} // namespace pg::rejoin
