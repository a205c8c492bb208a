#pragma once

#include <string>

namespace pg::host {

// Events of the node program's main object. Flags are true when a state begins, false when it ends.
class HostEvents
{
public:
    virtual ~HostEvents() = default;
    virtual void Closing() {}
    virtual void Disconnected(const std::string& sText) { (void)sText; }
    virtual void Connected(const std::string& sCall, const std::string& sName, const std::string& sAddr)
    {
        (void)sCall;
        (void)sName;
        (void)sAddr;
    }
    virtual void RX(bool bRX) { (void)bRX; }
    virtual void PTT(bool bPTT) { (void)bPTT; }
    virtual void TX(bool bTX) { (void)bTX; }
    virtual void CarrierDetect(bool bCD) { (void)bCD; }
    virtual void ChatTextReceived(const std::string& sText) { (void)sText; }
};

} // namespace pg::host
