#pragma once
// An animation hook with no behaviour of its own.

#include "platform/engine/component.h"

class csAnimationPlay : public engine::Component {};
