// The Rejoin page on the main window: it shows the section's state and the link's status lines,
// and turns typing, the check box and "Salva" into the section's state and calls.
#include "sections/rejoin/RejoinPage.h"

#include "MainWindowFixture.h"
#include "RejoinFixture.h"
#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pg;

namespace {

// Runs the rejoin fixture on top of the main window fixture, so the section's page is shown on a
// real window.
class RejoinPageTest : public test::RejoinFixtureOn<test::MainWindowFixture>
{
protected:
    void installSections() override
    {
        RejoinFixtureOn<test::MainWindowFixture>::installSections();
        // When pageLater is set, the test calls showOn itself after the start-up, to check that a
        // page shown late picks up the existing state.
        if (!pageLater) {
            section->showOn(*frm);
        }
    }

    rejoin::RejoinPage& page() const { return *section->page(); }
    // The page's controls are reached by their array indexes: TextNomeConf[0] is the conference
    // and [1] the minutes; LabelRec[4] is the status, [6] the countdown and [7] the information
    // line; Label1[2] is the error line.
    QLineEdit* conferenceInput() const { return page().TextNomeConf[0]; }
    QLineEdit* minutesInput() const { return page().TextNomeConf[1]; }
    QString shownStatus() const { return page().LabelRec[4]->text(); }
    QColor shownStatusColour() const { return page().LabelRec[4]->palette().color(QPalette::WindowText); }
    QString shownCountdown() const { return page().LabelRec[6]->text(); }
    QString shownInformation() const { return page().LabelRec[7]->text(); }
    QString shownErrorLine() const { return page().Label1[2]->text(); }
    // The save button's frame is black when no input is marked as changed and red when one is.
    QColor saveFrame() const { return page().ImagePulsanteRec->frameColor(); }
    void click() { page().ImagePulsanteRec->click(); }

    bool pageLater = false; // the page is shown only after the start-up
};

} // namespace

TEST_F(RejoinPageTest, TheStartShowsTheSettingsAndClearsItsOwnMarks)
{
    writeFile("*TEST*\r\n4\r\n1\r\n");
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(frm->page(0), section->page());
    EXPECT_EQ(conferenceInput()->text(), QStringLiteral("*TEST*"));
    EXPECT_EQ(minutesInput()->text(), QStringLiteral("4"));
    EXPECT_TRUE(page().CheckDiscRec->isChecked());
    EXPECT_EQ(shownStatus(), QStringLiteral("Il tuo Link Radio non é connesso sulla Conferenza *TEST*"));
    EXPECT_EQ(shownStatusColour(), QColor(255, 0, 0));
    // Period 4 with the count at 2 after the first tick leaves 2 minutes.
    EXPECT_EQ(shownCountdown(), countdownText(2));
    EXPECT_EQ(shownErrorLine(), QString()) << "the design sample is gone";
    // The start-up's end clears the marks its own filling of the inputs made.
    EXPECT_FALSE(core::isMarkedChanged(conferenceInput()));
    EXPECT_FALSE(core::isMarkedChanged(minutesInput()));
    EXPECT_EQ(saveFrame(), QColor(Qt::black));
}

TEST_F(RejoinPageTest, APageShownAfterTheStartShowsWhatIsThere)
{
    pageLater = true;
    ASSERT_TRUE(startWith("*TEST*", 4, 1));
    // The error line is set before the page exists, so the page must read it when it is shown.
    rejoinState().setErrorLine(QStringLiteral("errore"));
    section->showOn(*frm);
    ASSERT_EQ(frm->page(0), section->page());
    EXPECT_EQ(conferenceInput()->text(), QStringLiteral("*TEST*"));
    EXPECT_EQ(minutesInput()->text(), QStringLiteral("4"));
    EXPECT_TRUE(page().CheckDiscRec->isChecked());
    EXPECT_EQ(shownStatus(), status());
    EXPECT_EQ(shownStatusColour(), QColor(255, 0, 0));
    EXPECT_EQ(shownCountdown(), countdownText(2));
    EXPECT_EQ(shownErrorLine(), QStringLiteral("errore"));
    EXPECT_FALSE(core::isMarkedChanged(conferenceInput())) << "nothing typed is unsaved";
    EXPECT_EQ(saveFrame(), QColor(Qt::black));
}

// Typed letters go in upper case, è included. The conference input takes at most ten characters,
// and marking an input turns the save frame red.
TEST_F(RejoinPageTest, TypingGoesInUpperCaseAndMarksTheInput)
{
    ASSERT_TRUE(startProgram());
    conferenceInput()->clear();
    QTest::keyClicks(conferenceInput(), QStringLiteral("*test*"));
    QTest::sendKeyEvent(QTest::Click, conferenceInput(), Qt::Key_Egrave, QStringLiteral("è"), Qt::NoModifier);
    EXPECT_EQ(conferenceInput()->text(), QStringLiteral("*TEST*È"));
    EXPECT_EQ(conference(), QStringLiteral("*TEST*È")) << "what the save will read";
    EXPECT_TRUE(core::isMarkedChanged(conferenceInput()));
    EXPECT_FALSE(core::isMarkedChanged(minutesInput()));
    EXPECT_EQ(saveFrame(), QColor(255, 0, 0));

    // The limit of ten characters holds for upper-cased typing too.
    QTest::keyClicks(conferenceInput(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(conferenceInput()->text(), QStringLiteral("*TEST*ÈABC"));
    EXPECT_EQ(conference(), QStringLiteral("*TEST*ÈABC"));

    minutesInput()->selectAll();
    // The minutes input takes two characters: "1" and "X" go in and the "5" is dropped. Letters
    // are not filtered out; the save rejects them later.
    QTest::keyClicks(minutesInput(), QStringLiteral("1x5"));
    EXPECT_EQ(minutesInput()->text(), QStringLiteral("1X"));
    EXPECT_EQ(minutes(), QStringLiteral("1X"));
    EXPECT_TRUE(core::isMarkedChanged(minutesInput()));
    // Nothing takes effect before the save.
    EXPECT_EQ(state.RejoinConference, QStringLiteral("*ITALINK*"));
    EXPECT_EQ(state.RejoinPeriod, 3);
}

TEST_F(RejoinPageTest, SalvaStoresWhatThePageShowsAndClearsTheMarks)
{
    ASSERT_TRUE(startWith("*ITALINK*", 4));
    // A name longer than the input is saved as the input holds it.
    rejoinState().setInput(rejoin::RejoinState::conferenceInput, QStringLiteral("*UNNOMELUNGO*  "));
    EXPECT_EQ(conference(), QStringLiteral("*UNNOMELUN"));
    minutesInput()->setText(QStringLiteral("6"));
    page().CheckDiscRec->setChecked(true);
    click();
    EXPECT_EQ(fileBytes(), QByteArray("*UNNOMELUN\r\n6\r\n1\r\n"));
    EXPECT_FALSE(core::isMarkedChanged(conferenceInput()));
    EXPECT_FALSE(core::isMarkedChanged(minutesInput()));
    EXPECT_EQ(saveFrame(), QColor(Qt::black));
    EXPECT_EQ(shownCountdown(),
              QStringLiteral("Mancano 6 minuti al prossimo controllo Rejoin sulla Conferenza "
                             "indicata"));

    // A refused period shows the one in force again, and the input stays marked.
    minutesInput()->setText(QStringLiteral("0"));
    click();
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(minutesInput()->text(), QStringLiteral("6"));
    EXPECT_TRUE(core::isMarkedChanged(minutesInput()));

    // Trailing blanks go from the input as well.
    conferenceInput()->setText(QStringLiteral("*TEST*  "));
    click();
    EXPECT_EQ(conferenceInput()->text(), QStringLiteral("*TEST*"));
    EXPECT_FALSE(core::isMarkedChanged(conferenceInput()));
}

TEST_F(RejoinPageTest, ASaveThatCannotWriteKeepsTheMarks)
{
    ASSERT_TRUE(startWith("*ITALINK*", 4));
    conferenceInput()->setText(QStringLiteral("*TEST*"));
    // The data folder is gone from under the program.
    services.dataDir = dataDir.filePath(QStringLiteral("missing"));
    // The write fails because the data folder is missing, so the marks and the red frame stay,
    // showing unsaved values.
    click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(core::isMarkedChanged(conferenceInput())) << "the page still holds unsaved values";
    EXPECT_EQ(saveFrame(), QColor(255, 0, 0));
}

TEST_F(RejoinPageTest, TheLinesAndTheSaveFollowTheSectionAndTheLink)
{
    // The clock starts at 14:20; the tick at 14:21:07 searches for the conference *NESSUNA* and
    // writes a time-stamped error line.
    setTime(14, 20);
    ASSERT_TRUE(startWith("*NESSUNA*", 3));
    tickAt(14, 21, 7);
    EXPECT_EQ(shownErrorLine(),
              QStringLiteral("14:21:07 -> ERRORE: Conferenza *NESSUNA* non trovata in rete Echolink"));
    EXPECT_EQ(shownStatus(), QStringLiteral("Il tuo Link Radio non é connesso sulla Conferenza *NESSUNA*"));
    EXPECT_EQ(shownStatusColour(), QColor(255, 0, 0));

    node.stationConnects("*TEST*");
    conferenceInput()->setText(QStringLiteral("*TEST*"));
    click();
    EXPECT_EQ(shownStatus(), QStringLiteral("Il tuo Link Radio è connesso sulla Conferenza *TEST*"));
    EXPECT_EQ(shownStatusColour(), QColor(0, 64, 0));

    // Whoever writes the link's lines, they are shown here.
    program->panel.setStatus(core::MainState::StatusLine::Reactivation, QStringLiteral("riattivazione"));
    EXPECT_EQ(shownInformation(), QStringLiteral("riattivazione"));

    // While the link sleeps "Salva" cannot be used.
    program->announceSwitchOff();
    EXPECT_FALSE(page().ImagePulsanteRec->isEnabled());
    program->announceReactivation();
    EXPECT_TRUE(page().ImagePulsanteRec->isEnabled());
}
