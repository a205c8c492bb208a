#pragma once

#include "sections/rejoin/RejoinEngine.h"
#include "sections/rejoin/RejoinState.h"

#include <QObject>
#include <QPointer>

namespace pg::core {
class FrmMain;
class MainEngine;
} // namespace pg::core

namespace pg::rejoin {

class RejoinPage;
class RejoinView;

// The Rejoin section: its state and its engine on the program, and its page once it is shown on
// a main window.
class RejoinSection : public QObject
{
    Q_OBJECT
public:
    explicit RejoinSection(core::MainEngine& mainEngine, QObject* parent = nullptr);
    ~RejoinSection() override;

    // Builds the page and puts it in its place on the window.
    void showOn(core::FrmMain& window);

    RejoinEngine& engine() { return m_engine; }
    RejoinState& state() { return m_state; }
    // nullptr until shown, or once the window has gone.
    RejoinPage* page() const;

private:
    RejoinState m_state;
    RejoinEngine m_engine;
    // Owned by the page, which the window owns.
    QPointer<RejoinView> m_view;
};

} // namespace pg::rejoin
