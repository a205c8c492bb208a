// Texts cross between the host interface (UTF-8) and automation (UTF-16) without loss.
#include "host/win/BstrText.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace pg::test::win {
namespace {

using host::win::Bstr;
using host::win::toUtf8;
using host::win::toWide;

struct TextCase
{
    const char* name;
    std::string utf8;
    std::wstring wide;
};

const TextCase textCases[] = {
    {"Empty", "", L""},
    {"Ascii", "IZ0ABC-L", L"IZ0ABC-L"},
    {"ItalianAccents", "Città perché più", L"Citt\u00e0 perch\u00e9 pi\u00f9"},
    {"OutsideWindows1252", "Ω ☎ Ł", L"\u03a9 \u260e \u0141"},
    {"OutsideTheBasicPlane", "radio 📻", L"radio \U0001F4FB"},
    {"EmbeddedNul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
};

// Failures name the case, not its bytes.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextConversion : public testing::TestWithParam<TextCase>
{
};

TEST_P(TextConversion, RoundTripsThroughABstr)
{
    const TextCase& c = GetParam();
    const Bstr text(c.utf8);

    EXPECT_EQ(std::wstring(text.get(), SysStringLen(text.get())), c.wide);
    EXPECT_EQ(toWide(c.utf8), c.wide);
    EXPECT_EQ(toUtf8(text.get()), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Table, TextConversion, testing::ValuesIn(textCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(TextConversionEnvironment, TheSystemCodePageIsNotUtf8)
{
    // Otherwise a conversion through the ANSI code page would pass these tests unnoticed.
    EXPECT_NE(GetACP(), static_cast<UINT>(CP_UTF8));
}

TEST(TextConversionEdge, ANullBstrIsEmpty)
{
    EXPECT_EQ(toUtf8(static_cast<BSTR>(nullptr)), "");
}

} // namespace
} // namespace pg::test::win
