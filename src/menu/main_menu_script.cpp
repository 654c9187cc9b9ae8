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
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

// ---------------------------------------------------------------------------------------------------
// 1. registration

bool MainMenuScript::isFreeCash = false;

KICKSTAND_COMPONENT(MainMenuScript) {
    using M = MainMenuScript;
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

engine::GameObject& MainMenuScript::need(const engine::Ref<engine::GameObject>& ref, const char* field) const {
    engine::GameObject* go = ref.get();
    if (!go) throw engine::MissingReferenceError(std::string("MainMenuScript.") + field + " is not set or was destroyed");
    return *go;
}

void MainMenuScript::setActive(const engine::Ref<engine::GameObject>& ref, const char* field, bool active) const {
    need(ref, field).setActive(active);
}

bool MainMenuScript::inRange(size_t size, int index, const char* what) const {
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    log().debug(std::string("MainMenuScript: ") + what + " has no element " + std::to_string(index) + " (it has " +
                std::to_string(size) + ")");
    return false;
}

bool MainMenuScript::setActiveAt(const std::vector<engine::Ref<engine::GameObject>>& list, int index,
                                 const char* field, bool active) const {
    if (!inRange(list.size(), index, field)) return false;
    const std::string name = std::string(field) + "[" + std::to_string(index) + "]";
    need(list[static_cast<size_t>(index)], name.c_str()).setActive(active);
    return true;
}

void MainMenuScript::setActiveAll(const std::vector<engine::Ref<engine::GameObject>>& list, const char* field,
                                  bool active) const {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
        need(list[i], name.c_str()).setActive(active);
    }
}

void MainMenuScript::refreshCashLabels() {
    for (size_t i = 0; i < cashText.size(); ++i) {
        engine::Text* label = cashText[i].get();
        if (!label)
            throw engine::MissingReferenceError("MainMenuScript.cashText[" + std::to_string(i) +
                                                "] is not set or was destroyed");
        label->text = std::to_string(Wallet(prefs()).cash());
    }
}

void MainMenuScript::buttonClick() {
    engine::AudioSource* source = clickSource.get();
    if (!source) throw engine::MissingReferenceError("MainMenuScript.clickSource is not set or was destroyed");
    source->PlayOneShot(click);
}

bool MainMenuScript::InternetStatus() {
    return engine().application().internetReachability != engine::NetworkReachability::NotReachable;
}

void MainMenuScript::OffInternetStatus() { setActive(noInternetConnection, "noInternetConnection", false); }

void MainMenuScript::NetworkBackButton() {
    currentState = MainMenuState::VehicleSelectionScreen;
    setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", true);
}

int MainMenuScript::storedVehicleIndex() {
    const int stored = prefs().getInt(keys::kSelectedVehicle);
    if (stored >= 0 && static_cast<size_t>(stored) < vehicles.size()) return stored;
    // Saved data from another build of the scene: show the first bike (always owned) instead.
    log().debug("MainMenuScript: SelectedVehicle " + std::to_string(stored) + " names no bike model; showing bike 0");
    return 0;
}

void MainMenuScript::showStoredVehicle() {
    if (vehicles.empty()) return;
    setActiveAt(vehicles, storedVehicleIndex(), "vehicles", true);
}

// ---------------------------------------------------------------------------------------------------
// 3. first-frame set-up

void MainMenuScript::Start() {
    engine::PreferenceStore& store = prefs();
    if (store.getInt(keys::kLevelsClearedAmature) > 1 || store.getInt(keys::kLevelsClearedPro) > 1)
        setActiveAll(pointingHand, "pointingHand", false);

    engine().time().timeScale = 1;
    currentState = MainMenuState::PlayScreen;
    vehicleCounter = 0;
    engine().audio().setListenerVolume(1);

    if (store.hasKey(keys::kSecondTime)) {
        soundStatus = store.getInt(keys::kSound);
        musicStatus = store.getInt(keys::kMusic);
        setActiveAll(soundOnOff, "soundOnOff", false);
        setActiveAll(musicOnOff, "musicOnOff", false);
        setActiveAt(soundOnOff, soundStatus, "soundOnOff", true);
        setActiveAt(musicOnOff, musicStatus, "musicOnOff", true);
    } else {
        store.setInt(keys::kSecondTime, 1);
        store.setInt(keys::kSound, ON);
        store.setInt(keys::kMusic, ON);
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

    engine::AudioSource* music = musicSource.get();
    if (!music) throw engine::MissingReferenceError("MainMenuScript.musicSource is not set or was destroyed");
    music->clip = bgMusic;
    if (musicStatus != 0) {
        log().info("Music is off");
    } else {
        music->Play();
        music->loop = true;
    }
    engine().audio().setListenerVolume(soundStatus != 0 ? 0.0f : 1.0f);

    refreshCashLabels();

    setActiveAll(vehicles, "vehicles", false);
    setActiveAll(bikers, "bikers", false);
    if (!vehicles.empty()) {
        vehicleCounter = storedVehicleIndex();
        setActiveAt(vehicles, vehicleCounter, "vehicles", true);
    }
    if (!bikers.empty()) {
        int rider = store.getInt(keys::kSelectedBiker);
        if (!inRange(bikers.size(), rider, "bikers (SelectedBiker)")) rider = 0;
        bikerCounter = rider;
        setActiveAt(bikers, bikerCounter, "bikers", true);
    }

    engine().application().sleepTimeout = -1;
}

// ---------------------------------------------------------------------------------------------------
// 4. per-frame work

void MainMenuScript::Update() {
    if (prefs().getInt(keys::kRewardWatched) == 1) {
        Wallet(prefs()).addCash(kFreeCashReward);
        refreshCashLabels();
        prefs().setInt(keys::kRewardWatched, 0);
    }

    const bool back = engine().input().getKeyDown(engine::KeyCode::Escape);
    switch (currentState) {
        case MainMenuState::PlayScreen:
            GameStateUpdate(static_cast<int>(MainMenuState::PlayScreen));
            if (back) engine().application().quit();
            break;
        case MainMenuState::SettingsScreen:
            GameStateUpdate(static_cast<int>(MainMenuState::SettingsScreen));
            if (back) {
                setActive(settingsScreenCanvas, "settingsScreenCanvas", false);
                currentState = MainMenuState::PlayScreen;
                setActive(playScreenCanvas, "playScreenCanvas", true);
            }
            break;
        case MainMenuState::LevelSelectionScreen:
            GameStateUpdate(static_cast<int>(MainMenuState::LevelSelectionScreen));
            if (back) {
                setActive(levelScreenCanvas, "levelScreenCanvas", false);
                currentState = MainMenuState::PlayScreen;
                setActive(playScreenCanvas, "playScreenCanvas", true);
            }
            break;
        case MainMenuState::VehicleSelectionScreen:
            GameStateUpdate(static_cast<int>(MainMenuState::VehicleSelectionScreen));
            if (back) {
                setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", false);
                currentState = MainMenuState::LevelSelectionScreen;
                setActive(levelScreenCanvas, "levelScreenCanvas", true);
            }
            break;
        case MainMenuState::BikerSelectionScreen:
            GameStateUpdate(static_cast<int>(MainMenuState::BikerSelectionScreen));
            if (back) {
                setActive(bikerSelectionCanvas, "bikerSelectionCanvas", false);
                currentState = MainMenuState::VehicleSelectionScreen;
            }
            break;
        case MainMenuState::LoadingScreen:
            GameStateUpdate(static_cast<int>(MainMenuState::LoadingScreen));
            break;
        case MainMenuState::ModeSelectionScreen:
        case MainMenuState::ModificationScreen:
            break;  // these screens keep exactly what their entering operation showed
    }
}

// ---------------------------------------------------------------------------------------------------
// 5. panel refresh

void MainMenuScript::GameStateUpdate(int state) {
    struct Panel {
        const engine::Ref<engine::GameObject>* ref;
        const char* field;
        MainMenuState state;
    };
    // The modification panel is not in this table: it is shown and hidden only by its own operations.
    const Panel panels[] = {
        {&playScreenCanvas, "playScreenCanvas", MainMenuState::PlayScreen},
        {&settingsScreenCanvas, "settingsScreenCanvas", MainMenuState::SettingsScreen},
        {&ModeSelectionCanvas, "ModeSelectionCanvas", MainMenuState::ModeSelectionScreen},
        {&levelScreenCanvas, "levelScreenCanvas", MainMenuState::LevelSelectionScreen},
        {&vehicleSelectionCanvas, "vehicleSelectionCanvas", MainMenuState::VehicleSelectionScreen},
        {&bikerSelectionCanvas, "bikerSelectionCanvas", MainMenuState::BikerSelectionScreen},
        {&loadingScrenCanvas, "loadingScrenCanvas", MainMenuState::LoadingScreen},
    };
    bool known = false;
    for (const Panel& p : panels) known = known || static_cast<int>(p.state) == state;
    if (!known) {
        log().info("Error in GameStateUpdate Method!!!");
        return;
    }
    for (const Panel& p : panels) setActive(*p.ref, p.field, static_cast<int>(p.state) == state);
}

// ---------------------------------------------------------------------------------------------------
// 6. play screen, settings screen, outside links

void MainMenuScript::playScreenOptions(int option) {
    buttonClick();
    switch (option) {
        case 0:
            engine().application().quit();
            break;
        case 1:
            if (prefs().getInt(keys::kLevelsClearedAmature) >= 5) {
                setActive(TimeAttackLocked, "TimeAttackLocked", false);
                setActive(TimeAttackText, "TimeAttackText", true);
            } else {
                setActive(TimeAttackLocked, "TimeAttackLocked", true);
                setActive(TimeAttackText, "TimeAttackText", false);
            }
            currentState = MainMenuState::ModeSelectionScreen;
            previousState = MainMenuState::PlayScreen;
            setActive(playScreenCanvas, "playScreenCanvas", false);
            setActive(ModeSelectionCanvas, "ModeSelectionCanvas", true);
            refreshCashLabels();
            break;
        case 2:
            openSettings(MainMenuState::PlayScreen, playScreenCanvas, "playScreenCanvas");
            break;
        case 3:
            engine().application().openUrl(kPublisherStorePage);
            break;
        case 4:
        case 5:
            engine().application().openUrl("");
            break;
        case 6:
        case 7:
        case 8:
            break;
        default:
            log().info("Invalid argument in Play Screen Dialogue");
            break;
    }
}

void MainMenuScript::openSettings(MainMenuState from, const engine::Ref<engine::GameObject>& fromPanel,
                                  const char* field) {
    currentState = MainMenuState::SettingsScreen;
    previousState = from;
    setActive(fromPanel, field, false);
    setActive(settingsScreenCanvas, "settingsScreenCanvas", true);
    setActiveAt(soundOnOff, soundStatus, "soundOnOff", true);
    setActiveAt(musicOnOff, musicStatus, "musicOnOff", true);
    refreshCashLabels();
}

void MainMenuScript::settingsScreenOptions(int option) {
    buttonClick();
    switch (option) {
        case 0:
            setActive(settingsScreenCanvas, "settingsScreenCanvas", false);
            currentState = previousState;
            GameStateUpdate(static_cast<int>(previousState));
            break;
        // The setting is saved first; a scene that lacks the indicator or the music source ends the toggle
        // at that step, with the new setting kept.
        case 1:
            if (prefs().getInt(keys::kSound) != 0) {
                prefs().setInt(keys::kSound, ON);
                soundStatus = ON;
                if (!setActiveAt(soundOnOff, 1, "soundOnOff", false)) return;
                engine().audio().setListenerVolume(1);
            } else {
                prefs().setInt(keys::kSound, OFF);
                soundStatus = OFF;
                if (!setActiveAt(soundOnOff, 1, "soundOnOff", true)) return;
                engine().audio().setListenerVolume(0);
            }
            break;
        case 2: {
            const bool turnOn = prefs().getInt(keys::kMusic) != 0;
            prefs().setInt(keys::kMusic, turnOn ? ON : OFF);
            musicStatus = turnOn ? ON : OFF;
            if (!setActiveAt(musicOnOff, 1, "musicOnOff", !turnOn)) return;
            engine::AudioSource* music = musicSource.get();
            if (!music) throw engine::MissingReferenceError("MainMenuScript.musicSource is not set or was destroyed");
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
    if (value < 60.0f) return value + 0.5f;
    if (value < 80.0f) return value + 0.05f;
    if (value < 100.0f) return value + 0.01f;
    return value;
}

engine::Routine MainMenuScript::showProgress() {
    for (;;) {
        if (loadingProgress && loadingProgress->isDone()) {
            counter = 100.0f;
            co_return;
        }
        counter = advanceLoadingCounter(counter);
        co_await engine::NextFrame{};
    }
}
