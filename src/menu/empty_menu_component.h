#pragma once
// `TestCompression`: a menu component with no behaviour. The class keeps the name scene files give it;
// the file is named for what it is, so that no tool or reader takes it for a test.

#include "platform/engine/component.h"

class TestCompression : public engine::Component {};
