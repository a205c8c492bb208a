#pragma once

#include "core/MainState.h"
#include "sections/rejoin/UpperCaseTyping.h"

#include <QObject>

namespace pg::core {
class FrmMain;
}

namespace pg::rejoin {

class RejoinEngine;
class RejoinPage;
class RejoinState;

// The only code that touches the Rejoin page's controls: it shows the section's state and the
// link's status lines there, and turns typing, the check box and "Salva" into the state and
// engine calls. It lives as long as the page, as the page's child.
class RejoinView : public QObject
{
    Q_OBJECT
public:
    RejoinView(RejoinPage& page, RejoinState& state, RejoinEngine& engine, core::MainState& panel);

    // Builds the page with its view and puts it in its place on the window.
    static RejoinView* showOn(core::FrmMain& window, RejoinState& state, RejoinEngine& engine);

    RejoinPage& page() const { return m_page; }

private:
    void showInput(int element);
    void showStatus(core::MainState::StatusLine line);

    RejoinPage& m_page;
    RejoinState& m_state;
    core::MainState& m_panel;
    UpperCaseTyping m_upperCase;
};

} // namespace pg::rejoin
