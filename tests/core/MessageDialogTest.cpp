#include "core/MessageDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pg::core;

namespace {

// Presses the button at a position once the modal box is up.
qint16 showAndPress(const MessageCall& call, int position, QStringList* captions = nullptr, QString* body = nullptr)
{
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
        dialog->buttons().at(position)->click();
    });
    DialogMessageService service;
    return service.ShowMessage(call);
}

} // namespace

TEST(MessageBox, ButtonSetsInDialogOrder)
{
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
    EXPECT_EQ(showAndPress(MessageCall::notice(QStringLiteral("\r\nUno\rDue")), 0, &captions, &body), 0);
    EXPECT_EQ(captions, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(body, QStringLiteral("\nUno\nDue"));
}

TEST(MessageBox, AQuestionAnsweredNoReturnsOne)
{
    QStringList captions;
    EXPECT_EQ(showAndPress(MessageCall::question(QStringLiteral("\r\nSicuro?")), 1, &captions), replyNo);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Si"), QStringLiteral("No")}));
}

// Each kind of message has its own icon: a fatal notice is not drawn like a plain one.
TEST(MessageBox, AFatalNoticeHasTheErrorIcon)
{
    const auto iconOf = [](const MessageCall& call) {
        MessageDialog dialog(call);
        return dialog.findChild<QLabel*>(QStringLiteral("MessageIcon"))->pixmap().toImage();
    };
    MessageCall fatal = MessageCall::notice(QStringLiteral("\r\nERRORE INTERNO CODICE 5 SU Form_Load"));
    fatal.fatal = true;
    const QImage error = iconOf(fatal);
    const QImage notice = iconOf(MessageCall::notice(QStringLiteral("\r\nUno")));
    const QImage question = iconOf(MessageCall::question(QStringLiteral("\r\nSicuro?")));
    EXPECT_FALSE(error.isNull());
    EXPECT_NE(error, notice);
    EXPECT_NE(error, question);
    EXPECT_NE(notice, question);
}

TEST(MessageBox, AnEmptyBodyStillShowsTitleAndButtons)
{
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
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        dialog->buttons().at(1)->click();
    });
    DialogMessageService service;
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
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<MessageDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            close(dialog);
        });
        DialogMessageService service;
        EXPECT_EQ(service.ShowMessage(MessageCall::question(QStringLiteral("\r\nSicuro?"))), qint16(-1));
    }
}
