#pragma once

#include <string>

namespace pg::host {

// The node list object; its default member, indexed from 1, yields a text.
class NodeList
{
public:
    virtual ~NodeList() = default;
    virtual std::string Item(int index) = 0;
};

} // namespace pg::host
