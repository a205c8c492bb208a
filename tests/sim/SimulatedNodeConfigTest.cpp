/*
 * Checks SimulatedNodeConfig::load on an ini file in a temporary folder. A missing file is written
 * with the defaults and read back. A readable file fills the setup from its station, node and
 * directory sections. A file that is too large or unreadable leaves the defaults in use and the
 * file unchanged, and a path that is not a regular file gives an error without being touched.
 */
#include "sim/SimulatedNodeConfig.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::host;
using namespace pg::sim;

namespace {
// The config file's fixed name inside the temporary folder.
QString iniPath(const QTemporaryDir& dir)
{
    return dir.filePath(QString::fromLatin1(SimulatedNodeConfig::fileName));
}
} // namespace

// The first load writes the defaults without a warning, and a second load must read back the same
// setup. The defaults must hold at least ten conferences and stations together.
TEST(SimulatedNodeConfig, AMissingFileIsWrittenWithTheDefaultsAndReadBack)
{
    QTemporaryDir dir;
    const SimulatedNodeConfig first = SimulatedNodeConfig::load(dir.path());
    EXPECT_TRUE(first.warning.isEmpty());
    ASSERT_TRUE(QFile::exists(iniPath(dir)));
    const SimulatedNodeConfig again = SimulatedNodeConfig::load(dir.path());
    EXPECT_EQ(again.setup.callsign, first.setup.callsign);
    EXPECT_EQ(again.setup.conferences, first.setup.conferences);
    EXPECT_EQ(again.setup.stations, first.setup.stations);
    EXPECT_TRUE(again.setup.loggedIn);
    EXPECT_TRUE(again.setup.callsign.ends_with("-L"));
    EXPECT_GE(again.setup.conferences.size() + again.setup.stations.size(), 10u)
        << "the probe reads ten entries";
}

// Conferences are split at commas and blanks around each name are dropped. loggedIn=false
// overrides the default.
TEST(SimulatedNodeConfig, ReadsStationNodeAndDirectory)
{
    QTemporaryDir dir;
    putFile(iniPath(dir),
            "[station]\ncallsign=QX2DD-R\nname=Ponte di prova\nlocation=Collina\n"
            "[node]\nloggedIn=false\n[directory]\nconferences=*TEST*, *ORBIQUAD*\nstations=QX2BBB-L\n");
    const SimulatedNodeConfig config = SimulatedNodeConfig::load(dir.path());
    EXPECT_EQ(config.setup.callsign, "QX2DD-R");
    EXPECT_EQ(config.setup.name, "Ponte di prova");
    EXPECT_FALSE(config.setup.loggedIn);
    EXPECT_EQ(config.setup.conferences, (std::vector<std::string>{"*TEST*", "*ORBIQUAD*"}));
    EXPECT_EQ(config.setup.stations, (std::vector<std::string>{"QX2BBB-L"}));
}

TEST(SimulatedNodeConfig, AHugeFileIsLeftAloneAndTheDefaultsUsed)
{
    QTemporaryDir dir;
    // More than 200 KiB of filler after a valid start: the load warns, uses the defaults and does
    // not rewrite the file, so its size stays the same.
    QByteArray huge("[station]\ncallsign=QX5XX-L\n");
    huge += QByteArray(200 * 1024, 'x');
    putFile(iniPath(dir), huge);
    const SimulatedNodeConfig config = SimulatedNodeConfig::load(dir.path());
    EXPECT_FALSE(config.warning.isEmpty());
    EXPECT_EQ(config.setup.callsign, SimulatedNodeConfig::defaults().callsign);
    EXPECT_EQ(QFileInfo(iniPath(dir)).size(), huge.size());
}

TEST(SimulatedNodeConfig, BinaryGarbageNeverCrashesAndIsNotOverwritten)
{
    QTemporaryDir dir;
    QByteArray garbage;
    // Multiplying by 7919 and taking the remainder mod 256 gives 4096 mixed byte values. The load
    // must still yield a callsign and leave those bytes as they were.
    for (int i = 0; i < 4096; ++i) {
        garbage.append(char((i * 7919) % 256));
    }
    putFile(iniPath(dir), garbage);
    const SimulatedNodeConfig config = SimulatedNodeConfig::load(dir.path());
    EXPECT_FALSE(config.setup.callsign.empty());
    QFile f(iniPath(dir));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

TEST(SimulatedNodeConfig, WhatIsNotARegularFileIsRefusedAndNeverTouched)
{
    // A FIFO is tried on the whole program (tests/app), where a wait for ever can be stopped.
    struct Case
    {
        const char* name;
        bool folder; // else a link to a file that does not exist
    };
    // A folder or a link to a missing file at the config path gives a fixed error. The path keeps
    // its kind, and nothing is created at the link's target.
    for (const Case& c : {Case{"a folder", true}, Case{"a link to nothing", false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString nowhere = elsewhere.filePath(QStringLiteral("nodo.ini"));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(iniPath(dir)));
        } else {
            ASSERT_TRUE(QFile::link(nowhere, iniPath(dir)));
        }
        const SimulatedNodeConfig config = SimulatedNodeConfig::load(dir.path());
        EXPECT_EQ(config.error,
                  iniPath(dir) + QStringLiteral(" non è un file ordinario (cartella, FIFO, dispositivo o "
                                                "collegamento a nessun file): il nodo simulato non parte"));
        EXPECT_EQ(QFileInfo(iniPath(dir)).isDir(), c.folder);
        EXPECT_EQ(QFileInfo(iniPath(dir)).isSymLink(), !c.folder);
        EXPECT_FALSE(QFileInfo::exists(nowhere)) << "nothing is written through the link";
    }
}
