// pgstandinctl: steers the stand-in node program from a script, as the tests do from inside.
// One verb a run; what it reads goes to standard output in UTF-8, one item a line.
//   pgstandinctl raise EVENT [now|timer|thread] [byref] [named] [ARG...]
//   pgstandinctl during OPERATION EVENT [ARG...]   raise EVENT inside the next call of OPERATION
//   pgstandinctl told OPERATION                    every call of OPERATION since the last reset
//   pgstandinctl log                               every call since the last "log", then cleared
//   pgstandinctl set OPERATION VALUE...            i4:N, i2:N, bool:N, null, or texts (one a line)
//   pgstandinctl fail OPERATION NUMBER [always] [exception|wcode|result|vanish|hang]
//   pgstandinctl busy CALLS [MILLISECONDS]         reject calls as a busy program does
//   pgstandinctl classinfo on|off
//   pgstandinctl reset | pid | sinks | objects | vanish [closing]
// Ends with 0, 1 when the stand-in failed the call (its HRESULT on standard error), 2 for a
// wrong command line.
#include "StandIn.h"
#include "StandInIds.h"

#include <windows.h>
// Declared for Windows only after windows.h.
#include <oleauto.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Owns one VARIANT and clears it when destroyed, so a BSTR made by text() is freed exactly once;
// copying is deleted and moving leaves the source VT_EMPTY, so only the last holder frees it.
class Value
{
public:
    Value() { VariantInit(&m_value); }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    ~Value() { VariantClear(&m_value); }

    static Value text(const std::wstring& text)
    {
        Value value;
        value.m_value.vt = VT_BSTR;
        // The length is passed explicitly, so a text with embedded zeros keeps them; an empty text
        // still gets an allocated zero-length BSTR.
        value.m_value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return value;
    }
    static Value number(LONG number)
    {
        Value value;
        value.m_value.vt = VT_I4;
        value.m_value.lVal = number;
        return value;
    }
    Value(Value&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }

    VARIANT* get() { return &m_value; }

private:
    VARIANT m_value;
};

// Measures the UTF-8 size first and then converts into a buffer of that size, writing the bytes to
// standard output without adding a line end.
void printUtf8(const std::wstring& text)
{
    // An empty text writes nothing and never reaches the conversion calls.
    if (text.empty()) {
        return;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int usage()
{
    std::fputs("usage: pgstandinctl raise|during|told|log|set|fail|busy|classinfo|reset|pid|sinks|objects|vanish ...\n",
               stderr);
    return 2;
}

// Accepts the whole text only: "12x" fails because end then points at "x"; base 0 lets
// "0x80004005" and "017" (octal) through as well as plain decimals.
bool parseNumber(const std::wstring& text, LONG& number)
{
    if (text.empty()) {
        return false;
    }
    wchar_t* end = nullptr;
    // Negative texts go through the signed parser and the rest through the unsigned one, so both
    // "-1" and "4294967295" are read.
    const unsigned long long value = text.rfind(L"-", 0) == 0 ? static_cast<unsigned long long>(std::wcstoll(text.c_str(), &end, 0))
                                                              : std::wcstoull(text.c_str(), &end, 0);
    // Results outside the LONG range wrap: "0xFFFFFFFF" and "-1" both give -1, which lets an
    // HRESULT be written in hex.
    number = static_cast<LONG>(static_cast<unsigned long>(value));
    return end != nullptr && *end == L'\0';
}

// A text argument as the event's declared type: flags as VARIANT_BOOL, texts as they are.
Value eventArgument(const std::wstring& event, const std::wstring& text)
{
    // Only these four event names get a flag; any other event's argument stays a BSTR.
    const bool flagEvent = event == L"RX" || event == L"PTT" || event == L"TX" || event == L"CarrierDetect";
    if (!flagEvent) {
        return Value::text(text);
    }
    Value value;
    value.get()->vt = VT_BOOL;
    // Any other spelling, such as "yes" or "0", becomes VARIANT_FALSE.
    value.get()->boolVal = (text == L"true" || text == L"-1" || text == L"1") ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

// Turns the words after "set OPERATION" into the stored result; the caller guarantees at least one
// word, so front() is valid.
Value resultValue(const std::vector<std::wstring>& words)
{
    const std::wstring& first = words.front();
    LONG number = 0;
    Value value;
    // Typed forms apply only to a single word whose number parses; "i4:abc" falls through and is
    // stored as the text "i4:abc".
    if (words.size() == 1 && first == L"null") {
        value.get()->vt = VT_NULL;
    } else if (words.size() == 1 && first.rfind(L"i4:", 0) == 0 && parseNumber(first.substr(3), number)) {
        value.get()->vt = VT_I4;
        value.get()->lVal = number;
    } else if (words.size() == 1 && first.rfind(L"i2:", 0) == 0 && parseNumber(first.substr(3), number)) {
        value.get()->vt = VT_I2;
        // Out-of-range numbers are truncated to 16 bits: "i2:70000" stores 4464.
        value.get()->iVal = static_cast<SHORT>(number);
    } else if (words.size() == 1 && first.rfind(L"bool:", 0) == 0 && parseNumber(first.substr(5), number)) {
        value.get()->vt = VT_BOOL;
        // The number is stored as given, so "bool:-1" gives VARIANT_TRUE while "bool:1" stores 1.
        value.get()->boolVal = static_cast<VARIANT_BOOL>(number);
    } else {
        // Several words become one text, one word a line; a "text:" prefix is removed, so "set X a
        // text:i4:3" stores "a\ni4:3" and "text:null" stores the word null.
        std::wstring lines;
        for (const std::wstring& word : words) {
            lines += (lines.empty() ? L"" : L"\n") + (word.rfind(L"text:", 0) == 0 ? word.substr(5) : word);
        }
        return Value::text(lines);
    }
    return value;
}

// Holds the one IDispatch reference taken from CoCreateInstance and releases it on destruction.
class Control
{
public:
    explicit Control(IDispatch* control) : m_control(control) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control() { m_control->Release(); }

    // Calls a member with the arguments in their declared order.
    HRESULT call(DISPID id, std::vector<Value> arguments, VARIANT* result = nullptr)
    {
        // IDispatch expects rgvarg in reverse order; these are bitwise copies whose BSTRs stay
        // owned by arguments, which frees them only after Invoke returns.
        std::vector<VARIANT> reversed;
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
            reversed.push_back(*it->get());
        }
        DISPPARAMS parameters{};
        parameters.cArgs = static_cast<UINT>(reversed.size());
        parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
        // Called as a plain method with no named arguments; result may be null for members whose
        // value is not wanted.
        return m_control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result, nullptr,
                                 nullptr);
    }

private:
    IDispatch* m_control;
};

int run(Control& control, const std::vector<std::wstring>& words)
{
    const std::wstring& verb = words[0];
    const std::size_t count = words.size();
    Value result;
    // Every branch that reaches the check below either replaces this or returns first.
    HRESULT outcome = E_INVALIDARG;

    if (verb == L"reset" && count == 1) {
        outcome = control.call(SI_CTL_RESET, {});
    } else if (verb == L"raise" && count >= 2) {
        // The low two bits pick the delivery mode and a later mode word replaces an earlier one,
        // so "timer byref now" means now with byref, while byref and named only add bits.
        LONG how = SI_RAISE_NOW;
        std::size_t next = 2;
        for (; next < count; ++next) {
            const std::wstring& word = words[next];
            if (word == L"now") {
                how = (how & ~3) | SI_RAISE_NOW;
            } else if (word == L"timer") {
                how = (how & ~3) | SI_RAISE_FROM_TIMER;
            } else if (word == L"thread") {
                how = (how & ~3) | SI_RAISE_FROM_THREAD;
            } else if (word == L"byref") {
                how |= SI_RAISE_BYREF;
            } else if (word == L"named") {
                how |= SI_RAISE_NAMED;
            } else {
                // The first word that is no option starts the event arguments, so an argument
                // spelled "now" or "byref" would be taken as an option.
                break;
            }
        }
        // At most three event arguments are accepted; the member always receives exactly three,
        // missing ones sent as VT_EMPTY.
        if (count - next > 3) {
            return usage();
        }
        std::vector<Value> arguments;
        arguments.push_back(Value::text(words[1]));
        arguments.push_back(Value::number(how));
        for (std::size_t i = 0; i < 3; ++i) {
            arguments.push_back(next + i < count ? eventArgument(words[1], words[next + i]) : Value());
        }
        outcome = control.call(SI_CTL_RAISE, std::move(arguments));
    } else if (verb == L"during" && count >= 3 && count <= 6) {
        std::vector<Value> arguments;
        arguments.push_back(Value::text(words[1]));
        arguments.push_back(Value::text(words[2]));
        for (std::size_t i = 0; i < 3; ++i) {
            arguments.push_back(3 + i < count ? eventArgument(words[2], words[3 + i]) : Value());
        }
        outcome = control.call(SI_CTL_RAISEDURING, std::move(arguments));
    } else if (verb == L"told" && count == 2) {
        std::vector<Value> arguments;
        arguments.push_back(Value::text(words[1]));
        outcome = control.call(SI_CTL_TOLD, std::move(arguments), result.get());
    } else if (verb == L"log" && count == 1) {
        outcome = control.call(SI_CTL_TAKELOG, {}, result.get());
    } else if (verb == L"set" && count >= 3) {
        std::vector<Value> arguments;
        arguments.push_back(Value::text(words[1]));
        // Passes all words after the operation name, for example {"i4:5"} or {"line one", "line
        // two"}.
        arguments.push_back(resultValue({words.begin() + 2, words.end()}));
        outcome = control.call(SI_CTL_SETRESULT, std::move(arguments));
    } else if (verb == L"fail" && count >= 3) {
        LONG number = 0;
        LONG how = 0;
        if (!parseNumber(words[2], number)) {
            return usage();
        }
        // Option words may come in any order and combine by OR, so "always result" sets both bits.
        for (std::size_t i = 3; i < count; ++i) {
            const std::wstring& word = words[i];
            if (word == L"always") {
                how |= SI_FAIL_ALWAYS;
            } else if (word == L"result") {
                how |= SI_FAIL_AS_RESULT;
            } else if (word == L"wcode") {
                how |= SI_FAIL_AS_WCODE;
            } else if (word == L"vanish") {
                how |= SI_FAIL_BY_VANISHING;
            } else if (word == L"hang") {
                how |= SI_FAIL_BY_HANGING;
            } else if (word != L"exception" && word != L"once") {
                return usage();
            }
        }
        std::vector<Value> arguments;
        arguments.push_back(Value::text(words[1]));
        arguments.push_back(Value::number(number));
        arguments.push_back(Value::number(how));
        outcome = control.call(SI_CTL_FAIL, std::move(arguments));
    } else if (verb == L"busy" && (count == 2 || count == 3)) {
        LONG calls = 0;
        LONG milliseconds = 0;
        // MILLISECONDS is optional and is sent as 0 when omitted.
        if (!parseNumber(words[1], calls) || (count == 3 && !parseNumber(words[2], milliseconds))) {
            return usage();
        }
        std::vector<Value> arguments;
        arguments.push_back(Value::number(calls));
        arguments.push_back(Value::number(milliseconds));
        outcome = control.call(SI_CTL_BUSY, std::move(arguments));
    } else if (verb == L"classinfo" && count == 2 && (words[1] == L"on" || words[1] == L"off")) {
        Value flag;
        flag.get()->vt = VT_BOOL;
        flag.get()->boolVal = words[1] == L"on" ? VARIANT_TRUE : VARIANT_FALSE;
        std::vector<Value> arguments;
        arguments.push_back(std::move(flag));
        outcome = control.call(SI_CTL_PROVIDECLASSINFO, std::move(arguments));
    } else if ((verb == L"pid" || verb == L"sinks" || verb == L"objects") && count == 1) {
        // All three verbs take no arguments and return a value, printed below as a number when it
        // is VT_I4.
        const DISPID id = verb == L"pid" ? SI_CTL_PROCESSID : verb == L"sinks" ? SI_CTL_SINKCOUNT : SI_CTL_OBJECTCOUNT;
        outcome = control.call(id, {}, result.get());
    } else if (verb == L"vanish" && (count == 1 || (count == 2 && words[1] == L"closing"))) {
        Value flag;
        flag.get()->vt = VT_BOOL;
        flag.get()->boolVal = count == 2 ? VARIANT_TRUE : VARIANT_FALSE;
        std::vector<Value> arguments;
        arguments.push_back(std::move(flag));
        control.call(SI_CTL_VANISH, std::move(arguments)); // the server ends inside the call
        // The call's HRESULT is not checked; this verb ends with 0 whatever it returned.
        return 0;
    } else {
        return usage();
    }

    // The HRESULT is printed as eight hex digits, for example 0x80020009, and the status is 1.
    if (FAILED(outcome)) {
        std::fprintf(stderr, "pgstandinctl: %ls failed: 0x%08lX\n", verb.c_str(), static_cast<unsigned long>(outcome));
        return 1;
    }
    // Verbs without a result leave this VT_EMPTY, so they print nothing; a text is printed as
    // returned and a number gets its own line end.
    VARIANT* value = result.get();
    if (value->vt == VT_BSTR) {
        printUtf8(std::wstring(value->bstrVal, SysStringLen(value->bstrVal)));
    } else if (value->vt == VT_I4) {
        printUtf8(std::to_wstring(value->lVal) + L"\n");
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        return usage();
    }
    // The verb and its arguments, without the program name.
    const std::vector<std::wstring> words(argv + 1, argv + argc);
    // A single-threaded apartment is entered before any COM object is made; failing that, the run
    // ends with 1 and nothing on standard error.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 1;
    }
    int status = 1;
    {
        // The stand-in's own process, as the program under test reaches it.
        IDispatch* dispatch = nullptr;
        HRESULT created = CoCreateInstance(CLSID_StandInControl, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                           reinterpret_cast<void**>(&dispatch));
        if (created == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)) {
            // Wine hands out a vanished surrogate's one-time registration once more.
            created = CoCreateInstance(CLSID_StandInControl, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                       reinterpret_cast<void**>(&dispatch));
        }
        if (FAILED(created)) {
            std::fprintf(stderr, "pgstandinctl: the stand-in cannot be reached: 0x%08lX\n",
                         static_cast<unsigned long>(created));
        } else {
            // Declared inside the inner block so its destructor releases the interface before
            // CoUninitialize runs.
            Control control(dispatch);
            status = run(control, words);
        }
    }
    CoUninitialize();
    return status;
}
