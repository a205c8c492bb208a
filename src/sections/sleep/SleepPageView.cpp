/*
 * Binds the Sleep page to the section's state and engine. showOn creates the page, copies each
 * shown field of the state onto it, then wires it. From then on each changed signal refreshes just
 * the named control, the engine's mark signals colour the inputs and the save frame, and clicks
 * and user edits become engine calls. Because m_page is a QPointer, show, mark and markSaveFrame
 * return early once the window has deleted the page.
 */
#include "sections/sleep/SleepPageView.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FrmMain.h"
#include "sections/sleep/SleepPage.h"
#include "sections/sleep/SleepTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace pg::sections::sleep {

namespace {

constexpr int pageIndex = 2;

void showText(QLineEdit* input, const QString& text)
{
    // Set back while a person types, the text would lose the cursor's place.
    if (input->text() != text) {
        input->setText(text);
    }
}

} // namespace

SleepPageView::SleepPageView(SleepState& state, SleepEngine& engine, QObject* parent)
    : QObject(parent), m_state(state), m_engine(engine)
{
}

void SleepPageView::showOn(core::FrmMain& window)
{
    // The page is created without a parent and handed to the window at the end of showOn, which
    // then owns it.
    m_page = new SleepPage;
    using Field = SleepState::Field;
    // The list holds each of the fifteen fields that show handles, so the new page starts as a
    // full copy of the state.
    for (Field field :
         {Field::SwitchOffInput, Field::ReactivationInput, Field::ChatText, Field::VoiceMessageBox,
          Field::RejoinOffBox, Field::CloseHostBox, Field::PcShutdownBox, Field::InfoLine0, Field::InfoLine1,
          Field::SwitchedOn, Field::SettingsEnabled, Field::ReactivationEnabled, Field::LinkInputsEnabled,
          Field::SaveShown, Field::ActivateEnabled}) {
        show(field);
    }
    wire();
    window.setPage(pageIndex, m_page);
}

SleepPage* SleepPageView::page() const
{
    return m_page;
}

void SleepPageView::wire()
{
    SleepPage& page = *m_page;
    // The field carried by changed selects a single case in show, so an update touches only its
    // own control.
    connect(&m_state, &SleepState::changed, this, &SleepPageView::show);
    connect(&m_engine, &SleepEngine::inputMarked, this, &SleepPageView::mark);
    connect(&m_engine, &SleepEngine::saveFrameMarked, this, &SleepPageView::markSaveFrame);

    for (int index : {0, 1}) {
        // The switch's caption decides what a click does, as it reads at the moment of the click.
        connect(page.ImagePulsanteOff[std::size_t(index)], &QAbstractButton::clicked, this, [this, index] {
            // The first six characters tell the two switch captions apart: a caption starting
            // "Disatt" switches off (engine index 1), one starting "Attiva" switches on (index 0),
            // and any other caption makes the click do nothing.
            const QString caption = m_page->ImagePulsanteOff[std::size_t(index)]->caption().left(6);
            if (caption == QStringLiteral("Disatt")) {
                m_engine.ImagePulsanteOff_Click(1);
            } else if (caption == QStringLiteral("Attiva")) {
                m_engine.ImagePulsanteOff_Click(0);
            }
        });
    }
    connect(page.ImagePulsanteOff[2], &QAbstractButton::clicked, this,
            [this] { m_engine.ImagePulsanteOff_Click(2); });
    // Each time input passes its index, 0 for switch-off and 1 for reactivation, with the text as
    // typed.
    for (int index : {0, 1}) {
        connect(page.TxtOra[std::size_t(index)], &QLineEdit::textEdited, this,
                [this, index](const QString& text) { m_engine.TxtOra_Change(index, text); });
    }
    connect(page.TextChat[1], &QLineEdit::textEdited, &m_engine, &SleepEngine::TextChat_Change);
    // clicked is emitted by a user's click and not by setChecked, so show writing a box does not
    // call back into the engine.
    connect(page.CheckMsgVoc, &QCheckBox::clicked, &m_engine, &SleepEngine::CheckMsgVoc_Click);
    connect(page.CheckRec, &QCheckBox::clicked, &m_engine, &SleepEngine::CheckRec_Click);
    connect(page.CheckPC[1], &QCheckBox::clicked, &m_engine, &SleepEngine::CheckPC_Click);
    connect(page.CheckClhiudiEcho, &QCheckBox::clicked, &m_engine, &SleepEngine::CheckClhiudiEcho_Click);
}

void SleepPageView::show(SleepState::Field field)
{
    // m_page is null before showOn and again after the window deletes the page, while the state
    // may still signal.
    if (m_page == nullptr) {
        return;
    }
    SleepPage& page = *m_page;
    using Field = SleepState::Field;
    switch (field) {
    case Field::SwitchOffInput:
        showText(page.TxtOra[0], m_state.switchOffInput());
        break;
    case Field::ReactivationInput:
        showText(page.TxtOra[1], m_state.reactivationInput());
        break;
    case Field::ChatText:
        showText(page.TextChat[1], m_state.chatText());
        break;
    case Field::VoiceMessageBox:
        page.CheckMsgVoc->setChecked(m_state.voiceMessageBox());
        break;
    case Field::RejoinOffBox:
        page.CheckRec->setChecked(m_state.rejoinOffBox());
        break;
    case Field::CloseHostBox:
        page.CheckClhiudiEcho->setChecked(m_state.closeHostBox());
        break;
    case Field::PcShutdownBox:
        page.CheckPC[1]->setChecked(m_state.pcShutdownBox());
        break;
    case Field::InfoLine0:
        page.LblInfo[0]->setText(m_state.infoLine(0));
        break;
    case Field::InfoLine1:
        page.LblInfo[1]->setText(m_state.infoLine(1));
        break;
    case Field::SwitchedOn: {
        // The picture that stays shows first, so that the keyboard focus can pass to it.
        const std::size_t shown = m_state.switchedOn() ? 1 : 0;
        page.ImagePulsanteOff[shown]->setVisible(true);
        page.ImagePulsanteOff[1 - shown]->setVisible(false);
        page.ImagePulsanteOff[shown]->setCaption(m_state.switchedOn() ? texts::switchOff()
                                                                      : texts::switchOn());
        break;
    }
    case Field::SettingsEnabled:
        // This field covers the switch-off sentence and the operation boxes; the reactivation
        // sentence, the PC box and the chat text follow their own fields below.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 page.LblTipo[0], page.LblTipo[2], page.LblTipo[1], page.CheckMsgVoc, page.CheckClhiudiEcho,
                 page.CheckRec, page.TxtOra[0]}) {
            control->setEnabled(m_state.settingsEnabled());
        }
        break;
    case Field::ReactivationEnabled:
        for (QWidget* control :
             std::initializer_list<QWidget*>{page.LblTipo[3], page.LblTipo[4], page.TxtOra[1]}) {
            control->setEnabled(m_state.reactivationEnabled());
        }
        break;
    case Field::LinkInputsEnabled:
        page.CheckPC[1]->setEnabled(m_state.linkInputsEnabled());
        page.TextChat[1]->setEnabled(m_state.linkInputsEnabled());
        break;
    case Field::SaveShown:
        page.ImagePulsanteOff[2]->setVisible(m_state.saveShown());
        break;
    case Field::ActivateEnabled:
        page.ImagePulsanteOff[0]->setEnabled(m_state.activateEnabled());
        break;
    }
}

void SleepPageView::mark(SleepEngine::Input input, bool changed)
{
    if (m_page == nullptr) {
        return;
    }
    // Any input other than the two times maps to the chat text, so Input::Chat marks TextChat[1].
    QLineEdit* edit = input == SleepEngine::Input::SwitchOff      ? m_page->TxtOra[0]
                      : input == SleepEngine::Input::Reactivation ? m_page->TxtOra[1]
                                                                  : m_page->TextChat[1];
    if (changed) {
        // No frame is passed: the save button's frame comes through its own signal, handled by
        // markSaveFrame.
        core::markChanged(edit, nullptr);
    } else {
        core::clearChangeMark(edit);
    }
}

void SleepPageView::markSaveFrame(bool changed)
{
    if (m_page != nullptr) {
        m_page->ImagePulsanteOff[2]->setFrameColor(changed ? QColor(255, 0, 0) : QColor(Qt::black));
    }
}

} // namespace pg::sections::sleep
