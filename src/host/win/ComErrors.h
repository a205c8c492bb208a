#pragma once

#include <oaidl.h>

#include <cstdint>

namespace pg::host::win {

// The error number the host interface reports for a failed call: the number the server raised
// (from EXCEPINFO, which crosses processes where IErrorInfo may not), with every "the server is
// gone" result turned into the numbers callers test for, a Basic error (0x800Axxxx) as its Basic
// number, and any other HRESULT as it is.
std::int32_t hostErrorNumber(HRESULT result, EXCEPINFO* exception = nullptr);

// Throws HostError for a failed result; frees the texts of the exception, if given.
void check(HRESULT result, const char* operation, EXCEPINFO* exception = nullptr);

} // namespace pg::host::win
