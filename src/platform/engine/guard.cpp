/*
 * Builds and logs the messages for the guard macros. Nothing here stops the caller: each function
 * returns to the macro, which decides whether to leave the guarded function. An empty required
 * reference is logged as an error, the other cases as debug.
 */
#include "platform/engine/guard.h"

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/services/log.h"

namespace engine::guard {

void missing(const Component& self, const char* function, const std::string& what) {
    const std::string cls = self.className();
    self.log().error(cls + "." + function + " on " + self.gameObject().path() + ": " + cls + "." + what +
                     " is not set or was destroyed");
}

void skipped(const Component& self, const char* function, const std::string& what) {
    const std::string cls = self.className();
    self.log().debug(cls + "." + function + " on " + self.gameObject().path() + ": " + cls + "." + what +
                     " is not set; skipped");
}

// The index arrives signed, so -1 is printed as -1 and not as a huge unsigned number.
void noElement(const Component& self, const std::string& what, long long index, size_t size) {
    self.log().debug(self.className() + ": " + what + " has no element " + std::to_string(index) + " (it has " +
                     std::to_string(size) + ")");
}

void outOfRange(const Component& self, const char* indexExpr, long long index, const char* sizeExpr, size_t size) {
    self.log().debug(self.className() + ": " + indexExpr + " = " + std::to_string(index) + " is out of range (" +
                     sizeExpr + " = " + std::to_string(size) + ")");
}

std::string element(const char* list, long long index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

}  // namespace engine::guard
