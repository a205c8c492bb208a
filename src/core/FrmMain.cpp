#include "core/FrmMain.h"

#include "controls/ImageButton.h"
#include "controls/SteadyTabLayout.h"
#include "controls/WindowPlacement.h"
#include "core/ChangeMarks.h"
#include "core/ClockDisplay.h"
#include "core/FileNotices.h"
#include "core/Journal.h"
#include "core/Logo.h"
#include "core/MessageService.h"
#include "core/OptionsFile.h"
#include "core/SharedState.h"
#include "core/Start.h"
#include "core/SystemServices.h"
#include "core/Timers.h"
#include "core/VoiceFiles.h"
#include "core/pages/KerchunkPage.h"
#include "core/pages/PageParts.h"
#include "core/pages/RejoinPage.h"
#include "core/pages/SleepPage.h"
#include "core/pages/TaglinePage.h"
#include "host/Clock.h"
#include "host/HostFactory.h"
#include "host/MainObject.h"
#include "host/ReleasedObjects.h"
#include "text/TextRules.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pg::core {

namespace {

struct LampLook
{
    const char* caption;
    QColor background;
    QColor text;
};

const LampLook lampLooks[FrmMain::lampCount] = {
    {"RX EchoLink", QColor(0, 128, 0), Qt::white}, {"TX Locale", QColor(255, 255, 0), Qt::black},
    {"RX Locale", QColor(255, 0, 255), Qt::white}, {"TX EchoLink", QColor(255, 0, 0), Qt::white},
    {"Listen-Only", Qt::black, Qt::white},         {"Disconnesso", QColor(0, 0, 255), Qt::white},
    {"Busy", QColor(0, 255, 255), Qt::black},
};

const char* const pageTitles[4] = {"Sezione Ponte_Rejoin", "Sezione Ponte_Kerchunk", "Sezione Ponte_Sleep",
                                   "Sezione Ponte_Tagline"};

constexpr int timerRidIconaMs = 60000;
constexpr int timer5Ms = 5000;
constexpr int timerControlloMs = 30000;
constexpr int timerMsgConnessoMs = 15000;
constexpr int timerTestoChatMs = 1000;
constexpr int timerRecMs = 60000;
constexpr int timerRXlocaleMs = 1000;
constexpr int timerResetMs = 60000;
constexpr int timerLOMs = 60000;
constexpr int timerOff1Ms = 1000;
constexpr int timerOff2Ms = 15000;
constexpr int timerNPMs = 60000;
constexpr int firstTypingPauseMs = 100;
constexpr int typingPauseMs = 50;

QString exitLine(ProgramEnd reason, const QString& why)
{
    return QStringLiteral("Ponteguard terminato (codice di uscita %1): ").arg(static_cast<int>(reason)) + why;
}

QString fromHost(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* makeLabel(const QString& name, const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace

FrmMain::FrmMain(Services& services_, SharedState& state_, QWidget* parent)
    : QWidget(parent), services(services_), state(state_)
{
    setObjectName(QStringLiteral("FrmMain"));
    host::Clock& clock = services.clock;
    setUpTimer(TimerRidIcona, QStringLiteral("TimerRidIcona"), timerRidIconaMs, true, clock);
    setUpTimer(Timer5, QStringLiteral("Timer5"), timer5Ms, true, clock);
    setUpTimer(TimerControllo, QStringLiteral("TimerControllo"), timerControlloMs, false, clock);
    setUpTimer(TimerMsgConnesso, QStringLiteral("TimerMsgConnesso"), timerMsgConnessoMs, true, clock);
    setUpTimer(TimerTestoChat, QStringLiteral("TimerTestoChat"), timerTestoChatMs, true, clock);
    setUpTimer(TimerRec, QStringLiteral("TimerRec"), timerRecMs, false, clock);
    setUpTimer(TimerRXlocale, QStringLiteral("TimerRXlocale"), timerRXlocaleMs, false, clock);
    setUpTimer(TimerReset, QStringLiteral("TimerReset"), timerResetMs, false, clock);
    setUpTimer(TimerLO, QStringLiteral("TimerLO"), timerLOMs, false, clock);
    setUpTimer(TimerOff1, QStringLiteral("TimerOff1"), timerOff1Ms, false, clock);
    setUpTimer(TimerOff2, QStringLiteral("TimerOff2"), timerOff2Ms, false, clock);
    setUpTimer(TimerNP, QStringLiteral("TimerNP"), timerNPMs, false, clock);
    connect(&TimerRidIcona, &QTimer::timeout, this, &FrmMain::TimerRidIcona_Timer);
    connect(&Timer5, &QTimer::timeout, this, &FrmMain::Timer5_Timer);

    hooks.runStartWindow = [this] {
        Start start(services, state, this);
        start.exec();
    };
    hooks.pause = [this](int designMs) {
        // A timer of the program's clock, so that the pause lasts its design time at any speed.
        QEventLoop loop;
        QTimer pause;
        setUpTimer(pause, QStringLiteral("pause"), designMs, true, services.clock);
        connect(&pause, &QTimer::timeout, &loop, &QEventLoop::quit);
        pause.start();
        loop.exec();
    };
    buildWindow();
}

FrmMain::~FrmMain()
{
    if (EchoL != nullptr) {
        EchoL->setListener(nullptr);
    }
}

void FrmMain::buildWindow()
{
    setStyleSheet(QStringLiteral("#FrmMain { background: rgb(236, 240, 246); }"));

    // Menu column.
    auto* menu = new QVBoxLayout;
    menu->setSpacing(8);
    auto* logo = new Logo;
    logo->setFixedSize(96, 96);
    menu->addWidget(logo, 0, Qt::AlignHCenter);
    const char* const entries[6] = {"Rejoin", "Kerchunk", "Sleep", "Tagline", "Guida", "Esci"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new controls::ImageButton(QString::fromLatin1(entries[i]));
        button->setObjectName(QStringLiteral("ImagePulsanteMain_%1").arg(i));
        button->setFixedSize(menuButtonWidth, 42);
        if (i < 4) {
            // The entry of the page shown stays pressed, for the eye and for a screen reader.
            button->setCheckable(true);
            LabelPulsMain[std::size_t(i)] = button->captionLabel();
            button->captionLabel()->setObjectName(QStringLiteral("LabelPulsMain_%1").arg(i));
        } else {
            button->captionLabel()->setObjectName(i == 4 ? QStringLiteral("Label3_12") : QStringLiteral("Label3_11"));
        }
        connect(button, &QAbstractButton::clicked, this, [this, i] { ImagePulsanteMain_Click(i); });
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
    LabelMain[8]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 140);"));
    for (int i = 0; i < 4; ++i) {
        LblData[std::size_t(i)] = makeLabel(QStringLiteral("LblData_%1").arg(i));
        LblData[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    LblData[0]->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    LblData[2]->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    LblData[1]->setFont(QFont(QStringLiteral("Arial"), 9));
    LblData[3]->setFont(QFont(QStringLiteral("Arial"), 9));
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
        heading->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));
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
    SSTab1 = new QTabWidget;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->tabBar()->hide();
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    SSTab1->setFocusPolicy(Qt::NoFocus);
    // The status lines change every minute: only they are repainted, not the whole page.
    new controls::SteadyTabLayout(*SSTab1);
    PageRejoin = new RejoinPage;
    PageKerchunk = new KerchunkPage;
    PageSleep = new SleepPage;
    PageTagline = new TaglinePage;
    for (QWidget* page : std::initializer_list<QWidget*>{PageRejoin, PageKerchunk, PageSleep, PageTagline}) {
        SSTab1->addTab(page, QString());
    }

    // Notice lines and lamps.
    for (int i : {3, 5}) {
        LabelMain[std::size_t(i)] = makeLabel(QStringLiteral("LabelMain_%1").arg(i));
        LabelMain[std::size_t(i)]->setWordWrap(true);
        LabelMain[std::size_t(i)]->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        LabelMain[std::size_t(i)]->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
        LabelMain[std::size_t(i)]->hide();
    }
    auto* lamps = new QHBoxLayout;
    lamps->setSpacing(6);
    for (int i = 0; i < lampCount; ++i) {
        const LampLook& look = lampLooks[i];
        auto* lamp = makeLabel(QStringLiteral("LabelInfo_%1").arg(i), QString::fromLatin1(look.caption));
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        lamp->setFixedSize(98, 26);
        lamp->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid rgb(60, 60, 60);")
                                .arg(look.background.name(), QColor(look.text).name()));
        QSizePolicy policy = lamp->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        lamp->setSizePolicy(policy);
        lamp->hide();
        LabelInfo[std::size_t(i)] = lamp;
        lamps->addWidget(lamp);
    }
    lamps->addStretch(1);
    auto* smallClock = new QHBoxLayout;
    smallClock->addWidget(LblData[1]);
    smallClock->addWidget(LblData[3]);
    lamps->addLayout(smallClock);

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
    layout->setContentsMargins(12, 12, 12, 10);
    layout->addLayout(menu);
    layout->addLayout(body, 1);
    resize(1000, 700);

    buildFocusChain();
    auto* guide = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(guide, &QShortcut::activated, this, [this] { ImagePulsanteMain_Click(4); });
    // The control that takes the focus is scrolled into view, so the keyboard never works unseen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && SSTab1->isAncestorOf(now)) {
            PageArea->ensureWidgetVisible(now);
        }
    });
}

QList<QWidget*> FrmMain::pageFocusOrder(int page) const
{
    switch (page) {
    case 0:
        return PageRejoin->focusOrder();
    case 1:
        return PageKerchunk->focusOrder();
    case 2:
        return PageSleep->focusOrder();
    case 3:
        return PageTagline->focusOrder();
    default:
        return {};
    }
}

void FrmMain::buildFocusChain()
{
    // Menu top down, then each page's controls in reading order; Qt skips what is hidden or
    // disabled, so only the page shown takes part.
    QList<QWidget*> chain(ImagePulsanteMain.begin(), ImagePulsanteMain.end());
    for (int page = 0; page < 4; ++page) {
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
    controls::WindowPlacement::fitAndCentre(this);
}

void FrmMain::addWindowAction(const QString& text, const std::function<void()>& action)
{
    auto* entry = new QAction(text, this);
    connect(entry, &QAction::triggered, this, action);
    addAction(entry);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void FrmMain::addEventHandler(host::HostEvents* handler)
{
    m_eventHandlers.push_back(handler);
}

void FrmMain::Form_Load()
{
    // Nobody may be at the PC after a power cut: no box of the start-up holds it. Its notices are
    // shown once the program guards the node.
    services.messages.holdUntilStarted();
    loadAll();
    services.messages.started(!m_ended);
}

void FrmMain::loadAll()
{
    centre();                                                  // 1
    hooks.runStartWindow();                                    // 2, 3
    if (state.QuitRequested == 1) {
        endProgram(ProgramEnd::QuitAtStart,
                   QStringLiteral("la finestra di avvio si é chiusa senza proseguire (Esci, oppure EchoLink assente)"),
                   false);
        return;
    }
    try {
        if (!loadingSteps()) {
            return;
        }
    } catch (const host::HostError& e) {
        if (host::isHostGone(e.number(), host::NotLoggedInMeans::HostGone)) {
            services.journal.record(QStringLiteral("Errore %1 durante l'avvio: il software EchoLink non risponde")
                                        .arg(e.number()));
            HostLost();
        } else {
            ReportFatalError(QStringLiteral("Form_Load"), e.number());
        }
    }
}

bool FrmMain::loadingSteps()
{
    EchoL = services.host.createMainObject();                  // 4
    EchoL->setListener(this);
    SettingsWriter = services.host.createStationSettings();
    // A node not yet logged in to its server is a passing state: the step is left out, the
    // periodic handlers do it again later, and the loading goes on.
    const auto hostStep = [this](const std::function<void()>& body) {
        if (m_ended || m_hostLost) {
            return false;
        }
        try {
            body();
        } catch (const host::HostError& e) {
            if (e.number() != host::errnum::NotLoggedIn) {
                throw;
            }
            reportNotLoggedIn(QStringLiteral("Form_Load"));
        }
        return !m_ended && !m_hostLost;
    };
    bool stationAccepted = true;
    if (!hostStep([&] { stationAccepted = ControllaQRZ(); }) || !stationAccepted) { // 5
        return false;
    }
    setWindowTitle(state.ProgramTitle + QLatin1Char(' '));     // 6
    OpenSection(0);                                            // 7
    ShowClockAndDate();                                        // 8
    if (!hostStep([&] {                                        // 9
            const auto settings = EchoL->GetStationSettings();
            state.StationCallsign = fromHost(settings->GetCallsign());
            LblLink[0]->setText(state.StationCallsign);
            LblLink[1]->setText(fromHost(settings->GetName()));
            LblLink[2]->setText(fromHost(settings->GetLocation()));
        })) {
        return false;
    }
    TimerControllo.start();                                    // 10
    // A section's loading may end the program (a fatal error, the host lost): stop there.
    const auto run = [&](const std::function<void()>& hook) {
        return hostStep([&] {
            if (hook) {
                hook();
            }
        });
    };
    if (!run(hooks.loadRejoinSettings) || !run(hooks.loadKerchunkSettings)) { // 11, 12
        return false;
    }
    LabelMain[3]->hide();
    LabelMain[5]->hide();
    for (int lamp = 0; lamp < lampCount; ++lamp) {
        setLamp(lamp, false);
    }
    if (!hostStep([&] {
            state.ListenOnlyState = EchoL->GetListenOnly();
            setLamp(lampListenOnly, state.ListenOnlyState == 1);
        })) {
        return false;
    }
    if (!checkVoiceFile()) {                                   // 13
        return false;
    }
    if (!run(hooks.loadSleepSettings) || !run(hooks.loadTaglineSettings)) { // 14, 15
        return false;
    }
    const QString optionsNotice =                              // 16
        OptionsFile::read(services.dataFile(QString::fromLatin1(OptionsFile::fileName)), state);
    if (!optionsNotice.isEmpty()) {
        fileNotice(services, optionsNotice, MessageCall::programTitle());
        if (m_ended || m_hostLost) {
            return false; // the program ended while the notice was open
        }
    }
    TimerControllo.start();                                    // 17
    if (!run(hooks.linkCheck)) {
        return false;
    }
    TypeInCaption();                                           // 18
    if (m_ended) {
        return false;
    }
    const qint16 flags[4] = {0, state.KerchunkActive, state.SleepActive, state.TaglineActive}; // 19
    for (int page = 1; page <= 3; ++page) {
        const auto& restore = hooks.restoreSection[std::size_t(page)];
        if (!run([&] {
                if (restore) {
                    restore(flags[page] == 1);
                }
            })) {
            return false;
        }
    }
    if (state.MinimiseAfterMinute == 1) {                      // 20
        TimerRidIcona.start();
    }
    clearAllChangeMarks();                                     // 21
    if (!run(hooks.sleepInputsAvailability)) {                 // 22
        return false;
    }
    hostStep([&] { setLamp(lampBusy, EchoL->GetBusy() != 0); }); // 23
    if (!m_ended && !m_hostLost) {
        services.journal.record(QStringLiteral("Avvio completato: stazione ") + state.StationCallsign);
    }
    return !m_ended;
}

bool FrmMain::checkVoiceFile()
{
    const VoiceFileCheck check = checkStartVoiceFile(services.system.programFolder());
    if (check == VoiceFileCheck::FolderMissing) {
        ReportFatalError(QStringLiteral("Form_Load"), pathNotFound);
        return false;
    }
    if (check == VoiceFileCheck::FileMissing) {
        services.messages.ShowMessage(MessageCall::endingNotice(
            QStringLiteral("\r\nFile MSG_OFF.WAV non trovato in cartella. ") +
            QStringLiteral("\rQuesto programma verrà terminato. ")));
        endProgram(ProgramEnd::Refused, QStringLiteral("file fv/MSG_OFF.WAV mancante o vuoto"), true);
        return false;
    }
    return true;
}

void FrmMain::clearAllChangeMarks()
{
    clearChangeMarks(PageSleep, PageSleep->ImagePulsanteOff[2]);
    clearChangeMarks(PageRejoin, PageRejoin->ImagePulsanteRec);
    clearChangeMarks(PageTagline, PageTagline->ImagePulsanteName[0]);
    clearChangeMarks(PageKerchunk, PageKerchunk->ImagePulsanteKerchunk[0]);
}

void FrmMain::OpenSection(int page)
{
    if (page < 0 || page > 3) {
        return;
    }
    LabelMain[8]->setText(QString::fromLatin1(pageTitles[page]));
    for (int i = 0; i < SSTab1->count(); ++i) {
        SSTab1->setTabEnabled(i, i == page);
    }
    if (page == 2) {
        PageSleep->setEnabled(true);
    }
    const bool changed = SSTab1->currentIndex() != page;
    SSTab1->setCurrentIndex(page);
    for (int entry = 0; entry < 4; ++entry) {
        ImagePulsanteMain[std::size_t(entry)]->setChecked(entry == page);
    }
    // Also the first page of the start-up; a page already shown keeps the user's focus.
    if (changed || !isVisible()) {
        PageArea->ensureVisible(0, 0);
        focusFirstControl(page);
    }
}

void FrmMain::ShowClockAndDate()
{
    const QDateTime now = services.now();
    const QString time = text::hhmm(now);
    LblData[0]->setText(time);
    LblData[1]->setText(time);
    const DateTexts date = dateTexts(now.date());
    for (QLabel* label : {LblData[2], LblData[3]}) {
        label->setText(date.caption);
        label->setToolTip(date.toolTip);
    }
}

void FrmMain::SaveOptions()
{
    // Called after every switch of a section, three times at the start-up: the journal keeps
    // which sections were on, once for each change.
    const QString sections =
        QStringLiteral("Sezioni: Kerchunk %1, Sleep %2, Tagline %3")
            .arg(state.KerchunkActive == 1 ? QStringLiteral("attiva") : QStringLiteral("disattivata"),
                 state.SleepActive == 1 ? QStringLiteral("attiva") : QStringLiteral("disattivata"),
                 state.TaglineActive == 1 ? QStringLiteral("attiva") : QStringLiteral("disattivata"));
    if (sections != m_sectionsJournaled) {
        m_sectionsJournaled = sections;
        services.journal.record(sections);
    }
    const QString error = OptionsFile::write(services.dataFile(QString::fromLatin1(OptionsFile::fileName)), state);
    if (!error.isEmpty()) {
        const QString text = QStringLiteral("Impossibile salvare il file delle opzioni opz.dat: ") + error;
        services.journal.record(text);
        services.messages.ShowMessage(MessageCall::programNotice(QStringLiteral("\r\n") + text));
    }
}

void FrmMain::ReportFatalError(const QString& procedure, std::int32_t number)
{
    const QString report =
        QStringLiteral("ERRORE INTERNO CODICE ") + text::numberInMessage(number) + QStringLiteral(" SU ") + procedure;
    if (m_ended) {
        services.journal.record(report + QStringLiteral(" (a programma già terminato)"));
        return;
    }
    // One notice at a time: a failing call hit again and again while it is open would stack
    // boxes until the program falls over.
    if (m_fatalNoticeOpen) {
        services.journal.record(report + QStringLiteral(" (durante un avviso di errore già aperto)"));
        return;
    }
    services.journal.record(report);
    m_fatalNoticeOpen = true;
    // Nobody may be at the PC: the notice closes itself and the program ends all the same.
    services.messages.ShowMessage(
        MessageCall::endingNotice(QStringLiteral("\r\n") + report + QStringLiteral(" \rPONTEGUARD VERRA' TERMINATO. ")));
    m_fatalNoticeOpen = false;
    endProgram(ProgramEnd::Fatal, report, true);
}

QString FrmMain::notLoggedInStatus()
{
    return QStringLiteral("Il tuo Link Radio non é connesso al server EchoLink: nuovo tentativo al prossimo controllo");
}

void FrmMain::reportNotLoggedIn(const QString& procedure)
{
    if (m_ended) {
        return;
    }
    pageparts::setTextColor(PageRejoin->LabelRec[4], QColor(255, 0, 0));
    PageRejoin->LabelRec[4]->setText(notLoggedInStatus());
    if (!m_notLoggedIn) {
        m_notLoggedIn = true;
        services.journal.record(QStringLiteral("Il software EchoLink non é connesso al server EchoLink (su ") +
                                procedure + QStringLiteral("): nuovo tentativo al prossimo controllo"));
    }
}

void FrmMain::loggedInAgain()
{
    if (m_notLoggedIn) {
        m_notLoggedIn = false;
        services.journal.record(QStringLiteral("Il software EchoLink é di nuovo connesso al server EchoLink"));
    }
}

bool FrmMain::guarded(const QString& procedure, const std::function<void()>& body,
                      host::NotLoggedInMeans notLoggedIn)
{
    try {
        body();
        return true;
    } catch (const host::HostError& e) {
        if (e.number() == host::errnum::NotLoggedIn && notLoggedIn != host::NotLoggedInMeans::HostGone) {
            reportNotLoggedIn(procedure);
        } else if (host::isHostGone(e.number(), notLoggedIn)) {
            services.journal.record(QStringLiteral("Errore %1 su ").arg(e.number()) + procedure +
                                    QStringLiteral(": il software EchoLink non risponde"));
            HostLost();
        } else {
            ReportFatalError(procedure, e.number());
        }
    } catch (const std::exception&) {
        ReportFatalError(procedure, unexpectedError);
    }
    return false;
}

void FrmMain::TypeInCaption()
{
    const QString caption = windowTitle();
    setWindowTitle(QString());
    show();
    centre(); // again, now that the window manager's frame may be known
    for (qsizetype n = 0; n <= caption.size() && !m_ended; ++n) {
        setWindowTitle(caption.left(n));
        hooks.pause(n == 0 ? firstTypingPauseMs : typingPauseMs);
    }
}

void FrmMain::TimerRidIcona_Timer()
{
    TimerRidIcona.stop();
    showMinimized();
}

void FrmMain::setLamp(int lamp, bool on)
{
    if (lamp >= 0 && lamp < lampCount) {
        LabelInfo[std::size_t(lamp)]->setVisible(on);
    }
}

bool FrmMain::lampShown(int lamp) const
{
    return lamp >= 0 && lamp < lampCount && !LabelInfo[std::size_t(lamp)]->isHidden();
}

bool FrmMain::ControllaQRZ()
{
    const QString callsign = fromHost(EchoL->GetStationSettings()->GetCallsign());
    const QString suffix = callsign.size() >= 2 ? callsign.right(2) : QString();
    if (suffix == QStringLiteral("-L") || suffix == QStringLiteral("-R")) {
        return true;
    }
    TimerControllo.stop();
    TimerRXlocale.stop();
    TimerRec.stop();
    services.messages.ShowMessage(MessageCall::endingNotice(
        QStringLiteral("\r\nQuesto software é utilizzabile con l'accesso a EchoLink come Link Radio -L o -R")));
    endProgram(ProgramEnd::Refused, QStringLiteral("la stazione ") + callsign + QStringLiteral(" non é un Link Radio -L o -R"),
               true);
    return false;
}

void FrmMain::HostLost()
{
    if (m_hostLost || m_ended) {
        return; // a second report of the same loss changes nothing
    }
    m_hostLost = true;
    services.journal.record(QStringLiteral("Il software EchoLink é stato chiuso oppure non risponde: Ponteguard verrà "
                                           "terminato tra 5 secondi"));
    state.SectionsEnabled = 0;
    SSTab1->setEnabled(false);
    for (QTimer* timer : {&TimerRec, &TimerReset, &TimerLO, &TimerRXlocale, &TimerControllo, &TimerOff1,
                          &TimerOff2, &TimerNP}) {
        timer->stop();
    }
    for (QLabel* label : LblLink) {
        label->setText(QStringLiteral("-"));
    }
    PageRejoin->LabelRec[6]->setText(QStringLiteral("-"));
    LabelMain[3]->setText(
        QStringLiteral("Il software EchoLink é stato chiuso oppure é rimasto attivo in memoria in maniera errata:"));
    LabelMain[5]->setText(QStringLiteral("Ponteguard verrà terminato tra qualche secondo..."));
    LabelMain[3]->show();
    LabelMain[5]->show();
    Timer5.start();
    setEnabled(false);
}

void FrmMain::Timer5_Timer()
{
    if (m_ended) {
        return;
    }
    TerminateHostProcesses(services.system);
    Timer5.stop();
    endProgram(ProgramEnd::HostGone,
               QStringLiteral("il software EchoLink é stato chiuso oppure non risponde; i suoi processi sono stati terminati"),
               false);
}

void FrmMain::ImagePulsanteMain_Click(int entry)
{
    if (entry >= 0 && entry <= 3) {
        OpenSection(entry);
        // Chosen again: the page stays, and the keyboard goes to it as when it opened.
        focusFirstControl(entry);
    } else if (entry == 4) {
        OpenGuide();
    } else if (entry == 5) {
        ExitProcedure();
    }
}

void FrmMain::OpenGuide()
{
    // Without the file or a PDF viewer the shell opens nothing and says nothing: tell where the
    // guide is, so the user can open it by other means.
    const QString path = services.programFile(QStringLiteral("Guida_Ponteguard_plx.pdf"));
    const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString why;
    if (!QFileInfo(path).isFile()) {
        why = QStringLiteral("\r\nLa Guida di Ponteguard non è stata trovata: \r") + where + QStringLiteral(" ");
    } else if (!services.system.openDocument(path)) {
        why = QStringLiteral("\r\nNessun programma per file PDF ha aperto la Guida di Ponteguard. ") +
              QStringLiteral("\rLa Guida si trova in: \r") + where + QStringLiteral(" ");
    }
    if (!why.isEmpty()) {
        services.journal.record(text::displayLineBreaks(why).trimmed());
        services.messages.ShowMessage(MessageCall::notice(why));
    }
}

void FrmMain::ExitProcedure()
{
    if (hooks.disableKerchunkSection) {
        hooks.disableKerchunkSection();
    }
    TimerRec.stop();
    Timer5.stop();
    QString why = QStringLiteral("uscita richiesta dall'utilizzatore");
    try {
        if (EchoL != nullptr) {
            state.ListenOnlyState = EchoL->GetListenOnly();
            if (state.ListenOnlyState == 1) {
                const qint16 reply = services.messages.ShowMessage(MessageCall::question(
                    QStringLiteral("\r\nIl tuo Link Radio risulta in modalità Listen Only: ") +
                    QStringLiteral("\rripristinare il tuo Link togliendo il Listen Only ")));
                // Only a person's "Si" lifts it; a box closed by the program ending answers nothing.
                if (reply == replyYes && !m_ended) {
                    EchoL->SetListenOnly(false);
                    why += QStringLiteral(", Listen Only tolto");
                } else if (reply == replyNo) {
                    why += QStringLiteral(", Listen Only lasciato attivo");
                }
            }
        }
    } catch (const host::HostError& e) {
        // The node program no longer answers: there is nothing left to restore; leave anyway.
        why += QStringLiteral(" (EchoLink non risponde, errore %1)").arg(e.number());
    }
    endProgram(ProgramEnd::Normal, why, false);
}

void FrmMain::closeByProgram(const QString& why)
{
    if (m_ended) {
        return;
    }
    endProgram(ProgramEnd::Normal, why, false);
}

void FrmMain::endProgram(ProgramEnd reason, const QString& why, bool messageShown)
{
    if (m_ended) {
        return;
    }
    // An exit that showed nobody a message tells why on standard error as well.
    if (messageShown) {
        services.journal.record(exitLine(reason, why));
    } else {
        services.journal.recordAndPrint(exitLine(reason, why));
    }
    m_ended = true;
    m_endReason = reason;
    unload();
    hide();
    emit programEnded(static_cast<int>(reason));
}

void FrmMain::unload()
{
    if (m_unloaded) {
        return;
    }
    m_unloaded = true;
    for (QTimer* timer : {&TimerRidIcona, &Timer5, &TimerControllo, &TimerMsgConnesso, &TimerTestoChat, &TimerRec,
                          &TimerRXlocale, &TimerReset, &TimerLO, &TimerOff1, &TimerOff2, &TimerNP}) {
        timer->stop();
    }
    if (EchoL != nullptr) {
        EchoL->setListener(nullptr);
        m_releasedMain.push_back(std::move(EchoL));
        EchoL = std::make_unique<host::ReleasedMainObject>();
    }
    if (SettingsWriter != nullptr) {
        m_releasedSettings.push_back(std::move(SettingsWriter));
        SettingsWriter = std::make_unique<host::ReleasedStationSettings>();
    }
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (!m_ended) {
        if (m_hostLost) {
            endProgram(ProgramEnd::HostGone, QStringLiteral("finestra chiusa dopo la perdita del software EchoLink"),
                       false);
        } else {
            // The close box leaves as "Esci" does, listen-only question included.
            ExitProcedure();
        }
    }
    event->accept();
}

template <typename F> void FrmMain::dispatch(const char* event, F&& deliver)
{
    if (m_ended) {
        return;
    }
    const auto handlers = m_eventHandlers;
    for (host::HostEvents* handler : handlers) {
        if (m_ended || m_hostLost) {
            return;
        }
        // A host call failing inside an event handler follows the window's error policy.
        guarded(QStringLiteral("EchoL_") + QString::fromLatin1(event), [&] { deliver(*handler); });
    }
}

void FrmMain::Closing()
{
    HostLost();
}

void FrmMain::Disconnected(const std::string& sText)
{
    dispatch("Disconnected", [&](host::HostEvents& h) { h.Disconnected(sText); });
}

void FrmMain::Connected(const std::string& sCall, const std::string& sName, const std::string& sAddr)
{
    dispatch("Connected", [&](host::HostEvents& h) { h.Connected(sCall, sName, sAddr); });
}

void FrmMain::RX(bool on)
{
    dispatch("RX", [&](host::HostEvents& h) { h.RX(on); });
}

void FrmMain::PTT(bool on)
{
    dispatch("PTT", [&](host::HostEvents& h) { h.PTT(on); });
}

void FrmMain::TX(bool on)
{
    dispatch("TX", [&](host::HostEvents& h) { h.TX(on); });
}

void FrmMain::CarrierDetect(bool on)
{
    dispatch("CarrierDetect", [&](host::HostEvents& h) { h.CarrierDetect(on); });
}

void FrmMain::ChatTextReceived(const std::string& sText)
{
    dispatch("ChatTextReceived", [&](host::HostEvents& h) { h.ChatTextReceived(sText); });
}

} // namespace pg::core
