#pragma once

#include "sections/kerchunk/KerchunkEngine.h"
#include "sections/kerchunk/KerchunkSettings.h"
#include "sections/kerchunk/KerchunkState.h"
#include "sections/kerchunk/LogSnapshot.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace pg::core {
class FrmMain;
class MainEngine;
} // namespace pg::core

namespace pg::kerchunk {

class KerchunkPageView;

// The Kerchunk section: its settings file, its commands (switch, "Salva", "Annulla", "Resetta
// adesso", "Vedi LOG"), its state and its engine. It runs without a window; showOn gives it its
// page.
class KerchunkSection : public QObject
{
    Q_OBJECT
public:
    explicit KerchunkSection(core::MainEngine& mainEngine, QObject* parent = nullptr);
    ~KerchunkSection() override;

    // Builds the section's page and puts it in its place on the window.
    void showOn(core::FrmMain& window);

    void LoadKerchunkSettings();
    void ImagePulsanteKerchunk_Click(int element);

    const KerchunkSettings& settings() const { return m_state.settings; }
    KerchunkState& state() { return m_state; }
    KerchunkEngine& engine() { return m_engine; }
    // The page's view once shown on a window.
    KerchunkPageView* view() const;
    QString settingsPath() const;
    QString logPath() const;

    // Shows the log read for "Vedi LOG" and returns when it is closed; without a window the log is
    // not shown.
    std::function<void(LogSnapshot&&)> showLog;
    // What the log viewer tells: shown as a notice (and kept in the journal), or only kept.
    void logViewerReport(const QString& text, bool notice);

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
    KerchunkState m_state;
    KerchunkEngine m_engine;
    QPointer<KerchunkPageView> m_view;
};

} // namespace pg::kerchunk
