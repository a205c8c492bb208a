/*
 * Test helpers for the Sleep section: a builder of small WAV files and a fixture template that
 * adds the Sleep section to a base program fixture. SetUp lays down a voice file and opz.dat;
 * installSections creates the section on the program and lets a window fixture show its page.
 * Tests write ponte_sl.dat, start at 14:20:30 on a connected link, drive the clock watch with
 * watchAt and the switch-off sequence with runSequence, and read the file back with settingsFile.
 * reset tears everything down for a second start within one test.
 */
#pragma once

#include "LocalTime.h"
#include "core/MainEngine.h"
#include "core/SharedState.h"
#include "sections/sleep/SleepEngine.h"
#include "sections/sleep/SleepSection.h"
#include "sections/sleep/SleepState.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace pg::test {

// A WAV file of the given format, short.
inline QByteArray waveBytes(int rate, int bits, int samples)
{
    // Builds a mono PCM file: a 44-byte header (RIFF size 36 plus data, a 16-byte fmt chunk,
    // format 1, one channel, rate, byte rate, block align, bits) and data bytes of 0x80. For 8000
    // Hz, 8 bits and 80 samples this gives 80 data bytes, a RIFF size of 116 and a byte rate of
    // 8000.
    QByteArray data;
    // Little-endian, low byte first.
    auto put16 = [&](int v) { data.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    auto put32 = [&](quint32 v) {
        put16(int(v & 0xFFFF));
        put16(int(v >> 16));
    };
    const int bytes = samples * bits / 8;
    data.append("RIFF");
    put32(quint32(36 + bytes));
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(quint32(rate));
    put32(quint32(rate * bits / 8));
    put16(bits / 8);
    put16(bits);
    data.append("data");
    put32(quint32(bytes));
    data.append(QByteArray(bytes, '\x80'));
    return data;
}

// The Sleep section on the program, with or without the main window (Base).
template <typename Base> class SleepFixture : public Base
{
protected:
    using SleepSection = sections::sleep::SleepSection;

    void SetUp() override
    {
        this->putVoiceFile();
        writeFile(this->dataDir.filePath(QStringLiteral("opz.dat")), "0\r\n1\r\n0\r\n0\r\n");
    }
    void installSections() override
    {
        sleep = std::make_unique<SleepSection>(*this->program);
        showPage();
    }
    void TearDown() override { sleep.reset(); }

    // The window's part: the page on it.
    virtual void showPage() {}
    // As a person would, to work on the page.
    virtual void openPage() {}
    virtual void dropWindow() {}

    // Everything gone, for a new start in the same test.
    void reset()
    {
        // Torn down in order: section, link monitor, window, program, then a fresh shared state,
        // so each object goes before the program it was built on.
        sleep.reset();
        this->linkMonitor.reset();
        dropWindow();
        this->program.reset();
        this->state = core::SharedState();
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray settingsFile() const
    {
        QFile f(this->dataDir.filePath(QStringLiteral("ponte_sl.dat")));
        // "<missing>" makes a comparison fail with a readable value rather than an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void putVoice(const char* name, int rate = 8000, int bits = 8)
    {
        writeFile(this->programDir.filePath(QStringLiteral("fv/") + QString::fromLatin1(name)),
                  waveBytes(rate, bits, 80));
    }
    // Starts on a connected link with the given settings file, at 14:20:30.
    void startConnected(const QByteArray& settings)
    {
        writeFile(this->dataDir.filePath(QStringLiteral("ponte_sl.dat")), settings);
        // 14:20:30 puts a 14:21 switch-off 30 s ahead and makes 14:20 the current minute that a
        // save refuses.
        this->setTime(14, 20, 30);
        ASSERT_TRUE(this->startProgram());
        this->node.stationConnects("*TEST*");
        ASSERT_EQ(this->state.SectionsEnabled, 1);
        openPage();
    }
    void watchAt(int h, int m, int s, int ms = 0)
    {
        // The day is fixed, so only the time of day moves between ticks.
        this->clock.set(test::at(2026, 12, 11, h, m, s, ms));
        engine().TimerOff1_Timer();
    }
    // Reads the timer's designInterval property rather than interval(); an absent property gives
    // 0.
    static int designInterval(const QTimer& timer) { return timer.property("designInterval").toInt(); }
    // Runs the sequence's ticks, each at its own period, until the timer stops.
    QStringList runSequence()
    {
        QStringList steps;
        // At most ten ticks, so a sequence that never stops its timer still ends the loop.
        for (int guard = 0; guard < 10 && engine().TimerOff2.isActive(); ++guard) {
            // The clock moves by the interval first, then the tick the timer would have fired is
            // run directly.
            this->clock.advance(std::chrono::milliseconds(designInterval(engine().TimerOff2)));
            engine().TimerOff2_Timer();
            steps.append(QStringLiteral("%1@%2")
                             .arg(sleepState().SwitchOffStep)
                             .arg(designInterval(engine().TimerOff2)));
        }
        return steps;
    }

    sections::sleep::SleepEngine& engine() { return sleep->engine(); }
    sections::sleep::SleepState& sleepState() { return sleep->state(); }

    std::unique_ptr<SleepSection> sleep;
};

inline const QByteArray
    hostOpenVoiceRejoinOff("14:21\r\n0\r\nBuonanotte a tutti\r\n1\r\n0\r\n1\r\n14:26\r\n");

} // namespace pg::test
