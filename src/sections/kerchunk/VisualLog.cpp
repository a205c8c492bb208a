/*
 * Builds the log viewer dialog: a list view fed by a LogListModel over the given snapshot, with a
 * bin button at the lower left and a close button at the lower right, both drawn in code. The
 * model starts only after the dialog listens for its listed signal. That signal reports through
 * the Report callback when lines were left out or the file could not be read. Clicks go through
 * ImageVisualLog_Click: the bin first asks the snapshot to remove what was listed and reports the
 * outcome, then both buttons close the window. Each show re-centres the fixed-size window.
 */
#include "sections/kerchunk/VisualLog.h"

#include "controls/ImageButton.h"
#include "controls/WindowPlacement.h"
#include "sections/kerchunk/KerchunkTexts.h"
#include "sections/kerchunk/LogListModel.h"
#include "sections/kerchunk/LogListView.h"
#include "text/TextRules.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace pg::kerchunk {

namespace {

// A round red button face with a white cross.
QPixmap closePicture(int side)
{
    // The picture starts transparent so that only the disc shows. The disc is inset by the pen
    // width so its 1.5-pixel edge is not clipped: side 32 gives a circle from 1.5 to 30.5.
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 0, 0), 1.5));
    painter.setBrush(QColor(210, 40, 40));
    painter.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    painter.setPen(QPen(Qt::white, side * 0.12, Qt::SolidLine, Qt::RoundCap));
    // The cross runs between 32% and 68% of the side. For side 32 that is from 10.24 to 21.76 on
    // both axes, and the stroke is 12% of the side, about 3.8 pixels.
    const qreal a = side * 0.32, b = side * 0.68;
    painter.drawLine(QPointF(a, a), QPointF(b, b));
    painter.drawLine(QPointF(a, b), QPointF(b, a));
    return picture;
}

// A waste bin with its lid, on a pale face.
QPixmap deletePicture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(QColor(244, 246, 250));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bin is sized from the height and centred across the width. For 64 by 48, w is 26.88 and
    // left is 18.56. The body runs from y 14.4 down to 43.2 and narrows to 76% of w at the bottom.
    const qreal w = height * 0.56;
    const qreal left = (width - w) / 2;
    const qreal top = height * 0.30;
    QPainterPath bin;
    bin.moveTo(left, top);
    bin.lineTo(left + w, top);
    bin.lineTo(left + w * 0.88, height * 0.9);
    bin.lineTo(left + w * 0.12, height * 0.9);
    bin.closeSubpath();
    painter.setPen(QPen(QColor(40, 60, 100), 2));
    painter.setBrush(QColor(120, 150, 200));
    painter.drawPath(bin);
    // The lid overhangs the body by 12% of w on each side, and the small handle sits above the
    // lid.
    painter.drawRoundedRect(QRectF(left - w * 0.12, height * 0.18, w * 1.24, height * 0.09), 2, 2);
    painter.drawRect(QRectF(left + w * 0.36, height * 0.1, w * 0.28, height * 0.08));
    painter.setPen(QPen(QColor(40, 60, 100), 2, Qt::SolidLine, Qt::RoundCap));
    // Three upright ribs sit at 30%, 50% and 70% of the body's top width.
    for (qreal x : {0.3, 0.5, 0.7}) {
        painter.drawLine(QPointF(left + w * x, top + height * 0.1), QPointF(left + w * x, height * 0.8));
    }
    return picture;
}

} // namespace

VisualLog::VisualLog(LogSnapshot snapshot, Report report, QWidget* parent)
    : QDialog(parent), m_report(std::move(report))
{
    setObjectName(QStringLiteral("VisualLog"));
    setWindowTitle(texts::viewerCaption());
    setFixedSize(windowWidth, windowHeight);
    // The background picture: a soft blue wash.
    setStyleSheet(QStringLiteral("#VisualLog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 rgb(214, 226, 244), stop:1 rgb(170, 192, 226)); }"));

    m_model = new LogListModel(std::move(snapshot), this);
    ListBoxRX = new LogListView;
    ListBoxRX->setObjectName(QStringLiteral("ListBoxRX_2"));
    ListBoxRX->setAccessibleName(texts::logFileName());
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    ListBoxRX->setFont(font);
    ListBoxRX->setModel(m_model);
    // This is connected before start() so that a listing finished at once still reaches the
    // report. A partial listing and a read error are both shown as notices.
    connect(m_model, &LogListModel::listed, this, [this] {
        const LogSnapshot& listed = m_model->snapshot();
        if (listed.linesLeftOut()) {
            m_report(texts::logLinesShownInPart(text::numberInMessage(listed.size())), true);
        }
        if (!listed.error().isEmpty()) {
            m_report(texts::logNotRead(listed.error()), true);
        }
    });
    m_model->start();

    // Index 0 is the close button and index 1 the bin. Each click handler captures its index and
    // passes it to ImageVisualLog_Click, so this order must match that method's cases.
    const QString tips[2] = {texts::closeViewerTip(), texts::deleteLogTip()};
    for (int i = 0; i < 2; ++i) {
        auto* button = new controls::ImageButton;
        button->setObjectName(QStringLiteral("ImageVisualLog_%1").arg(i));
        button->setToolTip(tips[i]);
        button->setAccessibleName(tips[i].trimmed());
        button->setFrameColor(QColor(90, 110, 150));
        connect(button, &QAbstractButton::clicked, this, [this, i] { ImageVisualLog_Click(i); });
        ImageVisualLog[std::size_t(i)] = button;
    }
    ImageVisualLog[0]->setFixedSize(40, 40);
    ImageVisualLog[0]->setPicture(closePicture(32));
    ImageVisualLog[1]->setFixedSize(72, 56);
    ImageVisualLog[1]->setPicture(deletePicture(64, 48));

    // The bin sits at the left and the close button at the right, with the stretch between them.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImageVisualLog[1], 0, Qt::AlignBottom);
    buttons->addStretch(1);
    buttons->addWidget(ImageVisualLog[0], 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->addWidget(ListBoxRX, 1);
    layout->addLayout(buttons);
}

void VisualLog::showEvent(QShowEvent* event)
{
    // The window is centred before the base class shows it, so it appears already in place each
    // time it is shown.
    centre();
    QDialog::showEvent(event);
}

void VisualLog::centre()
{
    controls::WindowPlacement::fitAndCentre(this);
}

void VisualLog::ImageVisualLog_Click(int element)
{
    // Deleting comes before closing. Any index other than 0 or 1 does nothing.
    if (element == 1) {
        deleteLog();
    }
    if (element == 0 || element == 1) {
        close();
    }
}

void VisualLog::deleteLog()
{
    // Records written while the list was shown were never seen: they stay.
    const LogSnapshot::RemovalResult result = m_model->snapshot().removeListed();
    // Removed and NewerKept are only kept in the journal (notice false). Changed and Failed are
    // shown as notices.
    switch (result.removal) {
    case LogSnapshot::Removal::Removed:
        m_report(texts::logDeleted(), false);
        break;
    case LogSnapshot::Removal::NewerKept:
        m_report(texts::logDeletedNewerKept(), false);
        break;
    case LogSnapshot::Removal::Changed:
        m_report(texts::logChangedNotDeleted(), true);
        break;
    case LogSnapshot::Removal::Failed:
        m_report(texts::logNotDeleted(result.error), true);
        break;
    }
}

} // namespace pg::kerchunk
