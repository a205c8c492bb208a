/*
 * Owns one VARIANT. Construction initializes it, destruction and move assignment clear it, and a
 * move leaves the source empty. Factories build BSTR, boolean and 32-bit integer values, and the
 * readers convert a copy with VariantChangeType, leaving the held value unchanged.
 */
#include "host/win/Variant.h"

#include "host/win/BstrText.h"
#include "host/win/ComErrors.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

namespace pg::host::win {

namespace {
Variant converted(const VARIANT& value, VARTYPE type)
{
    Variant result;
    // Flags 0 selects the default conversion rules, and a failure goes to check labelled
    // VariantChangeType.
    check(VariantChangeType(result.get(), const_cast<VARIANT*>(&value), 0, type), "VariantChangeType");
    return result;
}
} // namespace

Variant::Variant()
{
    VariantInit(&m_value);
}

Variant::Variant(Variant&& other) noexcept : m_value(other.m_value)
{
    // The source is reset to VT_EMPTY, so only this object clears the value.
    VariantInit(&other.m_value);
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        // Clears the old contents first, freeing any BSTR or interface they held.
        VariantClear(&m_value);
        m_value = other.m_value;
        VariantInit(&other.m_value);
    }
    return *this;
}

Variant::~Variant()
{
    VariantClear(&m_value);
}

Variant Variant::text(const std::string& utf8)
{
    Variant result;
    // release hands the BSTR over to the VARIANT, and VariantClear frees it later.
    result.m_value.bstrVal = Bstr(utf8).release();
    result.m_value.vt = VT_BSTR;
    return result;
}

Variant Variant::boolean(bool value)
{
    Variant result;
    result.m_value.vt = VT_BOOL;
    result.m_value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

Variant Variant::int32(std::int32_t value)
{
    Variant result;
    result.m_value.vt = VT_I4;
    result.m_value.lVal = value;
    return result;
}

std::string Variant::toText() const
{
    // For example, a VT_I4 value of 42 becomes the text "42".
    return toUtf8(converted(m_value, VT_BSTR).get()->bstrVal);
}

bool Variant::toBool() const
{
    // Any VARIANT_BOOL other than VARIANT_FALSE counts as true.
    return converted(m_value, VT_BOOL).get()->boolVal != VARIANT_FALSE;
}

std::int32_t Variant::toInt32() const
{
    return converted(m_value, VT_I4).get()->lVal;
}

std::int16_t Variant::toInt16() const
{
    return converted(m_value, VT_I2).get()->iVal;
}

ComPtr<IDispatch> Variant::toDispatch() const
{
    // Empty and null values give an empty pointer rather than a conversion error.
    if (m_value.vt == VT_EMPTY || m_value.vt == VT_NULL) {
        return {};
    }
    // ComPtr(T*) takes its own reference before the converted temporary releases its one.
    return ComPtr<IDispatch>(converted(m_value, VT_DISPATCH).get()->pdispVal);
}

} // namespace pg::host::win
