/*
 * Builds the Rejoin page's controls and lays them out on one grid. Two sentence rows each put an
 * input between its labels, and the "Salva" button spans both rows on the right. The twice-daily
 * check box sits below them, then a report block of four wrapping lines. The sample texts set here
 * only fill the page until the section writes its own values.
 */
#include "sections/rejoin/RejoinPage.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/pages/PageParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pg::rejoin {

using namespace core::pageparts;

RejoinPage::RejoinPage(QWidget* parent) : SectionPage(parent)
{
    setObjectName(QStringLiteral("RejoinPage"));
    // Builds each LabelRec name from its index, so the names follow the array slots.
    const auto rec = [](int i) { return elementName(QStringLiteral("LabelRec"), i); };

    LabelRec[0] = label(rec(0), QStringLiteral("Ogni"));
    TextNomeConf[1] = input(elementName(QStringLiteral("TextNomeConf"), 1), 2, 2, QLatin1Char('0'));
    // A design sample: the start-up writes the stored period over it, or an empty value if there
    // is none.
    TextNomeConf[1]->setText(QStringLiteral("88"));
    LabelRec[1] =
        label(rec(1), QStringLiteral("minuti controlla la connessione EchoLink del mio Link Radio."));
    nameBy(LabelRec[0], TextNomeConf[1], QStringLiteral("Minuti tra un controllo e l'altro"));
    // The label after the input becomes its accessible description, so a screen reader also gets
    // the rest of the sentence.
    TextNomeConf[1]->setAccessibleDescription(LabelRec[1]->text());

    LabelRec[2] = label(rec(2), QStringLiteral("Se il mio Link non é connesso sulla Conferenza"));
    TextNomeConf[0] = input(elementName(QStringLiteral("TextNomeConf"), 0), 10, 10, QLatin1Char('0'));
    TextNomeConf[0]->setText(QStringLiteral("*ORBIQUAD*"));
    LabelRec[3] = label(rec(3), QStringLiteral("connettilo su questa Conferenza"));
    nameBy(LabelRec[2], TextNomeConf[0], QStringLiteral("Conferenza su cui tenere il Link"));
    TextNomeConf[0]->setAccessibleDescription(LabelRec[3]->text());

    CheckDiscRec = checkBox(QStringLiteral("CheckDiscRec"),
                            QStringLiteral("Alle ore 00:05 e alle ore 12:05 disconnetti il mio Link "
                                           "(per pulire la ChatBoard alla riconnessione)"));

    LabelRec[5] = label(rec(5), QStringLiteral(" Info e resoconto sull'ultimo controllo Rejoin effettuato "));
    LabelRec[4] = label(rec(4), QStringLiteral("---"));
    setTextColor(LabelRec[4], QColor(0, 64, 0));
    LabelRec[6] = label(rec(6), QString());
    LabelRec[7] = label(rec(7), QString());
    Label1[2] = label(elementName(QStringLiteral("Label1"), 2), QStringLiteral("---"));
    setTextColor(Label1[2], QColor(192, 0, 192));
    // The report lines carry status and error texts that can be longer than the page is wide.
    for (QLabel* line : {LabelRec[4], LabelRec[6], LabelRec[7], Label1[2]}) {
        line->setWordWrap(true);
    }

    ImagePulsanteRec = commandButton(QStringLiteral("ImagePulsanteRec"), QStringLiteral("Salva"),
                                     QStringLiteral("Label3_3"));

    QGridLayout* grid = pageGrid(this);
    grid->addLayout(sentence({LabelRec[0], TextNomeConf[1], LabelRec[1]}), 0, 0);
    grid->addLayout(sentence({LabelRec[2], TextNomeConf[0], LabelRec[3]}), 1, 0);
    // The button takes column 1 across rows 0 and 1, beside both input sentences.
    grid->addWidget(commandColumn({ImagePulsanteRec}), 0, 1, 2, 1);
    // The check box's caption cannot wrap: it gets the whole width of the page.
    grid->addWidget(CheckDiscRec, 2, 0, 1, 2);
    QVBoxLayout* report = nullptr;
    // infoBlock hands back the block's inner layout through report, so the four lines can only be
    // added after this call.
    grid->addWidget(infoBlock(LabelRec[5], report), 3, 0, 1, 2);
    report->addWidget(LabelRec[4]);
    report->addWidget(LabelRec[6]);
    report->addWidget(LabelRec[7]);
    report->addWidget(Label1[2]);
    // Row 4 is empty and takes all spare height, which keeps rows 0 to 3 at the top.
    grid->setRowStretch(4, 1);
}

QList<QWidget*> RejoinPage::focusOrder() const
{
    // The period input comes first because it sits in the first row, above the conference input.
    return {TextNomeConf[1], TextNomeConf[0], CheckDiscRec, ImagePulsanteRec};
}

void RejoinPage::clearChangeMarks()
{
    core::clearChangeMarks(this, ImagePulsanteRec);
}

} // namespace pg::rejoin
