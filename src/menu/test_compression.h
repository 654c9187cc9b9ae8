#pragma once
// A developer test component with no behaviour.

#include "platform/engine/component.h"

class TestCompression : public engine::Component {};
