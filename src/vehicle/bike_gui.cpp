/*
 * Each frame, Update copies gear, speed and engine speed from the BikeController on the same
 * object into the HUD. Three static helpers turn the numbers into a needle angle, texts and a
 * colour without touching any component state. Start fills in whichever HUD references are still
 * empty, and Update skips those that remain so.
 */
#include "vehicle/bike_gui.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"

// 0 rpm gives -175, 3500 gives 0, and from 5300 up the needle stays at 90.
float BikeGUI::needleAngle(float engineRpm) { return engine::mathf::clamp(engineRpm / 20.0f - 175.0f, -180.0f, 90.0f); }

std::string BikeGUI::speedLabel(float speed) {
    // Printing the truncated value (not casting it) keeps any speed defined, and + 0.0 turns -0 into 0.
    char buf[64];
    // The largest float has 39 digits before the point, so 64 bytes are enough.
    std::snprintf(buf, sizeof buf, "%.0f", std::trunc(speed) + 0.0);
    return buf;
}

// Speed is tested along with gear: at 1 or below the label is N in any gear, so gear 2 at speed
// 0.5 shows N. Above 1, a gear of 0 or less shows R. Each branch sets the colour, which the caller
// relies on.
std::string BikeGUI::gearLabel(int gear, float speed, engine::Color& color) {
    if (gear > 0 && speed > 1) {
        color = engine::Color::green();
        return std::to_string(gear);
    }
    if (speed > 1) {
        color = engine::Color::red();
        return "R";
    }
    color = engine::Color::white();
    return "N";
}

void BikeGUI::Start() {
    // Each element missing from the scene leaves its field empty and is named once; "Sucess" reports
    // only a needle that was actually found.
    if (!tachometerNeedle) {
        // The component must sit on the tagged object itself; a tagged object without one counts
        // as missing.
        engine::GameObject* go = engine().findWithTag("Needle");
        tachometerNeedle = go ? go->getComponent<engine::Image>() : nullptr;
        if (tachometerNeedle)
            log().info("Sucess");
        else
            log().debug("BikeGUI: no Image tagged Needle");
    }
    if (!speedText) {
        engine::GameObject* go = engine().findWithTag("SpeedText");
        speedText = go ? go->getComponent<engine::Text>() : nullptr;
        if (!speedText) log().debug("BikeGUI: no Text tagged SpeedText");
    }
    if (!GearText) {
        engine::GameObject* go = engine().findWithTag("GearText");
        GearText = go ? go->getComponent<engine::Text>() : nullptr;
        if (!GearText) log().debug("BikeGUI: no Text tagged GearText");
    }
}

void BikeGUI::Update() {
    const BikeController* bike = GetComponent<BikeController>();
    if (!bike) {
        if (!reportedMissing_) log().debug("BikeGUI: no BikeController on " + gameObject().name);
        reportedMissing_ = true;
        return;
    }
    gearst = bike->currentGear;
    if (engine::Text* s = speedText.get()) s->text = speedLabel(bike->speed);
    if (engine::Text* g = GearText.get()) {
        engine::Color color;
        g->text = gearLabel(gearst, bike->speed, color);
        g->color = color;
    }
    thisAngle = needleAngle(bike->engineRpm);
    // The field keeps the angle as computed, while the rotation takes its negative; x and y are
    // reset to 0.
    if (engine::Image* n = tachometerNeedle.get()) n->transform().setEulerAngles({0, 0, -thisAngle});
}

KICKSTAND_COMPONENT(BikeGUI) {
    c.field("tachometerNeedle", &BikeGUI::tachometerNeedle)
        .field("speedText", &BikeGUI::speedText)
        .field("GearText", &BikeGUI::GearText)
        .field("gearst", &BikeGUI::gearst)
        .field("thisAngle", &BikeGUI::thisAngle);
}
