#include "sim/SimulatedNodeConfig.h"

#include "TestFiles.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using pg::test::fileBytes;
using pg::test::putFile;

using namespace pg::host;
using namespace pg::sim;

namespace {
QString iniPath(const QTemporaryDir& dir)
{
    return dir.filePath(QString::fromLatin1(SimulatedNodeConfig::fileName));
}
} // namespace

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
