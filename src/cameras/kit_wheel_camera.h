#pragma once
// Marks, inside a vehicle, where the wheel view's camera sits (its local pose under the vehicle).

#include "platform/engine/component.h"

class KitWheel_Camera : public engine::Component {};
