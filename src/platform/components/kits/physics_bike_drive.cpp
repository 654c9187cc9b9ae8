/*
 * Passes the input to the BikeDynamics on the bike's own object and copies back its state; the
 * time step is unused.
 */
#include "platform/components/kits/physics_bike_drive.h"

#include "platform/components/kits/bike_dynamics.h"
#include "platform/engine/game_object.h"

void PhysicsBikeDrive::step(const BikeDriveInput& input, float, engine::Transform& bike, BikeDriveState& state) const {
    BikeDynamics* dynamics = bike.gameObject().getComponent<BikeDynamics>();
    // Without one, the caller's state stays unchanged.
    if (!dynamics) return;
    dynamics->setInput(input);
    state = dynamics->state();
}
