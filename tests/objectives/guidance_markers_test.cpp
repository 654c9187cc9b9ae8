/*
 * Checks the arrows, ground markers and action camera that guide the rider. Each test builds its
 * own objects, places a target or the bike, steps frames and compares position, rotation, scale or
 * texture offset with values worked out by hand. Apart from the common world the tests share no
 * setup, but the chain test reads a count held by the class itself and not by one object.
 */
#include <gtest/gtest.h>

#include "objectives/checkpoints1.h"
#include "objectives/disable_this_gameobject.h"
#include "objectives/look_at_dest.h"
#include "objectives/objective_projector_script.h"
#include "objectives/projector_script.h"
#include "objectives/road_arrow_move.h"
#include "platform/components/physics/box_collider.h"
#include "objective_world.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class GuidanceMarkers : public testsupport::ObjectiveWorld {};

TEST_F(GuidanceMarkers, SmoothArrowTurnsOnlyAboutUpAndSnappingArrowTilts) {
    engine::GameObject* target = eng.createObject("Target");
    // Seen from the origin this is a yaw of 90 degrees and 45 degrees upwards. The smooth arrow
    // must ignore the height; its first frame covers 6 / 60 of the 90 degrees, which is 9.
    target->transform().setPosition({10, 10, 0});  // to the right and above
    auto* smooth = eng.createObject("Smooth")->addComponent<lookAtDest>();
    auto* snap = eng.createObject("Snap")->addComponent<lookAtDest>();
    snap->smooth = false;
    smooth->Target = target;
    snap->Target = target;
    frames(1);
    // One frame of 1/60 s at damping 6 covers a tenth of the way.
    EXPECT_NEAR(smooth->transform().eulerAngles().y, 9, 0.5);
    // If each frame closes a tenth of the remaining angle, 90 degrees shrink to far less than the
    // 0.1 allowed below.
    frames(120);
    const Vector3 e = smooth->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90, 0.1);
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    const Vector3 toTarget = Vector3{10, 10, 0}.normalized();
    EXPECT_NEAR(Vector3::angle(snap->transform().forward(), toTarget), 0, 0.01);

    smooth->Target = nullptr;  // no target: the arrow keeps its rotation
    const Quaternion held = smooth->transform().rotation();
    frames(5);
    EXPECT_EQ(smooth->transform().rotation(), held);
}

TEST_F(GuidanceMarkers, ObjectiveMarkerGrowsForASecondThenShrinks) {
    eng.time().fixedDeltaTime = 0.02f;
    engine::GameObject* goal = eng.createObject("Goal");
    goal->transform().setPosition({5, 0, 7});
    auto* marker = eng.createObject("Marker")->addComponent<ObjectiveProjectorScript>();
    marker->transform().setPosition({0, 30, 0});
    marker->objectiveTransform = goal;
    // A frame of zero length runs Start without advancing the counter. The marker takes x and z
    // from the goal and keeps its own height of 30.
    frames(1, 0.0f);  // Start, no time
    EXPECT_EQ(marker->transform().position(), (Vector3{5, 30, 7}));
    // Frame and fixed step are both 0.02 s, so 50 frames make 50 steps and one second of growth.
    // The counter is used directly as the x and z scale, while y stays at 0.01.
    for (int i = 0; i < 50; ++i) frames(1, 0.02f);
    EXPECT_NEAR(marker->counter, 250, 1e-3);
    EXPECT_EQ(marker->transform().localScale, (Vector3{250, 0.01f, 250}));
    for (int i = 0; i < 50; ++i) frames(1, 0.02f);
    EXPECT_NEAR(marker->counter, 150, 4.01);  // back down, within a step or two of where it began
}

TEST_F(GuidanceMarkers, ProjectorHoversOverTheRiderUpsideDown) {
    auto* projector = eng.createObject("Projector")->addComponent<ProjectorScript>();
    bike->transform().setPosition({3, 1, 4});
    bike->transform().setEulerAngles({0, 30, 0});
    projector->followPlayer(bike);
    // The height is 250 above the bike's y of 1. Later steps follow x and z only: the bike rises
    // to 5 and the projector stays at 251.
    EXPECT_EQ(projector->transform().position(), (Vector3{3, 251, 4}));
    frames(1);
    EXPECT_NEAR(Quaternion::angle(projector->transform().rotation(), Quaternion::euler(180, 30, 0)), 0, 0.01);
    bike->transform().setPosition({8, 5, -2});
    // 13 frames of 1/60 s are 0.217 s, just past the 0.2 s between follow steps; 11 would be too
    // few.
    frames(13);  // the next follow step, 0.2 s later
    EXPECT_EQ(projector->transform().position(), (Vector3{8, 251, -2}));
    projector->followPlayer(nullptr);  // no rider: nothing changes
    EXPECT_EQ(projector->transform().position(), (Vector3{8, 251, -2}));
}

TEST_F(GuidanceMarkers, SecondChainClassPointsAtItsFirstTargetAndOpensOnlyWithOneChild) {
    auto* arrow = eng.createObject("Arrow")->addComponent<lookAtDest>();
    engine::GameObject* spot = eng.createObject("Spot");
    engine::Collider* trigger = spot->addComponent<engine::Collider>();
    auto* chain = eng.createObject("Chain1")->addComponent<Checkpoints1>();
    chain->parkingSpot = {spot};
    engine::GameObject* first = eng.createObject("First");
    first->transform().setParent(&chain->transform());
    // Both children are attached before the first frame, so the chain finds them when it starts:
    // the count becomes 2, the arrow gets the first child, and the parking trigger is switched
    // off.
    eng.createObject("Second")->transform().setParent(&chain->transform());
    frames(2);
    EXPECT_EQ(Checkpoints1::checkpointCount, 2);
    EXPECT_EQ(arrow->Target.get(), first);
    EXPECT_FALSE(trigger->enabled());
    // One child is left after this, yet the parking trigger stays off: removing a child is not
    // enough to open the spot.
    eng.destroy(first);
    frames(2);
    EXPECT_FALSE(trigger->enabled()) << "nothing advances the count of the second chain class";
}

TEST_F(GuidanceMarkers, ActionCameraStartsAgainFromItsFirstPose) {
    engine::GameObject* cam = eng.createObject("ActionCamera");
    cam->transform().setPosition({0, 5, -20});
    // Switched off before the component is added, so its timing and the bike's position are in
    // place when it first becomes active.
    cam->setActive(false);
    auto* action = cam->addComponent<DisableThisGameobject>();
    action->time = 0.5f;
    action->cameraFollowSpeed = 6;
    bike->transform().setPosition({0, 0, 0});
    cam->setActive(true);
    // 20 frames are 0.33 s, inside the 0.5 s the camera stays on; the next 20 bring it to 0.67 s,
    // and it has switched itself off.
    frames(20);
    EXPECT_TRUE(action->isLookAtPlayer);
    const float start = Vector3::distance({0, 5, -20}, {0, 0, 0});
    EXPECT_LT(Vector3::distance(cam->transform().position(), {0, 0, 0}), start - 1);  // closes in on the bike
    frames(20);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_TRUE(action->isSecondTime);
    cam->setActive(true);
    // No frame is stepped after the camera is switched on again, so the first pose must be
    // restored by the activation itself.
    EXPECT_EQ(cam->transform().position(), (Vector3{0, 5, -20}));
    EXPECT_NEAR(Vector3::angle(cam->transform().forward(), Vector3::forward()), 0, 1e-3);
}

TEST_F(GuidanceMarkers, RoadArrowScrollsItsRenderersTextureWithGameTime) {
    engine::GameObject* road = eng.createObject("RoadArrow");
    auto* shape = road->addComponent<engine::BoxCollider>();
    shape->isTrigger = true;
    // The offset is read back below through the same material name, so the arrow has to scroll
    // this shared material and not a copy of it.
    shape->material = eng.materials().get("ArrowStripes");
    auto* arrow = road->addComponent<RoadArrowMove>();
    frames(1);
    ASSERT_TRUE(arrow->rend);
    run(2);
    // The offset follows the engine's clock and not the time since the arrow started, so the test
    // reads the clock: at 2 s the offset would be -1.
    const float t = eng.time().time();
    EXPECT_NEAR(eng.materials().get("ArrowStripes")->mainTextureOffset.x, -t * 0.5f, 1e-4f);
    EXPECT_EQ(eng.materials().get("ArrowStripes")->mainTextureOffset.y, 0);
}

}  // namespace
