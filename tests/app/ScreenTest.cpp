/*
 * Tests that start the real main window with every section on and the link checked, then check how
 * it behaves on the screen the offscreen platform supplies. They measure outer window rectangles
 * against the available screen area, follow Tab and Backtab round the menu and each page, press
 * keys on menu entries and section switches, and ask the accessibility layer for roles, names,
 * values and actions. Most tests call startConnected first, because the pages, menu entries and
 * focus checks need the started, active window. The last group brings up a simulated node with its
 * own window and checks where it lies beside the main window, and how the main window's width
 * changes as the node window comes and goes.
 */
#include "MainWindowFixture.h"
#include "app/Sections.h"
#include "controls/ImageButton.h"
#include "controls/WindowAccessibility.h"
#include "controls/WindowPlacement.h"
#include "core/MessageDialog.h"
#include "core/Start.h"
#include "core/StartEngine.h"
#include "core/pages/PageParts.h"
#include "sections/kerchunk/KerchunkPage.h"
#include "sections/kerchunk/LogSnapshot.h"
#include "sections/kerchunk/VisualLog.h"
#include "sections/rejoin/RejoinPage.h"
#include "sections/sleep/SleepPage.h"
#include "sections/tagline/TaglinePage.h"
#include "sim/SimulatedWorld.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

// These tests drive the real main window, with every section on it, on the screen the offscreen
// platform is given (ctest runs them on 1024x600, on 1366x768 at 125 % and on 2560x1600 at 200 %).

using namespace pg;
using controls::WindowPlacement;

namespace {

// Indexed by page number (tab index), not by menu entry, and used only to label failures.
const char* const pageNames[5] = {"Rejoin", "Kerchunk", "Sleep", "Tagline", "Riavvio"};

// The menu entry of a page: the Riavvio entry came after "Guida" (4) and "Esci" (5).
int entryOf(int page)
{
    // Entries 0 to 3 carry the page's own number, so only page 4 is remapped: entryOf(2) is 2,
    // entryOf(4) is 6.
    return page == 4 ? 6 : page;
}

QString nameOf(const QWidget* widget)
{
    // Gives failure messages a printable name even when no widget had the focus.
    return widget == nullptr ? QStringLiteral("(nessuno)") : widget->objectName();
}

class ScreenTest : public test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        // Runs before each test body, so the accessibility hooks are installed before any window
        // is started or queried.
        controls::installWindowAccessibility();
        putVoiceFile();
    }
    void TearDown() override
    {
        // Tests that never start the program leave frm null. Hiding the window keeps it from
        // staying shown after its test ends.
        if (frm != nullptr) {
            frm->hide();
        }
    }
    // The fixture calls this hook. Keeping the returned section objects in a member ties their
    // lifetime to the fixture.
    void installSections() override { sections = app::installSections(*program, *linkMonitor, frm.get()); }

    // Every fit check compares against the available geometry, which leaves out space the platform
    // reserves, rather than the whole screen.
    QRect area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The program as a user finds it: every section switched on, the link up and checked.
    void startConnected()
    {
        // The options file must exist before startProgram, which reads the data folder as it
        // starts.
        QFile opz(dataDir.filePath(QStringLiteral("opz.dat")));
        ASSERT_TRUE(opz.open(QIODevice::WriteOnly));
        opz.write("1\r\n1\r\n1\r\n0\r\n");
        opz.close();
        ASSERT_TRUE(startProgram());
        ASSERT_TRUE(node.stationConnects("*TEST*"));
        // Calls the link monitor's timer handler directly, so the link check happens now instead
        // of on a timer tick, and SectionsEnabled can be asserted straight after.
        linkMonitor->TimerControllo_Timer();
        ASSERT_EQ(state.SectionsEnabled, 1);
        // The key clicks below go to QApplication::focusWidget, which is only set while the window
        // is active. qWaitForWindowActive returns false if activation does not arrive in time.
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    }

    sections::sleep::SleepPage* sleepPage() const
    {
        // qobject_cast yields null if page 2 is not a SleepPage.
        return qobject_cast<sections::sleep::SleepPage*>(frm->page(2));
    }
    kerchunk::KerchunkPage& kerchunkPage() const
    {
        return *static_cast<kerchunk::KerchunkPage*>(frm->page(1));
    }

    QList<QWidget*> pageOrder(int page) const
    {
        // Page 2 calls focusOrder through the SleepPage type. Every other page calls it through
        // the pointer frm->page returns.
        switch (page) {
        case 0:
            return frm->page(0)->focusOrder();
        case 1:
            return frm->page(1)->focusOrder();
        case 2:
            return sleepPage()->focusOrder();
        default:
            return frm->page(page)->focusOrder();
        }
    }

    // What Tab should visit with the page open: the menu entries shown, then the page's controls
    // that can be used now, in reading order.
    QList<QWidget*> expectedTabOrder(int page) const
    {
        QList<QWidget*> order;
        // The menu top down: the five sections, "Guida", "Esci".
        for (int i : {0, 1, 2, 3, 6, 4, 5}) {
            QWidget* entry = control(QStringLiteral("ImagePulsanteMain_%1").arg(i));
            // Tab passes over hidden or disabled widgets, so they are left out of the expected
            // order too.
            if (entry->isVisible() && entry->isEnabled()) {
                order.append(entry);
            }
        }
        for (QWidget* control : pageOrder(page)) {
            if (control->isVisible() && control->isEnabled()) {
                order.append(control);
            }
        }
        return order;
    }

    QWidget* press(Qt::Key key)
    {
        // With no focused widget, the key goes to the main window itself. The return value is the
        // widget holding the focus after the key, so callers can record each step of a walk.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : frm.get(), key);
        return QApplication::focusWidget();
    }

    tagline::TaglinePage& taglinePage() const { return *qobject_cast<tagline::TaglinePage*>(frm->page(3)); }

    std::vector<std::unique_ptr<QObject>> sections;
};

TEST_F(ScreenTest, TheMainWindowOpensWhollyOnTheAvailableAreaWithItsTitleBarOnScreen)
{
    startConnected();
    // The fit and centring checks all use the window's outer rectangle as WindowPlacement reports
    // it.
    const QRect outer = WindowPlacement::outerRect(frm.get());
    EXPECT_TRUE(area().contains(outer))
        << "area " << area().width() << "x" << area().height() << ", window at " << outer.x() << ","
        << outer.y() << " " << outer.width() << "x" << outer.height();
    // Centred on the available area.
    EXPECT_LE(std::abs((outer.left() - area().left()) - (area().right() - outer.right())), 1);
    EXPECT_LE(std::abs((outer.top() - area().top()) - (area().bottom() - outer.bottom())), 1);
    // Nothing in the layout can push the window past the screen later.
    const QSize room = area().size().shrunkBy(WindowPlacement::frameMargins(frm.get()));
    EXPECT_LE(frm->minimumSizeHint().width(), room.width());
    EXPECT_LE(frm->minimumSizeHint().height(), room.height());
}

TEST_F(ScreenTest, EveryControlOfEveryPageComesIntoViewWhenItHasTheFocus)
{
    startConnected();
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(pageNames[page]);
        // The menu is clicked by entry number, but the tab widget must show the page number.
        frm->ImagePulsanteMain_Click(entryOf(page));
        ASSERT_EQ(control<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), page);
        for (QWidget* control : pageOrder(page)) {
            if (!control->isVisible() || !control->isEnabled()) {
                continue;
            }
            // Uses TabFocusReason so the focus change reaches the window as keyboard navigation
            // would.
            control->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), control) << nameOf(control).toStdString();
            // Both rectangles are mapped into window coordinates, so containment means the whole
            // control lies inside the scroll area's visible viewport.
            const QRect onWindow(control->mapTo(frm.get(), QPoint(0, 0)), control->size());
            QWidget* viewport = this->control<QScrollArea>(QStringLiteral("PageArea"))->viewport();
            const QRect shown(viewport->mapTo(frm.get(), QPoint(0, 0)), viewport->size());
            EXPECT_TRUE(shown.contains(onWindow))
                << nameOf(control).toStdString() << " is out of view: " << onWindow.x() << "," << onWindow.y()
                << " " << onWindow.width() << "x" << onWindow.height() << " in " << shown.x() << ","
                << shown.y() << " " << shown.width() << "x" << shown.height();
            EXPECT_TRUE(frm->rect().contains(onWindow)) << nameOf(control).toStdString();
        }
    }
}

TEST_F(ScreenTest, TabAndShiftTabVisitEveryControlInReadingOrderWithoutATrap)
{
    startConnected();
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(pageNames[page]);
        frm->ImagePulsanteMain_Click(entryOf(page));
        const QList<QWidget*> expected = expectedTabOrder(page);
        // Requiring more than six stops keeps a nearly empty list from passing the order
        // comparisons trivially.
        ASSERT_GT(expected.size(), 6);
        expected.first()->setFocus(Qt::TabFocusReason);
        // forward starts with the first stop and gains one widget per Tab, so it ends one longer
        // than expected. That extra last element must be the first stop again, showing Tab wraps
        // without a trap.
        QList<QWidget*> forward{QApplication::focusWidget()};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            forward.append(press(Qt::Key_Tab));
        }
        // Round the whole window and back to the first menu entry.
        EXPECT_EQ(forward.mid(0, expected.size()), expected);
        EXPECT_EQ(forward.last(), expected.first())
            << "after " << nameOf(expected.last()).toStdString() << " Tab went to "
            << nameOf(forward.last()).toStdString();
        QList<QWidget*> backward;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Starts where the forward walk wrapped, on the first entry. The first Backtab should
            // give expected.last(), and the n-th should give expected.first(). Prepending each one
            // rebuilds the forward order, so the whole list can be compared directly.
            backward.prepend(press(Qt::Key_Backtab));
        }
        EXPECT_EQ(backward, expected);
        for (QWidget* visited : forward) {
            EXPECT_TRUE(visited != nullptr && visited->isVisible()) << nameOf(visited).toStdString();
        }
    }
}

TEST_F(ScreenTest, EnterAndSpaceOpenAPageAndItsFirstInputTakesTheFocus)
{
    startConnected();
    struct Case
    {
        int entry;
        Qt::Key key;
        const char* firstInput;
    };
    // The cases cover Return, Space and the keypad Enter. Entries 0 to 3 equal their tab index, so
    // c.entry is also the page expected to open.
    const Case cases[] = {{1, Qt::Key_Return, "TextMin_1"},
                          {2, Qt::Key_Space, "TxtOra_0"},
                          {3, Qt::Key_Enter, "TxtMinName"},
                          {0, Qt::Key_Return, "TextNomeConf_1"}};
    for (const Case& c : cases) {
        control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_%1").arg(c.entry))
            ->setFocus(Qt::TabFocusReason);
        press(c.key);
        EXPECT_EQ(control<QTabWidget>(QStringLiteral("SSTab1"))->currentIndex(), c.entry);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), QString::fromLatin1(c.firstInput));
    }

    // A section switch works from the keyboard too, and the focus stays on the switch as its
    // picture changes, so the same key turns the section back.
    struct Switch
    {
        int page;
        controls::ImageButton* off;
        controls::ImageButton* on;
        const qint16* flag;
    };
    // Each switch pairs the button shown while the section is on with the button shown while it is
    // off. The flag pointer reads the shared state that the switch changes.
    const Switch switches[] = {
        {1, kerchunkPage().ImagePulsanteKerchunk[3], kerchunkPage().ImagePulsanteKerchunk[2],
         &state.KerchunkActive},
        {2, sleepPage()->ImagePulsanteOff[1], sleepPage()->ImagePulsanteOff[0], &state.SleepActive},
        {3, taglinePage().ImagePulsanteName[5], taglinePage().ImagePulsanteName[4], &state.TaglineActive},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(pageNames[s.page]);
        // Pages 1 to 3 share their entry number, so the page number can be passed as the entry
        // here.
        frm->ImagePulsanteMain_Click(s.page);
        s.off->setFocus(Qt::TabFocusReason);
        // Return on the switch clears the section's flag, and the focus must move to the other
        // picture's button. Space then sets the flag again and brings the focus back, showing both
        // keys work.
        press(Qt::Key_Return);
        EXPECT_EQ(*s.flag, 0);
        EXPECT_EQ(QApplication::focusWidget(), s.on) << nameOf(QApplication::focusWidget()).toStdString();
        press(Qt::Key_Space);
        EXPECT_EQ(*s.flag, 1);
        EXPECT_EQ(QApplication::focusWidget(), s.off) << nameOf(QApplication::focusWidget()).toStdString();
    }
}

TEST_F(ScreenTest, F1OpensTheGuide)
{
    // An empty guide file is created before the program starts, so F1 has a document to open.
    // openedDocuments is checked to hold exactly that path.
    QFile guide(programDir.filePath(QStringLiteral("Guida_Ponteguard_plx.pdf")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    startConnected();
    // F1 is pressed with a page open, not from the menu alone.
    frm->ImagePulsanteMain_Click(2);
    press(Qt::Key_F1);
    EXPECT_EQ(system.openedDocuments, QStringList{guide.fileName()});
}

TEST_F(ScreenTest, TheMenuMarksThePageShownForTheEyeAndForAScreenReader)
{
    startConnected();
    // The pages are visited out of order, so a mark left on the previous entry would show up as a
    // mismatch.
    for (int page : {2, 0, 3, 1}) {
        frm->ImagePulsanteMain_Click(page);
        for (int entry = 0; entry < 4; ++entry) {
            QWidget* button =
                control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_%1").arg(entry));
            QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(reading, nullptr);
            // The check runs twice, once on the screen reader's checked state and once on the
            // button's own isChecked, and both must mark only the open page.
            EXPECT_EQ(bool(reading->state().checked), entry == page) << pageNames[page] << " entry " << entry;
            EXPECT_EQ(control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_%1").arg(entry))
                          ->isChecked(),
                      entry == page);
        }
    }
    // Clicking the page shown again keeps it marked.
    control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_1"))->click();
    EXPECT_TRUE(control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_1"))->isChecked());
}

TEST_F(ScreenTest, AScreenReaderActivatingAMenuEntryOpensItsPageAndOnlyThatEntryStaysChecked)
{
    startConnected();
    const auto* pages = control<QTabWidget>(QStringLiteral("SSTab1"));
    // Each entry in turn, then the entry of the page already shown.
    for (int page : {2, 0, 3, 1, 1}) {
        QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(
            control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_%1").arg(page)));
        ASSERT_NE(reading, nullptr);
        QAccessibleActionInterface* actions = reading->actionInterface();
        ASSERT_NE(actions, nullptr);
        // doAction is only meaningful if the entry lists the toggle action among its actions, so
        // that is asserted first.
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(pages->currentIndex(), page) << pageNames[page];
        for (int entry = 0; entry < 4; ++entry) {
            QAccessibleInterface* entryReading = QAccessible::queryAccessibleInterface(
                control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_%1").arg(entry)));
            EXPECT_EQ(bool(entryReading->state().checked), entry == page)
                << pageNames[page] << " entry " << entry;
        }
    }
}

TEST_F(ScreenTest, WindowsReadAsWindowsAndEveryControlSaysWhatItIs)
{
    startConnected();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(frm.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), frm->windowTitle());
    for (QWidget* control : frm->findChildren<QWidget*>()) {
        // Only widgets reachable by Tab must have a name. Labels and containers without Tab focus
        // are skipped.
        if ((control->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(reading, nullptr);
        // Trimming makes a name made only of spaces fail as well.
        EXPECT_FALSE(reading->text(QAccessible::Name).trimmed().isEmpty()) << nameOf(control).toStdString();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(taglinePage().TxtLabelName[1])->text(QAccessible::Name),
              QStringLiteral("Riga 1 del Name"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  qobject_cast<rejoin::RejoinPage*>(frm->page(0))->TextNomeConf[1])
                  ->text(QAccessible::Name),
              QStringLiteral("Minuti tra un controllo e l'altro"));
}

TEST_F(ScreenTest, EveryInputReadsAsAnEditableTextWithItsValueAndItsName)
{
    startConnected();
    int inputs = 0;
    // Only pages 0 to 3 are searched for inputs. The inputs counter then guards against the loop
    // finding none.
    for (int index = 0; index < 4; ++index) {
        for (QLineEdit* input : frm->page(index)->findChildren<QLineEdit*>()) {
            ++inputs;
            const std::string where = nameOf(input).toStdString();
            QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(input);
            ASSERT_NE(reading, nullptr) << where;
            EXPECT_EQ(reading->role(), QAccessible::EditableText) << where;
            EXPECT_EQ(reading->text(QAccessible::Name), input->accessibleName()) << where;
            EXPECT_FALSE(reading->text(QAccessible::Name).trimmed().isEmpty()) << where;
            QAccessibleTextInterface* value = reading->textInterface();
            ASSERT_NE(value, nullptr) << where;
            // Reads the whole value, from 0 to characterCount, and compares it with the line
            // edit's text.
            EXPECT_EQ(value->text(0, value->characterCount()), input->text()) << where;
            EXPECT_NE(reading->editableTextInterface(), nullptr) << where;
        }
    }
    EXPECT_GT(inputs, 0);

    // Edited through the screen reader, the value reaches the input.
    QLineEdit* minutes = qobject_cast<rejoin::RejoinPage*>(frm->page(0))->TextNomeConf[1];
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(minutes);
    ASSERT_NE(reading->editableTextInterface(), nullptr);
    // Replaces the input's full current length with "7", as a screen reader editing the field
    // would.
    reading->editableTextInterface()->replaceText(0, int(minutes->text().size()), QStringLiteral("7"));
    EXPECT_EQ(minutes->text(), QStringLiteral("7"));
}

TEST_F(ScreenTest, AnInputMetByAScreenReaderBeforeItIsPlacedStillReadsAsAnInput)
{
    // A screen reader may ask about an input the moment it is made, before the page takes it.
    QLineEdit* input = core::pageparts::input(QStringLiteral("Prova"), 3, 3, QLatin1Char('0'));
    input->setText(QStringLiteral("12"));
    // The interface must exist even at this point. The later query shows that the name set
    // afterwards by nameBy, and the text set before placing, are both read through it.
    ASSERT_NE(QAccessible::queryAccessibleInterface(input), nullptr);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    QLabel* caption = core::pageparts::label(QStringLiteral("ProvaCaption"), QStringLiteral("Minuti"));
    row->addWidget(caption);
    row->addWidget(input);
    core::pageparts::nameBy(caption, input, QStringLiteral("Minuti di prova"));

    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(input);
    EXPECT_EQ(reading->role(), QAccessible::EditableText);
    EXPECT_EQ(reading->text(QAccessible::Name), QStringLiteral("Minuti di prova"));
    ASSERT_NE(reading->textInterface(), nullptr);
    EXPECT_EQ(reading->textInterface()->text(0, 2), QStringLiteral("12"));
    EXPECT_NE(reading->editableTextInterface(), nullptr);
}

// The window fits the screen, and each page fits the window: a page that scrolls, sideways or for
// a few pixels up and down, hides the end of its lines or the lower edge of its frame.
TEST_F(ScreenTest, EveryPageFitsTheWindowWithoutScrolling)
{
    startConnected();
    auto* pageArea = control<QScrollArea>(QStringLiteral("PageArea"));
    const QWidget* viewport = pageArea->viewport();
    // Connected, then disconnected with the two notice lines taking room under the page.
    for (int round = 0; round < 10; ++round) {
        const int page = round % 5;
        if (round == 5) {
            // The link is dropped once, at round 5. LabelMain_3 showing confirms the notice lines
            // now take room below the page.
            node.dropLink();
            ASSERT_TRUE(control<QLabel>(QStringLiteral("LabelMain_3"))->isVisible());
        }
        SCOPED_TRACE(std::string(pageNames[page]) + (round < 5 ? " connected" : " disconnected"));
        // OpenSection takes the page number directly, so page 4 needs no entryOf mapping here.
        frm->OpenSection(page);
        // Lets posted layout work run, so the scroll bar ranges describe the page just opened.
        QCoreApplication::sendPostedEvents();
        // A maximum of 0 on both scroll bars means the page has no range to scroll in either
        // direction.
        EXPECT_EQ(pageArea->horizontalScrollBar()->maximum(), 0)
            << "page " << pageArea->widget()->width() << " wide in " << viewport->width();
        EXPECT_EQ(pageArea->verticalScrollBar()->maximum(), 0)
            << "page " << pageArea->widget()->height() << " high in " << viewport->height();
        const QWidget* shown = frm->page(page);
        const QRect onViewport(shown->mapTo(viewport, QPoint(0, 0)), shown->size());
        EXPECT_TRUE(viewport->rect().contains(onViewport))
            << onViewport.x() << "," << onViewport.y() << " " << onViewport.width() << "x"
            << onViewport.height() << " in " << viewport->width() << "x" << viewport->height();
    }
}

TEST_F(ScreenTest, TheStartWindowTheMessageBoxAndTheLogViewerFitTheScreen)
{
    {
        core::Start start(services, state);
        start.show();
        EXPECT_TRUE(area().contains(WindowPlacement::outerRect(&start))) << "start-up window";
        // The start-up window is checked while shown, then its start button is clicked before it
        // goes out of scope.
        start.engine().ImagePulsanteStart_Click();
    }
    {
        // Twelve long sentences separated by carriage returns make a body far wider and taller
        // than one line, so the dialog has to wrap the text and size itself to fit.
        QString longBody = QStringLiteral("\r\n");
        for (int i = 0; i < 12; ++i) {
            longBody += QStringLiteral("Una riga lunga di un messaggio che deve andare a capo da sola. \r");
        }
        core::MessageDialog dialog(core::MessageCall::notice(longBody));
        dialog.adjustSize();
        // adjustSize comes first, so fitAndCentre works from the dialog's own preferred size.
        WindowPlacement::fitAndCentre(&dialog);
        dialog.show();
        EXPECT_TRUE(area().contains(WindowPlacement::outerRect(&dialog))) << "message box";
    }
    {
        const QString path = dataDir.filePath(QStringLiteral("Log_Ponte_Kerchunk.txt"));
        QFile log(path);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        // The log file must exist with a line in it before LogSnapshot::open reads the path.
        log.write("24/03/2025 ore 21:15:07 - una riga\r\n");
        log.close();
        kerchunk::VisualLog viewer(kerchunk::LogSnapshot::open(path), [](const QString&, bool) {});
        viewer.show();
        EXPECT_TRUE(area().contains(WindowPlacement::outerRect(&viewer))) << "log viewer";
    }
}

TEST_F(ScreenTest, TheSimulatedNodeNeverHidesBehindTheMainWindowAndClosingOnlyHidesIt)
{
    QTemporaryDir nodeDir;
    sim::SimulatedWorld world(nodeDir.path(), programDir.path(), clock);
    // start returns an empty string when the simulated world comes up.
    ASSERT_TRUE(world.start(QString(), messages).isEmpty());
    startConnected();
    world.placeBeside(frm.get());
    QWidget* nodeWindow = nullptr;
    // The node window is found by object name among the top-level windows. If several match, the
    // last one found is used.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("SimulatedNodeWindow")) {
            nodeWindow = window;
        }
    }
    ASSERT_NE(nodeWindow, nullptr);
    const QRect main = WindowPlacement::outerRect(frm.get());
    const QRect beside = WindowPlacement::outerRect(nodeWindow);
    // Minimising is accepted only when the two outer widths together exceed the available width.
    // Otherwise both windows must lie apart and wholly on the area.
    if (nodeWindow->isMinimized()) {
        EXPECT_GT(main.width() + beside.width(), area().width()) << "minimised although both fit";
    } else {
        EXPECT_FALSE(main.intersects(beside));
        EXPECT_TRUE(area().contains(main));
        EXPECT_TRUE(area().contains(beside));
    }
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(nodeWindow);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->role(), QAccessible::Window);

    // close must only hide the window: the same pointer stays usable, showWindow shows it again,
    // and a second close hides it again.
    nodeWindow->showNormal();
    nodeWindow->close();
    EXPECT_TRUE(nodeWindow->isHidden());
    world.showWindow();
    EXPECT_TRUE(nodeWindow->isVisible());
    nodeWindow->close();
    EXPECT_TRUE(nodeWindow->isHidden());
}

// The simulated node's window, as the window manager shows it again after it was minimised and
// as the main window's menu brings it back: whole on the screen, title bar included, beside the
// main window wherever the screen holds both, and its chat lines read to their end.
TEST_F(ScreenTest, TheSimulatedNodeWindowLiesWholeOnTheScreenAndBesideTheMainWindowWhereBothFit)
{
    QTemporaryDir nodeDir;
    sim::SimulatedWorld world(nodeDir.path(), programDir.path(), clock);
    ASSERT_TRUE(world.start(QString(), messages).isEmpty());
    startConnected();
    world.placeBeside(frm.get());
    QWidget* nodeWindow = world.window();
    ASSERT_NE(nodeWindow, nullptr);
    const QSize room = area().size();
    // The least outer size of each window is its minimum size plus the frame, which is what must
    // fit on the area.
    const QSize nodeLeast = nodeWindow->minimumSize().grownBy(WindowPlacement::frameMargins(nodeWindow));
    const QSize mainLeast = frm->minimumSizeHint().grownBy(WindowPlacement::frameMargins(frm.get()));
    EXPECT_LE(nodeLeast.width(), room.width());
    EXPECT_LE(nodeLeast.height(), room.height());
    // A screen 1280 wide holds both (2560 x 1600 at 200 % is 1280 x 800).
    const bool bothFit = mainLeast.width() + nodeLeast.width() <= room.width() &&
                         mainLeast.height() <= room.height() && nodeLeast.height() <= room.height();
    if (room.width() >= 1280) {
        EXPECT_TRUE(bothFit) << "main window at least " << mainLeast.width() << ", node window "
                             << nodeLeast.width() << " on " << room.width();
    }
    // The node window must be minimised exactly when the two cannot stand side by side.
    EXPECT_EQ(nodeWindow->isMinimized(), !bothFit);

    // Captures by reference, so each call measures the windows as they are at that moment.
    const auto checkShown = [&](const char* how) {
        SCOPED_TRACE(how);
        const QRect node = WindowPlacement::outerRect(nodeWindow);
        EXPECT_TRUE(area().contains(node)) << node.x() << "," << node.y() << " " << node.width() << "x"
                                           << node.height() << " on " << room.width() << "x" << room.height();
        if (bothFit) {
            EXPECT_FALSE(node.intersects(WindowPlacement::outerRect(frm.get())));
            EXPECT_TRUE(area().contains(WindowPlacement::outerRect(frm.get())));
        }
    };
    nodeWindow->showNormal(); // as the window manager restores it
    // Lets the placement triggered by showNormal settle before the rectangles are measured.
    QCoreApplication::sendPostedEvents();
    checkShown("restored");
    // Minimising first means showWindow has to restore the window, as the menu does.
    nodeWindow->showMinimized();
    world.showWindow(); // from the main window's menu
    QCoreApplication::sendPostedEvents();
    checkShown("shown from the menu");

    // A chat line wider than the list wraps inside it.
    world.node().SendChatText("QX1ABC-L: Ponteguard attivo, link radio collegato alla conferenza *TEST*, "
                              "buon ascolto a tutti dalla sezione di prova");
    auto* chat = nodeWindow->findChild<QListWidget*>(QStringLiteral("SimChat"));
    ASSERT_NE(chat, nullptr);
    ASSERT_GT(chat->count(), 0);
    QCoreApplication::sendPostedEvents();
    // The line just sent is the list's last row, so its visual rectangle shows how it was laid
    // out.
    const QModelIndex last = chat->model()->index(chat->count() - 1, 0);
    const QRect line = chat->visualRect(last);
    EXPECT_LE(line.right(), chat->viewport()->rect().right())
        << "line " << line.width() << " wide in " << chat->viewport()->width();
    // More than one and a half line heights means the line wrapped onto at least two lines. With a
    // font 16 pixels high, the row must be taller than 24.
    EXPECT_GT(line.height(), chat->fontMetrics().height() * 3 / 2) << "wrapped on more than one line";
}

// The main window narrowed to make room for the node window gets its width back when the node
// window is closed or minimised, unless the user resized it in between.
TEST_F(ScreenTest, TheMainWindowGetsItsWidthBackWhenTheSimulatedNodeWindowGoes)
{
    QTemporaryDir nodeDir;
    sim::SimulatedWorld world(nodeDir.path(), programDir.path(), clock);
    ASSERT_TRUE(world.start(QString(), messages).isEmpty());
    startConnected();
    QWidget* nodeWindow = world.window();
    ASSERT_NE(nodeWindow, nullptr);
    const QMargins frame = WindowPlacement::frameMargins(frm.get());
    // expandedTo takes the larger of the size hint and the set minimum in each direction, and
    // grownBy adds the frame, giving the least outer size the window can take.
    const QSize mainLeast = frm->minimumSizeHint().expandedTo(frm->minimumSize()).grownBy(frame);
    const QSize nodeLeast = nodeWindow->minimumSizeHint()
                                .expandedTo(nodeWindow->minimumSize())
                                .grownBy(WindowPlacement::frameMargins(nodeWindow));
    // When even the least sizes overflow the area, placing the windows side by side cannot happen,
    // so the test is skipped rather than failed.
    if (mainLeast.width() + nodeLeast.width() > area().width()) {
        GTEST_SKIP() << "the two windows never fit side by side on this screen";
    }
    // As wide as the screen: the main window must give way for the node window.
    frm->resize(area().width() - frame.left() - frame.right(), frm->height());
    const int wide = frm->width();

    // Returns the narrowed width, so the last round can base the user's own width on it.
    const auto narrowed = [&](const char* how) {
        SCOPED_TRACE(how);
        const int width = frm->width();
        EXPECT_LT(width, wide);
        EXPECT_FALSE(WindowPlacement::outerRect(frm.get()).intersects(WindowPlacement::outerRect(nodeWindow)));
        return width;
    };
    world.placeBeside(frm.get());
    const int beside = narrowed("placed beside");
    ASSERT_LT(beside, wide);
    nodeWindow->close();
    // After the node window closes, the main window must return to the full width it had before
    // being narrowed.
    EXPECT_EQ(frm->width(), wide) << "node window closed";
    EXPECT_TRUE(area().contains(WindowPlacement::outerRect(frm.get())));

    world.showWindow(); // from the main window's menu
    narrowed("shown again");
    nodeWindow->showMinimized();
    EXPECT_EQ(frm->width(), wide) << "node window minimised";
    EXPECT_TRUE(area().contains(WindowPlacement::outerRect(frm.get())));

    // Resized by the user while the two stood side by side: the user's width stays.
    world.showWindow();
    // The width is set 10 pixels narrower than the placed width, as a user resize would. Closing
    // the node window afterwards must keep that width, not restore the earlier one.
    const int own = narrowed("shown once more") - 10;
    frm->resize(own, frm->height());
    ASSERT_EQ(frm->width(), own);
    nodeWindow->close();
    EXPECT_EQ(frm->width(), own) << "resized by the user";
}

} // namespace

TEST_F(ScreenTest, EveryPageOpensWithTheStartOfItsLinesInView)
{
    startConnected();
    const auto* sideways = control<QScrollArea>(QStringLiteral("PageArea"))->horizontalScrollBar();
    // Page 2 is visited twice, so reopening an already seen page is covered too.
    for (int page : {1, 2, 3, 0, 2}) {
        SCOPED_TRACE(pageNames[page]);
        frm->ImagePulsanteMain_Click(page);
        // The horizontal scroll value is checked right after opening, and again once the focus has
        // settled on the page's first stop.
        EXPECT_EQ(sideways->value(), 0);
        // The keyboard's first stop is in view without scrolling sideways either.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(sideways->value(), 0) << nameOf(focused).toStdString();
    }
}
