/*
 * Adapts the host automation interfaces onto one SimulatedNode: each handle keeps only a reference
 * to the node and forwards every call to it, so a call made through any handle passes the node's
 * checks (not running, hung, injected faults) and changes the same state. Only the main object
 * registers an event listener, and it keeps at most one, moving it on the node as it is replaced.
 * Handles for the node list and station settings are made only after the node has accepted the
 * matching call, so a failing call yields no handle.
 */
#include "sim/SimulatedHost.h"

#include "host/HostEvents.h"
#include "sim/SimulatedNode.h"

namespace pg::sim {

using host::HostEvents;
using host::MainObject;
using host::NodeList;
using host::StationSettings;

namespace {

class SimulatedNodeList : public NodeList
{
public:
    explicit SimulatedNodeList(SimulatedNode& node) : m_node(node) {}
    std::string Item(int index) override { return m_node.NodeListItem(index); }

private:
    SimulatedNode& m_node;
};

class SimulatedStationSettings : public StationSettings
{
public:
    explicit SimulatedStationSettings(SimulatedNode& node) : m_node(node) {}
    std::string GetCallsign() override { return m_node.GetCallsign(); }
    std::string GetName() override { return m_node.GetName(); }
    // The node is asked first so that a stopped, hung or faulted program fails the call before
    // anything is stored; the new name reaches the node only when CommitSettings follows.
    void SetName(const std::string& name) override
    {
        m_node.SetName();
        m_pendingName = name;
        m_hasPending = true;
    }
    // The pending name is cleared only after CommitName returns, so a commit that throws keeps it
    // for a retry; with nothing pending the node's current name is committed again, which still
    // puts the call through the node's checks.
    void CommitSettings(bool) override
    {
        if (m_hasPending) {
            m_node.CommitName(m_pendingName);
            m_hasPending = false;
        } else {
            m_node.CommitName(m_node.state().name);
        }
    }
    std::string GetLocation() override { return m_node.GetLocation(); }

private:
    SimulatedNode& m_node;
    std::string m_pendingName;
    bool m_hasPending = false;
};

class SimulatedMainObject : public MainObject
{
public:
    explicit SimulatedMainObject(SimulatedNode& node) : m_node(node) {}
    // Detaching here keeps the node from holding a pointer to a listener owned by a destroyed
    // handle.
    ~SimulatedMainObject() override { setListener(nullptr); }

    // Replaces any previous listener; passing nullptr only detaches. The node ignores a pointer it
    // already holds.
    void setListener(HostEvents* listener) override
    {
        if (m_listener != nullptr) {
            m_node.removeListener(m_listener);
        }
        m_listener = listener;
        if (m_listener != nullptr) {
            m_node.addListener(m_listener);
        }
    }

    void ConnectTo(const std::string& name, bool flag) override { m_node.ConnectTo(name, flag); }
    void DisconnectAll() override { m_node.DisconnectAll(); }
    void SetTransmit(bool on) override { m_node.SetTransmit(on); }
    std::int32_t GetConnectionCount() override { return m_node.GetConnectionCount(); }
    std::int32_t IsConnectedTo(const std::string& name) override { return m_node.IsConnectedTo(name); }
    std::unique_ptr<NodeList> GetNodeList() override
    {
        // Checked first: if the node refuses GetNodeList, the exception leaves before a list
        // handle is created.
        m_node.GetNodeList();
        return std::make_unique<SimulatedNodeList>(m_node);
    }
    void PlayWaveFile(const std::string& path, bool flag) override { m_node.PlayWaveFile(path, flag); }
    std::unique_ptr<StationSettings> GetStationSettings() override
    {
        m_node.GetStationSettings();
        return std::make_unique<SimulatedStationSettings>(m_node);
    }
    std::int32_t GetBusy() override { return m_node.GetBusy(); }
    void SetBusy(bool on) override { m_node.SetBusy(on); }
    void SendChatText(const std::string& text) override { m_node.SendChatText(text); }
    std::int16_t GetListenOnly() override { return m_node.GetListenOnly(); }
    void SetListenOnly(bool on) override { m_node.SetListenOnly(on); }

private:
    SimulatedNode& m_node;
    HostEvents* m_listener = nullptr;
};

} // namespace

std::unique_ptr<MainObject> SimulatedHost::createMainObject()
{
    return std::make_unique<SimulatedMainObject>(m_node);
}

// Unlike GetStationSettings on the main object, this hands out a settings handle without calling
// the node.
std::unique_ptr<StationSettings> SimulatedHost::createStationSettings()
{
    return std::make_unique<SimulatedStationSettings>(m_node);
}

} // namespace pg::sim
