#pragma once

#include "host/Clock.h"
#include "host/HostEvents.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pg::sim {

using host::Clock;
using host::HostEvents;

struct SimulatedNodeSetup
{
    std::string callsign = "QX1GG-L";
    std::string name = "Link Radio simulato";
    std::string location = "Simulazione";
    bool loggedIn = true;
    std::vector<std::string> conferences;  // conferences the node can connect to
    std::vector<std::string> stations;     // single stations the node can connect to
    std::vector<std::string> unreachable;  // names that exist but are busy or do not answer
};

struct SimulatedNodeState
{
    bool running = true;
    bool loggedIn = true;
    std::string callsign;
    std::string name;
    std::string location;
    std::vector<std::string> connections;
    bool busy = false;
    bool listenOnly = false;
    bool transmit = false;
    bool localReceive = false;
    bool networkReceive = false;
    bool ptt = false;
    bool carrier = false;
    bool poweredOff = false;
    int starts = 0;                        // times the node program was started from its path
    std::string startedFrom;               // the path of the last start, empty for the simulated one
    int newCopies = 0;                     // copies of Ponteguard started anew after an internal error
    std::vector<std::string> chat;         // lines the program posted
    std::vector<std::string> chatReceived; // lines that arrived from the conference
    std::vector<std::string> played;       // wave files played, by file name
};

// One simulated node program. Every object the simulated host hands out is a handle on it,
// as automation objects are handles on one server. Events are raised synchronously.
class SimulatedNode
{
public:
    SimulatedNode(SimulatedNodeSetup setup, Clock& clock);

    static const std::vector<std::string>& operationNames();

    // Handles listen for events; observers hear of every change (the simulator's window).
    void addListener(HostEvents* listener);
    void removeListener(HostEvents* listener);
    int addObserver(std::function<void()> observer);
    void removeObserver(int id);

    // The node program's operations, as its automation objects call them.
    void ConnectTo(const std::string& name, bool flag);
    void DisconnectAll();
    void SetTransmit(bool on);
    std::int32_t GetConnectionCount();
    std::int32_t IsConnectedTo(const std::string& name);
    void GetNodeList();
    std::string NodeListItem(int index);
    void PlayWaveFile(const std::string& path, bool flag);
    void GetStationSettings();
    std::int32_t GetBusy();
    void SetBusy(bool on);
    void SendChatText(const std::string& text);
    std::int16_t GetListenOnly();
    void SetListenOnly(bool on);
    std::string GetCallsign();
    std::string GetName();
    void SetName();
    void CommitName(const std::string& name);
    std::string GetLocation();

    // Fault injection: the next count calls of the operation fail with number (count 0: always).
    void injectFault(const std::string& operation, std::int32_t number, int count = 1);
    void clearFaults();

    // What happens around the node: the radio, the network, the user of the node program.
    bool stationConnects(const std::string& callsign);
    void dropLink();
    void setLocalReceive(bool on);
    void setNetworkReceive(bool on);
    void setPtt(bool on);
    void setCarrier(bool on);
    void receiveChat(const std::string& line);
    void setLoggedIn(bool on);
    void setCallsign(const std::string& callsign);
    void setName(const std::string& name);
    void setLocation(const std::string& location);
    void setBusyByUser(bool on);
    void setListenOnlyByUser(bool on);
    void closeProgram();     // the user closes the node program: Closing, then every call fails
    void terminateProgram(); // the process is ended from outside: no event, every call fails
    // The node program vanishes by itself: no Closing, every call fails as on a lost server.
    void crash();
    // The node program stops answering for this span: each call waits, and one left unanswered
    // for the caller's limit fails as on a lost server.
    void hang(Clock::Duration span);
    bool isHung();
    // The node program is started from its path: it runs at once and logs in to the server
    // loginTime later. Starting it while it runs changes nothing but the count.
    void startProgram(const std::string& path);
    void recordNewCopy();
    // Brings the state up to the clock: a started node logs in once its time has come.
    void settle();
    void recordPowerOff();

    const SimulatedNodeState& state() const { return m_state; }
    const SimulatedNodeSetup& setup() const { return m_setup; }
    Clock& clock() { return m_clock; }

    // Time a connection attempt takes, and a time-out, in the clock's time.
    static constexpr Clock::Duration connectTime{1000};
    static constexpr Clock::Duration timeoutTime{5000};
    // A started node program's log-in to the EchoLink server.
    static constexpr Clock::Duration loginTime{8000};
    // How long a caller waits on a call left unanswered before it gives up, as the automation
    // layer does on Windows.
    static constexpr Clock::Duration unansweredLimit{std::chrono::minutes(2)};

private:
    void enter(const char* operation);
    void requireRunning() const;
    bool isKnown(const std::string& name) const;
    bool isUnreachable(const std::string& name) const;
    std::vector<std::string> directory() const;
    void changed();
    template <typename F> void raise(F&& deliver);

    SimulatedNodeSetup m_setup;
    Clock& m_clock;
    SimulatedNodeState m_state;
    bool m_sendingLocal = false;
    std::vector<HostEvents*> m_listeners;
    std::map<int, std::function<void()>> m_observers;
    int m_nextObserver = 1;
    struct Fault
    {
        std::int32_t number;
        int remaining; // 0: always
    };
    std::map<std::string, Fault> m_faults;
    std::int32_t m_goneError = 0; // what a call on a program that no longer runs fails with
    std::optional<Clock::TimePoint> m_hungUntil;
    std::optional<Clock::TimePoint> m_loginAt;
};

} // namespace pg::sim
