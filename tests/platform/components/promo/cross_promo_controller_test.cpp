/*
 * Exercises the rule that a descriptor is shown once an address is set and the switch is on,
 * whichever comes last. The fixture creates the controller lazily and keeps it, so counts build up
 * within a test.
 */
#include "platform/components/promo/cross_promo_controller.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class CrossPromoTest : public testsupport::EngineTest {
protected:
    engine::CrossPromoController& promo() {
        if (!p_) {
            engine::GameObject* go = eng.createObject("Promo");
            p_ = go->addComponent<engine::CrossPromoController>();
        }
        return *p_;
    }
    engine::CrossPromoController* p_ = nullptr;
};

TEST_F(CrossPromoTest, ShowsTheDescriptorOnlyWhileSwitchedOn) {
    promo().setEnabled(false);
    promo().setDescriptorUrl("https://promo.example.com/a.json");
    EXPECT_EQ(promo().timesShown(), 0);
    promo().setEnabled(true);
    EXPECT_EQ(promo().timesShown(), 1);
    EXPECT_EQ(promo().lastShown(), "https://promo.example.com/a.json");
    // A new address while enabled shows at once, taking the count from 1 to 2 without toggling the
    // switch.
    promo().setDescriptorUrl("https://promo.example.com/b.json");
    EXPECT_EQ(promo().timesShown(), 2);
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "cross-promotion: showing https://promo.example.com/b.json"), 1);
}

TEST_F(CrossPromoTest, AnEmptyAddressShowsNothing) {
    promo().setDescriptorUrl("");
    promo().setEnabled(false);
    // Even an off-to-on switch must not count as a showing when the address is empty.
    promo().setEnabled(true);
    EXPECT_EQ(promo().timesShown(), 0);
    EXPECT_EQ(promo().lastShown(), "");
}

}  // namespace
