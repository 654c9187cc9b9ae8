#pragma once
// A scroll bar stand-in with no behaviour of its own.

#include "platform/engine/component.h"

class fakeScrollBar : public engine::Component {};
