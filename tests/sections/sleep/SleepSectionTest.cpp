// The Sleep page on the main window: it shows the section's state and passes on what a person does.
#include "MainWindowFixture.h"
#include "SleepFixture.h"
#include "SteppedRealTime.h"
#include "TestFiles.h"
#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "sections/rejoin/RejoinSection.h"
#include "sections/sleep/SleepPage.h"
#include "sim/VirtualClock.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pg;
using sections::sleep::SleepSection;
using test::putFile;

namespace {

class SleepSectionTest : public test::SleepFixture<test::MainWindowFixture>
{
protected:
    void showPage() override { sleep->showOn(*frm); }
    void openPage() override { frm->OpenSection(2); }
    void dropWindow() override { frm.reset(); }

    sections::sleep::SleepPage& page() { return *sleep->page(); }
};

using test::hostOpenVoiceRejoinOff;

} // namespace

TEST_F(SleepSectionTest, ThePageShowsTheLoadedSettings)
{
    ASSERT_TRUE(startProgram());
    ASSERT_EQ(frm->page(2), sleep->page());
    EXPECT_EQ(page().TxtOra[0]->text(), QStringLiteral("00:01"));
    EXPECT_EQ(page().TextChat[1]->text(), QStringLiteral("-"));
    EXPECT_EQ(page().TxtOra[1]->text(), QStringLiteral("08:00"));
    EXPECT_TRUE(page().CheckRec->isChecked());
    EXPECT_FALSE(page().CheckMsgVoc->isChecked());
    EXPECT_FALSE(page().CheckClhiudiEcho->isChecked());
    EXPECT_EQ(page().SwitchCaption->text(), QStringLiteral("Disattiva questa sezione"));
    EXPECT_TRUE(page().TxtOra[1]->isEnabledTo(&page()));
}

// What a person types reaches the engine as typed: it takes effect at once, is marked on the
// page until the save, and the save writes it.
TEST_F(SleepSectionTest, TypedValuesAreMarkedAndSaved)
{
    startConnected("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    page().TxtOra[0]->selectAll();
    QTest::keyClicks(page().TxtOra[0], QStringLiteral("23:15"));
    page().TextChat[1]->selectAll();
    QTest::keyClicks(page().TextChat[1], QStringLiteral("Ciao"));
    page().CheckMsgVoc->click();
    EXPECT_EQ(sleep->state().SwitchOffTime, QStringLiteral("23:15"));
    EXPECT_TRUE(core::isMarkedChanged(page().TxtOra[0]));
    EXPECT_TRUE(core::isMarkedChanged(page().TextChat[1]));
    EXPECT_FALSE(core::isMarkedChanged(page().TxtOra[1]));
    EXPECT_EQ(page().ImagePulsanteOff[2]->frameColor(), QColor(255, 0, 0));

    page().CheckPC[1]->click();
    EXPECT_TRUE(page().CheckClhiudiEcho->isChecked()) << "shutting the PC down closes EchoLink";
    EXPECT_FALSE(page().TxtOra[1]->isEnabledTo(&page()));
    page().CheckClhiudiEcho->click();
    EXPECT_TRUE(page().TxtOra[1]->isEnabledTo(&page()))
        << "unchecked by hand, the reactivation applies again";

    page().ImagePulsanteOff[2]->click();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(settingsFile(), QByteArray("23:15\r\n1\r\nCiao\r\n1\r\n0\r\n1\r\n08:00\r\n"));
    EXPECT_FALSE(core::isMarkedChanged(page().TxtOra[0]));
    EXPECT_FALSE(core::isMarkedChanged(page().TextChat[1]));
    EXPECT_EQ(page().ImagePulsanteOff[2]->frameColor(), QColor(Qt::black));
    EXPECT_TRUE(page().CheckClhiudiEcho->isChecked()) << "the save applies the PC-shutdown rule";
    EXPECT_EQ(page().LblInfo[0]->text(),
              QStringLiteral("Sezione attiva, procedura in corso: mancano 8 ore e 55 minuti"));
}

// The switch-off locks the page's controls it must not be used with, the reactivation gives them back.
TEST_F(SleepSectionTest, TheSequenceShowsOnThePage)
{
    startConnected(hostOpenVoiceRejoinOff);
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    EXPECT_FALSE(page().ImagePulsanteOff[0]->isEnabledTo(&page()));
    EXPECT_TRUE(page().ImagePulsanteOff[2]->isHidden());
    EXPECT_EQ(
        page().LblInfo[1]->text(),
        QStringLiteral("Come da te impostato, il software principale EchoLink rimarrà aperto sul tuo PC"));
    runSequence();
    EXPECT_EQ(page().LblInfo[0]->text(), QStringLiteral("-"));
    program->announceReactivation();
    EXPECT_TRUE(page().ImagePulsanteOff[0]->isEnabledTo(&page()));
    EXPECT_FALSE(page().ImagePulsanteOff[2]->isHidden());
}

TEST_F(SleepSectionTest, SwitchingOffAndOnFollowsTheCaptionAndIsStored)
{
    startConnected("22:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n");
    page().ImagePulsanteOff[1]->click();
    EXPECT_EQ(state.SleepActive, 0);
    EXPECT_EQ(
        page().LblInfo[0]->text(),
        QStringLiteral("Nessuna procedura in corso: questa sezione é stata disattivata dall'utilizzatore."));
    EXPECT_TRUE(page().ImagePulsanteOff[2]->isHidden());
    EXPECT_FALSE(page().TxtOra[0]->isEnabledTo(&page()));
    page().ImagePulsanteOff[0]->click();
    EXPECT_EQ(state.SleepActive, 1);
    EXPECT_EQ(page().LblInfo[0]->text(),
              QStringLiteral("Sezione attiva, procedura in corso: mancano 7 ore e 40 minuti"));
    QFile opz(dataDir.filePath(QStringLiteral("opz.dat")));
    ASSERT_TRUE(opz.open(QIODevice::ReadOnly));
    EXPECT_EQ(opz.readAll(), QByteArray("0\r\n1\r\n0\r\n0\r\n"));
}

namespace {

// The Sleep section with the Rejoin engine beside it, which completes a reactivation.
class SleepWithRejoinTest : public SleepSectionTest
{
protected:
    void installSections() override
    {
        rejoin = std::make_unique<pg::rejoin::RejoinSection>(*program);
        rejoin->showOn(*frm);
        SleepSectionTest::installSections();
    }
    void TearDown() override
    {
        SleepSectionTest::TearDown();
        rejoin.reset();
    }
    void rejoinTickAt(int day, int h, int m, int s = 0)
    {
        clock.set(test::at(2026, 12, day, h, m, s));
        rejoin->engine().TimerRec_Timer();
    }
    std::unique_ptr<pg::rejoin::RejoinSection> rejoin;
};

} // namespace

TEST_F(SleepWithRejoinTest, HostOpenWithRejoinOnKeepsTheDailyScheduleAndClearsBusyAtTheReactivation)
{
    startConnected("14:21\r\n0\r\n-\r\n0\r\n0\r\n0\r\n08:00\r\n");
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    runSequence();
    EXPECT_TRUE(node.state().busy);
    EXPECT_TRUE(sleep->engine().TimerOff1.isActive()) << "the next day's switch-off still comes";
    EXPECT_EQ(state.RejoinRunning, 1);

    rejoinTickAt(11, 22, 0);
    EXPECT_TRUE(node.state().busy);
    rejoinTickAt(12, 8, 0);
    EXPECT_FALSE(node.state().busy) << "busy set by the sequence is cleared at the reactivation time";
    EXPECT_FALSE(program->lampShown(core::MainState::lampBusy));
    EXPECT_TRUE(page().ImagePulsanteOff[0]->isEnabledTo(&page()));
    EXPECT_TRUE(control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_0"))->isEnabled());
    EXPECT_TRUE(
        journal.contains(QStringLiteral("Sleep: passo 6: fine della procedura, EchoLink lasciato aperto")));
}

TEST_F(SleepWithRejoinTest, TheReactivationFiresWhenTheFirstHeldTickIsPastItsMinute)
{
    putVoice("MSG_OFF.WAV");
    putVoice("MSGON_14.WAV");
    putVoice("MIN22.WAV");
    startConnected("14:21\r\n0\r\n-\r\n1\r\n0\r\n1\r\n14:22\r\n");
    watchAt(14, 20, 59);
    watchAt(14, 21, 0);
    runSequence();
    ASSERT_EQ(state.RejoinRunning, 0);
    ASSERT_TRUE(node.state().busy);
    // A long voice message held the thread: the first held tick comes after 14:22 has gone by.
    rejoinTickAt(11, 14, 23, 5);
    EXPECT_EQ(state.RejoinRunning, 1);
    EXPECT_FALSE(node.state().busy);
    EXPECT_TRUE(sleep->engine().TimerOff1.isActive());
}

namespace {

sim::SimulatedNodeSetup daysNode()
{
    sim::SimulatedNodeSetup setup;
    setup.callsign = "QX1GG-L";
    setup.conferences = {"*TEST*"};
    return setup;
}

struct DaysCase
{
    const char* name;
    QByteArray settings;
    bool linkDownWhileOff; // held, the Rejoin engine does not connect the link while it is busy
};

void PrintTo(const DaysCase& c, std::ostream* os)
{
    *os << c.name;
}

// The program with its Rejoin and Sleep sections on the simulated world's virtual clock, paused:
// every timer of the program fires at its own moment as the test moves the clock on, day after day.
class SleepDaysTest : public ::testing::TestWithParam<DaysCase>
{
protected:
    SleepDaysTest()
    {
        services.dataDir = dataDir.path();
        system.folder = programDir.path();
        clock.pause();
    }
    ~SleepDaysTest() override
    {
        sleep.reset();
        rejoin.reset();
        linkMonitor.reset();
        frm.reset();
        program.reset();
    }

    // Starts with these Sleep settings; the Rejoin engine connects the link.
    void start(const QByteArray& sleepSettings)
    {
        putFile(programDir.filePath(QStringLiteral("fv/MSG_OFF.WAV")), QByteArray(64, '\x80'));
        putFile(dataDir.filePath(QStringLiteral("opz.dat")), "0\r\n1\r\n0\r\n0\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_rj.dat")), "*TEST*\r\n3\r\n0\r\n");
        putFile(dataDir.filePath(QStringLiteral("ponte_sl.dat")), sleepSettings);
        program = std::make_unique<core::MainEngine>(services, state);
        frm = std::make_unique<core::FrmMain>(*program);
        linkMonitor = std::make_unique<link::LinkMonitor>(*program);
        rejoin = std::make_unique<pg::rejoin::RejoinSection>(*program);
        rejoin->showOn(*frm);
        sleep = std::make_unique<SleepSection>(*program);
        sleep->showOn(*frm);
        program->hooks.runStartWindow = [] {};
        frm->hooks.pause = [](int) {};
        state.ProgramTitle = QStringLiteral("Ponteguard");
        frm->Form_Load();
        ASSERT_FALSE(program->hasEnded());
        clock.advanceBy(std::chrono::minutes(5));
        ASSERT_EQ(state.SectionsEnabled, 1) << "the Rejoin engine has connected the link";
    }

    // How many journal lines of that day hold the text.
    int linesOn(int day, const QString& text) const
    {
        const QString date = QDate(2026, 12, day).toString(QStringLiteral("dd/MM/yyyy"));
        int count = 0;
        for (const QString& line : journal.lines()) {
            count += line.startsWith(date) && line.contains(text) ? 1 : 0;
        }
        return count;
    }

    QTemporaryDir dataDir;
    QTemporaryDir programDir;
    test::SteppedRealTime real;
    sim::VirtualClock clock{test::at(2026, 12, 10, 7, 40), &real};
    sim::SimulatedNode node{daysNode(), clock};
    sim::SimulatedHost hostFactory{node};
    test::ScriptedMessages messages;
    test::RecordingSystemServices system;
    core::Journal journal{clock};
    core::Services services{hostFactory, clock, messages, system, QString(), journal};
    core::SharedState state;
    std::unique_ptr<core::MainEngine> program;
    std::unique_ptr<core::FrmMain> frm;
    std::unique_ptr<link::LinkMonitor> linkMonitor;
    std::unique_ptr<pg::rejoin::RejoinSection> rejoin;
    std::unique_ptr<SleepSection> sleep;
};

} // namespace

// With the switch-off at the reactivation time, the minute of a reactivation is not also a
// switch-off: the node is off one day and back the next, never held off for good.
TEST_P(SleepDaysTest, ASwitchOffAtTheReactivationTimeNeverKeepsTheNodeOff)
{
    start(GetParam().settings);
    for (int day = 10; day <= 13; ++day) {
        SCOPED_TRACE(day);
        clock.advanceTo(test::at(2026, 12, day, 8, 10));
        const bool offDay = (day - 10) % 2 == 0;
        EXPECT_EQ(linesOn(day, QStringLiteral("Sleep: inizio della procedura di spegnimento")),
                  offDay ? 1 : 0);
        EXPECT_EQ(linesOn(day, QStringLiteral("Rejoin: riattivazione del Link")), offDay ? 0 : 1);
        EXPECT_EQ(node.state().busy, offDay);
        EXPECT_EQ(node.state().connections.empty(), offDay && GetParam().linkDownWhileOff);
        EXPECT_EQ(program->lampShown(core::MainState::lampBusy), offDay);
        if (!offDay) {
            EXPECT_EQ(
                linesOn(day, QStringLiteral("Sleep: spegnimento delle 08:00 non eseguito: il Link era ancora "
                                            "spento dal giorno prima e a quest'ora viene riattivato")),
                1);
        }
    }
    EXPECT_FALSE(program->hasEnded());
}

INSTANTIATE_TEST_SUITE_P(
    RejoinOffOrOn, SleepDaysTest,
    ::testing::Values(DaysCase{"RejoinHeld", "08:00\r\n0\r\n-\r\n0\r\n0\r\n1\r\n08:00\r\n", true},
                      DaysCase{"RejoinLeftRunning", "08:00\r\n0\r\n-\r\n0\r\n0\r\n0\r\n08:00\r\n", false}),
    [](const ::testing::TestParamInfo<DaysCase>& info) { return std::string(info.param.name); });
