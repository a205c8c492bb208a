/*
 * Builds and keeps current a window that shows a simulated node's state and lets the user drive
 * it: labels for its status, three lists of recent activity, and fields and buttons whose clicks
 * call the node or its driver. The driver's stateChanged signal runs refresh, which rewrites every
 * label and refills each list only when its lines changed, while showWindowRequested runs
 * bringBack. A single-shot timer redraws the simulated clock: showClock rearms it each time it
 * fires and stops it while the window is hidden or minimised. Closing only hides the window, and
 * hiding or minimising emits setAside.
 */
#include "sim/SimulatedNodeWindow.h"

#include "host/Clock.h"
#include "sim/SimulatedNode.h"
#include "sim/SimulatedNodeDriver.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pg::sim {

namespace {

// Most lines kept in the chat list; refresh uses the same count for the sound-file list, while
// connections are shown whole.
constexpr int shownChatLines = 12;

QString yesNo(bool on)
{
    return on ? QStringLiteral("sì") : QStringLiteral("no");
}

// Refilled only when its lines differ: a list redrawn on every change of the node would cost a
// repaint for nothing.
void fillList(QListWidget* list, const std::vector<std::string>& items, std::size_t last)
{
    // Index of the first of the last `last` items, with the comparison keeping the unsigned
    // subtraction from wrapping when there are fewer items. Example: 20 items and last 12 give
    // first 8, so rows 8 to 19 are shown; 5 items give first 0.
    const std::size_t first = items.size() > last ? items.size() - last : 0;
    QStringList lines;
    for (std::size_t i = first; i < items.size(); ++i) {
        lines.append(QString::fromStdString(items[i]));
    }
    // Compared row by row before anything is cleared, so an unchanged list keeps its rows and
    // wherever the user scrolled it.
    bool same = list->count() == lines.size();
    for (int row = 0; same && row < list->count(); ++row) {
        same = list->item(row)->text() == lines[row];
    }
    if (same) {
        return;
    }
    list->clear();
    list->addItems(lines);
    // Only after a real change is the newest line brought into view.
    list->scrollToBottom();
}

// A list that asks for no more than its minimum height: the window's spare height goes to the
// lists, but a list's usual tall size hint would make the window scroll on a small screen.
class ActivityList : public QListWidget
{
public:
    // The width comes from the list's own hint, and the height from the minimum the constructor
    // sets from the font.
    QSize sizeHint() const override { return {QListWidget::sizeHint().width(), minimumHeight()}; }
};

QPushButton* makeButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    return button;
}

} // namespace

// Adds one form row of a caption and a mouse-selectable value. The caption's buddy and the value's
// accessible name both tie the value to the caption text. The caller keeps the returned label, and
// refresh sets its text.
QLabel* SimulatedNodeWindow::addValue(QFormLayout* form, const QString& label, const QString& objectName)
{
    auto* value = new QLabel;
    value->setObjectName(objectName);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* caption = new QLabel(label);
    caption->setBuddy(value);
    value->setAccessibleName(label);
    form->addRow(caption, value);
    return value;
}

// Stacks three group boxes in one scrolling column and wires the controls to the node or the
// driver. Only then does it fill the labels and start the clock. It sizes itself last, because
// sizeHint reads m_scroll and the finished layout.
SimulatedNodeWindow::SimulatedNodeWindow(SimulatedNodeDriver& driver, QWidget* parent)
    : QWidget(parent), m_driver(driver)
{
    setObjectName(QStringLiteral("SimulatedNodeWindow"));
    setWindowTitle(QStringLiteral("Nodo simulato"));

    auto* stateBox = new QGroupBox(QStringLiteral("Stato del nodo"));
    auto* form = new QFormLayout(stateBox);
    m_running = addValue(form, QStringLiteral("Programma EchoLink:"), QStringLiteral("SimRunning"));
    m_server = addValue(form, QStringLiteral("Server EchoLink:"), QStringLiteral("SimServer"));
    m_callsign = addValue(form, QStringLiteral("Nominativo:"), QStringLiteral("SimCallsign"));
    m_name = addValue(form, QStringLiteral("Name:"), QStringLiteral("SimName"));
    m_location = addValue(form, QStringLiteral("Location:"), QStringLiteral("SimLocation"));
    m_flags = addValue(form, QStringLiteral("Modi:"), QStringLiteral("SimFlags"));
    m_radio = addValue(form, QStringLiteral("Radio:"), QStringLiteral("SimRadio"));
    m_clock = addValue(form, QStringLiteral("Ora simulata:"), QStringLiteral("SimClock"));
    m_powerOff = addValue(form, QStringLiteral("Spegnimento PC:"), QStringLiteral("SimPowerOff"));
    // The longer values go on two lines in a narrow window.
    for (QLabel* value : {m_flags, m_radio, m_powerOff, m_name, m_location}) {
        value->setWordWrap(true);
    }

    // Laid out top down, narrow enough to stand beside the main window on a large screen; on a
    // small one the window scrolls rather than reaching past the screen's edge.
    auto* listsBox = new QGroupBox(QStringLiteral("Attività"));
    auto* lists = new QGridLayout(listsBox);
    m_connections = new ActivityList;
    m_connections->setObjectName(QStringLiteral("SimConnections"));
    m_chat = new ActivityList;
    m_chat->setObjectName(QStringLiteral("SimChat"));
    m_played = new ActivityList;
    m_played->setObjectName(QStringLiteral("SimPlayed"));
    const QStringList titles = {QStringLiteral("Connessioni"), QStringLiteral("Ultime righe in chat"),
                                QStringLiteral("File audio inviati")};
    const QList<QListWidget*> widgets = {m_connections, m_chat, m_played};
    // Connections and sound files side by side, the chat below across the whole width.
    const int rows[] = {0, 2, 0};
    const int columns[] = {0, 0, 1};
    // Each title goes at row rows[i] and its list at rows[i] + 1. Connections take rows 0 and 1 of
    // column 0, sound files rows 0 and 1 of column 1, and the chat rows 2 and 3 across both
    // columns.
    for (int i = 0; i < widgets.size(); ++i) {
        auto* title = new QLabel(titles[i]);
        title->setBuddy(widgets[i]);
        widgets[i]->setAccessibleName(titles[i]);
        // Five text lines for the chat and three for the others, plus 8 pixels. For example, a
        // line spacing of 16 gives 88 and 56. Through ActivityList this is also the height each
        // list asks for.
        widgets[i]->setMinimumHeight(widgets[i]->fontMetrics().lineSpacing() * (i == 1 ? 5 : 3) + 8);
        widgets[i]->setMinimumWidth(widgets[i]->fontMetrics().averageCharWidth() * 12);
        const int span = i == 1 ? 2 : 1;
        lists->addWidget(title, rows[i], columns[i], 1, span);
        lists->addWidget(widgets[i], rows[i] + 1, columns[i], 1, span);
    }
    // A chat line longer than the list is wide wraps, never cut at the edge.
    m_chat->setWordWrap(true);
    // Adjust lays the items out again when the width changes, so wrapped chat lines rewrap after a
    // resize.
    m_chat->setResizeMode(QListView::Adjust);
    m_chat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chat->setTextElideMode(Qt::ElideNone);
    // Row 3 holds the chat list, so spare height in the box goes to the chat.
    lists->setRowStretch(3, 1);

    auto* actionsBox = new QGroupBox(QStringLiteral("Comandi"));
    auto* actions = new QGridLayout(actionsBox);
    // The stretch after the buttons keeps them at their natural width, packed to the left, instead
    // of spread across the cell.
    const auto buttonRow = [](std::initializer_list<QWidget*> buttons) {
        auto* row = new QHBoxLayout;
        for (QWidget* button : buttons) {
            row->addWidget(button);
        }
        row->addStretch(1);
        return row;
    };
    m_station = new QLineEdit(QStringLiteral("*TEST*"));
    m_station->setObjectName(QStringLiteral("SimStationInput"));
    m_station->setAccessibleName(QStringLiteral("Stazione"));
    auto* connectButton =
        makeButton(QStringLiteral("Una stazione si connette"), QStringLiteral("SimConnect"));
    auto* dropButton = makeButton(QStringLiteral("Cade il collegamento"), QStringLiteral("SimDrop"));
    auto* stationLabel = new QLabel(QStringLiteral("Stazione"));
    stationLabel->setBuddy(m_station);
    actions->addWidget(stationLabel, 0, 0);
    actions->addWidget(m_station, 0, 1);
    actions->addLayout(buttonRow({connectButton}), 0, 2);

    m_seconds = new QDoubleSpinBox;
    m_seconds->setObjectName(QStringLiteral("SimSeconds"));
    // Durations run from 0.1 s up to the driver's maximum burst, at one decimal. Each radio button
    // reads the value at the moment it is clicked.
    m_seconds->setRange(0.1, SimulatedNodeDriver::maxBurstSeconds);
    m_seconds->setDecimals(1);
    m_seconds->setValue(1.0);
    m_seconds->setSuffix(QStringLiteral(" s"));
    m_seconds->setAccessibleName(QStringLiteral("Durata"));
    auto* secondsLabel = new QLabel(QStringLiteral("Durata"));
    secondsLabel->setBuddy(m_seconds);
    auto* localRx = makeButton(QStringLiteral("Ricezione locale"), QStringLiteral("SimLocalRx"));
    auto* netRx = makeButton(QStringLiteral("Ricezione da rete"), QStringLiteral("SimNetRx"));
    auto* ptt = makeButton(QStringLiteral("PTT"), QStringLiteral("SimPtt"));
    auto* carrier = makeButton(QStringLiteral("Portante"), QStringLiteral("SimCarrier"));
    actions->addWidget(secondsLabel, 1, 0);
    actions->addWidget(m_seconds, 1, 1);
    actions->addLayout(buttonRow({localRx, netRx}), 1, 2);
    actions->addLayout(buttonRow({ptt, carrier}), 2, 2);

    m_chatLine = new QLineEdit;
    m_chatLine->setObjectName(QStringLiteral("SimChatInput"));
    m_chatLine->setAccessibleName(QStringLiteral("Riga di chat"));
    auto* chatLabel = new QLabel(QStringLiteral("Riga di chat"));
    chatLabel->setBuddy(m_chatLine);
    auto* sendChat = makeButton(QStringLiteral("Scrivi in chat"), QStringLiteral("SimSendChat"));
    actions->addWidget(chatLabel, 3, 0);
    actions->addWidget(m_chatLine, 3, 1);
    actions->addLayout(buttonRow({sendChat}), 3, 2);

    m_login = makeButton(QStringLiteral("Logout"), QStringLiteral("SimLogin"));
    m_close = makeButton(QStringLiteral("Chiudi EchoLink"), QStringLiteral("SimClose"));
    // This row spans all three columns. Column 1, which holds the input fields, takes the spare
    // width.
    actions->addLayout(buttonRow({dropButton, m_login, m_close}), 4, 0, 1, 3);
    actions->setColumnStretch(1, 1);

    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("SimContents"));
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stateBox);
    column->addWidget(listsBox, 1);
    column->addWidget(actionsBox);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("SimScroll"));
    // The contents follow the scroll area's width, and the horizontal bar is off. With the minimum
    // width below, the contents only ever scroll vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(contents);
    // Never narrower than the contents (nothing scrolls sideways); shorter, it scrolls.
    m_scroll->setMinimumWidth(contents->minimumSizeHint().width() +
                              m_scroll->verticalScrollBar()->sizeHint().width());
    // At least twelve text lines tall; below the contents' height the vertical bar appears.
    m_scroll->setMinimumHeight(fontMetrics().lineSpacing() * 12);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll);

    // The lambdas below act on this node directly, so the driver's node must outlive the window.
    SimulatedNode& node = m_driver.node();
    // Blanks around the station name are dropped before the node gets it, so a field of blanks
    // gives an empty name.
    connect(connectButton, &QPushButton::clicked, this,
            [this, &node] { node.stationConnects(m_station->text().trimmed().toStdString()); });
    connect(dropButton, &QPushButton::clicked, this, [&node] { node.dropLink(); });
    connect(localRx, &QPushButton::clicked, this, [this] { m_driver.localReceive(m_seconds->value()); });
    connect(netRx, &QPushButton::clicked, this, [this] { m_driver.networkReceive(m_seconds->value()); });
    connect(ptt, &QPushButton::clicked, this, [this] { m_driver.ptt(m_seconds->value()); });
    connect(carrier, &QPushButton::clicked, this, [this] { m_driver.carrier(m_seconds->value()); });
    // Shared by the button and the Return key. An empty field sends nothing, and the field is
    // cleared only after a send.
    auto send = [this, &node] {
        if (!m_chatLine->text().isEmpty()) {
            node.receiveChat(m_chatLine->text().toStdString());
            m_chatLine->clear();
        }
    };
    connect(sendChat, &QPushButton::clicked, this, send);
    connect(m_chatLine, &QLineEdit::returnPressed, this, send);
    // Toggles from the node's current state, not from the button text; refresh then relabels the
    // button.
    connect(m_login, &QPushButton::clicked, this, [&node] { node.setLoggedIn(!node.state().loggedIn); });
    connect(m_close, &QPushButton::clicked, this, [&node] { node.closeProgram(); });
    connect(&m_driver, &SimulatedNodeDriver::stateChanged, this, &SimulatedNodeWindow::refresh);
    connect(&m_driver, &SimulatedNodeDriver::showWindowRequested, this, &SimulatedNodeWindow::bringBack);

    // The simulated clock runs on its own; it is shown moving while the window is on the
    // screen. Plain text: a selectable label costs more on every change, and a time that
    // changes under the mouse is no use to select.
    m_clock->setTextInteractionFlags(Qt::NoTextInteraction);
    // Opaque, so that its change redraws the label alone and not the frame around it.
    m_clock->setAutoFillBackground(true);
    // A member timer given the window as parent. It is single-shot because showClock works out
    // each next interval. It is precise because a coarse Qt timer may fire a few percent early,
    // which would land a tick just before the minute's turn.
    m_clockTick.setParent(this);
    m_clockTick.setObjectName(QStringLiteral("SimClockTick"));
    m_clockTick.setSingleShot(true);
    m_clockTick.setTimerType(Qt::PreciseTimer);
    connect(&m_clockTick, &QTimer::timeout, this, &SimulatedNodeWindow::showClock);

    // Fills the labels and the clock at once, before any stateChanged or tick arrives.
    refresh();
    showClock();
    resize(sizeHint());
}

QSize SimulatedNodeWindow::sizeHint() const
{
    // The whole contents without scrolling; the placement gives way where the screen is smaller.
    const QMargins margins = layout()->contentsMargins();
    // The contents' own hint, plus this widget's layout margins, plus the width of a vertical bar,
    // so the contents need not reflow when the bar shows.
    return m_scroll->widget()->sizeHint().grownBy(margins) +
           QSize(m_scroll->verticalScrollBar()->sizeHint().width(), 0);
}

int SimulatedNodeWindow::heightForWidth(int width) const
{
    const QMargins margins = layout()->contentsMargins();
    const QWidget* contents = m_scroll->widget();
    // Room for the scroll bar kept, so that the answer holds whether it shows or not.
    const int inner =
        width - margins.left() - margins.right() - m_scroll->verticalScrollBar()->sizeHint().width();
    // When the layout trades height for width, the wrapped labels and chat give the true height at
    // that width; otherwise the plain size hint is used.
    const int height = contents->layout()->hasHeightForWidth()
                           ? contents->layout()->totalHeightForWidth(inner)
                           : contents->sizeHint().height();
    return height + margins.top() + margins.bottom();
}

void SimulatedNodeWindow::showClock()
{
    const host::Clock& clock = m_driver.node().clock();
    // Milliseconds since the simulated clock's epoch, used both for the text and to find the next
    // minute's turn.
    const qint64 now =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    // At real speed the clock reads as any desk clock, to the minute: a redraw every second costs
    // the program more wake-ups than all its own work when idle. Faster, the seconds are worth
    // reading, once a second.
    const double speed = clock.speed();
    // Any speed of 0 or below counts as not real speed, as does any speed above 1, so the seconds
    // are shown.
    const bool realSpeed = speed > 0 && speed <= 1;
    m_clock->setText(m_localTime.local(now).toString(realSpeed ? QStringLiteral("dd/MM/yyyy HH:mm")
                                                               : QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // The text is still updated, but no tick is armed; showEvent and changeEvent call this again
    // when the window returns.
    if (!isVisible() || isMinimized()) {
        m_clockTick.stop();
        return;
    }
    constexpr qint64 minuteMs = 60 * 1000;
    // At real speed, the simulated time left to the next minute goes through clock.realInterval,
    // plus the margin. Example: 42300 ms past the minute leaves 17700 ms, or 17705 ms if
    // realInterval returns it unchanged. At any other speed, a tick comes once each real second.
    m_clockTick.start(realSpeed ? clock.realInterval(int(minuteMs - now % minuteMs)) + clockMarginMs : 1000);
}

void SimulatedNodeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Updates the text at once and rearms the tick that was stopped while the window was hidden.
    showClock();
}

void SimulatedNodeWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The tick stops so that a hidden window causes no wake-ups, then listeners learn the room
    // beside the main window is free.
    m_clockTick.stop();
    emit setAside();
}

void SimulatedNodeWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising arrives as a window-state change, not a hide, so showClock's visibility check
    // stops or restarts the tick here.
    if (event->type() == QEvent::WindowStateChange) {
        showClock();
        if (isMinimized()) {
            emit setAside();
        }
    }
}

void SimulatedNodeWindow::closeEvent(QCloseEvent* event)
{
    // The close is refused and the window hidden instead, so hideEvent stops the clock and emits
    // setAside.
    event->ignore();
    hide();
}

void SimulatedNodeWindow::bringBack()
{
    // showNormal shows a hidden window and undoes minimising; raise and activateWindow then ask
    // for it in front with focus.
    showNormal();
    raise();
    activateWindow();
}

void SimulatedNodeWindow::refresh()
{
    // Reads the whole state each time and rewrites every label; only the lists skip contents that
    // have not changed.
    const SimulatedNodeState& s = m_driver.node().state();
    m_running->setText(s.running ? QStringLiteral("in esecuzione") : QStringLiteral("chiuso"));
    m_server->setText(s.loggedIn ? QStringLiteral("connesso (login)")
                                 : QStringLiteral("non connesso (logout)"));
    m_callsign->setText(QString::fromStdString(s.callsign));
    m_name->setText(QString::fromStdString(s.name));
    m_location->setText(QString::fromStdString(s.location));
    m_flags->setText(QStringLiteral("Busy: %1   Listen-Only: %2   Trasmissione: %3")
                         .arg(yesNo(s.busy), yesNo(s.listenOnly), yesNo(s.transmit)));
    m_radio->setText(
        QStringLiteral("RX locale: %1   RX rete: %2   PTT: %3   Portante: %4")
            .arg(yesNo(s.localReceive), yesNo(s.networkReceive), yesNo(s.ptt), yesNo(s.carrier)));
    m_powerOff->setText(s.poweredOff ? QStringLiteral("comando di spegnimento ricevuto")
                                     : QStringLiteral("no"));
    // The full size shows every connection; chat and sound files show only the latest
    // shownChatLines.
    fillList(m_connections, s.connections, s.connections.size());
    fillList(m_chat, s.chat, shownChatLines);
    fillList(m_played, s.played, shownChatLines);
    m_login->setText(s.loggedIn ? QStringLiteral("Logout") : QStringLiteral("Login"));
    // Closing the program is offered only while it runs.
    m_close->setEnabled(s.running);
}

} // namespace pg::sim
