/*
 * Start leaves a first-open marker in the preferences; the analytics operations have empty bodies,
 * so calling them has no effect.
 */
#include "ads/game_analytics_script.h"

#include "core/pref_keys.h"
#include "platform/engine/registry.h"
#include "platform/services/preference_store.h"

KICKSTAND_COMPONENT(Game_Analytics_Script) {
    using G = Game_Analytics_Script;
    // The casts select one overload each, as the bare names LogEventFB and IntAdsCalled would be
    // ambiguous.
    c.field("Persistent", &G::Persistent)
        .atLaunch(&G::resetAtLaunch)
        .op("LogEventFB", static_cast<void (G::*)(std::string)>(&G::LogEventFB))
        .op("LevelLoading", &G::LevelLoading)
        .op("RewardedAdsCalled", &G::RewardedAdsCalled)
        .op("IntAdsCalled", static_cast<void (G::*)()>(&G::IntAdsCalled));
}

void Game_Analytics_Script::Start() {
    // Written only when the key is absent, so a stored value is never overwritten.
    if (!prefs().hasKey(keys::kFirstTimeOpen)) prefs().setInt(keys::kFirstTimeOpen, 1);
}

void Game_Analytics_Script::LogEventFB(std::string /*_event*/) {}
void Game_Analytics_Script::LogEventFB(std::string /*_eventClass*/, std::string /*_event*/) {}
void Game_Analytics_Script::LevelLoading() {}
void Game_Analytics_Script::RewardedAdsCalled(std::string /*arg*/) {}
void Game_Analytics_Script::IntAdsCalled(std::string /*arg*/) {}
void Game_Analytics_Script::IntAdsCalled() {}
