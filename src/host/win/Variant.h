#pragma once

#include "host/win/ComPtr.h"

#include <oaidl.h>

#include <cstdint>
#include <string>

namespace pg::host::win {

// A VARIANT owned by value, with the conversions the host interface needs.
class Variant
{
public:
    Variant();
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    static Variant text(const std::string& utf8);
    // VARIANT_BOOL: true is -1, which is what "True" means to an automation server.
    static Variant boolean(bool value);
    static Variant int32(std::int32_t value);

    VARIANT* get() { return &m_value; }
    const VARIANT* get() const { return &m_value; }

    // Each conversion dereferences by-reference values and throws HostError when it cannot convert.
    std::string toText() const;
    bool toBool() const;
    std::int32_t toInt32() const;
    std::int16_t toInt16() const;
    // Null when the server handed back no object ("Nothing").
    ComPtr<IDispatch> toDispatch() const;

private:
    VARIANT m_value;
};

} // namespace pg::host::win
