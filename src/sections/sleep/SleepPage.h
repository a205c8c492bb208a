#pragma once

#include "core/SectionPage.h"

#include <QList>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace pg::controls {
class ImageButton;
}

namespace pg::sections::sleep {

// The Sleep page: when to switch the link off, what to do then, when to bring it back, and the
// state of the running procedure. Layout only: SleepPageView shows the section's state on these
// controls and passes on what the user does.
class SleepPage : public core::SectionPage
{
    Q_OBJECT
public:
    explicit SleepPage(QWidget* parent = nullptr);

    // The controls a person reaches with Tab, in reading order: inputs top down, then the commands.
    QList<QWidget*> focusOrder() const override;
    void clearChangeMarks() override;
    // Locked while the link sleeps, the page is usable again once a person opens it.
    void opening() override { setEnabled(true); }

    std::array<QLabel*, 5> LblTipo{};
    // 0: switch-off time, 1: reactivation time.
    std::array<QLineEdit*, 2> TxtOra{};
    QCheckBox* CheckMsgVoc = nullptr;
    // Only element 1 is on this page.
    std::array<QLineEdit*, 2> TextChat{};
    QCheckBox* CheckRec = nullptr;
    QCheckBox* CheckClhiudiEcho = nullptr;
    // Only element 1 is on this page.
    std::array<QCheckBox*, 2> CheckPC{};
    // Only element 1, the caption of the information frame, is on this page.
    std::array<QLabel*, 2> LabelOff{};
    std::array<QLabel*, 2> LblInfo{};
    // 0 switches the section on (shown while it is off), 1 switches it off (shown while it is
    // on), 2 "Salva" (caption Label3_9; its own frame stands for ShapeOff_3).
    std::array<controls::ImageButton*, 3> ImagePulsanteOff{};
    // The switch caption Label3_10. The two switch pictures are separate buttons with a caption
    // each: the one of element 1 ("Disattiva questa sezione") carries the name Label3_10 and is
    // this pointer, the one of element 0 ("Attiva questa sezione") is named Label3_10_off.
    QLabel* SwitchCaption = nullptr;
};

} // namespace pg::sections::sleep
