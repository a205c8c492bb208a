#include "core/FrmMain.h"

#include "controls/ImageButton.h"
#include "controls/SteadyTabLayout.h"
#include "controls/WindowPlacement.h"
#include "core/ClockDisplay.h"
#include "core/Logo.h"
#include "core/SectionPage.h"
#include "core/Start.h"
#include "core/StartEngine.h"
#include "core/Timers.h"
#include "text/TextRules.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pg::core {

namespace {

// The section pages without tabs: QTabWidget counts its tab bar in its sizes even when the bar is
// hidden, and those phantom pixels made a page scroll on a 600-pixel screen.
class PageTabs : public QTabWidget
{
public:
    QSize sizeHint() const override { return withoutHiddenBar(QTabWidget::sizeHint(), tabBar()->sizeHint()); }
    QSize minimumSizeHint() const override
    {
        return withoutHiddenBar(QTabWidget::minimumSizeHint(), tabBar()->minimumSizeHint());
    }

private:
    QSize withoutHiddenBar(QSize size, QSize bar) const
    {
        if (!tabBar()->isVisibleTo(this)) {
            size.rheight() -= bar.height();
        }
        return size;
    }
};

struct LampLook
{
    const char* caption;
    QColor background;
    QColor text;
};

const LampLook lampLooks[MainState::lampCount] = {
    {"RX EchoLink", QColor(0, 128, 0), Qt::white}, {"TX Locale", QColor(255, 255, 0), Qt::black},
    {"RX Locale", QColor(255, 0, 255), Qt::white}, {"TX EchoLink", QColor(255, 0, 0), Qt::white},
    {"Listen-Only", Qt::black, Qt::white},         {"Disconnesso", QColor(0, 0, 255), Qt::white},
    {"Busy", QColor(0, 255, 255), Qt::black},
};

const char* const pageTitles[MainState::pageCount] = {"Sezione Ponte_Rejoin", "Sezione Ponte_Kerchunk",
                                                      "Sezione Ponte_Sleep", "Sezione Ponte_Tagline",
                                                      "Sezione Ponte_Riavvio"};

// The menu entry of the Riavvio page came after "Guida" and "Esci" had their numbers.
constexpr int recoveryEntry = 6;
// The menu top down.
constexpr std::array<int, 7> menuOrder{0, 1, 2, 3, recoveryEntry, 4, 5};

int entryOfPage(int page)
{
    return page == 4 ? recoveryEntry : page;
}

int pageOfEntry(int entry)
{
    if (entry >= 0 && entry <= 3) {
        return entry;
    }
    return entry == recoveryEntry ? 4 : -1;
}

constexpr int timerRidIconaMs = 60000;

// Colours through the palette rather than style sheets: one style sheet anywhere in the window
// sends every widget in it through the style sheet machinery, a good part of the start-up's work.
const QColor windowBackground(236, 240, 246);

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A lamp: its caption inside a thin dark border.
class Lamp : public QLabel
{
public:
    explicit Lamp(const QString& caption) : QLabel(caption) { setContentsMargins(1, 1, 1, 1); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        // Edges filled, not stroked, so that they grow with the screen's scale as the caption does.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor border(60, 60, 60);
        const QRectF r = rect();
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), 1), border);
        painter.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), border);
        painter.fillRect(QRectF(r.left(), r.top() + 1, 1, r.height() - 2), border);
        painter.fillRect(QRectF(r.right() - 1, r.top() + 1, 1, r.height() - 2), border);
    }
};

QLabel* makeLabel(const QString& name, const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace

FrmMain::FrmMain(MainEngine& engine, QWidget* parent) : QWidget(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("FrmMain"));
    Services& services = engine.services;
    setUpTimer(TimerRidIcona, QStringLiteral("TimerRidIcona"), timerRidIconaMs, true, services.clock);
    TimerRidIcona.setParent(this); // found by its name, as every named part of the window
    connect(&TimerRidIcona, &QTimer::timeout, this, &FrmMain::TimerRidIcona_Timer);

    engine.hooks.runStartWindow = [this] {
        Start start(m_engine.services, m_engine.state, this);
        start.engine().startAbsentHost = m_engine.hooks.startAbsentHost;
        start.exec();
    };
    engine.hooks.showWindow = [this] { TypeInCaption(); };
    engine.hooks.minimiseAfterMinute = [this] { TimerRidIcona.start(); };
    engine.hooks.clearChangeMarks = [this] { clearAllChangeMarks(); };
    hooks.pause = [this](int designMs) { waitOnClock(m_engine.services.clock, designMs); };
    buildWindow();
    follow();
}

FrmMain::~FrmMain() = default;

void FrmMain::follow()
{
    MainState& panel = m_engine.panel;
    connect(&panel, &MainState::lampChanged, this,
            [this](int lamp, bool on) { LabelInfo[std::size_t(lamp)]->setVisible(on); });
    connect(&panel, &MainState::stationChanged, this,
            [this, &panel](int field) { LblLink[std::size_t(field)]->setText(panel.station(field)); });
    connect(&panel, &MainState::noticeChanged, this, [this, &panel] {
        if (panel.noticeShown()) {
            LabelMain[3]->setText(panel.noticeLine(0));
            LabelMain[5]->setText(panel.noticeLine(1));
        }
        LabelMain[3]->setVisible(panel.noticeShown());
        LabelMain[5]->setVisible(panel.noticeShown());
    });
    connect(&panel, &MainState::menuEntryChanged, this, [this](int page, bool shown) {
        ImagePulsanteMain[std::size_t(entryOfPage(page))]->setVisible(shown);
        LabelPulsMain[std::size_t(page)]->setEnabled(shown);
    });
    connect(&panel, &MainState::menuEntryEnabledChanged, this, [this](int page, bool enabled) {
        ImagePulsanteMain[std::size_t(entryOfPage(page))]->setEnabled(enabled);
    });
    connect(&panel, &MainState::pageOpened, this, &FrmMain::OpenSection);
    connect(&panel, &MainState::titleChanged, this, [this](const QString& title) { setWindowTitle(title); });
    connect(&panel, &MainState::clockDue, this, &FrmMain::ShowClockAndDate);
    connect(&panel, &MainState::inputEnabledChanged, this, [this](bool enabled) { setEnabled(enabled); });
    connect(&m_engine, &MainEngine::hostLost, this, [this] { SSTab1->setEnabled(false); });
    connect(&m_engine, &MainEngine::hostRestored, this, [this] { SSTab1->setEnabled(true); });
    connect(&m_engine, &MainEngine::programEnded, this, [this] {
        TimerRidIcona.stop();
        keepPlace();
        hide();
    });
}

void FrmMain::buildWindow()
{
    // Its own background is painted (paintEvent): a style sheet here would reach every widget of
    // every page, each polished and kept with rules of its own, megabytes for one colour.

    // Menu column.
    auto* menu = new QVBoxLayout;
    menu->setSpacing(8);
    auto* logo = new Logo;
    logo->setFixedSize(96, 96);
    menu->addWidget(logo, 0, Qt::AlignHCenter);
    const char* const entries[7] = {"Rejoin", "Kerchunk", "Sleep", "Tagline", "Guida", "Esci", "Riavvio"};
    for (int i : menuOrder) {
        const int page = pageOfEntry(i);
        auto* button = new controls::ImageButton(QString::fromLatin1(entries[i]));
        button->setObjectName(QStringLiteral("ImagePulsanteMain_%1").arg(i));
        button->setFixedSize(menuButtonWidth, 42);
        if (page >= 0) {
            // The entry of the page shown stays pressed, for the eye and for a screen reader.
            button->setCheckable(true);
            LabelPulsMain[std::size_t(page)] = button->captionLabel();
            button->captionLabel()->setObjectName(QStringLiteral("LabelPulsMain_%1").arg(i));
        } else {
            button->captionLabel()->setObjectName(i == 4 ? QStringLiteral("Label3_12")
                                                         : QStringLiteral("Label3_11"));
        }
        if (page >= 0) {
            // Whatever turns a section entry (a click, the keyboard, a screen reader's toggle), the
            // page follows, and the entries are set back to the page shown.
            connect(button, &QAbstractButton::toggled, this, [this, i] {
                if (!m_markingPage) {
                    ImagePulsanteMain_Click(i);
                }
            });
        } else {
            connect(button, &QAbstractButton::clicked, this, [this, i] { ImagePulsanteMain_Click(i); });
        }
        ImagePulsanteMain[std::size_t(i)] = button;
        if (i == 4) {
            menu->addSpacing(18);
            button->setToolTip(QStringLiteral(" Guida all'utilizzo (file PDF) "));
        }
        // Hidden section entries keep their place, so the column does not jump.
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        menu->addWidget(button, 0, Qt::AlignHCenter);
    }
    menu->addStretch(1);

    // Header: page title, clock and date.
    LabelMain[8] = makeLabel(QStringLiteral("LabelMain_8"));
    LabelMain[8]->setFont(QFont(QStringLiteral("Arial"), 15, QFont::Bold));
    setTextColour(LabelMain[8], QColor(0, 0, 140));
    for (int i = 0; i < 4; ++i) {
        LblData[std::size_t(i)] = makeLabel(QStringLiteral("LblData_%1").arg(i));
        LblData[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    LblData[0]->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    LblData[2]->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    LblData[1]->setFont(QFont(QStringLiteral("Arial"), 9));
    LblData[3]->setFont(QFont(QStringLiteral("Arial"), 9));
    // The small clock under the menu, where there is room: beside the lamps it crowded them.
    for (int i : {1, 3}) {
        LblData[std::size_t(i)]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        menu->addWidget(LblData[std::size_t(i)], 0, Qt::AlignHCenter);
    }
    auto* clock = new QVBoxLayout;
    clock->setSpacing(0);
    clock->addWidget(LblData[0]);
    clock->addWidget(LblData[2]);
    auto* header = new QHBoxLayout;
    header->addWidget(LabelMain[8], 1);
    header->addLayout(clock);

    // Station panel.
    auto* station = new QGroupBox;
    station->setObjectName(QStringLiteral("FrameLink"));
    auto* stationGrid = new QGridLayout(station);
    const char* const headings[3] = {" Callsign ", " Name ", " Location "};
    for (int i = 0; i < 3; ++i) {
        auto* heading = makeLabel(QStringLiteral("LblLinkTitle_%1").arg(i), QString::fromLatin1(headings[i]));
        setTextColour(heading, QColor(90, 90, 90));
        LblLink[std::size_t(i)] = makeLabel(QStringLiteral("LblLink_%1").arg(i));
        LblLink[std::size_t(i)]->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
        LblLink[std::size_t(i)]->setAccessibleName(heading->text().trimmed());
        LblLink[std::size_t(i)]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        stationGrid->addWidget(heading, 0, i);
        stationGrid->addWidget(LblLink[std::size_t(i)], 1, i);
    }
    stationGrid->setColumnStretch(1, 2);
    stationGrid->setColumnStretch(2, 2);

    // The four section pages; their tabs carry no captions, the menu chooses the page. The hidden
    // tab bar must not take the focus: Tab would stop on something nobody can see.
    SSTab1 = new PageTabs;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->tabBar()->hide();
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    SSTab1->setFocusPolicy(Qt::NoFocus);
    // The status lines change every minute: only they are repainted, not the whole page.
    new controls::SteadyTabLayout(*SSTab1);
    // Each section puts its own page in its place.
    for (int i = 0; i < MainState::pageCount; ++i) {
        SSTab1->addTab(new QWidget, QString());
    }

    // Notice lines and lamps.
    for (int i : {3, 5}) {
        LabelMain[std::size_t(i)] = makeLabel(QStringLiteral("LabelMain_%1").arg(i));
        LabelMain[std::size_t(i)]->setWordWrap(true);
        LabelMain[std::size_t(i)]->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        setTextColour(LabelMain[std::size_t(i)], QColor(192, 0, 0));
        LabelMain[std::size_t(i)]->hide();
    }
    auto* lamps = new QHBoxLayout;
    lamps->setSpacing(4);
    // As wide as the longest caption needs, so that the row of seven fits a small screen.
    const QFont lampFont(QStringLiteral("Arial"), 9, QFont::Bold);
    int lampWidth = 0;
    for (const LampLook& look : lampLooks) {
        lampWidth =
            std::max(lampWidth, QFontMetrics(lampFont).horizontalAdvance(QString::fromLatin1(look.caption)));
    }
    lampWidth += 8;
    for (int i = 0; i < MainState::lampCount; ++i) {
        const LampLook& look = lampLooks[i];
        auto* lamp = new Lamp(QString::fromLatin1(look.caption));
        lamp->setObjectName(QStringLiteral("LabelInfo_%1").arg(i));
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setFont(lampFont);
        lamp->setFixedSize(lampWidth, 26);
        QPalette colours = lamp->palette();
        colours.setColor(QPalette::Window, look.background);
        colours.setColor(QPalette::WindowText, look.text);
        lamp->setPalette(colours);
        lamp->setAutoFillBackground(true);
        QSizePolicy policy = lamp->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        lamp->setSizePolicy(policy);
        lamp->hide();
        LabelInfo[std::size_t(i)] = lamp;
        lamps->addWidget(lamp);
    }
    lamps->addStretch(1);

    // On a small screen the page scrolls instead of pushing the window past the screen's edge.
    PageArea = new QScrollArea;
    PageArea->setObjectName(QStringLiteral("PageArea"));
    PageArea->setWidgetResizable(true);
    PageArea->setFrameShape(QFrame::NoFrame);
    PageArea->setFocusPolicy(Qt::NoFocus);
    PageArea->setWidget(SSTab1);

    auto* body = new QVBoxLayout;
    body->addLayout(header);
    body->addWidget(station);
    body->addWidget(PageArea, 1);
    body->addWidget(LabelMain[3]);
    body->addWidget(LabelMain[5]);
    body->addLayout(lamps);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 12, 8, 10);
    layout->addLayout(menu);
    layout->addLayout(body, 1);
    resize(1000, 700);

    m_built = true;
    buildFocusChain();
    auto* guide = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(guide, &QShortcut::activated, this, [this] { ImagePulsanteMain_Click(4); });
    // The control that takes the focus is scrolled into view, so the keyboard never works unseen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && SSTab1->isAncestorOf(now)) {
            PageArea->ensureWidgetVisible(now);
            // Never sideways for a control that is in view with the lines' starts: a page that
            // opens scrolled sideways cuts the start of every line.
            const int right = now->mapTo(SSTab1, QPoint(now->width(), 0)).x();
            if (right <= PageArea->viewport()->width()) {
                PageArea->horizontalScrollBar()->setValue(0);
            }
        }
    });
}

void FrmMain::setPage(int index, SectionPage* page)
{
    if (index < 0 || index >= MainState::pageCount || page == nullptr) {
        return;
    }
    QWidget* placeholder = SSTab1->widget(index);
    const int current = SSTab1->currentIndex();
    SSTab1->removeTab(index);
    SSTab1->insertTab(index, page, QString());
    SSTab1->setCurrentIndex(current);
    if (placeholder != m_pages[std::size_t(index)]) {
        delete placeholder;
    }
    m_pages[std::size_t(index)] = page;
    if (m_built) {
        buildFocusChain();
    }
}

SectionPage* FrmMain::page(int index) const
{
    return index >= 0 && index < MainState::pageCount ? m_pages[std::size_t(index)] : nullptr;
}

QList<QWidget*> FrmMain::pageFocusOrder(int page) const
{
    const SectionPage* shown = this->page(page);
    return shown != nullptr ? shown->focusOrder() : QList<QWidget*>{};
}

void FrmMain::buildFocusChain()
{
    // Menu top down, then each page's controls in reading order; Qt skips what is hidden or
    // disabled, so only the page shown takes part.
    QList<QWidget*> chain;
    for (int entry : menuOrder) {
        chain.append(ImagePulsanteMain[std::size_t(entry)]);
    }
    for (int page = 0; page < MainState::pageCount; ++page) {
        chain.append(pageFocusOrder(page));
    }
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

void FrmMain::focusFirstControl(int page)
{
    for (QWidget* control : pageFocusOrder(page)) {
        if (control->isEnabled() && !control->isHidden()) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void FrmMain::centre()
{
    using controls::WindowPlacement;
    // Back where it was left, on the same screen, when that screen is still there. Kept as the
    // frame's corner (what move() places) and the contents' size, so that a frame not yet known
    // never shifts it.
    QSettings kept(placeFile(), QSettings::IniFormat);
    const QPoint corner = kept.value(QStringLiteral("FrmMain/posizione")).toPoint();
    const QSize size = kept.value(QStringLiteral("FrmMain/dimensione")).toSize();
    const QString screenName = kept.value(QStringLiteral("FrmMain/schermo")).toString();
    QScreen* screen = nullptr;
    for (QScreen* candidate : QGuiApplication::screens()) {
        if (candidate->name() == screenName) {
            screen = candidate;
        }
    }
    if (placeFile().isEmpty() || !size.isValid() || screen == nullptr) {
        WindowPlacement::fitAndCentre(this);
        return;
    }
    const QMargins frame = WindowPlacement::frameMargins(this);
    const QPoint offset(frame.left(), frame.top());
    const QRect place = WindowPlacement::keptOn(QRect(corner + offset, size), minimumSize(), frame,
                                                screen->availableGeometry());
    if (minimumWidth() > place.width() || minimumHeight() > place.height()) {
        setMinimumSize(minimumSize().boundedTo(place.size()));
    }
    resize(place.size());
    move(place.topLeft() - offset);
}

QString FrmMain::placeFile() const
{
    const QString folder = m_engine.services.dataDir;
    return folder.isEmpty() ? QString()
                            : m_engine.services.dataFile(QStringLiteral("Ponteguard_finestra.ini"));
}

void FrmMain::keepPlace()
{
    // Only a place seen on the screen is worth keeping.
    if (!m_shown || isMinimized() || isMaximized() || screen() == nullptr || placeFile().isEmpty()) {
        return;
    }
    QSettings kept(placeFile(), QSettings::IniFormat);
    kept.setValue(QStringLiteral("FrmMain/posizione"), pos());
    kept.setValue(QStringLiteral("FrmMain/dimensione"), size());
    kept.setValue(QStringLiteral("FrmMain/schermo"), screen()->name());
    kept.sync();
}

void FrmMain::addWindowAction(const QString& text, const std::function<void()>& action)
{
    auto* entry = new QAction(text, this);
    connect(entry, &QAction::triggered, this, action);
    addAction(entry);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void FrmMain::Form_Load()
{
    centre();
    m_engine.load();
}

void FrmMain::clearAllChangeMarks()
{
    for (int index : {2, 0, 3, 1, 4}) {
        if (SectionPage* shown = page(index)) {
            shown->clearChangeMarks();
        }
    }
}

void FrmMain::OpenSection(int page)
{
    if (page < 0 || page >= MainState::pageCount) {
        return;
    }
    LabelMain[8]->setText(QString::fromLatin1(pageTitles[page]));
    for (int i = 0; i < SSTab1->count(); ++i) {
        SSTab1->setTabEnabled(i, i == page);
    }
    if (SectionPage* shown = this->page(page)) {
        shown->opening();
    }
    const bool changed = SSTab1->currentIndex() != page;
    // Only the page shown sets the width the pages need: a wide page hidden behind it would make
    // every page scroll sideways on a small screen.
    for (int i = 0; i < SSTab1->count(); ++i) {
        const QSizePolicy::Policy policy = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        SSTab1->widget(i)->setSizePolicy(policy, policy);
    }
    SSTab1->setCurrentIndex(page);
    m_markingPage = true;
    for (int shown = 0; shown < MainState::pageCount; ++shown) {
        ImagePulsanteMain[std::size_t(entryOfPage(shown))]->setChecked(shown == page);
    }
    m_markingPage = false;
    // Also the first page of the start-up; a page already shown keeps the user's focus.
    if (changed || !isVisible()) {
        PageArea->ensureVisible(0, 0);
        focusFirstControl(page);
    }
}

void FrmMain::ShowClockAndDate()
{
    const QDateTime now = m_engine.services.now();
    const QString time = text::hhmm(now);
    LblData[0]->setText(time);
    LblData[1]->setText(time);
    const DateTexts date = dateTexts(now.date());
    for (QLabel* label : {LblData[2], LblData[3]}) {
        label->setText(date.caption);
        label->setToolTip(date.toolTip);
    }
}

void FrmMain::TypeInCaption()
{
    setWindowTitle(QString());
    show();
    m_shown = true;
    centre(); // again, now that the window manager's frame may be known
    controls::WindowPlacement::fitOnceFramed(this);
    m_engine.typeCaption([this](const QString& caption) { setWindowTitle(caption); }, hooks.pause);
}

void FrmMain::TimerRidIcona_Timer()
{
    TimerRidIcona.stop();
    showMinimized();
}

void FrmMain::ImagePulsanteMain_Click(int entry)
{
    if (const int page = pageOfEntry(entry); page >= 0) {
        m_engine.panel.openPage(page);
        // Chosen again: the page stays, and the keyboard goes to it as when it opened.
        focusFirstControl(page);
    } else if (entry == 4) {
        m_engine.OpenGuide();
    } else if (entry == 5) {
        m_engine.ExitProcedure();
    }
}

void FrmMain::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), windowBackground);
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    m_engine.windowClosed();
    event->accept();
}

} // namespace pg::core
