/*
 * Reads a node list entry by calling the object's default member with the index, as list(i) would,
 * and returns the result as text.
 */
#include "host/win/ComNodeList.h"

#include <utility>

namespace pg::host::win {

ComNodeList::ComNodeList(ComPtr<IDispatch> object, const CallLimits& limits)
    : m_object(std::move(object), limits)
{
}

std::string ComNodeList::Item(int index)
{
    std::vector<Variant> arguments;
    arguments.push_back(Variant::int32(index));
    return m_object.callDefault(std::move(arguments)).toText();
}

} // namespace pg::host::win
