#pragma once

#include "MainWindowFixture.h"
#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/pages/TaglinePage.h"
#include "sections/tagline/TaglineSection.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace pg::test {

// The main window with the Tagline section on the simulated node, whose Name is "Link di prova".
class TaglineFixture : public MainWindowFixture
{
protected:
    void SetUp() override { putVoiceFile(); }

    void installSections() override
    {
        section = std::make_unique<tagline::TaglineSection>(*program, *frm->PageTagline);
        if (beforeTaglineLoading) {
            auto load = program->hooks.loadTaglineSettings;
            program->hooks.loadTaglineSettings = [this, load] {
                beforeTaglineLoading();
                load();
            };
        }
    }

    QString dataPath(const char* name) const { return dataDir.filePath(QString::fromLatin1(name)); }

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

    // Starts with the link connected and shows the Tagline page, as a person opens it.
    bool startConnected()
    {
        node.stationConnects("*TEST*");
        if (!startProgram()) {
            return false;
        }
        frm->OpenSection(3);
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
        linkMonitor.reset();
        frm.reset();
        program.reset();
    }

    core::TaglinePage& page() const { return *frm->PageTagline; }
    QLineEdit* line(int n) const { return page().TxtLabelName[std::size_t(n)]; }
    controls::ImageButton* button(int n) const { return page().ImagePulsanteName[std::size_t(n)]; }
    bool saveFrameRed() const { return button(0)->frameColor() == QColor(255, 0, 0); }

    // Types the six lines and the period into the page, as a person does.
    void type(const QStringList& lines, const QString& period)
    {
        for (int n = 1; n <= 6; ++n) {
            line(n)->setText(n <= lines.size() ? lines.at(n - 1) : QString());
        }
        page().TxtMinName->setText(period);
    }
    void save() { button(0)->click(); }

    QString stationName() const { return QString::fromStdString(node.state().name); }
    QString shownName() const { return label(QStringLiteral("LblLink_1"))->text(); }

    static QString fatal(const char* number, const char* procedure)
    {
        return QStringLiteral("\r\nERRORE INTERNO CODICE ") + QString::fromLatin1(number) +
               QStringLiteral(" SU ") + QString::fromLatin1(procedure) +
               QStringLiteral(" \rPONTEGUARD VERRA' TERMINATO. ");
    }

    std::function<void()> beforeTaglineLoading;
    std::unique_ptr<tagline::TaglineSection> section;
};

} // namespace pg::test
