/*
 * Tests the message box and the service that shows it, mostly by arming a zero-delay timer before
 * ShowMessage and then acting on the box from inside its modal loop, where
 * QApplication::activeModalWidget is the box. Paused virtual clocks let a test move time by exact
 * steps. That checks the countdown that closes boxes the program raised, and the journal line each
 * box leaves. RecordedBoxes replaces the drawing through present() to check what the start-up hold
 * keeps back and when it lets it out. Other tests build MessageDialog directly to check icons,
 * captions, sizing and line breaking.
 */
#include "core/MessageDialog.h"

#include "core/Journal.h"
#include "host/Clock.h"
#include "sim/VirtualClock.h"

#include "LocalTime.h"
#include "SteppedRealTime.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pg;
using namespace pg::core;

namespace {

// Presses the button at a position once the modal box is up.
qint16 showAndPress(const MessageCall& call, int position, QStringList* captions = nullptr, QString* body = nullptr)
{
    // The timer is armed before ShowMessage and fires only once an event loop runs, so the lambda
    // meets the box already up inside its modal loop. The captions and body pointers belong to the
    // caller and stay alive until ShowMessage returns.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (captions != nullptr) {
            for (QPushButton* b : dialog->buttons()) {
                captions->append(b->text());
            }
        }
        if (body != nullptr) {
            *body = dialog->findChild<QLabel*>(QStringLiteral("MessageBody"))->text();
        }
        // position indexes buttons() in dialog order, so 0 is the first caption of the set, for
        // example "Si" of a question.
        dialog->buttons().at(position)->click();
    });
    // A real system clock is enough here: the box is answered on the loop's first pass.
    host::SystemClock clock;
    DialogMessageService service(clock);
    return service.ShowMessage(call);
}

// The box opened by the service, while its modal loop runs.
MessageDialog* openBox()
{
    // Null when no modal widget is up or it is not a MessageDialog; the callers assert against
    // that.
    return qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
}

// A service on a paused virtual clock, with its journal: time passes only when a test says so.
struct PausedWorld
{
    test::SteppedRealTime real;
    sim::VirtualClock clock{test::at(2026, 12, 13, 10, 0), &real};
    Journal journal{clock};
    DialogMessageService service{clock};
    PausedWorld()
    {
        // Pausing in the constructor, before any box opens, keeps countdowns from ticking with
        // wall time; from then on only advanceBy in a test moves the clock.
        clock.pause();
        // With the journal set, each box writes a line saying how it was closed, which lastLine
        // reads back.
        service.setJournal(&journal);
    }
    // Gives an empty string when nothing was journalled, so the contains() checks fail rather than
    // reading from an empty list.
    QString lastLine() const { return journal.lines().isEmpty() ? QString() : journal.lines().last(); }
};

} // namespace

TEST(MessageBox, ButtonSetsInDialogOrder)
{
    // buttonCaptions maps a button-set number to its captions in dialog order: 0 is OK, 1 is
    // Si/No, 2 is OK/Annulla and 3 is OK/No stampa. Both 4 and -1 fall outside the sets and give
    // no buttons.
    EXPECT_EQ(buttonCaptions(0), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(buttonCaptions(1), (QStringList{QStringLiteral("Si"), QStringLiteral("No")}));
    EXPECT_EQ(buttonCaptions(2), (QStringList{QStringLiteral("OK"), QStringLiteral("Annulla")}));
    EXPECT_EQ(buttonCaptions(3), (QStringList{QStringLiteral("OK"), QStringLiteral("No stampa")}));
    EXPECT_TRUE(buttonCaptions(4).isEmpty());
    EXPECT_TRUE(buttonCaptions(-1).isEmpty());
}

TEST(MessageBox, ANoticeAnsweredOkReturnsZero)
{
    QStringList captions;
    QString body;
    // The body "\r\nUno\rDue" is shown as "\nUno\nDue": the CR LF pair and the lone CR each become
    // one line feed. A notice answered on its only button returns 0.
    EXPECT_EQ(showAndPress(MessageCall::notice(QStringLiteral("\r\nUno\rDue")), 0, &captions, &body), 0);
    EXPECT_EQ(captions, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(body, QStringLiteral("\nUno\nDue"));
}

TEST(MessageBox, AQuestionAnsweredNoReturnsOne)
{
    QStringList captions;
    // Button 1 of a question is "No" and returns replyNo; EscapeDoesNotAnswer shows that this
    // value is 1.
    EXPECT_EQ(showAndPress(MessageCall::question(QStringLiteral("\r\nSicuro?")), 1, &captions), replyNo);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Si"), QStringLiteral("No")}));
}

// Each kind of message has its own icon: a fatal notice is not drawn like a plain one.
TEST(MessageBox, AFatalNoticeHasTheErrorIcon)
{
    // Builds the dialog without showing it: the icon label's pixmap is already set at
    // construction.
    const auto iconOf = [](const MessageCall& call) {
        MessageDialog dialog(call);
        return dialog.findChild<QLabel*>(QStringLiteral("MessageIcon"))->pixmap().toImage();
    };
    MessageCall fatal = MessageCall::notice(QStringLiteral("\r\nERRORE INTERNO CODICE 5 SU Form_Load"));
    // fatal is set after the factory, so this notice differs from a plain one only in that flag.
    fatal.fatal = true;
    const QImage error = iconOf(fatal);
    const QImage notice = iconOf(MessageCall::notice(QStringLiteral("\r\nUno")));
    const QImage question = iconOf(MessageCall::question(QStringLiteral("\r\nSicuro?")));
    EXPECT_FALSE(error.isNull());
    // Together with the two checks below, this proves that the fatal, plain and question icons all
    // differ from one another.
    EXPECT_NE(error, notice);
    EXPECT_NE(error, question);
    EXPECT_NE(notice, question);
}

TEST(MessageBox, AnEmptyBodyStillShowsTitleAndButtons)
{
    // A null body must not drop the rest of the layout: the title appears both as the window title
    // and in the MessageTitle label, and the single button stays.
    const MessageCall call = MessageCall::notice(QString(), QStringLiteral("Sezione Ponte_Sleep"));
    MessageDialog dialog(call);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sezione Ponte_Sleep"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("MessageTitle"))->text(), QStringLiteral("Sezione Ponte_Sleep"));
    EXPECT_EQ(dialog.buttons().size(), 1);
}

TEST(MessageBox, EscapeDoesNotAnswer)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Escape on a question leaves it open. The test then clicks "No" itself, so ShowMessage
        // returning 1 shows the reply came from that click and not from Escape.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        dialog->buttons().at(1)->click();
    });
    host::SystemClock clock;
    DialogMessageService service(clock);
    EXPECT_EQ(service.ShowMessage(MessageCall::question(QStringLiteral("\r\n?"))), 1);
}

TEST(MessageBox, ABoxClosedWithoutAButtonAnswersNothing)
{
    // The program ending under the box, or the box shut from outside: never a "Si".
    const std::function<void(MessageDialog*)> closers[] = {
        [](MessageDialog*) { QCoreApplication::exit(0); },
        [](MessageDialog* dialog) { dialog->done(QDialog::Rejected); },
    };
    for (const auto& close : closers) {
        // Captured by reference: the lambda runs inside ShowMessage below, while close is still in
        // scope.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            close(dialog);
        });
        host::SystemClock clock;
        DialogMessageService service(clock);
        // Both ways end the modal loop without any button, and ShowMessage answers -1 instead of
        // any button's reply.
        EXPECT_EQ(service.ShowMessage(MessageCall::question(QStringLiteral("\r\nSicuro?"))), qint16(-1));
        // The application's quit stays in force until its own loop runs and ends: let it, so the
        // next box opens at all.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

// Nobody may be at the PC: a box the program raised counts down on the program's clock and closes
// itself with the answer that changes nothing; the journal tells that the clock closed it.
TEST(MessageBox, ABoxTheProgramRaisedClosesItselfAfterItsTime)
{
    // reply is the answer the clock's close must give, and caption is the button the journal names
    // for it.
    struct Case
    {
        const char* name;
        MessageCall call;
        qint16 reply;
        const char* caption;
    };
    // Program notices and ending notices close themselves as built. A plain question does so only
    // with closesItself set, and its unattended answer is "No".
    const Case cases[] = {
        {"notice", MessageCall::programNotice(QStringLiteral("\r\nIl file ponte_kc.dat era danneggiato")), 0, "OK"},
        {"ending notice", MessageCall::endingNotice(QStringLiteral("\r\nERRORE INTERNO CODICE 5 SU TimerRec_Timer")), 0,
         "OK"},
        {"question", [] {
             MessageCall q = MessageCall::question(QStringLiteral("\r\nTogliere il Listen Only?"));
             q.closesItself = true;
             return q;
         }(),
         replyNo, "No"},
    };
    for (const Case& c : cases) {
        PausedWorld world;
        QStringList countdowns;
        bool openAfter59 = false;
        // Inside the modal loop the countdown first reads 60 seconds. After 59 seconds it reads 1
        // and the box is still open. The 60th second closes the box, which lets ShowMessage
        // return.
        QTimer::singleShot(0, [&] {
            MessageDialog* box = openBox();
            ASSERT_NE(box, nullptr) << c.name;
            auto* countdown = box->findChild<QLabel*>(QStringLiteral("MessageCountdown"));
            ASSERT_NE(countdown, nullptr) << c.name;
            countdowns << countdown->text();
            // The text is read right after advanceBy, so the box must update its label from the
            // clock within that call.
            world.clock.advanceBy(std::chrono::seconds(59));
            countdowns << countdown->text();
            openAfter59 = box->isVisible();
            world.clock.advanceBy(std::chrono::seconds(1));
        });
        // Returns only after the 60th second closed the box from the clock.
        EXPECT_EQ(world.service.ShowMessage(c.call), c.reply) << c.name;
        EXPECT_TRUE(openAfter59) << c.name;
        EXPECT_EQ(countdowns, (QStringList{MessageDialog::countdownText(60), MessageDialog::countdownText(1)})) << c.name;
        // countdownText(1) uses the singular "secondo". The 60-second text is compared only
        // through the same function.
        EXPECT_EQ(MessageDialog::countdownText(1), QStringLiteral("Questo messaggio si chiude da solo tra 1 secondo."));
        // The journal line records the full 60 seconds and the caption of the button the box
        // chose, for example "No" for the question.
        EXPECT_TRUE(world.lastLine().contains(QStringLiteral("(chiuso da solo dopo 60 secondi: \"%1\")")
                                                  .arg(QString::fromLatin1(c.caption))))
            << c.name << qPrintable(world.lastLine());
    }
}

// A box that answers the user's own action waits for the user, however long.
TEST(MessageBox, ABoxInReplyToTheUserWaitsForTheUser)
{
    // A plain notice and a plain question get no countdown label.
    for (const MessageCall& call : {MessageCall::notice(QStringLiteral("\r\nOrario non valido")),
                                    MessageCall::question(QStringLiteral("\r\nConfermi?"))}) {
        PausedWorld world;
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            MessageDialog* box = openBox();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("MessageCountdown")), nullptr);
            // Two hours on the program's clock leave the box open: it has no timeout.
            world.clock.advanceBy(std::chrono::hours(2));
            stillOpen = box->isVisible();
            // The first button, "OK" or "Si", returns 0, and the journal says a person closed the
            // box.
            box->buttons().first()->click();
        });
        EXPECT_EQ(world.service.ShowMessage(call), 0);
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(world.lastLine().contains(QStringLiteral("(chiuso da una persona: ")));
    }
}

// Esc and the title bar's close button close a one-button notice as "OK" does, by a person; a
// question keeps waiting for its answer.
TEST(MessageBox, EscapeAndTheCloseBoxAnswerANoticeLikeOk)
{
    // The Escape key, and close(), which delivers a close event as the title bar's button does.
    const std::function<void(MessageDialog*)> closers[] = {
        [](MessageDialog* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](MessageDialog* box) { box->close(); },
    };
    for (const auto& close : closers) {
        // Both a plain notice and a program notice take the close as a person pressing "OK", even
        // though the program notice would otherwise count down.
        for (const MessageCall& call : {MessageCall::notice(QStringLiteral("\r\nUno")),
                                        MessageCall::programNotice(QStringLiteral("\r\nDue"))}) {
            PausedWorld world;
            QTimer::singleShot(0, [&] {
                MessageDialog* box = openBox();
                ASSERT_NE(box, nullptr);
                // Notices offer the title bar's close button; the question built at the end has it
                // cleared.
                EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
                close(box);
                if (box->isVisible()) {
                    box->buttons().first()->click(); // keeps the test going; the check below fails
                    ADD_FAILURE() << "the box stayed open";
                }
            });
            EXPECT_EQ(world.service.ShowMessage(call), 0);
            EXPECT_TRUE(world.lastLine().contains(QStringLiteral("(chiuso da una persona: \"OK\")")))
                << qPrintable(world.lastLine());
        }
    }
    // A question's title bar has no close button, just as Escape does not answer it.
    MessageDialog question(MessageCall::question(QStringLiteral("\r\n?")));
    EXPECT_FALSE(question.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// A service that records what it shows, to see what the start-up's hold keeps back.
class RecordedBoxes : public MessageService
{
public:
    // The body of each call that present() was asked to show, in order.
    QStringList shown;

protected:
    // ShowMessage calls present() when a box is to be drawn. Held notices and start-up questions
    // never reach it, as the test below checks. Every recorded call is answered 0, by a person.
    Outcome present(const MessageCall& call) override
    {
        shown << call.MsgBody;
        return {0, ClosedBy::Person};
    }
};

// While the start-up holds the messages nothing waits: notices are kept and shown one after another
// from the event loop once it is over; a question takes its unattended answer at once; a notice
// the program ends on is shown at once.
TEST(MessageBox, TheStartUpKeepsItsNoticesForLater)
{
    // RecordedBoxes draws nothing and counts nothing down; the clock serves the journal.
    host::FakeClock clock;
    Journal journal(clock);
    RecordedBoxes boxes;
    boxes.setJournal(&journal);
    // Must come before the first ShowMessage: from here on, notices are kept instead of drawn.
    boxes.holdUntilStarted();
    // A program notice that is held back still returns 0 at once, so the caller goes on without
    // waiting.
    EXPECT_EQ(boxes.ShowMessage(MessageCall::programNotice(QStringLiteral("uno"))), 0);
    // The question takes its unattended answer, replyNo, and the journal records that no reply was
    // awaited.
    EXPECT_EQ(boxes.ShowMessage(MessageCall::question(QStringLiteral("togliere?"))), replyNo);
    EXPECT_TRUE(journal.lines().last().contains(QStringLiteral("durante l'avvio, senza attendere risposta: vale \"No\"")));
    EXPECT_EQ(boxes.ShowMessage(MessageCall::notice(QStringLiteral("due"))), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The ending notice jumps ahead of the two kept notices and is shown before started() is
    // called.
    boxes.ShowMessage(MessageCall::endingNotice(QStringLiteral("fine")));
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("fine")});

    // started() only posts the kept notices; until posted events are delivered, shown holds just
    // "fine".
    boxes.started();
    EXPECT_EQ(boxes.shown.size(), 1) << "shown from the event loop, not inside the start-up";
    // Posted events are delivered twice so both kept notices are out. They come in the order they
    // were kept: "uno", then "due".
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(boxes.shown, (QStringList{QStringLiteral("fine"), QStringLiteral("uno"), QStringLiteral("due")}));
    EXPECT_TRUE(boxes.kept().isEmpty());
    // Once started, a question reaches present() and gets RecordedBoxes' answer 0 instead of
    // replyNo.
    EXPECT_EQ(boxes.ShowMessage(MessageCall::question(QStringLiteral("ora?"))), 0) << "after the start-up: shown";

    // A start-up that ended the program drops what it kept: the journal has it.
    RecordedBoxes ended;
    ended.holdUntilStarted();
    ended.ShowMessage(MessageCall::programNotice(QStringLiteral("tre")));
    // started(false) marks a start-up that ended the program. The kept "tre" is dropped and never
    // drawn, even after posted events run.
    ended.started(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ended.shown.isEmpty());
}

TEST(MessageBox, ABoxHasAFixedSizeSoNothingOffersToMinimiseOrMaximiseIt)
{
    for (const MessageCall& call : {MessageCall::notice(QStringLiteral("\r\nUno")),
                                    MessageCall::question(QStringLiteral("\r\nSicuro?"))}) {
        MessageDialog dialog(call);
        // Shown so the layout has settled before sizes are read.
        dialog.show();
        // Equal minimum and maximum sizes fix the window's size. The window is also at that size
        // and carries no minimise or maximise hints, only the fixed-size one.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << call.MsgBody.toStdString();
        EXPECT_EQ(dialog.size(), dialog.minimumSize());
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
    }
}

TEST(MessageBox, TheTextBreaksOnlyWhereItsLinesEndUnlessALineIsTooLongToRead)
{
    struct Case
    {
        QString body;
        bool wraps; // a line longer than the reading measure
    };
    // The first two bodies have lines short enough to stay whole, broken only at their CRs. The
    // third is a single line longer than the reading measure and must wrap.
    const Case cases[] = {
        {QStringLiteral("\r\nIl tuo Link Radio risulta in modalità Listen Only: \rripristinare il tuo Link "
                        "togliendo il Listen Only "),
         false},
        {QStringLiteral("\r\nPer evitare errori sul software EchoLink, non é consigliabile effettuare \ril "
                        "controllo per l'AutoRejoin ogni minuto oppure ogni 2 minuti. \rVuoi salvare le "
                        "impostazioni dei minuti che hai indicato? "),
         false},
        {QStringLiteral("\r\nUna riga sola, ma così lunga che nessuno la leggerebbe volentieri da un capo "
                        "all'altro dello schermo senza perdere il segno a metà strada. "),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        MessageDialog dialog(MessageCall::question(c.body));
        dialog.show();
        auto* body = dialog.findChild<QLabel*>(QStringLiteral("MessageBody"));
        const QFontMetrics metrics = body->fontMetrics();
        // The label's text is split at its line feeds, which the body's CRs became, and the widest
        // of those lines is measured.
        const QStringList lines = body->text().split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        // contentsRect leaves out the margins, so this is the width the text can use.
        const int usable = body->contentsRect().width();
        if (c.wraps) {
            // A wrapping body is narrower than its widest line, yet no wider than measureChars
            // average characters.
            EXPECT_LT(usable, widest);
            EXPECT_LE(usable, metrics.averageCharWidth() * MessageDialog::measureChars);
        } else {
            // A body that does not wrap is at least as wide as its widest line, so no line breaks
            // where the text did not.
            EXPECT_GE(usable, widest);
        }
        // Tall enough for every line it makes.
        EXPECT_GE(body->height(), body->heightForWidth(body->width()));
    }
}

TEST(MessageBox, TheIconIsAsTallAsTwoLinesAndDrawnForTheScreensDensity)
{
    MessageDialog dialog(MessageCall::question(QStringLiteral("\r\nSicuro?")));
    dialog.show();
    const QPixmap icon = dialog.findChild<QLabel*>(QStringLiteral("MessageIcon"))->pixmap();
    const QFontMetrics text(dialog.findChild<QLabel*>(QStringLiteral("MessageBody"))->font());
    // The pixmap's ratio equals the dialog's, so it is drawn at the screen's pixels and not
    // scaled.
    EXPECT_EQ(icon.devicePixelRatio(), dialog.devicePixelRatioF());
    // With a 16-pixel line, for example, the icon must be at least 31 device-independent pixels
    // tall: two lines, allowing one pixel less.
    EXPECT_GE(icon.deviceIndependentSize().height(), 2 * text.height() - 1);
}

// Windows' style holds the message icons at 32 pixels only: the box paints its own icon at the
// screen's pixels instead of blowing that small picture up into a blur.
TEST(MessageBox, TheIconIsPaintedAtTheScreensPixelsNotBlownUpFromTheStylesSmallPicture)
{
    // A style whose three message icons are 32-pixel green squares; every other icon comes from
    // the proxied style.
    class SmallPictures : public QProxyStyle
    {
    public:
        QIcon standardIcon(StandardPixmap kind, const QStyleOption* option, const QWidget* widget) const override
        {
            if (kind == SP_MessageBoxInformation || kind == SP_MessageBoxQuestion || kind == SP_MessageBoxCritical) {
                QPixmap small(32, 32);
                small.fill(Qt::green);
                return QIcon(small);
            }
            return QProxyStyle::standardIcon(kind, option, widget);
        }
    };
    SmallPictures style;
    MessageDialog dialog(MessageCall::question(QStringLiteral("\r\nSicuro?")));
    dialog.setStyle(&style);
    dialog.show();
    const QImage icon = dialog.findChild<QLabel*>(QStringLiteral("MessageIcon"))->pixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    // A pixel at mid width, a quarter of the way down, is not green, so the box did not use the
    // style's picture.
    EXPECT_NE(icon.pixelColor(icon.width() / 2, icon.height() / 4), QColor(Qt::green));
    dialog.hide();
    dialog.setStyle(nullptr);

    // iconImage is checked directly at three densities. At 1.25, size 40 gives a 50 by 50 image
    // with ratio 1.25.
    for (const qreal density : {1.0, 1.25, 2.0}) {
        for (const QStyle::StandardPixmap kind :
             {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxCritical}) {
            const QPixmap image = MessageDialog::iconImage(kind, 40, density);
            EXPECT_EQ(image.size(), QSize(40, 40) * density) << density;
            EXPECT_EQ(image.devicePixelRatio(), density);
            // A disc: its corners clear, its middle row painted from edge to edge.
            const QImage pixels = image.toImage();
            EXPECT_EQ(pixels.pixelColor(0, 0).alpha(), 0);
            // At 50 pixels, x = 6 on the middle row lies inside the disc and is opaque, while the
            // corner (0,0) is transparent.
            EXPECT_EQ(pixels.pixelColor(pixels.width() / 8, pixels.height() / 2).alpha(), 255);
        }
    }
}
