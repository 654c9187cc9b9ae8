#pragma once
// The three values the dashboard display shows (RPM, KMH, Gear); the car kit's vehicle controller
// writes them through its dashboard link.

#include "platform/components/kits/car_dashboard.h"

class KitDashboardInputs : public CarDashboard {};
