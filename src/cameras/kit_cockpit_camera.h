#pragma once
// Marks, inside a vehicle, where the dashboard view's camera sits (its local pose under the vehicle).

#include "platform/engine/component.h"

class KitCockpit_Camera : public engine::Component {};
