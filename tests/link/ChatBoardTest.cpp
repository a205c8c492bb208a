/*
 * Checks chatCommandOf and the loading of ponte_cb.dat. Its first line names the node that
 * commands address, and the lines after it name the stations allowed to send them. A command is a
 * whole line of the form sender>command node: letter case is ignored and trailing spaces are
 * allowed. load writes the default file only when none exists, and it upper-cases callsigns and
 * skips blank and # comment lines. On anything it cannot read, load returns settings that accept
 * nobody and a notice, and leaves the file untouched.
 */
#include "link/ChatBoard.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::link;

namespace {
// The node QX2DD-R followed by six senders, with CRLF line endings. A missing file is written with
// exactly these bytes.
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
    // MLO, TLO and ?LO map to listen-only on, off and query. A sender must match a listed callsign
    // exactly, suffix included: QX2CC-R is listed but QX2CC and QX2CC-L are not. The node's suffix
    // must match as well. Only trailing spaces are tolerated, so a leading space, an inner space,
    // an extra word or a tab gives None.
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
    // LF endings and a trailing blank line are accepted. A written list replaces the defaults
    // entirely, so the default sender QX2BBB-L is refused further down.
    putFile(path, "qx5zz-r\nQX7YY-L\n\n");
    const ChatBoardSettings s = ChatBoardSettings::load(path);
    EXPECT_EQ(s.addressedNode, QStringLiteral("QX5ZZ-R"));
    EXPECT_EQ(s.senders, QStringList{QStringLiteral("QX7YY-L")});
    EXPECT_EQ(chatCommandOf(QStringLiteral("QX7YY-L>?LOQX5ZZ-R"), s), ChatCommand::ListenOnlyQuery);
    EXPECT_EQ(chatCommandOf(QStringLiteral("QX2BBB-L>?LOQX2DD-R"), s), ChatCommand::None);
}

TEST(ChatBoardSettings, AListThatCannotBeReadAcceptsNobodyAndIsLeftAsItIs)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        const char* reason; // part of the notice
    };
    // Each bad file must yield a notice that names the file, gives the reason and says that no
    // station is accepted. Lines over the length limit (100 characters here) and files over 1000
    // lines are refused whole, not cut short.
    const Case cases[] = {
        {"binary bytes", QByteArray("\x01\x02\xff\r\nQX1A\r\n", 10), "caratteri di controllo"},
        {"a sender that is no callsign", "QX2DD-R\r\nQX9 AAA-L; DROP\r\n", "la riga 2 non è un nominativo"},
        {"a node that is no callsign", "QX2DD R\r\nQX9AAA-L\r\n", "la riga 1 non è un nominativo"},
        {"a comment after a callsign", "QX2DD-R\r\nQX9AAA-L # amico\r\n", "la riga 2"},
        {"an overlong line", "QX2DD-R\r\n" + QByteArray(100, 'Q') + "\r\n", "più lunga"},
        {"more lines than a list has", "QX2DD-R\r\n" + QByteArray("QX9AAA-L\r\n").repeated(1200), "più di 1000 righe"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ponte_cb.dat"));
        putFile(path, c.content);
        QString notice;
        const ChatBoardSettings s = ChatBoardSettings::load(path, &notice);
        EXPECT_TRUE(s.acceptsNobody()) << c.name;
        EXPECT_EQ(chatCommandOf(QStringLiteral("QX9AAA-L>MLOQX2DD-R"), s), ChatCommand::None) << c.name;
        EXPECT_EQ(fileBytes(path), c.content) << c.name << ": the file is left for the operator to mend";
        // No backup copy is made, because the file is not rewritten.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak"))) << c.name;
        EXPECT_TRUE(notice.contains(QStringLiteral("ponte_cb.dat"))) << c.name;
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.reason))) << c.name << ": " << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("nessuna stazione"))) << c.name;
    }
}

TEST(ChatBoardSettings, WhatIsNotARegularFileAcceptsNobodyAndIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ponte_cb.dat"));
    // A directory at the list's path is refused with a notice and left as a directory. A symbolic
    // link is also refused, even when it points to a valid list.
    ASSERT_TRUE(QDir().mkdir(path));
    QString notice;
    EXPECT_TRUE(ChatBoardSettings::load(path, &notice).acceptsNobody());
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());

    const QString other = dir.filePath(QStringLiteral("elsewhere.dat"));
    putFile(other, "QX2DD-R\r\nQX9AAA-L\r\n");
    const QString link = dir.filePath(QStringLiteral("link_cb.dat"));
    ASSERT_TRUE(QFile::link(other, link));
    notice.clear();
    EXPECT_TRUE(ChatBoardSettings::load(link, &notice).acceptsNobody());
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(ChatBoardSettings, AnEmptyListAcceptsNobody)
{
    // An empty file, blank lines, comments only, a node line alone, or a node with a commented-out
    // sender all mean no senders. Only a missing file gets the defaults, and these give no notice.
    const QByteArray empty[] = {QByteArray(), "\r\n\r\n", "# nessuno per ora\r\n", "QX2DD-R\r\n", "QX2DD-R\r\n# QX9AAA-L\r\n"};
    for (const QByteArray& content : empty) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ponte_cb.dat"));
        putFile(path, content);
        QString notice;
        const ChatBoardSettings s = ChatBoardSettings::load(path, &notice);
        EXPECT_TRUE(s.acceptsNobody()) << content.constData();
        EXPECT_TRUE(s.senders.isEmpty()) << content.constData();
        EXPECT_EQ(chatCommandOf(QStringLiteral("QX9AAA-L>MLOQX2DD-R"), s), ChatCommand::None);
        EXPECT_EQ(fileBytes(path), content) << "an empty list is the operator's choice";
        EXPECT_TRUE(notice.isEmpty()) << content.constData();
    }
}

TEST(ChatBoardSettings, AByteOrderMarkCommentsAndLoneCrLinesAreAccepted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ponte_cb.dat"));
    // The UTF-8 byte order mark is skipped, and a lone CR ends a line just as CRLF does.
    putFile(path, "\xEF\xBB\xBF# nodo comandato\r\nQX5ZZ-R\r\n  # chi comanda\r\nqx7yy-l\rQX8XX\r");
    QString notice;
    const ChatBoardSettings s = ChatBoardSettings::load(path, &notice);
    EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
    EXPECT_EQ(s.addressedNode, QStringLiteral("QX5ZZ-R"));
    EXPECT_EQ(s.senders, (QStringList{QStringLiteral("QX7YY-L"), QStringLiteral("QX8XX")}));
    EXPECT_EQ(chatCommandOf(QStringLiteral("QX8XX>TLOQX5ZZ-R"), s), ChatCommand::ListenOnlyOff);
}

TEST(ChatBoardSettings, AMissingFileThatCannotBeWrittenIsSaid)
{
    QTemporaryDir dir;
    QString notice;
    // The missing folder stops the default file from being written. The defaults are still used in
    // memory and the notice names the file.
    const ChatBoardSettings s = ChatBoardSettings::load(dir.filePath(QStringLiteral("missing/ponte_cb.dat")), &notice);
    EXPECT_EQ(s.addressedNode, QStringLiteral("QX2DD-R"));
    EXPECT_TRUE(notice.contains(QStringLiteral("ponte_cb.dat"))) << notice.toStdString();
}
