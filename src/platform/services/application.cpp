/*
 * Turns a network reachability value into a short constant string, giving a question mark for a
 * value outside the enum.
 */
#include "platform/services/application.h"

namespace engine {

const char* reachabilityName(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable: return "none";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "carrier";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "local";
    }
    return "?";
}

}  // namespace engine
