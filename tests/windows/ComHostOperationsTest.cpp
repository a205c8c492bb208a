// Every operation of the main object, the node list and the station settings: what reaches the
// server (names, argument types and values, true as -1) and what comes back, texts included.
#include "StandInFixture.h"
#include "host/HostError.h"

#include <functional>

namespace pg::test::win {
namespace {

using host::MainObject;
using host::StationSettings;

// One operation: call runs it and turns its answer into a string, so results of every type compare
// the same way; resultOf names the operation whose answer is preset, or is null.
struct OperationCase
{
    const char* name;
    std::function<std::string(MainObject&)> call;
    const wchar_t* resultOf; // the operation whose result the server is given, if any
    Arg result;
    // The server's record of the calls: name, quoted texts, and typed values such as bool:-1 or
    // i4:1.
    const wchar_t* expectedLog;
    std::string expectedReturn;
};

// Empty return for operations that give nothing back.
std::string none()
{
    return {};
}

// True reaches the server as -1 and false as 0. Answers pass through unnormalized: GetBusy
// answered with VARIANT_TRUE gives -1 and with i4 1 gives 1. Forward slashes in a wave file path
// reach the server as backslashes.
const std::vector<OperationCase> operationCases = {
    {"ConnectToWithTrue", [](MainObject& m) { m.ConnectTo("*ITALIA*", true); return none(); }, nullptr, {},
     L"ConnectTo(\"*ITALIA*\", bool:-1)\n", ""},
    {"ConnectToWithFalse", [](MainObject& m) { m.ConnectTo("*ITALIA*", false); return none(); }, nullptr, {},
     L"ConnectTo(\"*ITALIA*\", bool:0)\n", ""},
    {"DisconnectAll", [](MainObject& m) { m.DisconnectAll(); return none(); }, nullptr, {},
     L"DisconnectAll()\n", ""},
    {"SetTransmitOn", [](MainObject& m) { m.SetTransmit(true); return none(); }, nullptr, {},
     L"SetTransmit(bool:-1)\n", ""},
    {"SetTransmitOff", [](MainObject& m) { m.SetTransmit(false); return none(); }, nullptr, {},
     L"SetTransmit(bool:0)\n", ""},
    {"GetConnectionCount", [](MainObject& m) { return std::to_string(m.GetConnectionCount()); },
     L"GetConnectionCount", Arg::i4(3), L"GetConnectionCount()\n", "3"},
    {"IsConnectedToAnsweringTrue", [](MainObject& m) { return std::to_string(m.IsConnectedTo("*ITALIA*")); },
     L"IsConnectedTo", Arg::flag(VARIANT_TRUE), L"IsConnectedTo(\"*ITALIA*\")\n", "-1"},
    {"IsConnectedToAnsweringZero", [](MainObject& m) { return std::to_string(m.IsConnectedTo("*ITALIA*")); },
     L"IsConnectedTo", Arg::i4(0), L"IsConnectedTo(\"*ITALIA*\")\n", "0"},
    {"PlayWaveFile",
     [](MainObject& m) { m.PlayWaveFile("C:\\Città\\Ponteguard\\fv\\MSG_OFF.WAV", true); return none(); },
     nullptr, {}, L"PlayWaveFile(\"C:\\Città\\Ponteguard\\fv\\MSG_OFF.WAV\", bool:-1)\n", ""},
    {"PlayWaveFileWithForwardSlashes",
     [](MainObject& m) { m.PlayWaveFile("C:/Città/Ponteguard/fv/MIN05.WAV", true); return none(); }, nullptr, {},
     L"PlayWaveFile(\"C:\\Città\\Ponteguard\\fv\\MIN05.WAV\", bool:-1)\n", ""},
    {"GetBusyAnsweringOne", [](MainObject& m) { return std::to_string(m.GetBusy()); }, L"GetBusy", Arg::i4(1),
     L"GetBusy()\n", "1"},
    {"GetBusyAnsweringTrue", [](MainObject& m) { return std::to_string(m.GetBusy()); }, L"GetBusy",
     Arg::flag(VARIANT_TRUE), L"GetBusy()\n", "-1"},
    {"SetBusyOn", [](MainObject& m) { m.SetBusy(true); return none(); }, nullptr, {}, L"SetBusy(bool:-1)\n", ""},
    {"SetBusyOff", [](MainObject& m) { m.SetBusy(false); return none(); }, nullptr, {}, L"SetBusy(bool:0)\n", ""},
    {"SendChatText", [](MainObject& m) { m.SendChatText("Ciao a tutti: àèéìòù € ☎ 📻"); return none(); },
     nullptr, {}, L"SendChatText(\"Ciao a tutti: àèéìòù € ☎ 📻\")\n", ""},
    {"GetListenOnlyOn", [](MainObject& m) { return std::to_string(m.GetListenOnly()); }, L"GetListenOnly",
     Arg::i2(1), L"GetListenOnly()\n", "1"},
    {"GetListenOnlyOff", [](MainObject& m) { return std::to_string(m.GetListenOnly()); }, L"GetListenOnly",
     Arg::i2(0), L"GetListenOnly()\n", "0"},
    {"SetListenOnlyOn", [](MainObject& m) { m.SetListenOnly(true); return none(); }, nullptr, {},
     L"SetListenOnly(bool:-1)\n", ""},
    {"SetListenOnlyOff", [](MainObject& m) { m.SetListenOnly(false); return none(); }, nullptr, {},
     L"SetListenOnly(bool:0)\n", ""},
};

// Failures name the case, not its bytes.
void PrintTo(const OperationCase& c, std::ostream* out)
{
    *out << c.name;
}

class MainObjectOperation : public StandInTest, public testing::WithParamInterface<OperationCase>
{
};

TEST_P(MainObjectOperation, PassesItsArgumentsAndReturnsTheServersAnswer)
{
    const OperationCase& c = GetParam();
    // The answer is preset before the main object is created, so it is in place for the one call
    // the case makes.
    if (c.resultOf != nullptr) {
        ASSERT_HRESULT_SUCCEEDED(control->SetResult(Text(c.resultOf), c.result.get()));
    }
    const auto main = host->createMainObject();

    EXPECT_EQ(c.call(*main), c.expectedReturn);
    // The whole log is compared, so it must hold only this operation: creating the main object is
    // expected to leave nothing in it.
    EXPECT_EQ(takeLog(*control), c.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Table, MainObjectOperation, testing::ValuesIn(operationCases),
                         [](const testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

// Same shape as OperationCase, for the station settings object.
struct SettingsCase
{
    const char* name;
    std::function<std::string(StationSettings&)> call;
    const wchar_t* resultOf;
    Arg result;
    const wchar_t* expectedLog;
    std::string expectedReturn;
};

// Texts with non-ASCII letters, symbols and a character outside the basic plane go both ways: as
// answers from the server and as the SetName argument.
const std::vector<SettingsCase> settingsCases = {
    {"GetCallsign", [](StationSettings& s) { return s.GetCallsign(); }, L"GetCallsign", Arg::text(L"IZ0ÀBC-L"),
     L"GetCallsign()\n", "IZ0ÀBC-L"},
    {"GetName", [](StationSettings& s) { return s.GetName(); }, L"GetName", Arg::text(L"Ponte Città ☎ 📻"),
     L"GetName()\n", "Ponte Città ☎ 📻"},
    {"SetName", [](StationSettings& s) { s.SetName("Tagline: perché sì 📻"); return none(); }, nullptr, {},
     L"SetName(\"Tagline: perché sì 📻\")\n", ""},
    {"CommitSettings", [](StationSettings& s) { s.CommitSettings(true); return none(); }, nullptr, {},
     L"CommitSettings(bool:-1)\n", ""},
    {"GetLocation", [](StationSettings& s) { return s.GetLocation(); }, L"GetLocation",
     Arg::text(L"Bolzano/Bozen — Südtirol"), L"GetLocation()\n", "Bolzano/Bozen — Südtirol"},
};

void PrintTo(const SettingsCase& c, std::ostream* out)
{
    *out << c.name;
}

// The settings object is created by its own class, or handed out by the main object.
enum class SettingsSource { Created, FromMainObject };

// Each settings case runs twice, once on a settings object created directly and once on one handed
// out by the main object.
class StationSettingsOperation : public StandInTest,
                                 public testing::WithParamInterface<std::tuple<SettingsCase, SettingsSource>>
{
};

TEST_P(StationSettingsOperation, PassesItsArgumentsAndReturnsTheServersAnswer)
{
    const auto& [c, source] = GetParam();
    StandInControl& server = *control;
    if (c.resultOf != nullptr) {
        ASSERT_HRESULT_SUCCEEDED(server.SetResult(Text(c.resultOf), c.result.get()));
    }
    // The main object is kept for the whole test in the FromMainObject case; declared first, it is
    // destroyed after the settings object.
    std::unique_ptr<host::MainObject> main;
    std::unique_ptr<StationSettings> settings;
    if (source == SettingsSource::Created) {
        settings = host->createStationSettings();
    } else {
        main = host->createMainObject();
        settings = main->GetStationSettings();
    }
    ASSERT_NE(settings, nullptr);
    // The log is emptied here because fetching the settings from the main object is itself a
    // logged call, and the comparison below must see only the case's operation.
    takeLog(server);

    EXPECT_EQ(c.call(*settings), c.expectedReturn);
    EXPECT_EQ(takeLog(server), c.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StationSettingsOperation,
    testing::Combine(testing::ValuesIn(settingsCases),
                     testing::Values(SettingsSource::Created, SettingsSource::FromMainObject)),
    [](const testing::TestParamInfo<std::tuple<SettingsCase, SettingsSource>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == SettingsSource::Created ? "_Created" : "_FromMainObject");
    });

using NodeListTest = StandInTest;

// The server's GetNodeList answer is a newline-separated text; each Item(n) still reaches the
// server as its own Entry call with the 1-based index as i4, as the log shows.
TEST_F(NodeListTest, ReadsEntriesOneToTenThroughTheDefaultMember)
{
    ASSERT_HRESULT_SUCCEEDED(control->SetResult(
        Text(L"GetNodeList"),
        Arg::text(L"IZ0AAA-L\nIZ0BBB-R\n*ITALIA*\nIZ0CCC\nIZ0DDD-L\nIZ0EEE\nIZ0FFF\nIZ0GGG\nIZ0HHH\nCittà-R")
            .get()));
    const auto main = host->createMainObject();
    const auto list = main->GetNodeList();
    ASSERT_NE(list, nullptr);

    EXPECT_EQ(list->Item(1), "IZ0AAA-L");
    EXPECT_EQ(list->Item(3), "*ITALIA*");
    EXPECT_EQ(list->Item(10), "Città-R");
    EXPECT_EQ(takeLog(*control), L"GetNodeList()\nEntry(i4:1)\nEntry(i4:3)\nEntry(i4:10)\n");
}

// A list with one entry: Item(2) must fail with SubscriptOutOfRange.
TEST_F(NodeListTest, AnEntryPastTheEndFailsWithTheServersNumber)
{
    ASSERT_HRESULT_SUCCEEDED(control->SetResult(Text(L"GetNodeList"), Arg::text(L"IZ0AAA-L").get()));
    const auto main = host->createMainObject();
    const auto list = main->GetNodeList();
    ASSERT_NE(list, nullptr);

    try {
        list->Item(2);
        // Reached only if Item returned instead of throwing.
        FAIL() << "no error";
    } catch (const host::HostError& error) {
        EXPECT_EQ(error.number(), host::errnum::SubscriptOutOfRange);
    }
}

// A null list from the server becomes a null pointer for the caller, with no error.
TEST_F(NodeListTest, NoListObjectFromTheServerIsNoObjectForTheCaller)
{
    ASSERT_HRESULT_SUCCEEDED(control->SetResult(Text(L"GetNodeList"), Arg::null().get()));
    const auto main = host->createMainObject();

    EXPECT_EQ(main->GetNodeList(), nullptr);
}

// Callers use the settings object at once: none is error 91, as in a Basic program, never null.
using SettingsObjectTest = StandInTest;

// Unlike the node list, a null settings object from the server must throw ObjectMissing instead of
// being returned.
TEST_F(SettingsObjectTest, NoSettingsObjectFromTheServerIsObjectMissing)
{
    ASSERT_HRESULT_SUCCEEDED(control->SetResult(Text(L"GetStationSettings"), Arg::null().get()));
    const auto main = host->createMainObject();

    try {
        const auto settings = main->GetStationSettings();
        // Reached only if GetStationSettings returned, whether it gave an object or null.
        FAIL() << "no error, settings " << (settings ? "given" : "null");
    } catch (const host::HostError& error) {
        EXPECT_EQ(error.number(), host::errnum::ObjectMissing);
    }
}

using ActivationTest = StandInTest;

// Compares the server's process id with this test process: a different id when outOfProcess() is
// true, the same id otherwise.
TEST_F(ActivationTest, TheServerRunsWhereThisRunSays)
{
    LONG serverProcess = 0;
    ASSERT_HRESULT_SUCCEEDED(control->ProcessId(&serverProcess));
    const auto self = static_cast<LONG>(GetCurrentProcessId());
    if (outOfProcess()) {
        EXPECT_NE(serverProcess, self);
    } else {
        EXPECT_EQ(serverProcess, self);
    }
}

} // namespace
} // namespace pg::test::win
