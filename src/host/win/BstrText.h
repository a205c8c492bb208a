#pragma once

#include <oaidl.h>

#include <string>

namespace pg::host::win {

// The node program's texts are BSTRs (UTF-16); the host interface's texts are UTF-8.
std::string toUtf8(const wchar_t* text, std::size_t length);
std::string toUtf8(BSTR text);
std::wstring toWide(const std::string& utf8);

// A BSTR owned until released.
class Bstr
{
public:
    explicit Bstr(const std::string& utf8);
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr();
    BSTR get() const { return m_text; }
    BSTR release();

private:
    BSTR m_text;
};

} // namespace pg::host::win
