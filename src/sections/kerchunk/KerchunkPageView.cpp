/*
 * Connects one Kerchunk page to its section: at start it copies the state's current values onto
 * the controls, then follows the state's change signals, and it turns button clicks and typed text
 * into the section's commands and inputs. It also marks typed values unsaved, clears or sets those
 * marks when the state reports a save, and gives the section the function that opens the log
 * viewer. Being a child of the page, it goes when the page goes, and its connections with it.
 */
#include "sections/kerchunk/KerchunkPageView.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FrmMain.h"
#include "sections/kerchunk/KerchunkPage.h"
#include "sections/kerchunk/KerchunkSection.h"
#include "sections/kerchunk/KerchunkState.h"
#include "sections/kerchunk/VisualLog.h"

#include <QLabel>
#include <QLineEdit>

namespace pg::kerchunk {

namespace {
constexpr int pageIndex = 1;
// The sentence around the inputs and the row labels of the detection block.
constexpr int sentenceLabels[] = {13, 14, 0, 1, 15, 16, 2, 20, 21};
// The labels the section writes.
constexpr int writtenTexts[] = {8, 9, 10, 11, 12, 17, 18};
} // namespace

KerchunkPageView* KerchunkPageView::showOn(KerchunkSection& section, core::FrmMain& window)
{
    // The page is made without a parent for setPage to place; the view is its child, so both end
    // together.
    auto* page = new KerchunkPage;
    auto* view = new KerchunkPageView(section, *page);
    window.setPage(pageIndex, page);
    return view;
}

KerchunkPageView::KerchunkPageView(KerchunkSection& section, KerchunkPage& page)
    : QObject(&page), m_section(section), m_state(section.state()), m_page(page)
{
    showViewer = [](VisualLog& viewer) { viewer.exec(); };
    // The page is brought in line with the state before any change signal is followed.
    showAll();

    // The state's changes reach the page while it lives.
    connect(&m_state, &KerchunkState::inputChanged, this, &KerchunkPageView::showInput);
    connect(&m_state, &KerchunkState::textChanged, this, &KerchunkPageView::showText);
    connect(&m_state, &KerchunkState::buttonShownChanged, this, &KerchunkPageView::showButton);
    connect(&m_state, &KerchunkState::inputsEnabledChanged, this, &KerchunkPageView::showInputsEnabled);
    connect(&m_state, &KerchunkState::sentenceEnabledChanged, this, &KerchunkPageView::showSentenceEnabled);
    connect(&m_state, &KerchunkState::alertShownChanged, this,
            [this](bool shown) { m_page.ImageKerchunk->setVisible(shown); });
    connect(&m_state, &KerchunkState::changesSaved, this, &KerchunkPageView::clearMarks);
    connect(&m_state, &KerchunkState::changesNotSaved, this, &KerchunkPageView::markAllChanged);

    // Clicks and typing reach the section while it lives.
    for (int i = 0; i < static_cast<int>(page.ImagePulsanteKerchunk.size()); ++i) {
        // The section is the connection's context, so a click stops reaching it once it is gone; i
        // is copied into each lambda.
        connect(page.ImagePulsanteKerchunk[std::size_t(i)], &QAbstractButton::clicked, &section,
                [&section, i] { section.ImagePulsanteKerchunk_Click(i); });
    }
    for (int i = 0; i < static_cast<int>(page.TextMin.size()); ++i) {
        QLineEdit* input = page.TextMin[std::size_t(i)];
        // Every text change goes to the state, the program's own setText from showInput included,
        // unlike the marking below.
        connect(input, &QLineEdit::textChanged, &m_state,
                [state = &m_state, i](const QString& text) { state->takeInput(i, text); });
        // Only what a person types marks a value unsaved; the program's own writes do not.
        connect(input, &QLineEdit::textEdited, this, [this, input] {
            core::markChanged(input, m_page.ImagePulsanteKerchunk[KerchunkState::saveButton]);
        });
    }
    section.showLog = [this](LogSnapshot&& snapshot) {
        // The viewer lives on the stack for the run of showViewer, with the window as parent, and
        // passes its reports back to the section.
        VisualLog viewer(
            std::move(snapshot),
            [section = &m_section](const QString& text, bool notice) {
                section->logViewerReport(text, notice);
            },
            m_page.window());
        showViewer(viewer);
    };
    // When the view is destroyed the section's showLog is cleared, so viewLog never calls into a
    // dead view.
    connect(this, &QObject::destroyed, &section, [&section] { section.showLog = nullptr; });
}

void KerchunkPageView::showAll()
{
    for (int i = 0; i < KerchunkState::inputCount; ++i) {
        if (m_page.TextMin[std::size_t(i)]->text() != m_state.input(i)) {
            showInput(i);
        }
    }
    for (int element : writtenTexts) {
        if (m_page.LabelKerchunk[std::size_t(element)]->text() != m_state.text(element)) {
            showText(element);
        }
    }
    // Only what differs from the page as drawn: a control left alone keeps its own showing.
    for (int i = 0; i < KerchunkState::buttonCount; ++i) {
        // isHidden() equal to buttonShown() means the two disagree: hidden though shown in the
        // state, or visible though not.
        if (m_page.ImagePulsanteKerchunk[std::size_t(i)]->isHidden() == m_state.buttonShown(i)) {
            showButton(i);
        }
    }
    // The first input stands for all three, since showInputsEnabled always sets them together.
    if (m_page.TextMin[0]->isEnabled() != m_state.inputsEnabled()) {
        showInputsEnabled(m_state.inputsEnabled());
    }
    // Likewise the first sentence label stands for all of sentenceLabels.
    if (m_page.LabelKerchunk[std::size_t(sentenceLabels[0])]->isEnabled() != m_state.sentenceEnabled()) {
        showSentenceEnabled(m_state.sentenceEnabled());
    }
    if (m_page.ImageKerchunk->isHidden() == m_state.alertShown()) {
        m_page.ImageKerchunk->setVisible(m_state.alertShown());
    }
}

void KerchunkPageView::showInput(int element)
{
    m_page.TextMin[std::size_t(element)]->setText(m_state.input(element));
}

void KerchunkPageView::showText(int element)
{
    m_page.LabelKerchunk[std::size_t(element)]->setText(m_state.text(element));
}

void KerchunkPageView::showButton(int element)
{
    m_page.ImagePulsanteKerchunk[std::size_t(element)]->setVisible(m_state.buttonShown(element));
}

void KerchunkPageView::showInputsEnabled(bool enabled)
{
    for (QLineEdit* input : m_page.TextMin) {
        input->setEnabled(enabled);
    }
}

void KerchunkPageView::showSentenceEnabled(bool enabled)
{
    for (int element : sentenceLabels) {
        m_page.LabelKerchunk[std::size_t(element)]->setEnabled(enabled);
    }
}

void KerchunkPageView::clearMarks()
{
    core::clearChangeMarks(&m_page, m_page.ImagePulsanteKerchunk[KerchunkState::saveButton]);
}

void KerchunkPageView::markAllChanged()
{
    for (QLineEdit* input : m_page.TextMin) {
        // After a failed write every input is marked again, with the save button, since none of
        // the values reached the file.
        core::markChanged(input, m_page.ImagePulsanteKerchunk[KerchunkState::saveButton]);
    }
}

} // namespace pg::kerchunk
