#pragma once

#include "sections/kerchunk/KerchunkEngine.h"
#include "sections/kerchunk/KerchunkSettings.h"

#include <QObject>
#include <functional>

namespace pg::core {
class MainEngine;
class KerchunkPage;
} // namespace pg::core

namespace pg::kerchunk {

class VisualLog;

// The Kerchunk section on the main window: its settings file and page (switch, "Salva",
// "Annulla", "Resetta adesso", "Vedi LOG", the marks of unsaved values) and its engine.
class KerchunkSection : public QObject
{
    Q_OBJECT
public:
    KerchunkSection(core::MainEngine& mainEngine, core::KerchunkPage& page, QObject* parent = nullptr);

    void LoadKerchunkSettings();
    void ImagePulsanteKerchunk_Click(int element);
    void TextMin_Change(int element);

    const KerchunkSettings& settings() const { return m_settings; }
    KerchunkEngine& engine() { return m_engine; }
    QString settingsPath() const;
    QString logPath() const;

    // Shows the log viewer and returns when it is closed; a modal run unless replaced.
    std::function<void(VisualLog&)> showViewer;

private:
    // The link monitor's gate: the section opens once the link is up, and is locked while it is down.
    bool open();
    void lock();
    void switchOn();
    void switchOff();
    void save();
    void cancel();
    void resetNow();
    void viewLog();
    void notice(const QString& text);

    core::MainEngine& m_main;
    core::KerchunkPage& m_page;
    KerchunkSettings m_settings;
    KerchunkEngine m_engine;
};

} // namespace pg::kerchunk
