/*
 * Tests the Riavvio page inside the full main window. The ImagePulsanteMain_6 button must bring
 * the page up on SSTab1 with its title. The page must show ponte_rv.dat, refuse an invalid path,
 * and save what is typed while clearing the change marks and the red frame. The fixture installs
 * every section on the window and keeps the recovery section to reach its page, and the saved file
 * is read back byte for byte.
 */
#include "sections/recovery/RecoveryPage.h"

#include "MainWindowFixture.h"
#include "app/Sections.h"
#include "controls/ImageButton.h"
#include "core/ChangeMarks.h"
#include "core/FrmMain.h"
#include "sections/recovery/RecoverySection.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace pg;

namespace {

// The main window with every section on it; a person works on the Riavvio page.
class RecoveryPageTest : public test::MainWindowFixture
{
protected:
    // The voice file is put in place before the program starts.
    void SetUp() override { putVoiceFile(); }
    void installSections() override
    {
        // Passing the window makes the sections build their pages on it.
        sections = app::installSections(*program, *linkMonitor, frm.get());
        for (const auto& object : sections) {
            if (auto* r = dynamic_cast<recovery::RecoverySection*>(object.get())) {
                section = r;
            }
        }
    }
    recovery::RecoveryPage& page() const { return *section->page(); }
    // The save button, ImagePulsanteRiavvio[0], gets a pure red frame while there are unsaved
    // changes.
    bool saveFrameRed() const { return page().ImagePulsanteRiavvio[0]->frameColor() == QColor(255, 0, 0); }
    QByteArray fileBytes() const
    {
        QFile file(dataDir.filePath(QStringLiteral("ponte_rv.dat")));
        // An absent file reads as "<missing>", which fails any byte comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    std::vector<std::unique_ptr<QObject>> sections;
    recovery::RecoverySection* section = nullptr;
};

} // namespace

TEST_F(RecoveryPageTest, TheFifthMenuEntryOpensThePageWithItsTitle)
{
    ASSERT_TRUE(startProgram());
    auto* entry = control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_6"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->caption(), QStringLiteral("Riavvio"));
    entry->click();
    // Clicking shows the page, sets the title label and checks only this button; clicking
    // ImagePulsanteMain_0 unchecks it again.
    EXPECT_EQ(control<QTabWidget>(QStringLiteral("SSTab1"))->currentWidget(), &page());
    EXPECT_EQ(label(QStringLiteral("LabelMain_8"))->text(), QStringLiteral("Sezione Ponte_Riavvio"));
    EXPECT_TRUE(entry->isChecked());
    EXPECT_FALSE(control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_0"))->isChecked());
    control<controls::ImageButton>(QStringLiteral("ImagePulsanteMain_0"))->click();
    EXPECT_FALSE(entry->isChecked());
}

TEST_F(RecoveryPageTest, ThePageShowsTheFileAndSavesWhatIsTypedWithTheChangeMarks)
{
    QFile file(dataDir.filePath(QStringLiteral("ponte_rv.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Recovery off, no path, limit 5, new copies on: the page must show exactly these.
    file.write("0\r\n\r\n5\r\n1\r\n");
    file.close();
    ASSERT_TRUE(startProgram());
    frm->ImagePulsanteMain_Click(6);
    EXPECT_FALSE(page().CheckRiavvio->isChecked());
    EXPECT_EQ(page().TxtRiavviOra->text(), QStringLiteral("5"));
    EXPECT_TRUE(page().CheckRiavvioErrore->isChecked());
    // An empty restart list still shows one line.
    EXPECT_EQ(page().ListRiavvii->count(), 1) << "a line saying there is none yet";
    EXPECT_FALSE(saveFrameRed());

    page().CheckRiavvio->setChecked(true);
    // Any change turns the save frame red.
    EXPECT_TRUE(saveFrameRed());
    page().TxtRiavviOra->setText(QStringLiteral("2"));
    EXPECT_TRUE(core::isMarkedChanged(page().TxtRiavviOra));
    // "Sfoglia…" fills in the chosen program; an unknown one is shown as such at once.
    page().choosePath = [](const QString&) { return QStringLiteral("/nessuna/cartella/EchoLink.exe"); };
    // ImagePulsanteRiavvio[1] is the "Sfoglia…" button.
    page().ImagePulsanteRiavvio[1]->click();
    EXPECT_EQ(page().TxtPercorso->text(),
              QDir::toNativeSeparators(QStringLiteral("/nessuna/cartella/EchoLink.exe")));
    EXPECT_EQ(page().LabelPercorso->text(), QStringLiteral("Percorso non valido: il file non esiste."));
    page().ImagePulsanteRiavvio[0]->click();
    // Saving is refused with one message because the path is invalid; the file is untouched and
    // the frame stays red.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(fileBytes(), QByteArray("0\r\n\r\n5\r\n1\r\n")) << "refused: nothing written";
    EXPECT_TRUE(saveFrameRed());

    // An empty path lets the save go through.
    page().TxtPercorso->clear();
    page().ImagePulsanteRiavvio[0]->click();
    // Still one message: the save gives no new one.
    EXPECT_EQ(messages.shown().size(), 1);
    // Saved as on, empty path, limit 2, new copies on.
    EXPECT_EQ(fileBytes(), QByteArray("1\r\n\r\n2\r\n1\r\n"));
    EXPECT_FALSE(saveFrameRed());
    // A save clears the change marks and the red frame, and the status label shows the new limit.
    EXPECT_FALSE(core::isMarkedChanged(page().TxtRiavviOra));
    EXPECT_EQ(page().LabelStatoRiavvio->text(),
              QStringLiteral("Riavvio automatico attivo: al massimo 2 riavvii in 60 minuti."));
}
