#pragma once

#include "host/NodeList.h"
#include "host/win/Apartment.h"
#include "host/win/DispatchObject.h"

namespace pg::host::win {

// The node list object; entries are read through its default member.
class ComNodeList : public NodeList
{
public:
    ComNodeList(ComPtr<IDispatch> object, const CallLimits& limits);
    std::string Item(int index) override;

private:
    Apartment m_apartment;
    DispatchObject m_object;
};

} // namespace pg::host::win
