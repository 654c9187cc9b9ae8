#pragma once
// On a trigger of the vehicle: city roads switch the vehicle's (and its trailer's) shadow objects on
// while the vehicle is on them. Levels 1, 2, 5, 7 and 9 have no trailer shadow.

#include "platform/engine/component.h"

class shadowControll : public engine::Component {
public:
    engine::Ref<engine::GameObject> truckShadow;    ///< tagged "truckShadow", 2 s after Start
    engine::Ref<engine::GameObject> trailerShadow;  ///< tagged "trailerShadow", where the level has one
    bool activateTrigger = false;                   ///< the shadows have been looked up

    void Start() override;
    void assignGameObjects();
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// The level of scene index `index` has no trailer.
    static bool withoutTrailer(int index);

private:
    void show(bool on);
};
