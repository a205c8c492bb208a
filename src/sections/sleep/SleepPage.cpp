/*
 * Builds the controls of the Sleep page and places them on the page grid: the switch-off sentence
 * with its time, the indented operations beside the command column, the reactivation sentence and
 * the two-line information block. Buttons 0 and 1 are paired as one switch of which only one
 * picture shows, and button 2 saves. focusOrder gives the Tab order, and clearChangeMarks hands
 * the save button to the shared change-mark helper as the frame to reset.
 */
#include "sections/sleep/SleepPage.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/pages/PageParts.h"
#include "sections/sleep/SleepRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pg::sections::sleep {

using namespace core::pageparts;

namespace {
// Indent of the operations that follow the opening sentence.
constexpr int operationIndent = 24;
} // namespace

SleepPage::SleepPage(QWidget* parent) : SectionPage(parent)
{
    setObjectName(QStringLiteral("SleepPage"));
    // Each label is stored in LblTipo before it is returned, so later lines can reach it by index;
    // LblTipo[1] must exist before its text becomes the accessible description of the first time
    // input.
    const auto tipo = [this](int i, const QString& content) {
        LblTipo[i] = label(elementName(QStringLiteral("LblTipo"), i), content);
        return LblTipo[i];
    };
    // Both time inputs are created before any sentence refers to them, since nameBy and sentence
    // take the pointers from TxtOra.
    for (int i = 0; i < static_cast<int>(TxtOra.size()); ++i) {
        TxtOra[i] = input(elementName(QStringLiteral("TxtOra"), i), 5, 5, QLatin1Char('0'));
        setInputBackground(TxtOra[i], unsavedInputColor);
    }

    tipo(0, QStringLiteral("Alle ore"));
    tipo(1, QStringLiteral(
                "disconnetti il mio Link, mettilo in modalità BUSY ed esegui le seguenti operazioni:"));
    // The input's accessible name comes through its label and its description is the rest of the
    // sentence, so a screen reader hears the whole switch-off rule.
    nameBy(LblTipo[0], TxtOra[0], QStringLiteral("Ora di disconnessione (oo:mm)"));
    TxtOra[0]->setAccessibleDescription(LblTipo[1]->text());

    CheckMsgVoc =
        checkBox(QStringLiteral("CheckMsgVoc"), QStringLiteral("Invia messaggio vocale sul mio Link"));
    tipo(2, QStringLiteral("Sulla ChatBoard invia il messaggio testo:"));
    TextChat[1] = input(elementName(QStringLiteral("TextChat"), 1), SleepSettings::chatTextLength, 24,
                        QLatin1Char('n'));
    // Lifting the width cap lets the Expanding policy and the stretch factor of the chat row give
    // the chat text all the room beside its label.
    TextChat[1]->setMaximumWidth(QWIDGETSIZE_MAX);
    TextChat[1]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    nameBy(LblTipo[2], TextChat[1], QStringLiteral("Messaggio testo per la ChatBoard"));
    CheckRec = checkBox(QStringLiteral("CheckRec"), QStringLiteral("Disattiva il controllo Rejoin"));
    CheckClhiudiEcho =
        checkBox(QStringLiteral("CheckClhiudiEcho"), QStringLiteral("Chiudi il programma EchoLink"));
    CheckPC[1] = checkBox(elementName(QStringLiteral("CheckPC"), 1),
                          QStringLiteral("Chiudi la sessione di Windows e spegni questo Computer"));

    tipo(3, QStringLiteral("Se lascio il programma EchoLink aperto: alle ore"));
    tipo(4, QStringLiteral("riattiva il mio Link e il controllo Rejoin in Conferenza"));
    nameBy(LblTipo[3], TxtOra[1], QStringLiteral("Ora di riattivazione (oo:mm)"));
    TxtOra[1]->setAccessibleDescription(LblTipo[4]->text());

    LabelOff[1] = label(elementName(QStringLiteral("LabelOff"), 1),
                        QStringLiteral(" Info sulla procedura Ponte_Sleep in corso "));
    // The two information lines start empty and wrap, so a long status text breaks across lines
    // instead of widening the page.
    for (int i = 0; i < static_cast<int>(LblInfo.size()); ++i) {
        LblInfo[i] = label(elementName(QStringLiteral("LblInfo"), i), QString());
        LblInfo[i]->setWordWrap(true);
    }

    const auto button = [this](int i, const QString& caption, const QString& captionName) {
        ImagePulsanteOff[i] =
            commandButton(elementName(QStringLiteral("ImagePulsanteOff"), i), caption, captionName);
    };
    button(0, QStringLiteral("Attiva questa sezione"), QStringLiteral("Label3_10_off"));
    button(1, QStringLiteral("Disattiva questa sezione"), QStringLiteral("Label3_10"));
    button(2, QStringLiteral("Salva"), QStringLiteral("Label3_9"));
    SwitchCaption = ImagePulsanteOff[1]->captionLabel();
    controls::ImageButton::pairSwitch(ImagePulsanteOff[0], ImagePulsanteOff[1]);
    // Drawn as the section on: only one of the two switch pictures shows at a time.
    ImagePulsanteOff[0]->hide();

    // Rows: 0 the opening sentence over both columns, 1 the operations and the commands, 2 the
    // reactivation sentence, 3 the information block, 4 a stretch row.
    QGridLayout* grid = pageGrid(this);
    // The opening sentence is long: it has the whole width, the commands start beside the
    // operations it introduces.
    grid->addLayout(sentence({LblTipo[0], TxtOra[0], LblTipo[1]}), 0, 0, 1, 2);

    auto* operations = new QVBoxLayout;
    operations->setContentsMargins(operationIndent, 0, 0, 0);
    operations->setSpacing(6);
    operations->addWidget(CheckMsgVoc);
    auto* chat = new QHBoxLayout;
    chat->setSpacing(6);
    chat->addWidget(LblTipo[2]);
    chat->addWidget(TextChat[1], 1);
    operations->addLayout(chat);
    operations->addWidget(CheckRec);
    operations->addWidget(CheckClhiudiEcho);
    operations->addWidget(CheckPC[1]);
    grid->addLayout(operations, 1, 0);
    grid->addWidget(commandColumn({ImagePulsanteOff[0], ImagePulsanteOff[1], nullptr, ImagePulsanteOff[2]}),
                    1, 1);

    grid->addLayout(sentence({LblTipo[3], TxtOra[1], LblTipo[4]}), 2, 0, 1, 2);
    // infoBlock must fill info through its reference parameter, since the two lines below add the
    // information lines to it directly.
    QVBoxLayout* info = nullptr;
    grid->addWidget(infoBlock(LabelOff[1], info), 3, 0, 1, 2);
    info->addWidget(LblInfo[0]);
    info->addWidget(LblInfo[1]);
    // The empty row 4 takes all the spare height, which keeps rows 0 to 3 at the top of a tall
    // page.
    grid->setRowStretch(4, 1);
}

// Labels and information lines are left out; both switch pictures are listed, and the hidden one
// of the two takes no focus.
QList<QWidget*> SleepPage::focusOrder() const
{
    return {TxtOra[0],           CheckMsgVoc,        TextChat[1], CheckRec,
            CheckClhiudiEcho,    CheckPC[1],         TxtOra[1],   ImagePulsanteOff[0],
            ImagePulsanteOff[1], ImagePulsanteOff[2]};
}

void SleepPage::clearChangeMarks()
{
    core::clearChangeMarks(this, ImagePulsanteOff[2]);
}

} // namespace pg::sections::sleep
