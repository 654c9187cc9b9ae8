// The menu controller, part one.
//
// Sections:
//   1. registration
//   2. shared helpers (references, indices, cash, panels)
//   3. first-frame set-up
//   4. per-frame work (free-cash payout, panel refresh, back key)
//   5. panel refresh
//   6. play screen, settings screen, outside links
//   7. loading routine

#include "menu/main_menu_script.h"


#include "core/pref_keys.h"
#include "core/wallet.h"
#include "menu/bike_wheels_selector.h"
#include "platform/components/audio/audio_source.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "platform/engine/engine.h"
#include "platform/engine/material.h"
#include "platform/engine/registry.h"
#include "platform/engine/guard.h"

// ---------------------------------------------------------------------------------------------------
// 1. registration

bool MainMenuScript::isFreeCash = false;

// The strings are the names by which fields are set and operations are invoked. A C++ member can
// be renamed freely as long as its string stays the same.
KICKSTAND_COMPONENT(MainMenuScript) {
    using M = MainMenuScript;
    // A static outlives the menu object, so it gets its starting value from the launch hook and
    // not from a new menu.
    c.staticField("isFreeCash", &M::isFreeCash)
        .atLaunch([] { M::isFreeCash = false; })
        // screen flow, settings, audio
        .field("pointingHand", &M::pointingHand)
        .field("noInternetConnection", &M::noInternetConnection)
        .field("click", &M::click)
        .field("bgMusic", &M::bgMusic)
        .field("musicSource", &M::musicSource)
        .field("clickSource", &M::clickSource)
        .field("soundStatus", &M::soundStatus)
        .field("musicStatus", &M::musicStatus)
        .field("currentState", &M::currentState)
        .field("previousState", &M::previousState)
        .field("playScreenCanvas", &M::playScreenCanvas)
        .field("settingsScreenCanvas", &M::settingsScreenCanvas)
        .field("ModeSelectionCanvas", &M::ModeSelectionCanvas)
        .field("levelScreenCanvas", &M::levelScreenCanvas)
        .field("vehicleSelectionCanvas", &M::vehicleSelectionCanvas)
        .field("vehicleModificationCanvas", &M::vehicleModificationCanvas)
        .field("bikerSelectionCanvas", &M::bikerSelectionCanvas)
        .field("loadingScrenCanvas", &M::loadingScrenCanvas)
        .field("soundOnOff", &M::soundOnOff)
        .field("musicOnOff", &M::musicOnOff)
        .field("cashText", &M::cashText)
        .field("vehicles", &M::vehicles)
        .field("bikers", &M::bikers)
        .field("vehicleCounter", &M::vehicleCounter)
        .field("bikerCounter", &M::bikerCounter)
        .field("TimeAttackLocked", &M::TimeAttackLocked)
        .field("TimeAttackText", &M::TimeAttackText)
        .field("counter", &M::counter)
        // mode and level choice
        .field("levelLockedPanel", &M::levelLockedPanel)
        .field("levelObjects", &M::levelObjects)
        .field("selectedLevel", &M::selectedLevel)
        .field("scrollCounter", &M::scrollCounter)
        .field("CompleteLevelText", &M::CompleteLevelText)
        .field("LockedMessage", &M::LockedMessage)
        .field("Panel1", &M::Panel1)
        .field("Panel2", &M::Panel2)
        .field("Panel3", &M::Panel3)
        .field("Panel4", &M::Panel4)
        .field("Panel5", &M::Panel5)
        // shop
        .field("vehiclePrices", &M::vehiclePrices)
        .field("bikerPrices", &M::bikerPrices)
        .field("vehiclePricePlaceHolder", &M::vehiclePricePlaceHolder)
        .field("bikerPricePlaceHolder", &M::bikerPricePlaceHolder)
        .field("buyButton", &M::buyButton)
        .field("buyButton1", &M::buyButton1)
        .field("PriceTag", &M::PriceTag)
        .field("PriceTag1", &M::PriceTag1)
        .field("displayMessageText", &M::displayMessageText)
        .field("displayMessageText1", &M::displayMessageText1)
        .field("lessCashMessage", &M::lessCashMessage)
        .field("lessCashMessage1", &M::lessCashMessage1)
        .field("selectVehicleMessage", &M::selectVehicleMessage)
        .field("selectBikerMessage", &M::selectBikerMessage)
        .field("tempMat", &M::tempMat)
        .field("PaintButtons", &M::PaintButtons)
        .field("mainCamera", &M::mainCamera)
        .field("originalPosition", &M::originalPosition)
        .field("riderPosition", &M::riderPosition)
        .field("modificationPosition", &M::modificationPosition)
        .field("ModificationButton", &M::ModificationButton)
        .field("RimConfirmationPanel", &M::RimConfirmationPanel)
        .field("NotEnoughCoinPanel", &M::NotEnoughCoinPanel)
        .field("wheelText", &M::wheelText)
        .field("_bikeWheels", &M::_bikeWheels)
        .field("wheelsSlider", &M::wheelsSlider)
        .field("wheelsPrices", &M::wheelsPrices)
        .field("wheelsImages", &M::wheelsImages)
        .field("wheelsLocks", &M::wheelsLocks)
        .field("wheelLockNumber", &M::wheelLockNumber)
        // operations (buttons, invocation by name, scenarios)
        .op("GameStateUpdate", &M::GameStateUpdate)
        .op("playScreenOptions", &M::playScreenOptions)
        .op("settingsScreenOptions", &M::settingsScreenOptions)
        .op("buttonClick", &M::buttonClick)
        .op("OffInternetStatus", &M::OffInternetStatus)
        .op("NetworkBackButton", &M::NetworkBackButton)
        .op("RateUs", &M::RateUs)
        .op("PrivacyPolicy", &M::PrivacyPolicy)
        .op("modeSelectionScreenOptions", &M::modeSelectionScreenOptions)
        .op("updateLevels", &M::updateLevels)
        .op("levelScreenOption", &M::levelScreenOption)
        .op("selectLevel", &M::selectLevel)
        .op("LockedMessageOff", &M::LockedMessageOff)
        .op("CompleteLevelFirst", &M::CompleteLevelFirst)
        .op("ThisOff", &M::ThisOff)
        .op("LevelisLockedMessage", &M::LevelisLockedMessage)
        .op("LevelMessageOff", &M::LevelMessageOff)
        .op("updateSelectedLevel", &M::updateSelectedLevel)
        .op("carSelectionOptions", &M::carSelectionOptions)
        .op("bikerSelectionOptions", &M::bikerSelectionOptions)
        .op("vehicleModificationOptions", &M::vehicleModificationOptions)
        .op("updateCashOptions", &M::updateCashOptions)
        .op("updateBikerCashOptions", &M::updateBikerCashOptions)
        .op("ChangeCameraView", &M::ChangeCameraView)
        .op("currentBikeSpritesCheck", &M::currentBikeSpritesCheck)
        .op("WheelsChange", &M::WheelsChange)
        .op("PurchaseWheel", &M::PurchaseWheel)
        .op("PurchaseWheelYES", &M::PurchaseWheelYES)
        .op("SkinChange", &M::SkinChange)
        .op("BuyMessageDestroy", &M::BuyMessageDestroy)
        .op("BuyMessageDestroy1", &M::BuyMessageDestroy1)
        .op("FreeCash", &M::FreeCash)
        .op("updateVehicle", &M::updateVehicle)
        .op("LoadWheelsOnStart", &M::LoadWheelsOnStart);
}

namespace {
// Outside pages. Play options 4 and 5 open an empty address, as their buttons always have.
constexpr const char* kPublisherStorePage = "https://store.example.com/developer/kickstand-games";
constexpr const char* kGameStorePage = "https://store.example.com/apps/kickstand";
constexpr const char* kPrivacyPolicyPage = "https://kickstand.example.com/privacy";
// What a watched free-cash ad pays.
constexpr int kFreeCashReward = 1000;
}  // namespace

// ---------------------------------------------------------------------------------------------------
// 2. shared helpers

bool MainMenuScript::inRange(size_t size, int index, const char* what) const {
    // Reports a bad index under the name given in `what` and leaves the fallback to the caller;
    // Start, for example, goes on with rider 0.
    if (engine::guard::inRange(index, size)) return true;
    engine::guard::noElement(*this, what, index, size);
    return false;
}

// Writes the saved balance into each cash label. It stops at the first bad element and returns
// false, which ends a caller that wraps it in NEED_OK: with element 1 of three empty, element 0 is
// already updated and element 2 keeps its old text.
bool MainMenuScript::refreshCashLabels() {
    for (size_t i = 0; i < cashText.size(); ++i) {
        NEED_AT(cashText, i, false);
        cashText[i].get()->text = std::to_string(Wallet(prefs()).cash());
    }
    return true;
}

// The form for buttons, which have no use for the result. Code that must stop when the click
// cannot be played calls playClick instead.
void MainMenuScript::buttonClick() { (void)playClick(); }

// Returns false when the scene has no click source. The option handlers check this first, so in
// such a scene they do nothing further.
bool MainMenuScript::playClick() {
    NEED(clickSource, false);
    clickSource.get()->PlayOneShot(click);
    return true;
}

// Tells only whether the device has a network connection, not whether any server answers.
bool MainMenuScript::InternetStatus() {
    return engine().application().internetReachability != engine::NetworkReachability::NotReachable;
}

void MainMenuScript::OffInternetStatus() { SET_ACTIVE(noInternetConnection, false); }

// Only the vehicle panel is switched here. The other panels follow on the next Update, which
// applies the panels of the new state.
void MainMenuScript::NetworkBackButton() {
    currentState = MainMenuState::VehicleSelectionScreen;
    SET_ACTIVE(vehicleSelectionCanvas, true);
}

// Gives an index that is valid for `vehicles` as long as that list is not empty, so callers check
// for an empty list first. With four bikes a stored 4 becomes 0; the saved value itself is not
// rewritten.
int MainMenuScript::storedVehicleIndex() {
    const int stored = prefs().getInt(keys::kSelectedVehicle);
    if (stored >= 0 && static_cast<size_t>(stored) < vehicles.size()) return stored;
    // Saved data from another build of the scene: show the first bike (always owned) instead.
    log().debug("MainMenuScript: SelectedVehicle " + std::to_string(stored) + " names no bike model; showing bike 0");
    return 0;
}

// A scene without bike models counts as success. This only switches the stored bike on and hides
// no other, so a caller that changes bikes has to hide the previous one.
bool MainMenuScript::showStoredVehicle() {
    if (vehicles.empty()) return true;
    const int index = storedVehicleIndex();
    SET_ACTIVE_AT(vehicles, index, true, false);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// 3. first-frame set-up

void MainMenuScript::Start() {
    engine::PreferenceStore& store = prefs();
    // The first run stores 1 in both counters, so a value above 1 in either means the player has
    // moved on and no longer gets the pointing hand.
    if (store.getInt(keys::kLevelsClearedAmature) > 1 || store.getInt(keys::kLevelsClearedPro) > 1)
        SET_ACTIVE_ALL(pointingHand, false);

    // A paused level holds the time scale at 0, and the menu must not inherit that.
    engine().time().timeScale = 1;
    currentState = MainMenuState::PlayScreen;
    vehicleCounter = 0;
    engine().audio().setListenerVolume(1);

    // This key exists from the first run on. If it is there, the saved settings are read back; if
    // not, the defaults are written.
    if (store.hasKey(keys::kSecondTime)) {
        soundStatus = store.getInt(keys::kSound);
        musicStatus = store.getInt(keys::kMusic);
        // All indicators go off before the right one is lit, since the setting is itself the
        // index: 0 lights element 0 and 1 lights element 1.
        SET_ACTIVE_ALL(soundOnOff, false);
        SET_ACTIVE_ALL(musicOnOff, false);
        SET_ACTIVE_AT(soundOnOff, soundStatus, true);
        SET_ACTIVE_AT(musicOnOff, musicStatus, true);
    } else {
        store.setInt(keys::kSecondTime, 1);
        store.setInt(keys::kSound, ON);
        store.setInt(keys::kMusic, ON);
        // Saved progress can exist without the first-run key, and then it is kept. Otherwise both
        // level counters start at 1 and bike 0 and rider 0 become owned, which the fallbacks to
        // index 0 rely on.
        if (!store.hasKey(keys::kLevelsClearedAmature)) {
            store.setInt(keys::kLevelsClearedAmature, 1);
            store.setInt(keys::kLevelsClearedPro, 1);
            store.setInt(keys::vehicleOwned(0), 1);
            store.setInt(keys::bikerOwned(0), 1);
        }
        soundStatus = ON;
        musicStatus = ON;
        Wallet(store).openWith(keys::kFirstRunCash);
    }

    // Without a music source the set-up ends here: the cash labels, the models and the saved sound
    // volume below are not applied.
    NEED(musicSource);
    engine::AudioSource* music = musicSource.get();
    // Assigned even when music is off, so the music switch in the settings has a clip to play
    // later.
    music->clip = bgMusic;
    if (musicStatus != 0) {
        log().info("Music is off");
    } else {
        music->Play();
        music->loop = true;
    }
    // The listener volume scales everything that is heard, so switching sound off silences the
    // music too, while the music setting affects only this one source.
    engine().audio().setListenerVolume(soundStatus != 0 ? 0.0f : 1.0f);

    NEED_OK(refreshCashLabels());

    // Everything is hidden first so that one bike and one rider remain visible, whatever the scene
    // had switched on. Showing a bike also fits its recorded wheels, through
    // BikeWheelsSelector::OnEnable.
    SET_ACTIVE_ALL(vehicles, false);
    SET_ACTIVE_ALL(bikers, false);
    if (!vehicles.empty()) {
        vehicleCounter = storedVehicleIndex();
        SET_ACTIVE_AT(vehicles, vehicleCounter, true);
    }
    if (!bikers.empty()) {
        int rider = store.getInt(keys::kSelectedBiker);
        // With three riders a stored 3 is reported and replaced by 0 for this visit; the saved
        // value stays as it is.
        if (!inRange(bikers.size(), rider, "bikers (SelectedBiker)")) rider = 0;
        bikerCounter = rider;
        SET_ACTIVE_AT(bikers, bikerCounter, true);
    }

    engine().application().sleepTimeout = -1;
}

// ---------------------------------------------------------------------------------------------------
// 4. per-frame work

void MainMenuScript::Update() {
    // The reward arrives as a flag in the saved settings and is looked for on each frame,
    // whichever screen is open. A balance of 500 becomes 1500, and the labels are rewritten at
    // once to match.
    if (prefs().getInt(keys::kRewardWatched) == 1) {
        Wallet(prefs()).addCash(kFreeCashReward);
        NEED_OK(refreshCashLabels());
        prefs().setInt(keys::kRewardWatched, 0);
    }

    // True only in the frame in which the key goes down, and the switch below handles a single
    // state per frame. One press therefore goes back one screen: from the vehicle screen to the
    // play screen takes two presses.
    const bool back = engine().input().getKeyDown(engine::KeyCode::Escape);
    // Most states apply their panels again on each frame, so an operation that merely sets
    // currentState to one of them gets the right panels on the next frame.
    switch (currentState) {
        case MainMenuState::PlayScreen:
            NEED_OK(showPanelsOf(MainMenuState::PlayScreen));
            if (back) engine().application().quit();
            break;
        case MainMenuState::SettingsScreen:
            NEED_OK(showPanelsOf(MainMenuState::SettingsScreen));
            // The panels of the old state were already applied in this frame, so the change is
            // also made by hand; otherwise the settings panel would stay up for one more frame.
            // The same holds for the level and vehicle screens below.
            if (back) {
                SET_ACTIVE(settingsScreenCanvas, false);
                currentState = MainMenuState::PlayScreen;
                SET_ACTIVE(playScreenCanvas, true);
            }
            break;
        case MainMenuState::LevelSelectionScreen:
            NEED_OK(showPanelsOf(MainMenuState::LevelSelectionScreen));
            // Goes straight to the play screen, passing over the mode selection.
            if (back) {
                SET_ACTIVE(levelScreenCanvas, false);
                currentState = MainMenuState::PlayScreen;
                SET_ACTIVE(playScreenCanvas, true);
            }
            break;
        case MainMenuState::VehicleSelectionScreen:
            NEED_OK(showPanelsOf(MainMenuState::VehicleSelectionScreen));
            if (back) {
                SET_ACTIVE(vehicleSelectionCanvas, false);
                currentState = MainMenuState::LevelSelectionScreen;
                SET_ACTIVE(levelScreenCanvas, true);
            }
            break;
        case MainMenuState::BikerSelectionScreen:
            NEED_OK(showPanelsOf(MainMenuState::BikerSelectionScreen));
            // Only the rider panel is switched here; the vehicle panel comes on with the next
            // frame's showPanelsOf.
            if (back) {
                SET_ACTIVE(bikerSelectionCanvas, false);
                currentState = MainMenuState::VehicleSelectionScreen;
            }
            break;
        // The back key has no effect here, so a load that has begun cannot be left.
        case MainMenuState::LoadingScreen:
            NEED_OK(showPanelsOf(MainMenuState::LoadingScreen));
            break;
        // Since nothing is applied again for these two, an operation that enters or leaves them
        // has to switch the panels itself.
        case MainMenuState::ModeSelectionScreen:
        case MainMenuState::ModificationScreen:
            break;  // these screens keep exactly what their entering operation showed
    }
}

// ---------------------------------------------------------------------------------------------------
// 5. panel refresh

void MainMenuScript::GameStateUpdate(int state) { (void)showPanelsOf(static_cast<MainMenuState>(state)); }

// Returns false only when a panel is missing from the scene, which lets callers stop through
// NEED_OK.
bool MainMenuScript::showPanelsOf(MainMenuState state) {
    // The modification panel is not here: it is shown and hidden only by its own operations.
    switch (state) {
        case MainMenuState::PlayScreen:
        case MainMenuState::SettingsScreen:
        case MainMenuState::ModeSelectionScreen:
        case MainMenuState::LevelSelectionScreen:
        case MainMenuState::VehicleSelectionScreen:
        case MainMenuState::BikerSelectionScreen:
        case MainMenuState::LoadingScreen:
            break;
        // GameStateUpdate casts any int to the enum, so unknown numbers end up here, as does
        // ModificationScreen. No panel is touched, and the result is true so that the caller
        // carries on.
        default:
            log().info("Error in GameStateUpdate Method!!!");
            return true;
    }
    // Each panel is set to the result of its own comparison, so one goes on and the other six go
    // off. For LevelSelectionScreen only the fourth line passes true. A missing panel ends the run
    // there, with the panels above it already switched and those below it unchanged.
    SET_ACTIVE(playScreenCanvas, state == MainMenuState::PlayScreen, false);
    SET_ACTIVE(settingsScreenCanvas, state == MainMenuState::SettingsScreen, false);
    SET_ACTIVE(ModeSelectionCanvas, state == MainMenuState::ModeSelectionScreen, false);
    SET_ACTIVE(levelScreenCanvas, state == MainMenuState::LevelSelectionScreen, false);
    SET_ACTIVE(vehicleSelectionCanvas, state == MainMenuState::VehicleSelectionScreen, false);
    SET_ACTIVE(bikerSelectionCanvas, state == MainMenuState::BikerSelectionScreen, false);
    SET_ACTIVE(loadingScrenCanvas, state == MainMenuState::LoadingScreen, false);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// 6. play screen, settings screen, outside links

void MainMenuScript::playScreenOptions(int option) {
    NEED_OK(playClick());
    switch (option) {
        case 0:
            engine().application().quit();
            break;
        case 1:
            // The counter starts at 1 on the first run. At 4 the lock is still shown; from 5 on
            // the text takes its place.
            if (prefs().getInt(keys::kLevelsClearedAmature) >= 5) {
                SET_ACTIVE(TimeAttackLocked, false);
                SET_ACTIVE(TimeAttackText, true);
            } else {
                SET_ACTIVE(TimeAttackLocked, true);
                SET_ACTIVE(TimeAttackText, false);
            }
            // Update applies no panels for the mode screen, so both canvases are switched by hand
            // below.
            currentState = MainMenuState::ModeSelectionScreen;
            previousState = MainMenuState::PlayScreen;
            SET_ACTIVE(playScreenCanvas, false);
            SET_ACTIVE(ModeSelectionCanvas, true);
            NEED_OK(refreshCashLabels());
            break;
        case 2:
            (void)openSettings(MainMenuState::PlayScreen, NAMED(playScreenCanvas));
            break;
        case 3:
            engine().application().openUrl(kPublisherStorePage);
            break;
        case 4:
        case 5:
            engine().application().openUrl("");
            break;
        // Known options that do nothing beyond the click; listing them keeps them out of the
        // invalid-argument log line.
        case 6:
        case 7:
        case 8:
            break;
        default:
            log().info("Invalid argument in Play Screen Dialogue");
            break;
    }
}

// Opens the settings over the screen given in `from` and records it in previousState, which option
// 0 of settingsScreenOptions uses to find the way back. The panel comes with its name so that the
// guard can report which one is missing.
bool MainMenuScript::openSettings(MainMenuState from, engine::guard::Named<engine::Ref<engine::GameObject>> fromPanel) {
    currentState = MainMenuState::SettingsScreen;
    previousState = from;
    NEED_NAMED(fromPanel, false);
    fromPanel.ref.get()->setActive(false);
    SET_ACTIVE(settingsScreenCanvas, true, false);
    // soundStatus and musicStatus serve as indices into the indicator lists, so they must agree
    // with the saved settings; the toggles below update both together.
    SET_ACTIVE_AT(soundOnOff, soundStatus, true, false);
    SET_ACTIVE_AT(musicOnOff, musicStatus, true, false);
    return refreshCashLabels();
}

void MainMenuScript::settingsScreenOptions(int option) {
    NEED_OK(playClick());
    switch (option) {
        case 0:
            // The state recorded by openSettings is restored and its panels are applied in the
            // same frame, without waiting for Update.
            SET_ACTIVE(settingsScreenCanvas, false);
            currentState = previousState;
            (void)showPanelsOf(previousState);
            break;
        // The setting is saved first; a scene that lacks the indicator or the music source ends the toggle
        // at that step, with the new setting kept.
        case 1:
            // A stored 0 means sound is on, so this branch runs when it is off and turns it on.
            // Element 1 is the indicator for "off": hidden here, shown in the other branch.
            if (prefs().getInt(keys::kSound) != 0) {
                prefs().setInt(keys::kSound, ON);
                soundStatus = ON;
                NEED_INDEX(soundOnOff, 1);
                SET_ACTIVE_AT(soundOnOff, 1, false);
                // Applied at once, because the saved setting is otherwise read only when a menu
                // starts.
                engine().audio().setListenerVolume(1);
            } else {
                prefs().setInt(keys::kSound, OFF);
                soundStatus = OFF;
                NEED_INDEX(soundOnOff, 1);
                SET_ACTIVE_AT(soundOnOff, 1, true);
                engine().audio().setListenerVolume(0);
            }
            break;
        case 2: {
            // Read before the setting is overwritten, because the rest of the toggle depends on
            // the old value: a stored 1 gives turnOn true, saves ON, hides element 1 and starts
            // the music.
            const bool turnOn = prefs().getInt(keys::kMusic) != 0;
            prefs().setInt(keys::kMusic, turnOn ? ON : OFF);
            musicStatus = turnOn ? ON : OFF;
            NEED_INDEX(musicOnOff, 1);
            SET_ACTIVE_AT(musicOnOff, 1, !turnOn);
            NEED(musicSource);
            engine::AudioSource* music = musicSource.get();
            if (turnOn)
                music->Play();
            else
                music->Stop();
            break;
        }
        default:
            break;
    }
}

void MainMenuScript::RateUs() { engine().application().openUrl(kGameStorePage); }

void MainMenuScript::PrivacyPolicy() { engine().application().openUrl(kPrivacyPolicyPage); }

// ---------------------------------------------------------------------------------------------------
// 7. loading routine

float MainMenuScript::advanceLoadingCounter(float value) {
    // The steps get smaller so that the bar keeps moving during a long load: from 0 it takes 120
    // calls to reach 60, about 400 more to reach 80 and about 2000 more to reach 100. They are
    // counted per call, not per second, so a higher frame rate fills the bar faster.
    if (value < 60.0f) return value + 0.5f;
    if (value < 80.0f) return value + 0.05f;
    if (value < 100.0f) return value + 0.01f;
    // From 100 on the value stands still, so the bar waits there if the load takes longer.
    return value;
}

// Advances `counter` once per frame until the load reports that it is done. It continues from the
// current value, so a caller that wants an empty bar has to reset the counter first.
engine::Routine MainMenuScript::showProgress() {
    for (;;) {
        // With no load operation yet the bar simply keeps advancing, so the routine may start
        // before loadingProgress is set. It ends only when a load is done.
        if (loadingProgress && loadingProgress->isDone()) {
            // A quick load finishes while the count is still low, so the bar jumps to full here.
            counter = 100.0f;
            co_return;
        }
        counter = advanceLoadingCounter(counter);
        // Hands control back to the engine until the next frame; without it the loop would never
        // let the load or the screen progress.
        co_await engine::NextFrame{};
    }
}
