/*
 * Builds the Kerchunk page: the inputs and labels of its sentences, the block listing the three
 * local receives of a series with an alert picture and two red status lines, and a column of six
 * command buttons. Each control is kept in the page's arrays at its element number, the same index
 * the view and the section's state use. Two progress labels use a local QLabel that wraps or trims
 * its text on a narrow page.
 */
#include "sections/kerchunk/KerchunkPage.h"

#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/pages/PageParts.h"
#include "sections/kerchunk/KerchunkTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace pg::kerchunk {

using namespace core::pageparts;

namespace {

// The idle text of both progress labels; it passes isRule, so it is a text ProgressLabel may trim.
const QString idleProgress = QStringLiteral("(-------------------------------------)");

// A red warning triangle with an exclamation mark.
QPixmap alertPicture(int side)
{
    QPixmap picture(side, side);
    // A new pixmap's pixels are undefined: filling it first keeps the corners outside the triangle
    // see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin keeps the stroke inside the picture: at side 44 it is 2.64, while the pen at 5%
    // is 2.2 wide and reaches 1.1 past the path.
    const qreal m = side * 0.06;
    QPainterPath triangle;
    triangle.moveTo(side / 2.0, m);
    triangle.lineTo(side - m, side - m);
    triangle.lineTo(m, side - m);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(128, 0, 0), side * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(230, 30, 30));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const qreal barWidth = side * 0.11;
    // At side 44 the bar is 4.84 wide and runs from 32% to 66% of the height, and the dot below
    // it, at 77%, has radius 2.9.
    painter.drawRoundedRect(QRectF(side / 2.0 - barWidth / 2, side * 0.32, barWidth, side * 0.34),
                            barWidth / 2, barWidth / 2);
    painter.drawEllipse(QPointF(side / 2.0, side * 0.77), barWidth * 0.6, barWidth * 0.6);
    return picture;
}

// A progress text that gives way on a narrow screen: a minutes text goes on two lines, and the
// idle line of hyphens, the widest text and only a drawn rule, loses hyphens (never its
// parentheses) rather than pushing the command column off the page.
class ProgressLabel : public QLabel
{
public:
    explicit ProgressLabel(const QString& text) : QLabel(text)
    {
        setWordWrap(true);
        // The longer of the two lines of the widest minutes text.
        const QString widest = texts::minutesPassed(QStringLiteral(" 30"));
        // The cut is the second space of the text; its two sides are measured and the wider sets
        // the minimum width, so the text's two lines fit. With fewer than two spaces cut is -1,
        // left() and mid() both return the whole text, and the minimum is the full one-line width.
        const qsizetype cut = widest.indexOf(QLatin1Char(' '), widest.indexOf(QLatin1Char(' ')) + 1);
        setMinimumWidth(std::max(fontMetrics().horizontalAdvance(widest.left(cut)),
                                 fontMetrics().horizontalAdvance(widest.mid(cut + 1))));
    }

    // On one line wherever the page has the room.
    QSize sizeHint() const override
    {
        // The hint is the whole text on one line, so layouts keep it on one line where there is
        // room.
        return {fontMetrics().horizontalAdvance(text()) + 2 * margin(),
                fontMetrics().height() + 2 * margin()};
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QString full = text();
        // A text that fits, and any text that is not the hyphen rule, is drawn by QLabel itself,
        // wrapped if need be.
        if (fontMetrics().horizontalAdvance(full) <= contentsRect().width() || !isRule(full)) {
            QLabel::paintEvent(event);
            return;
        }
        QString shortened = full;
        // Each pass drops the character after the opening parenthesis, so both parentheses stay;
        // at three characters, "(-)", it stops even if still too wide.
        while (shortened.size() > 3 && fontMetrics().horizontalAdvance(shortened) > contentsRect().width()) {
            shortened.remove(1, 1);
        }
        QPainter painter(this);
        // Drawn through the style with the label's alignment, palette and enabled state, as QLabel
        // would.
        style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shortened,
                              foregroundRole());
    }

private:
    static bool isRule(const QString& shown)
    {
        // True only for an opening and closing parenthesis with hyphens alone between them and at
        // least one of them: "(--)" passes, "()" and "(- -)" do not.
        return shown.size() > 2 && shown.front() == QLatin1Char('(') && shown.back() == QLatin1Char(')') &&
               shown.mid(1, shown.size() - 2).count(QLatin1Char('-')) == shown.size() - 2;
    }
};

} // namespace

KerchunkPage::KerchunkPage(QWidget* parent) : SectionPage(parent)
{
    setObjectName(QStringLiteral("KerchunkPage"));
    const auto text = [this](int i, const QString& content) {
        LabelKerchunk[i] = label(elementName(QStringLiteral("LabelKerchunk"), i), content);
        return LabelKerchunk[i];
    };
    for (int i = 0; i < static_cast<int>(TextMin.size()); ++i) {
        TextMin[i] = input(elementName(QStringLiteral("TextMin"), i), 2, 2, QLatin1Char('0'));
    }

    text(13, QStringLiteral("Metti il mio Link in Listen Only per"));
    text(14, QStringLiteral("minuti se sul mio Link sono presenti 3 agganci e sganci"));
    text(0, QStringLiteral("oppure tre portanti che durano meno di"));
    text(1, QStringLiteral("secondi"));
    text(15, QStringLiteral("Resetta il rilevamento RX Locale dopo"));
    text(16, QStringLiteral("minuti"));
    // Built here, not by text(), as ProgressLabels on the idle rule, with at least one line of
    // height.
    for (int i : {17, 18}) {
        LabelKerchunk[i] = new ProgressLabel(idleProgress);
        LabelKerchunk[i]->setObjectName(elementName(QStringLiteral("LabelKerchunk"), i));
        LabelKerchunk[i]->setMinimumHeight(LabelKerchunk[i]->fontMetrics().height());
    }
    nameBy(LabelKerchunk[13], TextMin[1], QStringLiteral("Minuti di Listen Only dopo 3 agganci e sganci"));
    nameBy(LabelKerchunk[0], TextMin[0], QStringLiteral("Secondi sotto cui una portante è breve"));
    nameBy(LabelKerchunk[15], TextMin[2],
           QStringLiteral("Minuti dopo cui resettare il rilevamento RX Locale"));
    // The text after each input becomes its accessible description, so assistive tools can give
    // both halves of its sentence.
    TextMin[1]->setAccessibleDescription(LabelKerchunk[14]->text());
    TextMin[0]->setAccessibleDescription(LabelKerchunk[1]->text());
    TextMin[2]->setAccessibleDescription(LabelKerchunk[16]->text());

    text(5, QStringLiteral("Rilevamento RX Locali sul mio Link Radio"));
    text(2, QStringLiteral("1° RX Locale:"));
    text(20, QStringLiteral("2° RX Locale:"));
    text(21, QStringLiteral("3° RX Locale:"));
    // The three durations start as "-" and reserve the width of "000 sec.", so the column does not
    // shift as values arrive.
    for (int i : {8, 9, 10}) {
        text(i, QStringLiteral("-"));
        LabelKerchunk[i]->setMinimumWidth(
            LabelKerchunk[i]->fontMetrics().horizontalAdvance(QStringLiteral("000 sec.")));
    }
    for (int i : {11, 12}) {
        text(i, QString());
        setTextColor(LabelKerchunk[i], QColor(255, 0, 0));
        LabelKerchunk[i]->setWordWrap(true);
    }

    ImageKerchunk = new QLabel;
    ImageKerchunk->setObjectName(QStringLiteral("ImageKerchunk"));
    ImageKerchunk->setPixmap(alertPicture(44));
    ImageKerchunk->setAlignment(Qt::AlignCenter);
    // The status lines keep their place whether the picture shows or not.
    QSizePolicy keepPlace = ImageKerchunk->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ImageKerchunk->setSizePolicy(keepPlace);
    ImageKerchunk->hide();

    const auto button = [this](int i, const QString& caption, const QString& captionName) {
        ImagePulsanteKerchunk[i] =
            commandButton(elementName(QStringLiteral("ImagePulsanteKerchunk"), i), caption, captionName);
    };
    button(0, QStringLiteral("Salva"), QStringLiteral("Label3_1"));
    button(1, QStringLiteral("Annulla"), QStringLiteral("Label3_6"));
    button(2, QStringLiteral("Attiva questa sezione"), QStringLiteral("Label3_2_off"));
    button(3, QStringLiteral("Disattiva questa sezione"), QStringLiteral("Label3_2"));
    button(4, QStringLiteral("Resetta adesso"), QStringLiteral("Label3_7"));
    button(5, QStringLiteral("Vedi LOG"), QStringLiteral("Label3_8"));
    SwitchCaption = ImagePulsanteKerchunk[3]->captionLabel();
    controls::ImageButton::pairSwitch(ImagePulsanteKerchunk[2], ImagePulsanteKerchunk[3]);
    // Drawn as the section on and idle: "Annulla" only shows during a listen-only procedure.
    ImagePulsanteKerchunk[1]->hide();
    ImagePulsanteKerchunk[2]->hide();

    QGridLayout* grid = pageGrid(this);
    grid->addLayout(sentence({LabelKerchunk[13], TextMin[1], LabelKerchunk[14]}), 0, 0);
    // The progress texts stand to the right of the two sentences they count for.
    auto* timings = new QGridLayout;
    timings->setHorizontalSpacing(12);
    timings->setVerticalSpacing(12);
    timings->addLayout(sentence({LabelKerchunk[0], TextMin[0], LabelKerchunk[1]}), 0, 0);
    timings->addWidget(LabelKerchunk[17], 0, 1);
    timings->addLayout(sentence({LabelKerchunk[15], TextMin[2], LabelKerchunk[16]}), 1, 0);
    timings->addWidget(LabelKerchunk[18], 1, 1);
    timings->setColumnStretch(0, 1);
    grid->addLayout(timings, 1, 0);

    QVBoxLayout* detection = nullptr;
    // infoBlock sets detection to the layout inside the block, which receives the rows of receives
    // at the end.
    grid->addWidget(infoBlock(LabelKerchunk[5], detection), 2, 0);
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(10);
    rows->setVerticalSpacing(6);
    const int rowLabels[] = {2, 20, 21};
    const int durations[] = {8, 9, 10};
    for (int row = 0; row < 3; ++row) {
        rows->addWidget(LabelKerchunk[rowLabels[row]], row, 0);
        rows->addWidget(LabelKerchunk[durations[row]], row, 1);
    }
    // The picture spans the three rows in column 2, and the status lines the same rows in column
    // 3, the one that stretches.
    rows->addWidget(ImageKerchunk, 0, 2, 3, 1);
    auto* status = new QVBoxLayout;
    status->setSpacing(4);
    status->addWidget(LabelKerchunk[11]);
    status->addWidget(LabelKerchunk[12]);
    status->addStretch(1);
    rows->addLayout(status, 0, 3, 3, 1);
    rows->setColumnStretch(3, 1);
    detection->addLayout(rows);

    grid->addWidget(commandColumn({ImagePulsanteKerchunk[2], ImagePulsanteKerchunk[3], nullptr,
                                   ImagePulsanteKerchunk[0], ImagePulsanteKerchunk[1],
                                   ImagePulsanteKerchunk[4], nullptr, ImagePulsanteKerchunk[5]}),
                    0, 1, 4, 1);
    // Row 3, reached only by the command column, takes the spare height so the blocks stay at the
    // top.
    grid->setRowStretch(3, 1);
}

QList<QWidget*> KerchunkPage::focusOrder() const
{
    // The listen-only minutes input, TextMin[1], comes first because its sentence is the page's
    // top row.
    return {TextMin[1],
            TextMin[0],
            TextMin[2],
            ImagePulsanteKerchunk[2],
            ImagePulsanteKerchunk[3],
            ImagePulsanteKerchunk[0],
            ImagePulsanteKerchunk[1],
            ImagePulsanteKerchunk[4],
            ImagePulsanteKerchunk[5]};
}

void KerchunkPage::clearChangeMarks()
{
    core::clearChangeMarks(this, ImagePulsanteKerchunk[0]);
}

} // namespace pg::kerchunk
