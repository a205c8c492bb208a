/*
 * Converts between UTF-16 BSTRs and UTF-8 strings, and owns one BSTR until it is freed or handed
 * out. Each conversion calls the Windows API twice. The first call measures the result and the
 * second fills a buffer of that size.
 */
#include "host/win/BstrText.h"

#include "host/HostError.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <climits>
#include <utility>

namespace pg::host::win {

namespace {
// Always UTF-8: the system's ANSI code page would lose every character outside it.
constexpr UINT textCodePage = CP_UTF8;
} // namespace

std::string toUtf8(const wchar_t* text, std::size_t length)
{
    // A length above INT_MAX cannot be passed to the API, which takes an int, so it yields an
    // empty string.
    if (text == nullptr || length == 0 || length > INT_MAX) {
        return {};
    }
    const int wideLength = static_cast<int>(length);
    const int size = WideCharToMultiByte(textCodePage, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(textCodePage, 0, text, wideLength, result.data(), size, nullptr, nullptr);
    return result;
}

std::string toUtf8(BSTR text)
{
    // SysStringLen gives the stored length, so embedded null characters survive, and a null BSTR
    // yields an empty string.
    return toUtf8(text, text == nullptr ? 0 : SysStringLen(text));
}

std::wstring toWide(const std::string& utf8)
{
    if (utf8.empty() || utf8.size() > INT_MAX) {
        return {};
    }
    const int narrowLength = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(textCodePage, 0, utf8.data(), narrowLength, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(textCodePage, 0, utf8.data(), narrowLength, result.data(), size);
    return result;
}

Bstr::Bstr(const std::string& utf8)
{
    const std::wstring wide = toWide(utf8);
    // The length is given explicitly, so the BSTR holds exactly the converted characters.
    m_text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (m_text == nullptr) {
        // Out of memory is reported with its HRESULT as the error number, like other host
        // failures.
        throw HostError(static_cast<std::int32_t>(E_OUTOFMEMORY), "SysAllocStringLen");
    }
}

Bstr::~Bstr()
{
    SysFreeString(m_text);
}

BSTR Bstr::release()
{
    // After release the member is null, so the destructor's SysFreeString frees nothing, and the
    // caller owns the text.
    return std::exchange(m_text, nullptr);
}

} // namespace pg::host::win
