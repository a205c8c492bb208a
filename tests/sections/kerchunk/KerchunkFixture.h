#pragma once

#include "ProgramFixture.h"
#include "core/MainState.h"
#include "sections/kerchunk/KerchunkSection.h"
#include "sections/kerchunk/KerchunkState.h"
#include "sections/kerchunk/KerchunkTexts.h"

#include <QFile>
#include <QStringList>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace pg::test {

inline const QString kerchunkTitle = QStringLiteral("Sezione Ponte_Kerchunk");

// The Kerchunk section on the program, with or without its page. What the page shows is read
// through the helpers: from the section's state without a window, from the controls with one.
template <typename Base> class KerchunkFixture : public Base
{
protected:
    using Base::clock;
    using Base::dataDir;
    using Base::node;
    using Base::program;
    using Base::state;

    void SetUp() override { this->putVoiceFile(); }

    void installSections() override { section = std::make_unique<kerchunk::KerchunkSection>(*program); }

    void putDataFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dataDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray dataFile(const QString& name) const
    {
        QFile file(dataDir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool dataFileExists(const QString& name) const { return QFile::exists(dataDir.filePath(name)); }
    QByteArray log() const { return dataFile(kerchunk::texts::logFileName()); }
    int logLines() const { return int(log().count("\r\n")); }

    // Starts the program with the section on and these settings, then connects the link.
    void startOn(const QByteArray& settings = "3\r\n5\r\n10\r\n")
    {
        putDataFile(QStringLiteral("ponte_kc.dat"), settings);
        putDataFile(QStringLiteral("opz.dat"), "1\r\n0\r\n0\r\n0\r\n");
        ASSERT_TRUE(this->startProgram());
        ASSERT_TRUE(node.stationConnects("*TEST*"));
        ASSERT_EQ(state.SectionsEnabled, 1);
        program->panel.openPage(1);
    }

    kerchunk::KerchunkEngine& engine() const { return section->engine(); }
    kerchunk::KerchunkState& sectionState() const { return section->state(); }

    // What the page shows: a text, a command, the inputs, the alert picture.
    virtual QString label(int element) const { return sectionState().text(element); }
    virtual bool shown(int button) const { return sectionState().buttonShown(button); }
    virtual bool inputsEnabled() const { return sectionState().inputsEnabled(); }
    virtual bool inputsDisabled() const { return !sectionState().inputsEnabled(); }
    virtual bool sentenceEnabled() const { return sectionState().sentenceEnabled(); }
    virtual bool alertShown() const { return sectionState().alertShown(); }
    virtual QString input(int element) const { return sectionState().input(element); }
    // A person puts a value in an input.
    virtual void setInput(int element, const QString& text) { sectionState().takeInput(element, text); }

    QStringList durations() const { return {label(8), label(9), label(10)}; }
    QStringList inputs() const { return {input(0), input(1), input(2)}; }
    void click(int element) { section->ImagePulsanteKerchunk_Click(element); }

    // A local receive on the link's radio lasting `seconds` whole seconds of the one-second tick.
    void receive(int seconds)
    {
        node.setLocalReceive(true);
        for (int i = 0; i < seconds; ++i) {
            ASSERT_TRUE(engine().TimerRXlocale.isActive());
            clock.advance(std::chrono::seconds(1));
            engine().TimerRXlocale_Timer();
        }
        clock.advance(std::chrono::milliseconds(400));
        node.setLocalReceive(false);
    }
    void minuteTicks(QTimer& timer, void (kerchunk::KerchunkEngine::*tick)(), int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(timer.isActive()) << "tick " << i;
            clock.advance(std::chrono::minutes(1));
            (engine().*tick)();
        }
    }
    void resetTicks(int count)
    {
        minuteTicks(engine().TimerReset, &kerchunk::KerchunkEngine::TimerReset_Timer, count);
    }
    void listenOnlyTicks(int count)
    {
        minuteTicks(engine().TimerLO, &kerchunk::KerchunkEngine::TimerLO_Timer, count);
    }
    void expectIdlePage()
    {
        EXPECT_TRUE(shown(0));
        EXPECT_FALSE(shown(1));
        EXPECT_TRUE(inputsEnabled());
        EXPECT_FALSE(alertShown());
    }

    std::unique_ptr<kerchunk::KerchunkSection> section;
};

} // namespace pg::test
