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

namespace pg::rejoin {

// The Rejoin page: which conference the link must stay on, how often to check, the
// twice-daily disconnect, and the report of the last check. Layout only; RejoinView shows the
// section's state on these controls.
class RejoinPage : public core::SectionPage
{
    Q_OBJECT
public:
    explicit RejoinPage(QWidget* parent = nullptr);

    // The controls a person reaches with Tab, in reading order: inputs top down, then the commands.
    QList<QWidget*> focusOrder() const override;
    void clearChangeMarks() override;

    std::array<QLabel*, 8> LabelRec{};
    // 0: conference name, 1: check period in minutes.
    std::array<QLineEdit*, 2> TextNomeConf{};
    QCheckBox* CheckDiscRec = nullptr;
    // "Salva"; its caption label is Label3_3 and its own frame stands for ShapeRec_3.
    controls::ImageButton* ImagePulsanteRec = nullptr;
    // Only element 2, the error line, is on this page.
    std::array<QLabel*, 3> Label1{};
};

} // namespace pg::rejoin
