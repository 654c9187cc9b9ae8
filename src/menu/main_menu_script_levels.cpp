// The menu controller, part two: the mode screen, the level unlocks and pages, the choice of a level and
// the short notices of this area.

#include <algorithm>

#include "core/pref_keys.h"
#include "menu/main_menu_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

namespace {
constexpr int kLevelsPerPage = 4;
constexpr int kLastPage = 4;
// The pro mode opens once this many amateur levels are unlocked.
constexpr int kProModeUnlock = 5;
}  // namespace

bool MainMenuScript::goToLevelScreen() {
    currentState = MainMenuState::LevelSelectionScreen;
    previousState = MainMenuState::ModeSelectionScreen;
    NEED_OK(showLevels(), false);
    SET_ACTIVE(ModeSelectionCanvas, false, false);
    NEED_OK(refreshCashLabels(), false);
    SET_ACTIVE(levelScreenCanvas, true, false);
    return true;
}

void MainMenuScript::modeSelectionScreenOptions(int option) {
    NEED_OK(playClick());
    switch (option) {
        case 0:
            currentState = MainMenuState::PlayScreen;
            previousState = MainMenuState::ModeSelectionScreen;
            SET_ACTIVE(ModeSelectionCanvas, false);
            SET_ACTIVE(playScreenCanvas, true);
            break;
        case 1:
            if (prefs().getInt(keys::kMode) == keys::kModePro) {
                NEED_OK(showVehiclePrice(0));
                currentState = MainMenuState::VehicleSelectionScreen;
                previousState = MainMenuState::ModeSelectionScreen;
                SET_ACTIVE(vehicleSelectionCanvas, true);
                SET_ACTIVE(ModeSelectionCanvas, false);
                NEED_OK(showLevels());
                // Continuing in pro mode skips the level screen; record the level it would have offered
                // (the highest unlocked pro level) so the rider's confirm starts that level rather than
                // whatever was recorded last, or the menu itself on a save that never chose a level. With
                // no pro level open there is nothing to offer and the last record stays.
                if (selectedLevel >= 0) prefs().setInt(keys::kLoadLevel, keys::sceneOfLevelEntry(selectedLevel));
            } else {
                (void)goToLevelScreen();
            }
            break;
        case 2:
            prefs().setInt(keys::kMode, keys::kModeAmateur);
            log().info(std::to_string(prefs().getInt(keys::kLevelsClearedAmature)) + "Amateur Mode");
            log().info(std::to_string(prefs().getInt(keys::kLevelsClearedPro)) + "Pro Mode");
            (void)goToLevelScreen();
            break;
        case 3:
            prefs().setInt(keys::kMode, keys::kModePro);
            log().info(std::to_string(prefs().getInt(keys::kMode)));
            (void)goToLevelScreen();
            break;
        case 4:
            if (prefs().getInt(keys::kLevelsClearedAmature) >= kProModeUnlock) {
                modeSelectionScreenOptions(3);
            } else {
                SET_ACTIVE(LockedMessage, true);
                Invoke("LockedMessageOff", 2.0f);
            }
            break;
        case 5:
            (void)openSettings(MainMenuState::ModeSelectionScreen, NAMED(ModeSelectionCanvas));
            break;
        default:
            log().info("default selected");
            break;
    }
}

void MainMenuScript::updateLevels() { (void)showLevels(); }

bool MainMenuScript::showLevels() {
    SET_ACTIVE_ALL(levelObjects, true, false);
    // Any "mode" other than the pro mode reads the amateur counter, as an absent "mode" does.
    const char* counterKey =
        prefs().getInt(keys::kMode) == keys::kModePro ? keys::kLevelsClearedPro : keys::kLevelsClearedAmature;
    log().info("in amature place");
    const int stored = prefs().getInt(counterKey);
    // Clearing the last level stores 21: every level is unlocked and the last one is offered, on the last
    // page. Counts are clamped to the 20 levels so nothing indexes past the last lock overlay.
    const int unlocked = std::clamp(stored, 0, keys::kLevelCount);
    for (int i = 0; i < unlocked && i < static_cast<int>(levelObjects.size()); ++i)
        SET_ACTIVE_AT(levelObjects, i, false, false);
    selectedLevel = unlocked - 1;
    return showPage(unlocked <= 0 ? 0 : std::min((unlocked - 1) / kLevelsPerPage, kLastPage));
}

bool MainMenuScript::showPage(int page) {
    scrollCounter = page;
    SET_ACTIVE(Panel1, page == 0, false);
    SET_ACTIVE(Panel2, page == 1, false);
    SET_ACTIVE(Panel3, page == 2, false);
    SET_ACTIVE(Panel4, page == 3, false);
    SET_ACTIVE(Panel5, page == 4, false);
    return true;
}

void MainMenuScript::levelScreenOption(int option) {
    NEED_OK(playClick());
    switch (option) {
        case 0:
            currentState = MainMenuState::ModeSelectionScreen;
            previousState = MainMenuState::LevelSelectionScreen;
            SET_ACTIVE(levelScreenCanvas, false);
            SET_ACTIVE(ModeSelectionCanvas, true);
            break;
        case 1:
            prefs().setInt(keys::kLoadLevel, keys::sceneOfLevelEntry(selectedLevel));
            currentState = MainMenuState::VehicleSelectionScreen;
            previousState = MainMenuState::LevelSelectionScreen;
            SET_ACTIVE(levelScreenCanvas, false);
            SET_ACTIVE(vehicleSelectionCanvas, true);
            SET_ACTIVE_ALL(vehicles, false);
            NEED_OK(showStoredVehicle());
            (void)showVehiclePrice(0);
            break;
        case 2:
            (void)showPage(std::min(scrollCounter + 1, kLastPage));
            break;
        case 3:
            (void)showPage(std::max(scrollCounter - 1, 0));
            break;
        default:
            log().info("Invalid entry in level screen options");
            break;
    }
}

void MainMenuScript::selectLevel(int clickedLevel) {
    NEED_OK(playClick());
    // A button bound past the level list would record a scene that is not a level.
    if (!inRange(static_cast<size_t>(keys::kLevelCount), clickedLevel, "the level list")) return;
    selectedLevel = clickedLevel;
    prefs().setInt(keys::kLoadLevel, keys::sceneOfLevelEntry(clickedLevel));
    currentState = MainMenuState::VehicleSelectionScreen;
    SET_ACTIVE(levelScreenCanvas, false);
    SET_ACTIVE(vehicleSelectionCanvas, true);
    NEED_OK(showVehiclePrice(0));
    NEED_OK(showBikerPrice(0));
    (void)showStoredVehicle();
}

void MainMenuScript::LockedMessageOff() { SET_ACTIVE(LockedMessage, false); }

void MainMenuScript::CompleteLevelFirst() {
    SET_ACTIVE(CompleteLevelText, true);
    Invoke("ThisOff", 2.0f);
}

void MainMenuScript::ThisOff() { SET_ACTIVE(CompleteLevelText, false); }

void MainMenuScript::LevelisLockedMessage() {
    SET_ACTIVE(levelLockedPanel, true);
    Invoke("LevelMessageOff", 2.5f);
}

void MainMenuScript::LevelMessageOff() { SET_ACTIVE(levelLockedPanel, false); }

void MainMenuScript::updateSelectedLevel(int) {}
