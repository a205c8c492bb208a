#pragma once

#include "sections/recovery/RecoveryEngine.h"
#include "sections/recovery/RecoveryState.h"

#include <QObject>
#include <QPointer>

namespace pg::core {
class FrmMain;
class MainEngine;
} // namespace pg::core

namespace pg::recovery {

class RecoveryPage;

// The Riavvio section on the program: its state and its engine, which answer the main engine's
// hooks; its page only once a window shows it.
class RecoverySection : public QObject
{
    Q_OBJECT
public:
    explicit RecoverySection(core::MainEngine& mainEngine, QObject* parent = nullptr);

    // Builds the page on the state and puts it in its place on the window, which takes it over.
    void showOn(core::FrmMain& window);

    RecoveryEngine& engine() { return m_engine; }
    const RecoveryState& state() const { return m_state; }
    // The page, once shown; nullptr without a window.
    RecoveryPage* page() const;

    static constexpr int pageIndex = 4;

private:
    RecoveryState m_state;
    RecoveryEngine m_engine;
    QPointer<RecoveryPage> m_page;
};

} // namespace pg::recovery
