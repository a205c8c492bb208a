/*
 * Tests the Tagline page inside the main window: the fixture types into the page's QLineEdits and
 * clicks its ImageButtons, as a person would. Button 0 is Save and is marked by a red frame while
 * there are unsaved edits. Button 5 turns the section off and button 4 turns it on. The tests
 * check the change marks, which controls are shown or enabled, and what the inputs hold after
 * starting, switching, losing the link and saving.
 */
#include "TaglinePageFixture.h"
#include "core/MessageService.h"

#include <QDir>

using namespace pg;

namespace {

using TaglinePageTest = test::TaglinePageFixture;

} // namespace

TEST_F(TaglinePageTest, TheStartUpFillsThePageAndLeavesNoMark)
{
    struct Case
    {
        const char* what;
        const char* file; // nullptr: no file
        QStringList lines;
        const char* period;
    };
    // The missing, empty and read cases must all fill the inputs without leaving any input marked
    // as changed.
    const Case cases[] = {
        {"missing", nullptr, six({u"Link di prova"}), "3"},
        {"empty", "", six({u"Link di prova"}), "3"},
        {"read", "5\r\nUno   \r\n\r\nDue\r\n", six({u"Uno", u"Due"}), "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dataPath("ponte_tl.dat"));
        if (c.file != nullptr) {
            putData("ponte_tl.dat", c.file);
        }
        ASSERT_TRUE(startConnected());
        EXPECT_EQ(inputTexts(), c.lines);
        EXPECT_EQ(page().TxtMinName->text(), QString::fromLatin1(c.period));
        // Filling the inputs while starting must not count as an edit.
        EXPECT_FALSE(anyInputMarked());
        EXPECT_FALSE(saveFrameRed());
        closeProgram();
    }
}

// A period longer than the input's two digits is shown whole.
TEST_F(TaglinePageTest, APeriodLongerThanTheInputHoldsIsShownWhole)
{
    ASSERT_TRUE(startWith("150\r\nUno\r\nDue\r\n"));
    // The period input's length limit grows to three characters for 150, and its width is at least
    // the drawn width of "150".
    EXPECT_EQ(page().TxtMinName->text(), QStringLiteral("150"));
    EXPECT_EQ(page().TxtMinName->maxLength(), 3);
    EXPECT_GE(page().TxtMinName->width(),
              page().TxtMinName->fontMetrics().horizontalAdvance(QStringLiteral("150")));
}

TEST_F(TaglinePageTest, TheSwitchShowsOnThePageAndItsPicturesSwitchTheSection)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "stored on" : "stored off");
        ASSERT_TRUE(startWith("2\r\nUno\r\n", on));
        const auto check = [this](bool expectOn) {
            EXPECT_EQ(state.TaglineActive, expectOn ? 1 : 0);
            // When the section is on, button 5 and Save are shown and button 4 is hidden; when it
            // is off, only button 4 is shown.
            EXPECT_EQ(button(5)->isHidden(), !expectOn);
            EXPECT_EQ(button(4)->isHidden(), expectOn);
            EXPECT_EQ(button(0)->isHidden(), !expectOn);
            const controls::ImageButton* shown = expectOn ? button(5) : button(4);
            EXPECT_EQ(shown->captionLabel()->text(), expectOn ? QStringLiteral("Disattiva questa sezione")
                                                              : QStringLiteral("Attiva questa sezione"));
            EXPECT_EQ(button(0)->captionLabel()->text(), QStringLiteral("Salva"));
            EXPECT_EQ(page().TxtMinName->isEnabled(), expectOn);
            for (int n = 1; n <= 6; ++n) {
                EXPECT_EQ(line(n)->isEnabled(), expectOn) << n;
            }
            // Every caption label follows the switch as well, and a failure names the label.
            for (QLabel* label : page().LabelName) {
                EXPECT_EQ(label->isEnabled(), expectOn) << label->objectName().toStdString();
            }
        };
        check(on);
        (on ? button(5) : button(4))->click();
        check(!on);
        closeProgram();
    }
}

// The link monitor locks the inputs and hides "Salva" while the link is down, whatever the switch.
// (The page's tab is locked too while another page is in front: the inputs are looked at alone.)
TEST_F(TaglinePageTest, TheLinkLocksAndOpensTheInputs)
{
    ASSERT_TRUE(startWith("2\r\nUno\r\n"));
    const auto inputsEnabled = [this](bool enabled) {
        // isEnabledTo(&page()) ignores the window and tab above the page, so only the page's own
        // locking is measured.
        EXPECT_EQ(page().TxtMinName->isEnabledTo(&page()), enabled);
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(line(n)->isEnabledTo(&page()), enabled) << n;
        }
    };
    // Losing the link locks the inputs and hides Save, while the switch picture stays as it was.
    node.dropLink();
    inputsEnabled(false);
    EXPECT_TRUE(button(0)->isHidden());
    EXPECT_FALSE(button(5)->isHidden()) << "the switch stays as it is";

    // Reconnecting opens the inputs and shows Save again.
    node.stationConnects("*TEST*");
    inputsEnabled(true);
    EXPECT_FALSE(button(0)->isHidden());
}

TEST_F(TaglinePageTest, ARefusedSaveKeepsTheMarks)
{
    struct Case
    {
        QStringList lines;
        const char* period;
        const char* periodAfter;
    };
    // The same kinds of refusal as in the engine tests: all blank, period 0, period not a number,
    // and a character not admitted.
    const Case cases[] = {
        {six({u"   ", u" ", u"", u"      ", u"", u" "}), "4", "4"},
        {six({u"Nuovo"}), "0", "1"},
        {six({u"Nuovo"}), "ab", "1"},
        {six({u"Nuovo", u"", u"Perch\u00E9 no"}), "4", "4"},
    };
    ASSERT_TRUE(startWith("2\r\nUno\r\nDue\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        messages.clear();
        type(c.lines, QString::fromLatin1(c.period));
        save();
        // A message proves that the page's click reached the section's save.
        ASSERT_EQ(messages.shown().size(), 1) << "the click reaches the section";
        // The page's period input and the section's period text are reset together, to "1" for a
        // bad period.
        EXPECT_EQ(page().TxtMinName->text(), QString::fromLatin1(c.periodAfter));
        EXPECT_EQ(taglineState().periodText(), QString::fromLatin1(c.periodAfter));
        // A refused save leaves the red frame and the input marks, because nothing was stored.
        EXPECT_TRUE(saveFrameRed());
        EXPECT_TRUE(anyInputMarked());
    }
}

TEST_F(TaglinePageTest, ASaveClearsTheMarksAndShowsTheLinesAsStored)
{
    ASSERT_TRUE(startWith("2\r\nUno\r\nDue\r\n"));
    // The accent of line 3 is typed as a separate mark; the person sees "à".
    type(six({u"Primo  ", u"", u"Citta\u0300 10\u00B0", u"", u"\"Q\" [x]"}), QStringLiteral("7"));
    EXPECT_TRUE(saveFrameRed());
    // The text typed with its separate accent reaches the section unchanged before saving.
    EXPECT_EQ(lineTexts(), six({u"Primo  ", u"", u"Citta\u0300 10\u00B0", u"", u"\"Q\" [x]"}))
        << "what is typed reaches the section";
    save();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(dataBytes("ponte_tl.dat"),
              QByteArray("7\r\nPrimo  \r\n\r\nCitt\xE0 10\xB0\r\n\r\n\"Q\" [x]\r\n\r\n"));
    // After the save, the inputs show the composed text as it was stored.
    EXPECT_EQ(inputTexts(), six({u"Primo  ", u"", u"Citt\u00E0 10\u00B0", u"", u"\"Q\" [x]"}));
    // A successful save clears every mark and the red frame.
    EXPECT_FALSE(saveFrameRed());
    EXPECT_FALSE(anyInputMarked());
}

TEST_F(TaglinePageTest, ASaveThatCannotWriteTheFileKeepsTheMarks)
{
    // A directory in the file's place makes the save fail.
    ASSERT_TRUE(QDir(dataDir.path()).mkdir(QStringLiteral("ponte_tl.dat")));
    putTaglineSwitch(true);
    ASSERT_TRUE(startConnected());
    messages.clear();
    type(six({u"Nuovo"}), QStringLiteral("4"));
    save();
    ASSERT_EQ(messages.shown().size(), 1);
    // A failed write leaves the marks, just as a refusal does.
    EXPECT_TRUE(saveFrameRed());
    EXPECT_TRUE(anyInputMarked());
}

TEST_F(TaglinePageTest, AnEditedInputIsMarkedUntilTheSave)
{
    ASSERT_TRUE(startWith("2\r\nUno\r\n"));
    EXPECT_FALSE(anyInputMarked()) << "the start-up leaves no mark";
    EXPECT_FALSE(saveFrameRed());
    line(4)->setText(QStringLiteral("Quattro"));
    EXPECT_TRUE(core::isMarkedChanged(line(4)));
    EXPECT_FALSE(core::isMarkedChanged(line(1)));
    EXPECT_TRUE(saveFrameRed());
    // Editing the period input marks it too; the save then clears every mark.
    page().TxtMinName->setText(QStringLiteral("9"));
    EXPECT_TRUE(core::isMarkedChanged(page().TxtMinName));
    save();
    EXPECT_FALSE(anyInputMarked());
    EXPECT_FALSE(saveFrameRed());
}

TEST_F(TaglinePageTest, ALongStationNameIsCutInTheInput)
{
    node.setName("Ponte radio della collina nord");
    ASSERT_TRUE(startConnected());
    EXPECT_EQ(line(1)->text(), QStringLiteral("Ponte radio della colli"));
}
