/*
 * Binds the Rejoin page's controls to RejoinState, RejoinEngine and the main panel's status lines,
 * in both directions. Typing in the two text inputs is put in upper case and copied into the
 * state, and state changes are written back to the controls only when they differ, so the two
 * directions do not bounce. The constructor wires every signal first and then fills the page from
 * what the state and panel already hold. showOn builds a page and its view together, and the view
 * is the page's QObject child.
 */
#include "sections/rejoin/RejoinView.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FrmMain.h"
#include "core/pages/PageParts.h"
#include "sections/rejoin/RejoinEngine.h"
#include "sections/rejoin/RejoinPage.h"
#include "sections/rejoin/RejoinState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace pg::rejoin {

RejoinView::RejoinView(RejoinPage& page, RejoinState& state, RejoinEngine& engine, core::MainState& panel)
    : QObject(&page), m_page(page), m_state(state), m_panel(panel)
{
    // Both inputs sit in one page array that is indexed by the state's element numbers.
    for (int element : {RejoinState::conferenceInput, RejoinState::minutesInput}) {
        QLineEdit* input = page.TextNomeConf[std::size_t(element)];
        m_upperCase.watch(input);
        connect(input, &QLineEdit::textChanged, this, [this, input, element](const QString& text) {
            // This also runs when showInput pushes a state value into the input, because setText
            // emits textChanged.
            core::markChanged(input, m_page.ImagePulsanteRec);
            // What the input holds is what the section saves, cut to the input's length.
            if (m_state.input(element) != text) {
                m_state.setInput(element, text);
            }
        });
    }
    // showInput writes only when the input's text differs, so an edit that reaches the state and
    // comes back ends here.
    connect(&state, &RejoinState::inputChanged, this, &RejoinView::showInput);
    connect(page.CheckDiscRec, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_state.twiceDailyChecked() != checked) {
            m_state.setTwiceDailyChecked(checked);
        }
    });
    // The comparison stops the toggled handler above from answering its own change.
    connect(&state, &RejoinState::twiceDailyCheckedChanged, this, [this](bool checked) {
        if (m_page.CheckDiscRec->isChecked() != checked) {
            m_page.CheckDiscRec->setChecked(checked);
        }
    });
    connect(&state, &RejoinState::errorLineChanged, this,
            [this] { m_page.Label1[2]->setText(m_state.errorLine()); });
    connect(&state, &RejoinState::saveEnabledChanged, page.ImagePulsanteRec, &QWidget::setEnabled);
    connect(page.ImagePulsanteRec, &QAbstractButton::clicked, &engine, &RejoinEngine::ImagePulsanteRec_Click);
    connect(&engine, &RejoinEngine::settingsStored, &page, &RejoinPage::clearChangeMarks);
    // The link's status lines live on this page, whoever writes them.
    connect(&panel, &core::MainState::statusChanged, this, &RejoinView::showStatus);

    // A page built after the start-up shows what is already there, as saved values; before it,
    // its design samples.
    bool filled = false;
    // An empty state value leaves the page's design sample in that input.
    for (int element : {RejoinState::conferenceInput, RejoinState::minutesInput}) {
        if (!state.input(element).isEmpty()) {
            showInput(element);
            filled = true;
        }
    }
    if (filled) {
        // Filling the inputs marked them as changed through textChanged; clearing the marks makes
        // restored values look saved.
        page.clearChangeMarks();
    }
    // If this changes the box, toggled fires, but the handler finds the state already equal and
    // does nothing.
    page.CheckDiscRec->setChecked(state.twiceDailyChecked());
    if (!state.errorLine().isEmpty()) {
        page.Label1[2]->setText(state.errorLine());
    }
    page.ImagePulsanteRec->setEnabled(state.saveEnabled());
    // Each of the three status lines is copied only when the panel already has text for it.
    for (auto line : {core::MainState::StatusLine::Link, core::MainState::StatusLine::NextCheck,
                      core::MainState::StatusLine::Reactivation}) {
        if (!panel.status(line).isEmpty()) {
            showStatus(line);
        }
    }
}

RejoinView* RejoinView::showOn(core::FrmMain& window, RejoinState& state, RejoinEngine& engine)
{
    auto* page = new RejoinPage;
    auto* view = new RejoinView(*page, state, engine, window.engine().panel);
    window.setPage(0, page);
    return view;
}

void RejoinView::showInput(int element)
{
    QLineEdit* input = m_page.TextNomeConf[std::size_t(element)];
    const QString text = m_state.input(element);
    if (input->text() != text) {
        input->setText(text);
    }
}

void RejoinView::showStatus(core::MainState::StatusLine line)
{
    // Link goes to label 4, NextCheck to label 6, and every other line (Reactivation) to label 7.
    const int label = line == core::MainState::StatusLine::Link        ? 4
                      : line == core::MainState::StatusLine::NextCheck ? 6
                                                                       : 7;
    QLabel* status = m_page.LabelRec[std::size_t(label)];
    const QColor colour = m_panel.statusColour(line);
    // An invalid colour keeps the label's current colour, and a matching colour skips the palette
    // change.
    if (colour.isValid() && status->palette().color(QPalette::Active, QPalette::WindowText) != colour) {
        core::pageparts::setTextColor(status, colour);
    }
    status->setText(m_panel.status(line));
}

} // namespace pg::rejoin
