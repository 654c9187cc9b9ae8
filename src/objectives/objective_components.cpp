/*
 * Puts the objective and hazard components into a registry from one explicit list. Each class
 * describes its fields and ops in its own source file with KICKSTAND_COMPONENT; the first block
 * here declares those descriptions and registerObjectiveComponents adds them one by one. The class
 * headers are not included, so a change to a component's members does not touch this file.
 */
#include "objectives/objective_components.h"

#include "platform/engine/registry.h"

// Each name in this block has its partner in the function below, in the same order, and a new
// component needs a line in both. The order is by character code, which puts capitals before small
// letters: WhenToEnable comes ahead of carOnTransporter.
KICKSTAND_DECLARE_COMPONENT(CameraChange);
KICKSTAND_DECLARE_COMPONENT(CheckPointsManager);
// ObjectiveSceneCheck compares Checkpoints, Checkpoints1, enterCheckpoint, enterCheckpoint1 and
// FinalDestination as plain strings, so renaming one of these classes means changing the check
// too; the compiler will not point it out.
KICKSTAND_DECLARE_COMPONENT(Checkpoints);
KICKSTAND_DECLARE_COMPONENT(Checkpoints1);
KICKSTAND_DECLARE_COMPONENT(DisableThisGameobject);
KICKSTAND_DECLARE_COMPONENT(Dreskel);
KICKSTAND_DECLARE_COMPONENT(FinalDestination);
KICKSTAND_DECLARE_COMPONENT(FlipTrig);
KICKSTAND_DECLARE_COMPONENT(GameCompleteFinalDestination);
KICKSTAND_DECLARE_COMPONENT(GateOpened);
KICKSTAND_DECLARE_COMPONENT(IsGrounded);
KICKSTAND_DECLARE_COMPONENT(ObjectiveProjectorScript);
KICKSTAND_DECLARE_COMPONENT(ObstacleCollision);
KICKSTAND_DECLARE_COMPONENT(PlayArrowAnimation);
KICKSTAND_DECLARE_COMPONENT(PlayParkAnimation);
KICKSTAND_DECLARE_COMPONENT(ProjectorScript);
KICKSTAND_DECLARE_COMPONENT(RoadArrowMove);
KICKSTAND_DECLARE_COMPONENT(StopBike);
KICKSTAND_DECLARE_COMPONENT(TriggerMotion);
KICKSTAND_DECLARE_COMPONENT(TurnActivation);
KICKSTAND_DECLARE_COMPONENT(VerticalStunt);
KICKSTAND_DECLARE_COMPONENT(WhenToEnable);
KICKSTAND_DECLARE_COMPONENT(carOnTransporter);
// carReset, carReset1 and carResetScript are separate classes, and IsGrounded searches for
// carReset alone.
KICKSTAND_DECLARE_COMPONENT(carReset);
KICKSTAND_DECLARE_COMPONENT(carReset1);
KICKSTAND_DECLARE_COMPONENT(carResetScript);
KICKSTAND_DECLARE_COMPONENT(checkPointReset);
KICKSTAND_DECLARE_COMPONENT(collisionScript);
KICKSTAND_DECLARE_COMPONENT(enterCheckpoint);
KICKSTAND_DECLARE_COMPONENT(enterCheckpoint1);
KICKSTAND_DECLARE_COMPONENT(fenceScript);
KICKSTAND_DECLARE_COMPONENT(lookAtDest);
KICKSTAND_DECLARE_COMPONENT(shadowControll);
KICKSTAND_DECLARE_COMPONENT(textActivate);
KICKSTAND_DECLARE_COMPONENT(truckflip);
KICKSTAND_DECLARE_COMPONENT(waterDestroy);

// A declaration above adds nothing by itself: a class without a line here is not registered by
// this function, although its own file still compiles.
void registerObjectiveComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, CameraChange);
    KICKSTAND_ADD_COMPONENT(registry, CheckPointsManager);
    KICKSTAND_ADD_COMPONENT(registry, Checkpoints);
    KICKSTAND_ADD_COMPONENT(registry, Checkpoints1);
    KICKSTAND_ADD_COMPONENT(registry, DisableThisGameobject);
    KICKSTAND_ADD_COMPONENT(registry, Dreskel);
    KICKSTAND_ADD_COMPONENT(registry, FinalDestination);
    KICKSTAND_ADD_COMPONENT(registry, FlipTrig);
    KICKSTAND_ADD_COMPONENT(registry, GameCompleteFinalDestination);
    KICKSTAND_ADD_COMPONENT(registry, GateOpened);
    KICKSTAND_ADD_COMPONENT(registry, IsGrounded);
    KICKSTAND_ADD_COMPONENT(registry, ObjectiveProjectorScript);
    KICKSTAND_ADD_COMPONENT(registry, ObstacleCollision);
    KICKSTAND_ADD_COMPONENT(registry, PlayArrowAnimation);
    KICKSTAND_ADD_COMPONENT(registry, PlayParkAnimation);
    KICKSTAND_ADD_COMPONENT(registry, ProjectorScript);
    KICKSTAND_ADD_COMPONENT(registry, RoadArrowMove);
    KICKSTAND_ADD_COMPONENT(registry, StopBike);
    KICKSTAND_ADD_COMPONENT(registry, TriggerMotion);
    KICKSTAND_ADD_COMPONENT(registry, TurnActivation);
    KICKSTAND_ADD_COMPONENT(registry, VerticalStunt);
    KICKSTAND_ADD_COMPONENT(registry, WhenToEnable);
    KICKSTAND_ADD_COMPONENT(registry, carOnTransporter);
    KICKSTAND_ADD_COMPONENT(registry, carReset);
    KICKSTAND_ADD_COMPONENT(registry, carReset1);
    KICKSTAND_ADD_COMPONENT(registry, carResetScript);
    KICKSTAND_ADD_COMPONENT(registry, checkPointReset);
    KICKSTAND_ADD_COMPONENT(registry, collisionScript);
    KICKSTAND_ADD_COMPONENT(registry, enterCheckpoint);
    KICKSTAND_ADD_COMPONENT(registry, enterCheckpoint1);
    KICKSTAND_ADD_COMPONENT(registry, fenceScript);
    KICKSTAND_ADD_COMPONENT(registry, lookAtDest);
    KICKSTAND_ADD_COMPONENT(registry, shadowControll);
    KICKSTAND_ADD_COMPONENT(registry, textActivate);
    KICKSTAND_ADD_COMPONENT(registry, truckflip);
    KICKSTAND_ADD_COMPONENT(registry, waterDestroy);
}
