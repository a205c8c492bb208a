#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using pg::app::CommandLine;

TEST(CommandLine, HelpIsAskedByEitherSpellingAnywhereOnTheLine)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool help;
    };
    const Case cases[] = {
        {{"ponteguard", "--help"}, true},
        {{"ponteguard", "-h"}, true},
        {{"ponteguard", "--data-dir", "/tmp/x", "-h"}, true},
        {{"ponteguard"}, false},
        {{"ponteguard", "--data-dir", "--helpful"}, false},
        {{"ponteguard", "--host", "simulated"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLine::wantsHelp(int(c.arguments.size()), c.arguments.data()), c.help)
            << c.arguments.back();
    }
}

TEST(CommandLine, TheHelpExplainsEveryOptionInItalian)
{
    const QString help = CommandLine::help();
    for (const char* option : {"--data-dir", "--host", "--sim-speed", "--sim-start", "--sim-control", "--rehearse", "--help"}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    }
    EXPECT_TRUE(help.contains(QStringLiteral("Opzioni:")));
    EXPECT_TRUE(help.contains(QStringLiteral("Codici di uscita")));
}

// The help needs no display: it is printed before any window system is touched, and the program
// ends at once with 0.
TEST(CommandLine, TheProgramPrintsTheHelpAndEndsWithZero)
{
    for (const char* spelling : {"--help", "-h"}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PONTEGUARD_EXE), {QString::fromLatin1(spelling)});
        ASSERT_TRUE(program.waitForFinished(20000)) << spelling;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << spelling;
        EXPECT_EQ(program.exitCode(), 0) << spelling;
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_EQ(out, CommandLine::help()) << spelling;
    }
}

TEST(CommandLine, ARehearsalGoesAloneOnTheSimulatedNode)
{
    struct Case
    {
        QStringList arguments;
        bool accepted;
    };
    const QString p = QStringLiteral("ponteguard");
    const QString r = QStringLiteral("--rehearse");
    const QString s = QStringLiteral("notte.txt");
    const Case cases[] = {
        {{p, r, s}, true},
        {{p, QStringLiteral("--data-dir"), QStringLiteral("/tmp/x"), r, s}, true},
        {{p, QStringLiteral("--sim-start"), QStringLiteral("2026-12-14T08:00:00"), r, s}, true},
        {{p, QStringLiteral("--host"), QStringLiteral("simulated"), r, s}, true},
        {{p, r, s, QStringLiteral("--sim-speed"), QStringLiteral("60")}, false},
        {{p, r, s, QStringLiteral("--sim-control"), QStringLiteral("pg")}, false},
        {{p, r}, false},
    };
    for (const Case& c : cases) {
        const CommandLine options = CommandLine::parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(options.error.isEmpty(), c.accepted) << options.error.toStdString();
        if (c.accepted) {
            EXPECT_EQ(options.rehearse, s);
            EXPECT_EQ(options.host, QStringLiteral("simulated"));
        }
    }
    const char* asked[] = {"ponteguard", "--data-dir", "d", "--rehearse=s.txt"};
    EXPECT_TRUE(CommandLine::wantsRehearsal(4, asked));
    const char* notAsked[] = {"ponteguard", "--data-dir", "--rehearsed"};
    EXPECT_FALSE(CommandLine::wantsRehearsal(3, notAsked));
}
