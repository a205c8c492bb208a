#pragma once

#include "ProgramFixture.h"
#include "sections/tagline/TaglineSection.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace pg::test {

// The Tagline section on the simulated node, whose Name is "Link di prova": on the program alone
// (TaglineEngineFixture) or with the main window (TaglinePageFixture).
template <typename Program> class TaglineFixtureOn : public Program
{
protected:
    void SetUp() override { this->putVoiceFile(); }

    void installSections() override
    {
        section = std::make_unique<tagline::TaglineSection>(*this->program);
        showPage();
        if (beforeTaglineLoading) {
            auto load = this->program->hooks.loadTaglineSettings;
            this->program->hooks.loadTaglineSettings = [this, load] {
                beforeTaglineLoading();
                load();
            };
        }
    }
    // The window's part: the page put in its place, the page opened, the window closed.
    virtual void showPage() {}
    virtual void openPage() {}
    virtual void closeWindow() {}

    QString dataPath(const char* name) const { return this->dataDir.filePath(QString::fromLatin1(name)); }

    void putData(const char* name, const QByteArray& bytes)
    {
        QFile file(dataPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray dataBytes(const char* name) const
    {
        QFile file(dataPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The Tagline switch as stored in opz.dat, with the other options off.
    void putTaglineSwitch(bool on)
    {
        putData("opz.dat", on ? "0\r\n0\r\n1\r\n0\r\n" : "0\r\n0\r\n0\r\n0\r\n");
    }

    // Starts with the link connected and the Tagline page in front, as a person opens it.
    bool startConnected()
    {
        this->node.stationConnects("*TEST*");
        if (!this->startProgram()) {
            return false;
        }
        openPage();
        return true;
    }

    // Starts with this ponte_tl.dat and the switch on.
    bool startWith(const QByteArray& taglineFile, bool on = true)
    {
        putData("ponte_tl.dat", taglineFile);
        putTaglineSwitch(on);
        return startConnected();
    }

    // Ends the program of this test, so that it can start again on the same folders.
    void closeProgram()
    {
        section.reset();
        this->linkMonitor.reset();
        closeWindow();
        this->program.reset();
    }

    tagline::TaglineEngine& engine() const { return section->engine(); }
    const tagline::TaglineState& taglineState() const { return section->state(); }
    QStringList lineTexts() const
    {
        QStringList out;
        for (int n = 1; n <= tagline::lineCount; ++n) {
            out.append(taglineState().lineText(n));
        }
        return out;
    }
    QStringList storedLines() const
    {
        return QStringList(taglineState().TaglineLines.begin(), taglineState().TaglineLines.end());
    }

    QString stationName() const { return QString::fromStdString(this->node.state().name); }

    static QString fatal(const char* number, const char* procedure)
    {
        return QStringLiteral("\r\nERRORE INTERNO CODICE ") + QString::fromLatin1(number) +
               QStringLiteral(" SU ") + QString::fromLatin1(procedure) +
               QStringLiteral(" \rPONTEGUARD VERRA' TERMINATO. ");
    }

    static QStringList six(std::initializer_list<const char16_t*> texts)
    {
        QStringList out;
        for (const char16_t* t : texts) {
            out.append(QString::fromUtf16(t));
        }
        while (out.size() < 6) {
            out.append(QString());
        }
        return out;
    }

    std::function<void()> beforeTaglineLoading;
    std::unique_ptr<tagline::TaglineSection> section;
};

// The section without a window: what a person does reaches the engine directly.
class TaglineEngineFixture : public TaglineFixtureOn<ProgramFixture>
{
protected:
    // Types the six lines and the period, as the page hands them on.
    void type(const QStringList& lines, const QString& period)
    {
        for (int n = 1; n <= 6; ++n) {
            engine().lineEdited(n, n <= lines.size() ? lines.at(n - 1) : QString());
        }
        engine().periodEdited(period);
    }
    void click(int button) { engine().ImagePulsanteName_Click(button); }
    void save() { click(tagline::TaglineEngine::buttonSave); }
    QString shownName() const { return program->panel.station(1); }
};

} // namespace pg::test
