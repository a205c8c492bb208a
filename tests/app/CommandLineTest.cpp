/*
 * Tests CommandLine's static checks (wantsHelp, wantsRehearsal, parse and help) and the built
 * program at PONTEGUARD_EXE started as a child process. The table tests run one expectation per
 * row and stream the arguments into the failure text, so a failing row can be told apart from the
 * rest. The process tests check the exit code and what the program writes to standard output or
 * standard error.
 */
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
    // Only the exact spellings "--help" and "-h" count, wherever they stand; "--helpful" is no
    // help, even in the place of the value that "--data-dir" expects.
    const Case cases[] = {
        {{"ponteguard", "--help"}, true},
        {{"ponteguard", "-h"}, true},
        {{"ponteguard", "--data-dir", "/tmp/x", "-h"}, true},
        {{"ponteguard"}, false},
        {{"ponteguard", "--data-dir", "--helpful"}, false},
        {{"ponteguard", "--host", "simulated"}, false},
    };
    for (const Case& c : cases) {
        // wantsHelp takes argc and argv as main gets them, so the vector's data() stands in the
        // place of argv.
        EXPECT_EQ(CommandLine::wantsHelp(int(c.arguments.size()), c.arguments.data()), c.help)
            << c.arguments.back();
    }
}

TEST(CommandLine, TheHelpExplainsEveryOptionInItalian)
{
    const QString help = CommandLine::help();
    // Each option the parser knows must be named in the help.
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
        // With DISPLAY and WAYLAND_DISPLAY removed and the xcb platform forced, a program that
        // reached the window system before printing the help would fail, so exit code 0 shows that
        // the help comes first.
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PONTEGUARD_EXE), {QString::fromLatin1(spelling)});
        // A child that hangs fails the test after 20 seconds instead of blocking the whole suite.
        ASSERT_TRUE(program.waitForFinished(20000)) << spelling;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << spelling;
        EXPECT_EQ(program.exitCode(), 0) << spelling;
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        // The output must be the help and nothing else.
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
    // A rehearsal accepts the data folder, a start time and the simulated host. It refuses a speed
    // or a control option, and it refuses a missing scenario name.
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
            // An accepted rehearsal runs on the simulated host even when "--host" is not given.
            EXPECT_EQ(options.host, QStringLiteral("simulated"));
        }
    }
    // wantsRehearsal also accepts the "--rehearse=file" form; "--rehearsed" is a different word
    // and does not count.
    const char* asked[] = {"ponteguard", "--data-dir", "d", "--rehearse=s.txt"};
    EXPECT_TRUE(CommandLine::wantsRehearsal(4, asked));
    const char* notAsked[] = {"ponteguard", "--data-dir", "--rehearsed"};
    EXPECT_FALSE(CommandLine::wantsRehearsal(3, notAsked));
}

TEST(CommandLine, TheSimulatedClockSpeedIsOneTo3600MaxOrZero)
{
    using Kind = pg::sim::ClockSpeed::Kind;
    struct Case
    {
        std::vector<const char*> arguments;
        bool accepted;
        Kind kind;
        double factor;
    };
    // The kind and factor of a refused row are never checked. Max and Paused keep a factor of 1.
    // The refused values are below 1, above 3600, negative, in exponent form, "max" spelled with a
    // capital, empty, or not a number.
    const Case cases[] = {
        {{}, true, Kind::Paced, 1},
        {{"--sim-speed", "1"}, true, Kind::Paced, 1},
        {{"--sim-speed", "60"}, true, Kind::Paced, 60},
        {{"--sim-speed", "2.5"}, true, Kind::Paced, 2.5},
        {{"--sim-speed", "3600"}, true, Kind::Paced, 3600},
        {{"--sim-speed=max"}, true, Kind::Max, 1},
        {{"--sim-speed", "0"}, true, Kind::Paused, 1},
        {{"--sim-speed", "0.5"}, false, Kind::Paced, 0},
        {{"--sim-speed", "3601"}, false, Kind::Paced, 0},
        {{"--sim-speed", "-1"}, false, Kind::Paced, 0},
        {{"--sim-speed", "1e2"}, false, Kind::Paced, 0},
        {{"--sim-speed", "Max"}, false, Kind::Paced, 0},
        {{"--sim-speed", ""}, false, Kind::Paced, 0},
        {{"--sim-speed", "veloce"}, false, Kind::Paced, 0},
    };
    for (const Case& c : cases) {
        // parse reads the whole argument list, program name included, so each row gets one put in
        // front.
        QStringList arguments{QStringLiteral("ponteguard")};
        for (const char* a : c.arguments) {
            arguments << QString::fromUtf8(a);
        }
        const CommandLine line = CommandLine::parse(arguments);
        const std::string shown = arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.error.isEmpty(), c.accepted) << shown << ": " << line.error.toStdString();
        if (c.accepted) {
            EXPECT_EQ(line.simSpeed.kind, c.kind) << shown;
            // An exact comparison of doubles holds here, because each expected factor is written
            // exactly as the argument is.
            EXPECT_EQ(line.simSpeed.factor, c.factor) << shown;
        } else {
            // Every refusal, whatever the bad value, begins with the same sentence.
            EXPECT_TRUE(line.error.startsWith(QStringLiteral("--sim-speed vuole un numero da 1 a 3600"))) << shown;
        }
    }
}

// A refused speed ends the program with 2 before anything starts, saying what was expected.
TEST(CommandLine, TheProgramRefusesABadSpeedWithExitCodeTwo)
{
    // Below the range, above it, and not a number at all.
    for (const char* speed : {"0.5", "4000", "fast"}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PONTEGUARD_EXE), {QStringLiteral("--sim-speed"), QString::fromLatin1(speed)});
        ASSERT_TRUE(program.waitForFinished(20000)) << speed;
        EXPECT_EQ(program.exitCode(), 2) << speed;
        // The refusal names the accepted forms, "max" and "0" among them.
        EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("max oppure 0")))
            << speed;
    }
}

TEST(CommandLine, ACopyStartedAfterAnInternalErrorIsToldSoAndKeepsTheOtherOptions)
{
    const QString p = QStringLiteral("ponteguard");
    // "--restarted" is accepted alongside the other options without changing them.
    const CommandLine restarted = CommandLine::parse(
        {p, QStringLiteral("--data-dir"), QStringLiteral("/tmp/x"), QStringLiteral("--restarted")});
    EXPECT_TRUE(restarted.error.isEmpty()) << restarted.error.toStdString();
    EXPECT_TRUE(restarted.restarted);
    EXPECT_EQ(restarted.dataDir, QStringLiteral("/tmp/x"));
    // Without the flag the field stays false.
    EXPECT_FALSE(CommandLine::parse({p, QStringLiteral("--data-dir"), QStringLiteral("/tmp/x")}).restarted);
}
