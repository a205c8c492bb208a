#pragma once

#include <unknwn.h>

namespace standin {

// Creates the stand-in's objects for its registered classes: the node program's two, and the
// control the tests steer the server with.
HRESULT createNodeMain(REFIID iid, void** object);
HRESULT createStationSettings(REFIID iid, void** object);
HRESULT createControl(REFIID iid, void** object);

} // namespace standin
