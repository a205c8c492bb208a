#include "link/ChatBoard.h"

#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::link;

namespace {
const QByteArray
    defaultFile("QX2DD-R\r\nQX9AAA-L\r\nQX9AAA\r\nQX2BBB\r\nQX2BBB-L\r\nQX2BBB-R\r\nQX2CC-R\r\n");
} // namespace

TEST(ChatBoardCommands, WholeLinesOfKnownSendersOnly)
{
    const ChatBoardSettings s = ChatBoardSettings::defaults();
    struct Case
    {
        const char* line;
        ChatCommand command;
    };
    const Case cases[] = {
        {"QX9AAA-L>MLOQX2DD-R", ChatCommand::ListenOnlyOn},
        {"QX9AAA>MLOQX2DD-R", ChatCommand::ListenOnlyOn},
        {"QX2BBB>TLOQX2DD-R", ChatCommand::ListenOnlyOff},
        {"QX2BBB-R>?LOQX2DD-R", ChatCommand::ListenOnlyQuery},
        {"QX2CC-R>TLOQX2DD-R", ChatCommand::ListenOnlyOff},
        {"qx2bbb-l>mloqx2dd-r", ChatCommand::ListenOnlyOn},
        {"QX2BBB-L>MLOQX2DD-R   ", ChatCommand::ListenOnlyOn},
        {" QX2BBB-L>MLOQX2DD-R", ChatCommand::None},
        {"QX2BBB-L>MLO QX2DD-R", ChatCommand::None},
        {"QX2CC>MLOQX2DD-R", ChatCommand::None},
        {"QX2CC-L>MLOQX2DD-R", ChatCommand::None},
        {"QX2BBB-L>MLOQX2DD-L", ChatCommand::None},
        {"QX2BBB-L>XLOQX2DD-R", ChatCommand::None},
        {"QX2BBB-L>MLOQX2DD-R extra", ChatCommand::None},
        {"QX2BBB-L>MLOQX2DD-R\t", ChatCommand::None},
        {"", ChatCommand::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chatCommandOf(QString::fromLatin1(c.line), s), c.command) << "'" << c.line << "'";
    }
}

TEST(ChatBoardSettings, AMissingFileGetsTheDefaultStations)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ponte_cb.dat"));
    const ChatBoardSettings s = ChatBoardSettings::load(path);
    EXPECT_EQ(s.addressedNode, QStringLiteral("QX2DD-R"));
    EXPECT_EQ(s.senders.size(), 6);
    EXPECT_EQ(fileBytes(path), defaultFile);
}

TEST(ChatBoardSettings, AnOperatorListIsUsedAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ponte_cb.dat"));
    putFile(path, "qx5zz-r\nQX7YY-L\n\n");
    const ChatBoardSettings s = ChatBoardSettings::load(path);
    EXPECT_EQ(s.addressedNode, QStringLiteral("QX5ZZ-R"));
    EXPECT_EQ(s.senders, QStringList{QStringLiteral("QX7YY-L")});
    EXPECT_EQ(chatCommandOf(QStringLiteral("QX7YY-L>?LOQX5ZZ-R"), s), ChatCommand::ListenOnlyQuery);
    EXPECT_EQ(chatCommandOf(QStringLiteral("QX2BBB-L>?LOQX2DD-R"), s), ChatCommand::None);
}

TEST(ChatBoardSettings, ACorruptFileIsReplacedAndKeptAside)
{
    const QByteArray corrupt[] = {QByteArray(), QByteArray("QX2DD-R\r\n"),
                                  QByteArray("\x01\x02\xff\r\nQX1A\r\n", 10),
                                  QByteArray("QX2DD-R\r\nQX9 AAA-L; DROP\r\n")};
    for (const QByteArray& content : corrupt) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ponte_cb.dat"));
        putFile(path, content);
        const ChatBoardSettings s = ChatBoardSettings::load(path);
        EXPECT_EQ(s.addressedNode, QStringLiteral("QX2DD-R"));
        EXPECT_EQ(fileBytes(path), defaultFile);
        if (!content.isEmpty()) {
            EXPECT_EQ(fileBytes(path + QStringLiteral(".bak")), content);
        }
    }
}
