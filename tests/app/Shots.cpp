// Screenshots of every window of the program as a person sees them: run under a real X server
// with a window manager (tests/app/shots.sh). Not a test: it drives the real windows through
// the paths a user takes and grabs the whole screen, window frames included, at each step.

#include "app/Sections.h"
#include "controls/ImageButton.h"
#include "controls/WindowAccessibility.h"
#include "controls/WindowPlacement.h"
#include "core/FrmMain.h"
#include "core/Journal.h"
#include "core/MessageDialog.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Start.h"
#include "core/StartEngine.h"
#include "core/TrayLamp.h"
#include "host/Clock.h"
#include "link/LinkMonitor.h"
#include "sections/kerchunk/KerchunkPage.h"
#include "sections/recovery/RecoveryPage.h"
#include "sections/rejoin/RejoinPage.h"
#include "sections/sleep/SleepPage.h"
#include "sections/tagline/TaglinePage.h"
#include "sim/SimulatedHost.h"
#include "sim/SimulatedNode.h"
#include "sim/SimulatedNodeDriver.h"
#include "sim/SimulatedNodeWindow.h"
#include "sim/SimulatedSystemServices.h"
#include "sim/SimulatedWorld.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <deque>

using namespace pg;

namespace {

// Folder that every picture is saved to, taken from the first command-line argument; the tray
// pictures and each shot() file go straight into it.
QString g_out;
// Starts every file name, taken from the second command-line argument.
QString g_prefix;
// Numbers the screen grabs in the order they are taken. shot() increments it before use, so the
// first grab is 01. The tray pictures do not use it.
int g_count = 0;

// Runs the event loop for ms milliseconds of real time, so pending paints, layouts and
// window-manager moves land before a grab. Each pass is capped at 20 ms and followed by a 10 ms
// sleep, so the wait does not spin the processor.
void settle(int ms = 350)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(10);
    }
}

// Waits 350 ms, then grabs window 0 of the primary screen, which is the whole desktop: frames and
// every other window are included. It prints the saved path on stdout, one per line. Example: the
// seventh grab named x, with folder out and prefix it, is saved as out/it_07_x.png. Past 99 the
// number simply grows to three digits.
void shot(const QString& name)
{
    settle();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString file = QStringLiteral("%1/%2_%3_%4.png")
                             .arg(g_out, g_prefix)
                             .arg(++g_count, 2, 10, QLatin1Char('0'))
                             .arg(name);
    screen.save(file);
    std::printf("%s\n", qPrintable(file));
}

// Shows every message as the program does, grabs the screen with it, then answers it.
class ShotMessages : public core::MessageService
{
public:
    // The names of the next messages, in the order they will come; and the replies to them.
    void expect(std::initializer_list<const char*> next)
    {
        // Names are queued in arrival order; present() takes them from the front, one per message
        // shown.
        for (const char* n : next) {
            names.push_back(QString::fromLatin1(n));
        }
    }
    // Where a part of the run ends: an expected message that never came would give every later
    // picture the name of the one before, so it is reported and dropped here.
    void partDone(const char* part)
    {
        // Each name still queued at this point belongs to a message that did not appear in this
        // part. It is reported on stderr with the part's name.
        for (const QString& name : names) {
            std::fprintf(stderr, "%s: the message %s never came\n", part, qPrintable(name));
        }
        // Both queues are emptied, so a leftover name or reply cannot be given to the next part's
        // first message.
        names.clear();
        replies.clear();
    }
    // Front entry names the next message's picture as "msg-" plus the name. When the queue is
    // empty the picture is called "msg-message".
    std::deque<QString> names;
    // Front entry is the reply returned for the next message; with none queued the reply is 0.
    std::deque<qint16> replies;

protected:
    // The real dialog is built over the active window, sized to its contents, centred, shown,
    // raised and activated, so the grab shows it on top. It is never executed: after the grab it
    // is hidden, and the queued reply is returned as if a person had closed it. The caller
    // therefore continues at once.
    Outcome present(const core::MessageCall& call) override
    {
        // A real clock: the countdown shows its full time in the picture.
        core::MessageDialog dialog(call, QApplication::activeWindow(), &m_clock);
        dialog.adjustSize();
        controls::WindowPlacement::fitAndCentre(&dialog);
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        // Example: with "rejoin-missing-conference" at the front, the file ends in
        // "_msg-rejoin-missing-conference.png".
        shot(QStringLiteral("msg-") + (names.empty() ? QStringLiteral("message") : names.front()));
        if (!names.empty()) {
            names.pop_front();
        }
        const qint16 reply = replies.empty() ? 0 : replies.front();
        if (!replies.empty()) {
            replies.pop_front();
        }
        // Hidden before the dialog goes out of scope, so the next grab does not show it.
        dialog.hide();
        return {reply, ClosedBy::Person};
    }

private:
    host::SystemClock m_clock;
};

// Grabs the screen with the modal window that the action opens, then closes it.
void withModal(const QString& name, const std::function<void()>& action)
{
    // The zero-delay timer is queued before action() runs, because action() opens a modal window
    // whose own event loop blocks until it closes. The timer fires inside that loop, grabs the
    // screen and closes the modal, which lets action() return. If no modal window is open by then,
    // nothing is closed.
    QTimer::singleShot(0, [name] {
        settle(500);
        shot(name);
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    action();
}

// Any character, as a keyboard with it would send it (QTest types ASCII only).
void typeAny(QLineEdit* input, const QString& text)
{
    // The field is emptied first by selecting all and pressing Delete, so the new text replaces
    // the old.
    input->setFocus();
    input->selectAll();
    QTest::keyClick(input, Qt::Key_Delete);
    for (const QChar c : text) {
        // Each character goes in as a key press with an unknown key code and the character as its
        // text. The line edit inserts the text, so characters outside ASCII arrive just as typed
        // ones do. No release event is sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(input, &press);
    }
}

// Clears the field the same way as typeAny, then types ASCII text with QTest. An empty text leaves
// the field empty, which the steps below use to clear fields.
void type(QLineEdit* input, const QString& text)
{
    input->setFocus();
    input->selectAll();
    QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClicks(input, text);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    controls::installWindowAccessibility();
    // The Italian locale becomes the default before any window is built, so locale-dependent text
    // and numbers appear in Italian form.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Both the folder and the prefix are required; without them the program exits with code 2.
    if (argc < 3) {
        std::fprintf(stderr, "uso: ponteguard_shots CARTELLA PREFISSO\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    g_prefix = QString::fromLocal8Bit(argv[2]);
    // Creates the output folder together with any missing parents.
    QDir().mkpath(g_out);

    // The tray lamp's pictures, one per state of the link.
    const std::pair<core::TrayLampState::Link, const char*> lampStates[] = {
        {core::TrayLampState::Link::Connected, "connected"},
        {core::TrayLampState::Link::Disconnected, "disconnected"},
        {core::TrayLampState::Link::ListenOnly, "listen-only"},
        {core::TrayLampState::Link::Busy, "busy"}};
    // Four link states at three sizes make twelve tray pictures, named without the shot counter.
    // Example: the Busy icon at 32 pixels becomes prefix_tray-busy-32.png.
    for (const auto& [link, name] : lampStates) {
        for (const int side : {16, 32, 64}) {
            core::TrayLamp::icon(link).pixmap(side, side).save(
                QStringLiteral("%1/%2_tray-%3-%4.png").arg(g_out, g_prefix, QString::fromLatin1(name)).arg(side));
        }
    }

    // Both temporary folders are deleted when main returns; the data folder receives the settings
    // files written below.
    QTemporaryDir dataDir;
    QTemporaryDir programDir;
    QDir(programDir.path()).mkpath(QStringLiteral("fv"));
    {
        // The file is written and closed when the inner scope ends, before the simulated world
        // starts.
        QFile voice(programDir.filePath(QStringLiteral("fv/MSG_OFF.WAV")));
        voice.open(QIODevice::WriteOnly);
        voice.write(QByteArray(64, '\x80'));
    }
    // The fake clock starts at 21:30 local time. The Sleep steps type "21:30" so that their "is
    // now" messages appear.
    const QDateTime evening(QDate(2026, 12, 11), QTime(21, 30));
    host::FakeClock clock{host::Clock::TimePoint(std::chrono::milliseconds(evening.toMSecsSinceEpoch()))};
    // The simulated world as the program builds it, its node window included.
    ShotMessages messages;
    // The world starts with the shot message service, so messages raised while it starts are
    // grabbed as well.
    sim::SimulatedWorld world(dataDir.path(), programDir.path(), clock);
    world.start(QString(), messages);
    sim::SimulatedNode& node = world.node();
    core::Journal journal(clock, dataDir.path());
    core::Services services{world.hostFactory(),    clock,          messages,
                            world.systemServices(), dataDir.path(), journal};
    core::SharedState state;

    {
        // Both files are written, and closed at the end of the scope, before the program is built
        // and Form_Load runs.
        QFile opz(dataDir.filePath(QStringLiteral("opz.dat")));
        opz.open(QIODevice::WriteOnly);
        opz.write("1\r\n1\r\n1\r\n0\r\n");
        QFile restarts(dataDir.filePath(QStringLiteral("Riavvii_Ponteguard.txt")));
        restarts.open(QIODevice::WriteOnly);
        restarts.write(
            "2026-12-11 03:12:40\t1\tEchoLink si \xE9 chiuso da solo oppure non risponde\tEchoLink di "
            "nuovo attivo e connesso al server\r\n"
            "2026-12-11 19:02:05\t1\terrore interno di Ponteguard (ERRORE INTERNO CODICE  5 SU "
            "TimerRec_Timer)\tnuova copia di Ponteguard avviata\r\n");
    }
    core::MainEngine program(services, state);
    core::FrmMain frm(program);
    link::LinkMonitor linkMonitor(program);
    // Kept until main returns, so the sections stay installed for every step.
    const auto sections = app::installSections(program, linkMonitor, &frm);
    // Added as the main window's first action: the right-click step below triggers
    // actions().first() and relies on this order.
    frm.addWindowAction(QStringLiteral("Mostra la finestra del Nodo simulato"),
                        [&world] { world.showWindow(); });
    // Pauses requested through this hook return at once, so no step waits on them.
    frm.hooks.pause = [](int) {};
    // Each start-window timer is stopped before it can fire, and its handler is then called by
    // hand. This way every phase is grabbed exactly once before the next begins: logo, then probe,
    // then ready.
    program.hooks.runStartWindow = [&] {
        core::Start start(services, state, &frm);
        start.engine().TimerAvvioSoft.stop();
        start.show();
        shot(QStringLiteral("start-logo"));
        start.engine().TimerAvvioSoft_Timer();
        start.engine().TimerStart.stop();
        shot(QStringLiteral("start-probe"));
        start.engine().TimerStart_Timer();
        start.engine().TimerRit.stop();
        shot(QStringLiteral("start-ready"));
        start.engine().TimerRit_Timer();
    };
    // The start-up runs the hook above. If it ends the program, there is nothing left to
    // photograph, so the run exits with code 1.
    frm.Form_Load();
    if (program.hasEnded()) {
        std::fprintf(stderr, "the start-up ended the program\n");
        return 1;
    }
    linkMonitor.TimerControllo.stop(); // the shots decide when the link is checked
    settle(600);

    // Index is the section number that OpenSection takes; "riavvio" is section 4.
    const char* const pages[5] = {"rejoin", "kerchunk", "sleep", "tagline", "riavvio"};
    // Disconnected: the program locks the sections and shows the Rejoin page; the others are
    // shown here as the locked pages stand.
    for (int page = 0; page < 5; ++page) {
        frm.OpenSection(page);
        shot(QStringLiteral("page-%1-disconnected").arg(QString::fromLatin1(pages[page])));
    }
    // Back on section 0. The node connects to *TEST*, and one check of the link is run by hand, so
    // the program sees the connection before the connected pictures are taken.
    frm.OpenSection(0);
    node.stationConnects("*TEST*");
    linkMonitor.TimerControllo_Timer();
    // Only four sections are visited: main button 4 is the guide, and the riavvio section is
    // opened with button 6 further down.
    for (int page = 0; page < 4; ++page) {
        frm.ImagePulsanteMain_Click(page);
        shot(QStringLiteral("page-%1-connected").arg(QString::fromLatin1(pages[page])));
    }

    // The simulated node's window: beside the main window where both fit, otherwise minimised
    // until the main window's right-click menu brings it back.
    world.placeBeside(&frm);
    shot(QStringLiteral("node-window-placed"));
    {
        // A right click on the window, as a person does it: the menu runs its own loop.
        QTimer::singleShot(0, [] {
            settle(500);
            shot(QStringLiteral("main-window-right-click-menu"));
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
        });
        // Middle of the window, 30 pixels above its bottom edge, sent with both local and global
        // positions.
        const QPoint where(frm.width() / 2, frm.height() - 30);
        QContextMenuEvent event(QContextMenuEvent::Mouse, where, frm.mapToGlobal(where));
        QApplication::sendEvent(&frm, &event);
    }
    // First action is the one added right after the window was built: it shows the simulated
    // node's window.
    frm.actions().first()->trigger();
    shot(QStringLiteral("node-window-shown-from-menu"));
    // Found by object name and closed, so later grabs show only the main window and its messages.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("SimulatedNodeWindow")) {
            window->close();
        }
    }
    // Main window is centred, raised and activated again after the node window's steps.
    controls::WindowPlacement::fitAndCentre(&frm);
    frm.raise();
    frm.activateWindow();

    // Rejoin.
    rejoin::RejoinPage& rejoin = *qobject_cast<rejoin::RejoinPage*>(frm.page(0));
    // Each expect() comes before the click that raises the message, so the picture gets its name.
    // The steps go in this order: empty conference, period 0, period 1 answered No, characters
    // that are refused, a failed save, then a host error.
    frm.ImagePulsanteMain_Click(0);
    type(rejoin.TextNomeConf[0], QString());
    messages.expect({"rejoin-missing-conference"});
    rejoin.ImagePulsanteRec->click();
    type(rejoin.TextNomeConf[0], QStringLiteral("*TEST*"));
    type(rejoin.TextNomeConf[1], QStringLiteral("0"));
    messages.expect({"rejoin-invalid-period"});
    rejoin.ImagePulsanteRec->click();
    type(rejoin.TextNomeConf[1], QStringLiteral("1"));
    messages.expect({"rejoin-short-period-question"});
    messages.replies.push_back(core::replyNo);
    rejoin.ImagePulsanteRec->click();
    // Set directly rather than typed; this page's check sees text set this way.
    rejoin.TextNomeConf[0]->setText(QStringLiteral(u"*\u0141\u00D3D\u0179*"));
    messages.expect({"rejoin-refused-characters"});
    rejoin.ImagePulsanteRec->click();
    type(rejoin.TextNomeConf[0], QStringLiteral("*TEST*"));
    type(rejoin.TextNomeConf[1], QStringLiteral("5"));
    // A folder under the save file's name makes the save fail and shows its message. The folder is
    // removed right after, so later saves work. The same pattern is used in the other sections.
    QFile::remove(dataDir.filePath(QStringLiteral("ponte_rj.dat")));
    QDir(dataDir.path()).mkdir(QStringLiteral("ponte_rj.dat"));
    messages.expect({"rejoin-file-not-saved"});
    rejoin.ImagePulsanteRec->click();
    QDir(dataDir.path()).rmdir(QStringLiteral("ponte_rj.dat"));
    // A fault injected on the node's IsConnectedTo call, so that the next save meets a host error.
    node.injectFault("IsConnectedTo", 5, 1);
    messages.expect({"rejoin-host-error"});
    rejoin.ImagePulsanteRec->click();

    messages.partDone("Rejoin");

    // Kerchunk.
    auto& kerchunk = *static_cast<pg::kerchunk::KerchunkPage*>(frm.page(1));
    frm.ImagePulsanteMain_Click(1);
    messages.expect({"kerchunk-log-missing"});
    // Button 5 asks for the log before any log exists.
    kerchunk.ImagePulsanteKerchunk[5]->click();
    type(kerchunk.TextMin[0], QStringLiteral("2"));
    type(kerchunk.TextMin[1], QStringLiteral("40"));
    type(kerchunk.TextMin[2], QStringLiteral("5"));
    // Grabbed before saving, so the typed marks appear unsaved.
    shot(QStringLiteral("page-kerchunk-unsaved-marks"));
    // A single save click raises these three messages, in this order.
    messages.expect(
        {"kerchunk-threshold-range", "kerchunk-listen-only-range", "kerchunk-reset-after-listen-only"});
    kerchunk.ImagePulsanteKerchunk[0]->click();
    type(kerchunk.TextMin[2], QStringLiteral("40"));
    messages.expect({"kerchunk-reset-range", "kerchunk-reset-after-listen-only-again"});
    kerchunk.ImagePulsanteKerchunk[0]->click();
    QFile::remove(dataDir.filePath(QStringLiteral("ponte_kc.dat")));
    QDir(dataDir.path()).mkdir(QStringLiteral("ponte_kc.dat"));
    messages.expect({"kerchunk-file-not-saved"});
    kerchunk.ImagePulsanteKerchunk[0]->click();
    QDir(dataDir.path()).rmdir(QStringLiteral("ponte_kc.dat"));
    // With 10, the save raises no message.
    type(kerchunk.TextMin[2], QStringLiteral("10"));
    kerchunk.ImagePulsanteKerchunk[0]->click();
    // Node is put in listen-only by the user, so button 4 asks its question; the queued Yes
    // answers it.
    node.setListenOnlyByUser(true);
    messages.expect({"kerchunk-reset-listen-only-question"});
    messages.replies.push_back(core::replyYes);
    kerchunk.ImagePulsanteKerchunk[4]->click();
    // A series of three short local receives: the listen-only procedure and its log record.
    for (int i = 0; i < 3; ++i) {
        node.setLocalReceive(true);
        node.setLocalReceive(false);
        settle(100);
    }
    shot(QStringLiteral("page-kerchunk-listen-only-procedure"));
    // Log viewer is modal, so it is grabbed and closed through withModal.
    withModal(QStringLiteral("log-viewer"), [&] { kerchunk.ImagePulsanteKerchunk[5]->click(); });
    // Button 3 clicked while the procedure runs raises this message; button 2 raises none.
    messages.expect({"kerchunk-switch-off-during-procedure"});
    kerchunk.ImagePulsanteKerchunk[3]->click();
    kerchunk.ImagePulsanteKerchunk[2]->click();

    messages.partDone("Kerchunk");

    // Sleep.
    auto& sleep = *qobject_cast<sections::sleep::SleepPage*>(frm.page(2));
    frm.ImagePulsanteMain_Click(2);
    // TxtOra[1] holds the switch-on time and TxtOra[0] the switch-off time, as the message names
    // show. "7:30" is the wrong format and "24:00" is out of range.
    type(sleep.TxtOra[1], QStringLiteral("08:00"));
    type(sleep.TxtOra[0], QStringLiteral("7:30"));
    messages.expect({"sleep-off-format"});
    sleep.ImagePulsanteOff[2]->click();
    type(sleep.TxtOra[0], QStringLiteral("24:00"));
    messages.expect({"sleep-off-range"});
    sleep.ImagePulsanteOff[2]->click();
    // Expected before typing: the message appears while "21:30" is being typed, since that is the
    // clock's time. It appears again at save.
    messages.expect({"sleep-off-is-now-typed"});
    type(sleep.TxtOra[0], QStringLiteral("21:30"));
    messages.expect({"sleep-off-is-now-at-save"});
    sleep.ImagePulsanteOff[2]->click();
    // Typing "08:00" into the switch-off field matches the switch-on time and raises this message;
    // 23:00 then replaces it.
    messages.expect({"sleep-off-is-reactivation-typed"});
    type(sleep.TxtOra[0], QStringLiteral("08:00"));
    type(sleep.TxtOra[0], QStringLiteral("23:00"));
    // Same checks on the switch-on field: "8:0", then "25:00", then 21:30 when typed and at save,
    // then 23:00, which equals the switch-off time. 07:00 is finally accepted.
    type(sleep.TxtOra[1], QStringLiteral("8:0"));
    messages.expect({"sleep-on-format"});
    sleep.ImagePulsanteOff[2]->click();
    type(sleep.TxtOra[1], QStringLiteral("25:00"));
    messages.expect({"sleep-on-range"});
    sleep.ImagePulsanteOff[2]->click();
    messages.expect({"sleep-on-is-now-typed"});
    type(sleep.TxtOra[1], QStringLiteral("21:30"));
    messages.expect({"sleep-on-is-now-at-save"});
    sleep.ImagePulsanteOff[2]->click();
    messages.expect({"sleep-on-is-switch-off-typed"});
    type(sleep.TxtOra[1], QStringLiteral("23:00"));
    type(sleep.TxtOra[1], QStringLiteral("07:00"));
    // Typed, as a person does: the page takes only what is edited.
    typeAny(sleep.TextChat[1], QStringLiteral(u"Buonanotte \u263A a tutti"));
    messages.expect({"sleep-refused-characters"});
    sleep.ImagePulsanteOff[2]->click();
    // Replaced with plain text, so the next failure comes only from the save file.
    type(sleep.TextChat[1], QStringLiteral("Buonanotte a tutti"));
    QFile::remove(dataDir.filePath(QStringLiteral("ponte_sl.dat")));
    QDir(dataDir.path()).mkdir(QStringLiteral("ponte_sl.dat"));
    messages.expect({"sleep-file-not-saved"});
    sleep.ImagePulsanteOff[2]->click();
    QDir(dataDir.path()).rmdir(QStringLiteral("ponte_sl.dat"));
    sleep.ImagePulsanteOff[2]->click();
    shot(QStringLiteral("page-sleep-saved"));

    messages.partDone("Sleep");

    // Tagline.
    tagline::TaglinePage& tagline = *qobject_cast<tagline::TaglinePage*>(frm.page(3));
    frm.ImagePulsanteMain_Click(3);
    for (int line = 1; line <= 6; ++line) {
        type(tagline.TxtLabelName[std::size_t(line)], QString());
    }
    messages.expect({"tagline-no-line"});
    tagline.ImagePulsanteName[0]->click();
    type(tagline.TxtLabelName[1], QStringLiteral("Link di prova"));
    // A period of 0 is too short; 3 is then accepted.
    type(tagline.TxtMinName, QStringLiteral("0"));
    messages.expect({"tagline-period-too-short"});
    tagline.ImagePulsanteName[0]->click();
    type(tagline.TxtMinName, QStringLiteral("3"));
    tagline.TxtLabelName[2]->setText(QStringLiteral(u"Perch\u00E9 no \u263A"));
    messages.expect({"tagline-refused-characters"});
    tagline.ImagePulsanteName[0]->click();
    type(tagline.TxtLabelName[2], QStringLiteral("Ciao a tutti"));
    QFile::remove(dataDir.filePath(QStringLiteral("ponte_tl.dat")));
    QDir(dataDir.path()).mkdir(QStringLiteral("ponte_tl.dat"));
    messages.expect({"tagline-file-not-saved"});
    tagline.ImagePulsanteName[0]->click();
    QDir(dataDir.path()).rmdir(QStringLiteral("ponte_tl.dat"));
    tagline.ImagePulsanteName[0]->click();

    messages.partDone("Tagline");

    // Riavvio.
    auto& recovery = *qobject_cast<recovery::RecoveryPage*>(frm.page(4));
    // Main button 6 opens section 4, the restart page.
    frm.ImagePulsanteMain_Click(6);
    recovery.CheckRiavvio->setChecked(true);
    type(recovery.TxtPercorso, QStringLiteral("C:\\EchoLink\\EchoLink.exe"));
    type(recovery.TxtRiavviOra, QStringLiteral("11"));
    shot(QStringLiteral("page-riavvio-edited"));
    // A limit of 11 raises a message; 3 is accepted, and the Windows-style path then raises its
    // own.
    messages.expect({"riavvio-invalid-limit"});
    recovery.ImagePulsanteRiavvio[0]->click();
    type(recovery.TxtRiavviOra, QStringLiteral("3"));
    messages.expect({"riavvio-invalid-path"});
    recovery.ImagePulsanteRiavvio[0]->click();
    // With the path emptied, the save raises no message.
    type(recovery.TxtPercorso, QString());
    recovery.ImagePulsanteRiavvio[0]->click();
    shot(QStringLiteral("page-riavvio-saved"));

    messages.partDone("Riavvio");

    // The main window's own messages.
    messages.expect({"guide-not-found"});
    // Main button 4 raises the guide message.
    frm.ImagePulsanteMain_Click(4);
    // With opz.dat replaced by a folder, Tagline's button 5 cannot save the options. Button 4 is
    // clicked once the folder is gone.
    QFile::remove(dataDir.filePath(QStringLiteral("opz.dat")));
    QDir(dataDir.path()).mkdir(QStringLiteral("opz.dat"));
    messages.expect({"options-not-saved"});
    frm.ImagePulsanteMain_Click(3);
    tagline.ImagePulsanteName[5]->click();
    QDir(dataDir.path()).rmdir(QStringLiteral("opz.dat"));
    tagline.ImagePulsanteName[4]->click();
    // Fault on GetConnectionCount, so the chat that follows raises the internal error.
    node.injectFault("GetConnectionCount", 5, 1);
    messages.expect({"chat-internal-error"});
    node.receiveChat("QX2BBB-L>QX1GG-L LOA");

    messages.partDone("main window");

    // Messages that end the program: shown as the program shows them, one after the other.
    messages.expect({"start-internal-error"});
    {
        // These calls go through ShowMessage, which leads to present() like the program's own, so
        // each message is grabbed under the queued name. The fatal flag is set only where the
        // program marks the message so.
        core::MessageCall call = core::MessageCall::notice(
            QStringLiteral("\r\nErrore interno codice 429 su TimerAvvioSoft_Timer "));
        call.fatal = true;
        messages.ShowMessage(call);
    }
    messages.expect({"voice-file-missing"});
    messages.ShowMessage(
        core::MessageCall::notice(QStringLiteral("\r\nFile MSG_OFF.WAV non trovato in cartella. ") +
                                  QStringLiteral("\rQuesto programma verrà terminato. ")));
    messages.expect({"callsign-refused"});
    messages.ShowMessage(core::MessageCall::notice(QStringLiteral(
        "\r\nQuesto software é utilizzabile con l'accesso a EchoLink come Link Radio -L o -R")));
    messages.expect({"simulated-node-ini-warning"});
    messages.ShowMessage(core::MessageCall::notice(
        QStringLiteral("\r\nsimulated-node.ini: la riga 3 non è valida e non è stata letta."),
        QStringLiteral("Nodo simulato")));

    // The host lost: the window's notice, before the program ends.
    program.HostLost();
    shot(QStringLiteral("host-lost-notice"));
    program.Timer5.stop();
    frm.setEnabled(true);

    // "Esci" with the node in listen-only: the question, then the program ends.
    node.setListenOnlyByUser(true);
    messages.expect({"exit-listen-only-question"});
    messages.replies.push_back(core::replyNo);
    frm.ImagePulsanteMain_Click(5);

    messages.expect({"fatal-internal-error"});
    {
        core::MessageCall call = core::MessageCall::notice(
            QStringLiteral("\r\nERRORE INTERNO CODICE  5 SU TimerRec_Timer \rPONTEGUARD VERRA' TERMINATO. "));
        call.fatal = true;
        messages.ShowMessage(call);
    }
    return 0;
}
