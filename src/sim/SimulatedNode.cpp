/*
 * Simulates the node program as a state driven from two sides: automation operations (the
 * capitalised names) called through the host's handles, and world-side calls (stations connecting,
 * audio, log-in, closing, crashing, hanging) made by the simulator. Every automation operation
 * starts in enter(), which first applies a due log-in, then fails if the program is not running,
 * waits out a hang up to unansweredLimit, and applies any injected fault. Any change reaches
 * observers through changed(), while raise() sends HostEvents to listeners only while the program
 * runs. Time passes only through the shared Clock's waitFor, so connection attempts and playback
 * advance the same clock that log-in and hangs are measured against.
 */
#include "sim/SimulatedNode.h"

#include "host/HostError.h"
#include "sim/WaveFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace pg::sim {

using host::Clock;
using host::HostError;
using host::HostEvents;
namespace errnum = host::errnum;

namespace {

// Case-insensitive ASCII comparison: lengths must match, then each byte is compared after toupper.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool containsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, name); });
}

// A made-up but stable address for a connected station, as the node program reports one.
std::string addressOf(const std::string& name)
{
    unsigned hash = 0;
    for (unsigned char c : name) {
        hash = hash * 31 + std::toupper(c);
    }
    return "44." + std::to_string(hash % 256) + "." + std::to_string(hash / 256 % 256) + "." +
           std::to_string(hash / 65536 % 254 + 1);
}

} // namespace

SimulatedNode::SimulatedNode(SimulatedNodeSetup setup, Clock& clock) : m_setup(std::move(setup)), m_clock(clock)
{
    m_state.callsign = m_setup.callsign;
    m_state.name = m_setup.name;
    m_state.location = m_setup.location;
    m_state.loggedIn = m_setup.loggedIn;
}

const std::vector<std::string>& SimulatedNode::operationNames()
{
    // These are the operation names enter() is called with, hence the keys injectFault matches;
    // CommitName enters as "CommitSettings".
    static const std::vector<std::string> names = {
        "ConnectTo", "DisconnectAll", "SetTransmit", "GetConnectionCount", "IsConnectedTo", "GetNodeList",
        "NodeListItem", "PlayWaveFile", "GetStationSettings", "GetBusy", "SetBusy", "SendChatText",
        "GetListenOnly", "SetListenOnly", "GetCallsign", "GetName", "SetName", "CommitSettings", "GetLocation"};
    return names;
}

void SimulatedNode::addListener(HostEvents* listener)
{
    // A pointer already held is not added twice, so one listener never hears an event twice.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void SimulatedNode::removeListener(HostEvents* listener)
{
    // Removes every copy of the pointer; a pointer not held changes nothing.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

int SimulatedNode::addObserver(std::function<void()> observer)
{
    // Ids start at 1 and are never reused, so removing a stale id cannot remove a newer observer.
    const int id = m_nextObserver++;
    m_observers.emplace(id, std::move(observer));
    return id;
}

void SimulatedNode::removeObserver(int id)
{
    m_observers.erase(id);
}

void SimulatedNode::changed()
{
    // Iterates a copy so an observer may add or remove observers while being notified; one removed
    // meanwhile is skipped, one added meanwhile is not called this round.
    const auto observers = m_observers;
    for (const auto& [id, observer] : observers) {
        if (m_observers.count(id) != 0) {
            observer();
        }
    }
}

template <typename F> void SimulatedNode::raise(F&& deliver)
{
    // While the program is not running nothing is delivered, which is why terminateProgram and
    // crash raise no events.
    if (!m_state.running) {
        return;
    }
    // A listener may detach (or a handle be destroyed) while an event is being delivered.
    const auto listeners = m_listeners;
    for (HostEvents* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) {
            deliver(*listener);
        }
    }
}

void SimulatedNode::requireRunning() const
{
    if (!m_state.running) {
        // A zero m_goneError falls back to RemoteMachineUnavailable.
        throw HostError(m_goneError != 0 ? m_goneError : errnum::RemoteMachineUnavailable,
                        "the node program is not running");
    }
}

void SimulatedNode::enter(const char* operation)
{
    // Order matters: a log-in that has come due counts before the running check, so a call just
    // after loginTime already sees the node logged in.
    settle();
    requireRunning();
    if (isHung()) {
        // The wait is capped at unansweredLimit. A 30 s hang makes the call wait 30 s and then
        // proceed; a 5 min hang makes it wait 2 min and fail with RpcCallFailed.
        const Clock::Duration left =
            std::chrono::duration_cast<Clock::Duration>(*m_hungUntil - m_clock.now());
        m_clock.waitFor(std::min(left, unansweredLimit));
        settle();
        requireRunning(); // ended from outside while the call waited
        if (isHung()) {
            throw HostError(errnum::RpcCallFailed, std::string(operation) + " left unanswered");
        }
    }
    auto fault = m_faults.find(operation);
    if (fault == m_faults.end()) {
        return;
    }
    const std::int32_t number = fault->second.number;
    // remaining 0 never counts down, so the fault stays until cleared. With count 3 the calls see
    // 3→2, 2→1 and 1→0, then the entry is erased: exactly three failures.
    if (fault->second.remaining > 0 && --fault->second.remaining == 0) {
        m_faults.erase(fault);
    }
    throw HostError(number, std::string("injected fault in ") + operation);
}

void SimulatedNode::injectFault(const std::string& operation, std::int32_t number, int count)
{
    // Replaces any fault already set for the operation; a negative count is clamped to 0, which
    // means always.
    m_faults[operation] = Fault{number, std::max(0, count)};
}

void SimulatedNode::clearFaults()
{
    m_faults.clear();
}

bool SimulatedNode::isKnown(const std::string& name) const
{
    return containsName(directory(), name);
}

bool SimulatedNode::isUnreachable(const std::string& name) const
{
    return containsName(m_setup.unreachable, name);
}

std::vector<std::string> SimulatedNode::directory() const
{
    // Order is conferences, then stations, then unreachable names not already listed (ignoring
    // case); this order defines NodeListItem's indices. Duplicates between conferences and
    // stations are kept.
    std::vector<std::string> all = m_setup.conferences;
    all.insert(all.end(), m_setup.stations.begin(), m_setup.stations.end());
    for (const std::string& name : m_setup.unreachable) {
        if (!containsName(all, name)) {
            all.push_back(name);
        }
    }
    return all;
}

void SimulatedNode::ConnectTo(const std::string& name, bool)
{
    enter("ConnectTo");
    if (!m_state.loggedIn) {
        throw HostError(errnum::NotLoggedIn, "not logged in");
    }
    if (!isKnown(name)) {
        throw HostError(errnum::ConferenceNotFound, name + " not found");
    }
    // Already connected: returns without waiting or raising an event.
    if (containsName(m_state.connections, name)) {
        return;
    }
    if (isUnreachable(name)) {
        // An unreachable name costs the full timeoutTime on the clock before the call fails.
        m_clock.waitFor(timeoutTime);
        throw HostError(errnum::ConnectTimeoutOrBusy, name + " does not answer");
    }
    m_clock.waitFor(connectTime);
    // Without this check, a program closed or crashed during the wait would still record a
    // connection.
    requireRunning(); // the program may have been closed while the call was waiting
    // The node reports the name as its directory spells it.
    const auto all = directory();
    // The dereference relies on the isKnown check above finding the name in the same directory;
    // the stored and reported name is the directory's spelling, so "ab1cd" becomes "AB1CD".
    const std::string call = *std::find_if(all.begin(), all.end(), [&](const std::string& n) { return sameName(n, name); });
    m_state.connections.push_back(call);
    raise([&](HostEvents& l) { l.Connected(call, call, addressOf(call)); });
    changed();
}

void SimulatedNode::DisconnectAll()
{
    enter("DisconnectAll");
    dropLink();
}

void SimulatedNode::SetTransmit(bool on)
{
    enter("SetTransmit");
    m_state.transmit = on;
    changed();
}

std::int32_t SimulatedNode::GetConnectionCount()
{
    enter("GetConnectionCount");
    return static_cast<std::int32_t>(m_state.connections.size());
}

std::int32_t SimulatedNode::IsConnectedTo(const std::string& name)
{
    enter("IsConnectedTo");
    return containsName(m_state.connections, name) ? 1 : 0;
}

void SimulatedNode::GetNodeList()
{
    enter("GetNodeList");
}

std::string SimulatedNode::NodeListItem(int index)
{
    enter("NodeListItem");
    if (!m_state.loggedIn) {
        throw HostError(errnum::NotLoggedIn, "node list unavailable: not logged in");
    }
    const auto all = directory();
    // The index is 1-based: valid values run 1..size, so 0 or size+1 fail with
    // SubscriptOutOfRange.
    if (index < 1 || index > static_cast<int>(all.size())) {
        throw HostError(errnum::SubscriptOutOfRange, "node list index out of range");
    }
    return all[static_cast<std::size_t>(index - 1)];
}

void SimulatedNode::PlayWaveFile(const std::string& path, bool)
{
    enter("PlayWaveFile");
    const WaveInfo info = readWaveInfo(path);
    if (!info.readable) {
        throw HostError(errnum::FileNotFound, path + " not found");
    }
    if (!info.isNodeFormat()) {
        throw HostError(errnum::WaveFormatRejected, path + " is not 8 kHz, 8 bit, mono");
    }
    // Only the file name is recorded, and before the wait, so observers see the file listed while
    // it plays; the call then holds the clock for the file's duration.
    m_state.played.push_back(std::filesystem::path(path).filename().string());
    changed();
    m_clock.waitFor(Clock::Duration(info.durationMs()));
}

void SimulatedNode::GetStationSettings()
{
    enter("GetStationSettings");
}

std::int32_t SimulatedNode::GetBusy()
{
    enter("GetBusy");
    return m_state.busy ? 1 : 0;
}

void SimulatedNode::SetBusy(bool on)
{
    enter("SetBusy");
    setBusyByUser(on);
}

void SimulatedNode::SendChatText(const std::string& text)
{
    enter("SendChatText");
    m_state.chat.push_back(text);
    changed();
}

std::int16_t SimulatedNode::GetListenOnly()
{
    enter("GetListenOnly");
    return m_state.listenOnly ? 1 : 0;
}

void SimulatedNode::SetListenOnly(bool on)
{
    enter("SetListenOnly");
    setListenOnlyByUser(on);
}

std::string SimulatedNode::GetCallsign()
{
    enter("GetCallsign");
    return m_state.callsign;
}

std::string SimulatedNode::GetName()
{
    enter("GetName");
    return m_state.name;
}

void SimulatedNode::SetName()
{
    enter("SetName");
}

void SimulatedNode::CommitName(const std::string& name)
{
    enter("CommitSettings");
    setName(name);
}

std::string SimulatedNode::GetLocation()
{
    enter("GetLocation");
    return m_state.location;
}

bool SimulatedNode::stationConnects(const std::string& callsign)
{
    // Refused when not running, not logged in, busy or given an empty callsign. An already
    // connected callsign returns true with no second event; the callsign is stored as given, not
    // as the directory spells it.
    if (!m_state.running || !m_state.loggedIn || m_state.busy || callsign.empty()) {
        return false;
    }
    if (!containsName(m_state.connections, callsign)) {
        m_state.connections.push_back(callsign);
        raise([&](HostEvents& l) { l.Connected(callsign, callsign, addressOf(callsign)); });
        changed();
    }
    return true;
}

void SimulatedNode::dropLink()
{
    // The list is cleared before the events go out, so a listener asking for the count during
    // Disconnected sees zero. changed() fires even when nothing was connected.
    const auto dropped = m_state.connections;
    m_state.connections.clear();
    for (const std::string& call : dropped) {
        raise([&](HostEvents& l) { l.Disconnected(call); });
    }
    changed();
}

void SimulatedNode::setLocalReceive(bool on)
{
    if (!m_state.running || on == m_state.localReceive) {
        return;
    }
    m_state.localReceive = on;
    if (on) {
        raise([](HostEvents& l) { l.CarrierDetect(true); });
        // In listen-only mode the node keeps local audio off the network.
        m_sendingLocal = !m_state.listenOnly;
        if (m_sendingLocal) {
            raise([](HostEvents& l) { l.TX(true); });
        }
    } else {
        if (m_sendingLocal) {
            m_sendingLocal = false;
            raise([](HostEvents& l) { l.TX(false); });
        }
        raise([](HostEvents& l) { l.CarrierDetect(false); });
    }
    changed();
}

void SimulatedNode::setNetworkReceive(bool on)
{
    if (!m_state.running || on == m_state.networkReceive) {
        return;
    }
    m_state.networkReceive = on;
    // Network audio keys the local transmitter for as long as it lasts.
    raise([on](HostEvents& l) { l.RX(on); });
    // ptt follows network audio and PTT is raised each time network receive changes, whatever ptt
    // was before.
    m_state.ptt = on;
    raise([on](HostEvents& l) { l.PTT(on); });
    changed();
}

void SimulatedNode::setPtt(bool on)
{
    if (!m_state.running || on == m_state.ptt) {
        return;
    }
    m_state.ptt = on;
    raise([on](HostEvents& l) { l.PTT(on); });
    changed();
}

void SimulatedNode::setCarrier(bool on)
{
    if (!m_state.running || on == m_state.carrier) {
        return;
    }
    m_state.carrier = on;
    raise([on](HostEvents& l) { l.CarrierDetect(on); });
    changed();
}

void SimulatedNode::receiveChat(const std::string& line)
{
    if (!m_state.running) {
        return;
    }
    m_state.chatReceived.push_back(line);
    raise([&](HostEvents& l) { l.ChatTextReceived(line); });
    changed();
}

void SimulatedNode::setLoggedIn(bool on)
{
    // Cancels a pending log-in from startProgram, so a later settle() cannot undo this setting;
    // logging out drops every connection with Disconnected events.
    m_loginAt.reset();
    m_state.loggedIn = on;
    if (!on) {
        dropLink();
    }
    changed();
}

void SimulatedNode::setCallsign(const std::string& callsign)
{
    m_state.callsign = callsign;
    changed();
}

void SimulatedNode::setName(const std::string& name)
{
    m_state.name = name;
    changed();
}

void SimulatedNode::setLocation(const std::string& location)
{
    m_state.location = location;
    changed();
}

void SimulatedNode::setBusyByUser(bool on)
{
    m_state.busy = on;
    changed();
}

void SimulatedNode::setListenOnlyByUser(bool on)
{
    m_state.listenOnly = on;
    changed();
}

void SimulatedNode::closeProgram()
{
    if (!m_state.running) {
        return;
    }
    // Closing is raised while the program still counts as running, since raise() delivers nothing
    // afterwards.
    raise([](HostEvents& l) { l.Closing(); });
    terminateProgram();
}

void SimulatedNode::terminateProgram()
{
    if (m_state.running) {
        // Set only on the transition from running; crash() overwrites it afterwards, which is why
        // it must call this first.
        m_goneError = errnum::RemoteMachineUnavailable;
    }
    m_hungUntil.reset();
    m_loginAt.reset();
    m_state.running = false;
    m_state.connections.clear();
    // Connections are cleared without Disconnected events; loggedIn is left as it was, and
    // startProgram resets it.
    m_state.transmit = m_state.localReceive = m_state.networkReceive = m_state.ptt = m_state.carrier = false;
    m_sendingLocal = false;
    changed();
}

void SimulatedNode::crash()
{
    if (!m_state.running) {
        return;
    }
    terminateProgram();
    m_goneError = errnum::RpcCallFailed;
}

void SimulatedNode::hang(Clock::Duration span)
{
    if (!m_state.running) {
        return;
    }
    // The hang runs from now; a later hang replaces the end time rather than extending it.
    m_hungUntil = m_clock.now() + span;
    changed();
}

bool SimulatedNode::isHung()
{
    // An expired hang is cleared here, so isHung is also what ends a hang.
    if (m_hungUntil && m_clock.now() >= *m_hungUntil) {
        m_hungUntil.reset();
    }
    return m_hungUntil.has_value();
}

void SimulatedNode::startProgram(const std::string& path)
{
    // The count and path change on every start, even while the program is already running.
    ++m_state.starts;
    m_state.startedFrom = path;
    if (!m_state.running) {
        // A fresh process: no connection, no mode left from the one that went.
        m_state.running = true;
        m_state.loggedIn = false;
        m_state.busy = false;
        m_state.listenOnly = false;
        m_goneError = 0;
        // The log-in is only scheduled: settle() applies it. Started at 08:00:00, ConnectTo fails
        // with NotLoggedIn until 08:00:08.
        m_loginAt = m_clock.now() + loginTime;
    }
    changed();
}

void SimulatedNode::recordNewCopy()
{
    ++m_state.newCopies;
    changed();
}

void SimulatedNode::settle()
{
    // Applies only while running; enter() calls this before each operation and again after a hang
    // wait.
    if (m_loginAt && m_state.running && m_clock.now() >= *m_loginAt) {
        m_loginAt.reset();
        m_state.loggedIn = true;
        changed();
    }
}

void SimulatedNode::recordPowerOff()
{
    // Only records the flag; running and connections are left unchanged.
    m_state.poweredOff = true;
    changed();
}

} // namespace pg::sim
