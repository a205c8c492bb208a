/*
 * Checks two free functions that read the node program's registration: programOfServerCommand cuts
 * a registered command line down to the program alone, and hostProgramPathProblem returns an empty
 * string for a usable program path or an Italian reason for refusing it.
 */
#include "core/HostProgram.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pg::core;

TEST(HostProgram, TheProgramOfARegisteredServerCommandLeavesItsSwitchesOut)
{
    struct Case
    {
        const char* command;
        const char* program;
    };
    // Each case has a different shape: quoted with a switch, unquoted with spaces inside folder
    // names, padded with blanks, a lone opening quote, no extension with a dash switch, and empty
    // in empty out.
    const Case cases[] = {
        {R"("C:\Program Files (x86)\K1RFD\EchoLink\EchoLink.exe" /automation)",
         R"(C:\Program Files (x86)\K1RFD\EchoLink\EchoLink.exe)"},
        {R"(C:\Program Files (x86)\K1RFD\EchoLink\EchoLink.EXE /automation)",
         R"(C:\Program Files (x86)\K1RFD\EchoLink\EchoLink.EXE)"},
        {R"(  C:\EL\EchoLink.exe  )", R"(C:\EL\EchoLink.exe)"},
        {R"("C:\EL\EchoLink.exe)", R"(C:\EL\EchoLink.exe)"},
        {R"(C:\EL\echolink -Automation)", R"(C:\EL\echolink)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(programOfServerCommand(QString::fromUtf8(c.command)), QString::fromUtf8(c.program))
            << c.command;
    }
}

TEST(HostProgram, APathIsAProgramOnlyWhenItIsAFileThatRunsOrEndsInExe)
{
    QTemporaryDir dir;
    // Writes a one-byte file and gives only the owner read and write access, plus execute when
    // runs is true, so each path below differs only by name and execute bit.
    const auto make = [&](const char* name, bool runs) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        file.setPermissions(runs ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                 : QFile::ReadOwner | QFile::WriteOwner);
        return file.fileName();
    };
    // An .exe name passes without the execute bit, and a runnable file passes without the
    // extension; a plain text file, a folder and a missing path each get their own reason.
    EXPECT_EQ(hostProgramPathProblem(make("EchoLink.exe", false)), QString());
    EXPECT_EQ(hostProgramPathProblem(make("nodo", true)), QString());
    EXPECT_EQ(hostProgramPathProblem(make("note.txt", false)), QStringLiteral("non è un programma"));
    EXPECT_EQ(hostProgramPathProblem(dir.path()), QStringLiteral("non è un file"));
    EXPECT_EQ(hostProgramPathProblem(dir.filePath(QStringLiteral("manca.exe"))),
              QStringLiteral("il file non esiste"));
}
