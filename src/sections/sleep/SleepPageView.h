#pragma once

#include "sections/sleep/SleepEngine.h"
#include "sections/sleep/SleepState.h"

#include <QObject>
#include <QPointer>

namespace pg::core {
class FrmMain;
}

namespace pg::sections::sleep {

class SleepPage;

// The Sleep page as a view of the section: it shows the state and the engine's change marks on
// the page's controls and turns the user's clicks and edits into calls on the engine. The only
// code that touches the page's controls.
class SleepPageView : public QObject
{
    Q_OBJECT
public:
    SleepPageView(SleepState& state, SleepEngine& engine, QObject* parent = nullptr);

    // Builds the page, shows the state on it and puts it in its place on the window.
    void showOn(core::FrmMain& window);
    SleepPage* page() const;

private:
    void wire();
    void show(SleepState::Field field);
    void mark(SleepEngine::Input input, bool changed);
    void markSaveFrame(bool changed);

    SleepState& m_state;
    SleepEngine& m_engine;
    // The window owns the page.
    QPointer<SleepPage> m_page;
};

} // namespace pg::sections::sleep
