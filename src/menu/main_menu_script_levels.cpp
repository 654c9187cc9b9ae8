// The menu controller, part two: the mode screen, the level unlocks and pages, the choice of a level and
// the short notices of this area.

#include <algorithm>

#include "core/pref_keys.h"
#include "menu/main_menu_script.h"
#include "platform/engine/engine.h"

namespace {
constexpr int kLevelsPerPage = 4;
constexpr int kLastPage = 4;
// The pro mode opens once this many amateur levels are unlocked.
constexpr int kProModeUnlock = 5;
}  // namespace

void MainMenuScript::goToLevelScreen() {
    currentState = MainMenuState::LevelSelectionScreen;
    previousState = MainMenuState::ModeSelectionScreen;
    updateLevels();
    setActive(ModeSelectionCanvas, "ModeSelectionCanvas", false);
    refreshCashLabels();
    setActive(levelScreenCanvas, "levelScreenCanvas", true);
}

void MainMenuScript::modeSelectionScreenOptions(int option) {
    buttonClick();
    switch (option) {
        case 0:
            currentState = MainMenuState::PlayScreen;
            previousState = MainMenuState::ModeSelectionScreen;
            setActive(ModeSelectionCanvas, "ModeSelectionCanvas", false);
            setActive(playScreenCanvas, "playScreenCanvas", true);
            break;
        case 1:
            if (prefs().getInt(keys::kMode) == keys::kModePro) {
                updateCashOptions(0);
                currentState = MainMenuState::VehicleSelectionScreen;
                previousState = MainMenuState::ModeSelectionScreen;
                setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", true);
                setActive(ModeSelectionCanvas, "ModeSelectionCanvas", false);
                updateLevels();
                // Continuing in pro mode skips the level screen; record the level it would have offered
                // (the highest unlocked pro level) so the rider's confirm starts that level rather than
                // whatever was recorded last, or the menu itself on a save that never chose a level. With
                // no pro level open there is nothing to offer and the last record stays.
                if (selectedLevel >= 0) prefs().setInt(keys::kLoadLevel, keys::sceneOfLevelEntry(selectedLevel));
            } else {
                goToLevelScreen();
            }
            break;
        case 2:
            prefs().setInt(keys::kMode, keys::kModeAmateur);
            log().info(std::to_string(prefs().getInt(keys::kLevelsClearedAmature)) + "Amateur Mode");
            log().info(std::to_string(prefs().getInt(keys::kLevelsClearedPro)) + "Pro Mode");
            goToLevelScreen();
            break;
        case 3:
            prefs().setInt(keys::kMode, keys::kModePro);
            log().info(std::to_string(prefs().getInt(keys::kMode)));
            goToLevelScreen();
            break;
        case 4:
            if (prefs().getInt(keys::kLevelsClearedAmature) >= kProModeUnlock) {
                modeSelectionScreenOptions(3);
            } else {
                setActive(LockedMessage, "LockedMessage", true);
                Invoke("LockedMessageOff", 2.0f);
            }
            break;
        case 5:
            openSettings(MainMenuState::ModeSelectionScreen, ModeSelectionCanvas, "ModeSelectionCanvas");
            break;
        default:
            log().info("default selected");
            break;
    }
}

void MainMenuScript::updateLevels() {
    setActiveAll(levelObjects, "levelObjects", true);
    // Any "mode" other than the pro mode reads the amateur counter, as an absent "mode" does.
    const char* counterKey =
        prefs().getInt(keys::kMode) == keys::kModePro ? keys::kLevelsClearedPro : keys::kLevelsClearedAmature;
    log().info("in amature place");
    const int stored = prefs().getInt(counterKey);
    // Clearing the last level stores 21: every level is unlocked and the last one is offered, on the last
    // page. Counts are clamped to the 20 levels so nothing indexes past the last lock overlay.
    const int unlocked = std::clamp(stored, 0, keys::kLevelCount);
    for (int i = 0; i < unlocked && i < static_cast<int>(levelObjects.size()); ++i)
        setActiveAt(levelObjects, i, "levelObjects", false);
    selectedLevel = unlocked - 1;
    showPage(unlocked <= 0 ? 0 : std::min((unlocked - 1) / kLevelsPerPage, kLastPage));
}

void MainMenuScript::showPage(int page) {
    scrollCounter = page;
    const engine::Ref<engine::GameObject>* pages[] = {&Panel1, &Panel2, &Panel3, &Panel4, &Panel5};
    const char* names[] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"};
    for (int k = 0; k <= kLastPage; ++k) setActive(*pages[k], names[k], k == page);
}

void MainMenuScript::levelScreenOption(int option) {
    buttonClick();
    switch (option) {
        case 0:
            currentState = MainMenuState::ModeSelectionScreen;
            previousState = MainMenuState::LevelSelectionScreen;
            setActive(levelScreenCanvas, "levelScreenCanvas", false);
            setActive(ModeSelectionCanvas, "ModeSelectionCanvas", true);
            break;
        case 1:
            prefs().setInt(keys::kLoadLevel, keys::sceneOfLevelEntry(selectedLevel));
            currentState = MainMenuState::VehicleSelectionScreen;
            previousState = MainMenuState::LevelSelectionScreen;
            setActive(levelScreenCanvas, "levelScreenCanvas", false);
            setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", true);
            setActiveAll(vehicles, "vehicles", false);
            showStoredVehicle();
            updateCashOptions(0);
            break;
        case 2:
            showPage(std::min(scrollCounter + 1, kLastPage));
            break;
        case 3:
            showPage(std::max(scrollCounter - 1, 0));
            break;
        default:
            log().info("Invalid entry in level screen options");
            break;
    }
}

void MainMenuScript::selectLevel(int clickedLevel) {
    buttonClick();
    // A button bound past the level list would record a scene that is not a level.
    if (!inRange(static_cast<size_t>(keys::kLevelCount), clickedLevel, "the level list")) return;
    selectedLevel = clickedLevel;
    prefs().setInt(keys::kLoadLevel, keys::sceneOfLevelEntry(clickedLevel));
    currentState = MainMenuState::VehicleSelectionScreen;
    setActive(levelScreenCanvas, "levelScreenCanvas", false);
    setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", true);
    updateCashOptions(0);
    updateBikerCashOptions(0);
    showStoredVehicle();
}

void MainMenuScript::LockedMessageOff() { setActive(LockedMessage, "LockedMessage", false); }

void MainMenuScript::CompleteLevelFirst() {
    setActive(CompleteLevelText, "CompleteLevelText", true);
    Invoke("ThisOff", 2.0f);
}

void MainMenuScript::ThisOff() { setActive(CompleteLevelText, "CompleteLevelText", false); }

void MainMenuScript::LevelisLockedMessage() {
    setActive(levelLockedPanel, "levelLockedPanel", true);
    Invoke("LevelMessageOff", 2.5f);
}

void MainMenuScript::LevelMessageOff() { setActive(levelLockedPanel, "levelLockedPanel", false); }

void MainMenuScript::updateSelectedLevel(int) {}
