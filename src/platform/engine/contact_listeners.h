#pragma once
// A program-wide count of the components taking trigger or collision callbacks that have joined an
// object. The physics world remembers it for a touching pair found without listeners: while the count
// stands still, the pair still has none and its events need no look at the objects.

#include <cstdint>

namespace engine {

uint64_t contactListenersJoined();

}  // namespace engine
