/*
 * Checks the four section pages as they are drawn before any settings load. Each control is a
 * ControlCase row in a per-page table, and each row runs as its own gtest case, so a failure names
 * the page and the control. A row fixes the control's kind, text, length limit, colour,
 * visibility, and the label or caption tied to it. Further tests check the public member arrays,
 * the screen-reader names of inputs, the focus order, that no name repeats, and that each page,
 * with everything shown, fits 760 by 430 with nothing cut.
 */
#include "controls/ImageButton.h"
#include "sections/kerchunk/KerchunkPage.h"
#include "sections/rejoin/RejoinPage.h"
#include "sections/sleep/SleepPage.h"
#include "sections/tagline/TaglinePage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

using namespace pg;
using namespace pg::core;
using pg::kerchunk::KerchunkPage;
using pg::rejoin::RejoinPage;
using pg::sections::sleep::SleepPage;
using pg::tagline::TaglinePage;

namespace {

// One value per page, so tables and parameters can name a page without building it.
enum class Page { Rejoin, Kerchunk, Sleep, Tagline };

// Builds a fresh page on each call, owned by the caller. The final nullptr is reached only with a
// value outside the enum.
std::unique_ptr<QWidget> makePage(Page page)
{
    switch (page) {
    case Page::Rejoin:
        return std::make_unique<RejoinPage>();
    case Page::Kerchunk:
        return std::make_unique<KerchunkPage>();
    case Page::Sleep:
        return std::make_unique<SleepPage>();
    case Page::Tagline:
        return std::make_unique<TaglinePage>();
    }
    return nullptr;
}

// The name used in traces and in the generated names of the whole-page cases.
const char* pageName(Page page)
{
    switch (page) {
    case Page::Rejoin:
        return "Rejoin";
    case Page::Kerchunk:
        return "Kerchunk";
    case Page::Sleep:
        return "Sleep";
    case Page::Tagline:
        return "Tagline";
    }
    return "?";
}

// Chooses which widget type a row is cast to and which checks apply.
enum class Kind { Label, Input, Check, Button, Picture };

// One named control as the page draws it before any settings are loaded.
struct ControlCase
{
    Page page;
    const char* name;
    Kind kind;
    const char16_t* text = u""; // label text, input sample, check box or button caption
    int maxLength = 0;          // inputs only
    // Inputs: the label that names the input. Buttons: the object name of the caption label.
    const char* partner = nullptr;
    QRgb color = 0; // text colour of a label, background of an input; 0 when not checked
    // True for controls drawn hidden at first, such as each page's switch-on button.
    bool hidden = false;
};

// Colours in ARGB with full alpha, matching what rgba() returns from a palette colour, so 0 can
// mean "not checked".
constexpr QRgb darkGreen = 0xFF004000;
constexpr QRgb magenta = 0xFFC000C0;
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb paleYellow = 0xFFFFFFC0;
// Shared by the two Kerchunk labels that show it before any detection.
constexpr const char16_t* idleProgress = u"(-------------------------------------)";
// Captions of the paired switch buttons. In the tables, the switch-on button starts hidden and the
// switch-off one shown.
constexpr const char16_t* switchOn = u"Attiva questa sezione";
constexpr const char16_t* switchOff = u"Disattiva questa sezione";

// Rows follow the page's reading order. An input's partner is the label that names it, and a
// button's partner is its caption label's object name. LabelRec_6 and LabelRec_7 are checked as
// empty labels.
const std::vector<ControlCase> rejoinControls = {
    {Page::Rejoin, "LabelRec_0", Kind::Label, u"Ogni"},
    {Page::Rejoin, "TextNomeConf_1", Kind::Input, u"88", 2, "LabelRec_0"},
    {Page::Rejoin, "LabelRec_1", Kind::Label,
     u"minuti controlla la connessione EchoLink del mio Link Radio."},
    {Page::Rejoin, "LabelRec_2", Kind::Label, u"Se il mio Link non é connesso sulla Conferenza"},
    {Page::Rejoin, "TextNomeConf_0", Kind::Input, u"*ORBIQUAD*", 10, "LabelRec_2"},
    {Page::Rejoin, "LabelRec_3", Kind::Label, u"connettilo su questa Conferenza"},
    {Page::Rejoin, "CheckDiscRec", Kind::Check,
     u"Alle ore 00:05 e alle ore 12:05 disconnetti il mio Link (per pulire la ChatBoard alla riconnessione)"},
    {Page::Rejoin, "ImagePulsanteRec", Kind::Button, u"Salva", 0, "Label3_3"},
    {Page::Rejoin, "LabelRec_5", Kind::Label, u" Info e resoconto sull'ultimo controllo Rejoin effettuato "},
    {Page::Rejoin, "LabelRec_4", Kind::Label, u"---", 0, nullptr, darkGreen},
    {Page::Rejoin, "LabelRec_6", Kind::Label},
    {Page::Rejoin, "LabelRec_7", Kind::Label},
    {Page::Rejoin, "Label1_2", Kind::Label, u"---", 0, nullptr, magenta},
};

// The inputs here start empty, and LabelKerchunk_11 and LabelKerchunk_12 are empty red labels. The
// picture, the cancel button and the switch-on button all start hidden.
const std::vector<ControlCase> kerchunkControls = {
    {Page::Kerchunk, "LabelKerchunk_13", Kind::Label, u"Metti il mio Link in Listen Only per"},
    {Page::Kerchunk, "TextMin_1", Kind::Input, u"", 2, "LabelKerchunk_13"},
    {Page::Kerchunk, "LabelKerchunk_14", Kind::Label,
     u"minuti se sul mio Link sono presenti 3 agganci e sganci"},
    {Page::Kerchunk, "LabelKerchunk_0", Kind::Label, u"oppure tre portanti che durano meno di"},
    {Page::Kerchunk, "TextMin_0", Kind::Input, u"", 2, "LabelKerchunk_0"},
    {Page::Kerchunk, "LabelKerchunk_1", Kind::Label, u"secondi"},
    {Page::Kerchunk, "LabelKerchunk_15", Kind::Label, u"Resetta il rilevamento RX Locale dopo"},
    {Page::Kerchunk, "TextMin_2", Kind::Input, u"", 2, "LabelKerchunk_15"},
    {Page::Kerchunk, "LabelKerchunk_16", Kind::Label, u"minuti"},
    {Page::Kerchunk, "LabelKerchunk_17", Kind::Label, idleProgress},
    {Page::Kerchunk, "LabelKerchunk_18", Kind::Label, idleProgress},
    {Page::Kerchunk, "LabelKerchunk_5", Kind::Label, u"Rilevamento RX Locali sul mio Link Radio"},
    {Page::Kerchunk, "LabelKerchunk_2", Kind::Label, u"1° RX Locale:"},
    {Page::Kerchunk, "LabelKerchunk_20", Kind::Label, u"2° RX Locale:"},
    {Page::Kerchunk, "LabelKerchunk_21", Kind::Label, u"3° RX Locale:"},
    {Page::Kerchunk, "LabelKerchunk_8", Kind::Label, u"-"},
    {Page::Kerchunk, "LabelKerchunk_9", Kind::Label, u"-"},
    {Page::Kerchunk, "LabelKerchunk_10", Kind::Label, u"-"},
    {Page::Kerchunk, "LabelKerchunk_11", Kind::Label, u"", 0, nullptr, red},
    {Page::Kerchunk, "LabelKerchunk_12", Kind::Label, u"", 0, nullptr, red},
    {Page::Kerchunk, "ImageKerchunk", Kind::Picture, u"", 0, nullptr, 0, true},
    {Page::Kerchunk, "ImagePulsanteKerchunk_0", Kind::Button, u"Salva", 0, "Label3_1"},
    {Page::Kerchunk, "ImagePulsanteKerchunk_1", Kind::Button, u"Annulla", 0, "Label3_6", 0, true},
    {Page::Kerchunk, "ImagePulsanteKerchunk_2", Kind::Button, switchOn, 0, "Label3_2_off", 0, true},
    {Page::Kerchunk, "ImagePulsanteKerchunk_3", Kind::Button, switchOff, 0, "Label3_2"},
    {Page::Kerchunk, "ImagePulsanteKerchunk_4", Kind::Button, u"Resetta adesso", 0, "Label3_7"},
    {Page::Kerchunk, "ImagePulsanteKerchunk_5", Kind::Button, u"Vedi LOG", 0, "Label3_8"},
};

// Both time inputs have a pale yellow background and a limit of five characters.
const std::vector<ControlCase> sleepControls = {
    {Page::Sleep, "LblTipo_0", Kind::Label, u"Alle ore"},
    {Page::Sleep, "TxtOra_0", Kind::Input, u"", 5, "LblTipo_0", paleYellow},
    {Page::Sleep, "LblTipo_1", Kind::Label,
     u"disconnetti il mio Link, mettilo in modalità BUSY ed esegui le seguenti operazioni:"},
    {Page::Sleep, "CheckMsgVoc", Kind::Check, u"Invia messaggio vocale sul mio Link"},
    {Page::Sleep, "LblTipo_2", Kind::Label, u"Sulla ChatBoard invia il messaggio testo:"},
    {Page::Sleep, "TextChat_1", Kind::Input, u"", 50, "LblTipo_2"},
    {Page::Sleep, "CheckRec", Kind::Check, u"Disattiva il controllo Rejoin"},
    {Page::Sleep, "CheckClhiudiEcho", Kind::Check, u"Chiudi il programma EchoLink"},
    {Page::Sleep, "CheckPC_1", Kind::Check, u"Chiudi la sessione di Windows e spegni questo Computer"},
    {Page::Sleep, "LblTipo_3", Kind::Label, u"Se lascio il programma EchoLink aperto: alle ore"},
    {Page::Sleep, "TxtOra_1", Kind::Input, u"", 5, "LblTipo_3", paleYellow},
    {Page::Sleep, "LblTipo_4", Kind::Label, u"riattiva il mio Link e il controllo Rejoin in Conferenza"},
    {Page::Sleep, "LabelOff_1", Kind::Label, u" Info sulla procedura Ponte_Sleep in corso "},
    {Page::Sleep, "LblInfo_0", Kind::Label},
    {Page::Sleep, "LblInfo_1", Kind::Label},
    {Page::Sleep, "ImagePulsanteOff_0", Kind::Button, switchOn, 0, "Label3_10_off", 0, true},
    {Page::Sleep, "ImagePulsanteOff_1", Kind::Button, switchOff, 0, "Label3_10"},
    {Page::Sleep, "ImagePulsanteOff_2", Kind::Button, u"Salva", 0, "Label3_9"},
};

// The six Name rows are inputs limited to 23 characters, each named by its ordinal label. The
// label numbers do not follow the row numbers: for example, TxtLabelName_5 pairs with LabelName_2.
const std::vector<ControlCase> taglineControls = {
    {Page::Tagline, "LabelName_0", Kind::Label, u"In forma ciclica, ogni"},
    {Page::Tagline, "TxtMinName", Kind::Input, u"", 2, "LabelName_0"},
    {Page::Tagline, "LabelName_1", Kind::Label,
     u"minuti, cambia il dato Name del mio Link con le seguenti righe:"},
    {Page::Tagline, "LabelName_3", Kind::Label, u"1°"},
    {Page::Tagline, "LabelName_4", Kind::Label, u"2°"},
    {Page::Tagline, "LabelName_6", Kind::Label, u"3°"},
    {Page::Tagline, "LabelName_7", Kind::Label, u"4°"},
    {Page::Tagline, "LabelName_2", Kind::Label, u"5°"},
    {Page::Tagline, "LabelName_5", Kind::Label, u"6°"},
    {Page::Tagline, "TxtLabelName_1", Kind::Input, u"", 23, "LabelName_3"},
    {Page::Tagline, "TxtLabelName_2", Kind::Input, u"", 23, "LabelName_4"},
    {Page::Tagline, "TxtLabelName_3", Kind::Input, u"", 23, "LabelName_6"},
    {Page::Tagline, "TxtLabelName_4", Kind::Input, u"", 23, "LabelName_7"},
    {Page::Tagline, "TxtLabelName_5", Kind::Input, u"", 23, "LabelName_2"},
    {Page::Tagline, "TxtLabelName_6", Kind::Input, u"", 23, "LabelName_5"},
    {Page::Tagline, "ImagePulsanteName_0", Kind::Button, u"Salva", 0, "Label3_5"},
    {Page::Tagline, "ImagePulsanteName_4", Kind::Button, switchOn, 0, "Label3_4_off", 0, true},
    {Page::Tagline, "ImagePulsanteName_5", Kind::Button, switchOff, 0, "Label3_4"},
};

// Failures name the control instead of dumping the bytes of the case.
void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << pageName(c.page) << ' ' << c.name;
}

// Lets gtest print a Page parameter by its name.
void PrintTo(Page page, std::ostream* os)
{
    *os << pageName(page);
}

// The control names in the tables are plain ASCII, so the Latin-1 conversion is exact.
QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Parameterised over ControlCase; each instantiation below feeds it one page's table.
class PageControlTest : public ::testing::TestWithParam<ControlCase>
{
};

TEST_P(PageControlTest, IsDrawnWithItsNameTextAndLimits)
{
    const ControlCase& c = GetParam();
    const std::unique_ptr<QWidget> page = makePage(c.page);
    const QString expectedText = QString::fromUtf16(c.text);

    // findChildren matches the object name across all descendants, so exactly one match means the
    // name is neither missing nor repeated.
    const QList<QWidget*> found = page->findChildren<QWidget*>(text(c.name));
    ASSERT_EQ(found.size(), 1) << "controls named " << c.name;
    QWidget* widget = found.front();
    EXPECT_EQ(widget->isHidden(), c.hidden);

    switch (c.kind) {
    case Kind::Label: {
        auto* label = qobject_cast<QLabel*>(widget);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), expectedText);
        // A zero colour in the row skips this check; no listed colour has zero alpha.
        if (c.color != 0) {
            EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText).rgba(), c.color);
        }
        break;
    }
    case Kind::Input: {
        auto* input = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->text(), expectedText);
        EXPECT_EQ(input->maxLength(), c.maxLength);
        // The partner is the label that names the input, and being its buddy is what links the two
        // in Qt.
        auto* label = page->findChild<QLabel*>(text(c.partner));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), input);
        if (c.color != 0) {
            EXPECT_EQ(input->palette().color(QPalette::Base).rgba(), c.color);
        }
        break;
    }
    case Kind::Check: {
        auto* box = qobject_cast<QCheckBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), expectedText);
        // Every check box starts unticked.
        EXPECT_FALSE(box->isChecked());
        break;
    }
    case Kind::Button: {
        auto* button = qobject_cast<controls::ImageButton*>(widget);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->caption(), expectedText);
        // The caption sits in a separate label whose object name is the row's partner, and the
        // button's accessible name repeats the caption.
        EXPECT_EQ(button->captionLabel()->objectName(), text(c.partner));
        EXPECT_EQ(button->accessibleName(), expectedText);
        break;
    }
    case Kind::Picture: {
        auto* picture = qobject_cast<QLabel*>(widget);
        ASSERT_NE(picture, nullptr);
        // A picture passes once its label holds a non-null pixmap; the picture's content is not
        // checked.
        EXPECT_FALSE(picture->pixmap().isNull());
        break;
    }
    }
}

// The control name becomes the test name, so names must be unique within a page and use only
// letters, digits and underscores, as all four tables do.
std::string caseName(const ::testing::TestParamInfo<ControlCase>& info)
{
    return info.param.name;
}

// One suite per page, so a case reads, for example,
// Rejoin/PageControlTest.IsDrawnWithItsNameTextAndLimits/LabelRec_0.
INSTANTIATE_TEST_SUITE_P(Rejoin, PageControlTest, ::testing::ValuesIn(rejoinControls), caseName);
INSTANTIATE_TEST_SUITE_P(Kerchunk, PageControlTest, ::testing::ValuesIn(kerchunkControls), caseName);
INSTANTIATE_TEST_SUITE_P(Sleep, PageControlTest, ::testing::ValuesIn(sleepControls), caseName);
INSTANTIATE_TEST_SUITE_P(Tagline, PageControlTest, ::testing::ValuesIn(taglineControls), caseName);

// The public members are what the section code uses: each must be the control of its name,
// on this page, and an element the page does not have must stay empty.
void expectMember(const QWidget& page, const QObject* member, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->objectName(), name);
    // The member must be a widget inside this page, not a control of the same name elsewhere.
    EXPECT_TRUE(page.isAncestorOf(qobject_cast<const QWidget*>(member)));
}

template <typename T, std::size_t N>
void expectArray(const QWidget& page, const std::array<T*, N>& array, const char* name, std::vector<int> used)
{
    // Every index is checked. Listed ones must be the control named name_index, and the rest must
    // be null: for example, LabelKerchunk lists no 19, so page.LabelKerchunk[19] must stay null.
    for (int i = 0; i < static_cast<int>(N); ++i) {
        if (std::find(used.begin(), used.end(), i) != used.end()) {
            expectMember(page, array[i], text(name) + QLatin1Char('_') + QString::number(i));
        } else {
            EXPECT_EQ(array[i], nullptr) << name << " element " << i;
        }
    }
}

TEST(PageMembers, RejoinPage)
{
    RejoinPage page;
    // Label1 holds only its element 2, the magenta "Label1_2".
    expectArray(page, page.LabelRec, "LabelRec", {0, 1, 2, 3, 4, 5, 6, 7});
    expectArray(page, page.TextNomeConf, "TextNomeConf", {0, 1});
    expectArray(page, page.Label1, "Label1", {2});
    expectMember(page, page.CheckDiscRec, QStringLiteral("CheckDiscRec"));
    expectMember(page, page.ImagePulsanteRec, QStringLiteral("ImagePulsanteRec"));
}

TEST(PageMembers, KerchunkPage)
{
    KerchunkPage page;
    expectArray(page, page.TextMin, "TextMin", {0, 1, 2});
    expectArray(page, page.ImagePulsanteKerchunk, "ImagePulsanteKerchunk", {0, 1, 2, 3, 4, 5});
    expectArray(page, page.LabelKerchunk, "LabelKerchunk",
                {0, 1, 2, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21});
    expectMember(page, page.ImageKerchunk, QStringLiteral("ImageKerchunk"));
    // SwitchCaption is the caption label of the switch-off button, ImagePulsanteKerchunk[3], not
    // that of the hidden switch-on one.
    expectMember(page, page.SwitchCaption, QStringLiteral("Label3_2"));
    EXPECT_EQ(page.SwitchCaption, page.ImagePulsanteKerchunk[3]->captionLabel());
}

TEST(PageMembers, SleepPage)
{
    SleepPage page;
    expectArray(page, page.LblTipo, "LblTipo", {0, 1, 2, 3, 4});
    expectArray(page, page.TxtOra, "TxtOra", {0, 1});
    expectArray(page, page.TextChat, "TextChat", {1});
    expectArray(page, page.CheckPC, "CheckPC", {1});
    expectArray(page, page.LabelOff, "LabelOff", {1});
    expectArray(page, page.LblInfo, "LblInfo", {0, 1});
    expectArray(page, page.ImagePulsanteOff, "ImagePulsanteOff", {0, 1, 2});
    expectMember(page, page.CheckMsgVoc, QStringLiteral("CheckMsgVoc"));
    expectMember(page, page.CheckRec, QStringLiteral("CheckRec"));
    expectMember(page, page.CheckClhiudiEcho, QStringLiteral("CheckClhiudiEcho"));
    // Here the switch-off button is ImagePulsanteOff[1], and its caption is Label3_10.
    expectMember(page, page.SwitchCaption, QStringLiteral("Label3_10"));
    EXPECT_EQ(page.SwitchCaption, page.ImagePulsanteOff[1]->captionLabel());
}

TEST(PageMembers, TaglinePage)
{
    TaglinePage page;
    expectArray(page, page.LabelName, "LabelName", {0, 1, 2, 3, 4, 5, 6, 7});
    expectArray(page, page.TxtLabelName, "TxtLabelName", {1, 2, 3, 4, 5, 6});
    // Only indexes 0, 4 and 5 are filled; 5 is the switch-off button, whose caption is
    // SwitchCaption.
    expectArray(page, page.ImagePulsanteName, "ImagePulsanteName", {0, 4, 5});
    expectMember(page, page.TxtMinName, QStringLiteral("TxtMinName"));
    expectMember(page, page.SwitchCaption, QStringLiteral("Label3_4"));
    EXPECT_EQ(page.SwitchCaption, page.ImagePulsanteName[5]->captionLabel());
}

// An input says what it holds to a screen reader; the words beside it in a sentence do not.
TEST(PageInputs, AreNamedForWhatTheyHold)
{
    struct Case
    {
        Page page;
        const char* input;
        const char16_t* name;
    };
    // Each input's accessible name says what it holds, unlike the sentence fragments in the labels
    // around it. For Name, the checks cover the first and last rows only.
    const Case cases[] = {
        {Page::Rejoin, "TextNomeConf_1", u"Minuti tra un controllo e l'altro"},
        {Page::Rejoin, "TextNomeConf_0", u"Conferenza su cui tenere il Link"},
        {Page::Kerchunk, "TextMin_1", u"Minuti di Listen Only dopo 3 agganci e sganci"},
        {Page::Kerchunk, "TextMin_0", u"Secondi sotto cui una portante è breve"},
        {Page::Kerchunk, "TextMin_2", u"Minuti dopo cui resettare il rilevamento RX Locale"},
        {Page::Sleep, "TxtOra_0", u"Ora di disconnessione (oo:mm)"},
        {Page::Sleep, "TextChat_1", u"Messaggio testo per la ChatBoard"},
        {Page::Sleep, "TxtOra_1", u"Ora di riattivazione (oo:mm)"},
        {Page::Tagline, "TxtMinName", u"Minuti tra un cambio del Name e l'altro"},
        {Page::Tagline, "TxtLabelName_1", u"Riga 1 del Name"},
        {Page::Tagline, "TxtLabelName_6", u"Riga 6 del Name"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QWidget> page = makePage(c.page);
        const auto* input = page->findChild<QLineEdit*>(text(c.input));
        ASSERT_NE(input, nullptr) << c.input;
        EXPECT_EQ(input->accessibleName(), QString::fromUtf16(c.name)) << c.input;
    }
}

// Every control a person can reach is in the page's reading order, inputs before commands.
TEST(PageInputs, FocusOrderHoldsEveryFocusableControlInputsFirst)
{
    for (Page kind : {Page::Rejoin, Page::Kerchunk, Page::Sleep, Page::Tagline}) {
        SCOPED_TRACE(pageName(kind));
        const std::unique_ptr<QWidget> page = makePage(kind);
        QList<QWidget*> order;
        // focusOrder is called through each concrete page type, tried in turn with qobject_cast.
        if (auto* p = qobject_cast<RejoinPage*>(page.get())) {
            order = p->focusOrder();
        } else if (auto* p = qobject_cast<KerchunkPage*>(page.get())) {
            order = p->focusOrder();
        } else if (auto* p = qobject_cast<SleepPage*>(page.get())) {
            order = p->focusOrder();
        } else if (auto* p = qobject_cast<TaglinePage*>(page.get())) {
            order = p->focusOrder();
        }
        for (QWidget* child : page->findChildren<QWidget*>()) {
            // Any widget that takes focus by Tab must be in the list; widgets without TabFocus are
            // not checked.
            if ((child->focusPolicy() & Qt::TabFocus) != 0) {
                EXPECT_TRUE(order.contains(child)) << child->objectName().toStdString();
            }
        }
        bool commands = false;
        for (QWidget* control : order) {
            const bool isCommand = qobject_cast<controls::ImageButton*>(control) != nullptr;
            // Once an ImageButton has appeared, any later control that is not a button fails, for
            // example an input placed after "Salva".
            EXPECT_FALSE(commands && !isCommand) << control->objectName().toStdString() << " after the commands";
            commands = commands || isCommand;
        }
    }
}

class WholePageTest : public ::testing::TestWithParam<Page>
{
};

TEST_P(WholePageTest, NamesEachControlOnce)
{
    const std::unique_ptr<QWidget> page = makePage(GetParam());
    QSet<QString> seen;
    for (const QObject* child : page->findChildren<QObject*>()) {
        const QString name = child->objectName();
        // Empty names and Qt's internal qt_ names are skipped. Every other name may appear only
        // once among all QObject children, not just among widgets.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            EXPECT_FALSE(seen.contains(name)) << name.toStdString() << " is used twice";
            seen.insert(name);
        }
    }
}

// With every control shown at once (any state of the page shows fewer), the page fits the space
// the main window gives it and no text is cut.
TEST_P(WholePageTest, FitsItsPlaceWithNothingCut)
{
    const QSize place(760, 430);
    const std::unique_ptr<QWidget> page = makePage(GetParam());
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // Unhiding every child makes the page as large as it can get, so a fit here covers every
        // state the page can show.
        child->setHidden(false);
    }
    // minimumSizeHint is the smallest size the layout accepts, so staying within 760 by 430 means
    // the page can be placed.
    const QSize needed = page->minimumSizeHint();
    EXPECT_LE(needed.width(), place.width());
    EXPECT_LE(needed.height(), place.height());

    page->resize(place);
    page->show();
    for (QWidget* child : page->findChildren<QWidget*>()) {
        const QString name = child->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        // The child's rectangle in page coordinates must lie wholly within the page.
        const QRect onPage(child->mapTo(page.get(), QPoint(0, 0)), child->size());
        EXPECT_TRUE(page->rect().contains(onPage));
        const auto* label = qobject_cast<QLabel*>(child);
        const bool wraps = label != nullptr && label->wordWrap();
        const bool scrolls = qobject_cast<QLineEdit*>(child) != nullptr;
        const bool inButton = qobject_cast<controls::ImageButton*>(child->parentWidget()) != nullptr;
        // Wrapping labels, line edits (which scroll) and children of an ImageButton may be
        // narrower than their size hint. Every other named widget must get its full preferred
        // width, so no text is cut.
        if (!wraps && !scrolls && !inButton) {
            EXPECT_GE(child->width(), child->sizeHint().width());
        }
        // Height is checked for every named widget, against the minimum size hint instead of the
        // preferred one.
        EXPECT_GE(child->height(), child->minimumSizeHint().height());
    }
}

// The lambda names each case after its page, for example
// Pages/WholePageTest.FitsItsPlaceWithNothingCut/Kerchunk.
INSTANTIATE_TEST_SUITE_P(Pages, WholePageTest,
                         ::testing::Values(Page::Rejoin, Page::Kerchunk, Page::Sleep, Page::Tagline),
                         [](const ::testing::TestParamInfo<Page>& info) { return pageName(info.param); });

} // namespace
