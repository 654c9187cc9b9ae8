#pragma once
// The menu controller: every screen of the menu scene, from the play screen through mode, level, bike,
// wheel-set and rider choice to the loading screen of the chosen level.
//
// The class is split over three sources:
//   main_menu_script.cpp         registration, first-frame set-up, per-frame work, panel refresh, play and
//                                settings screens, outside links, loading routine, shared helpers
//   main_menu_script_levels.cpp  mode screen, level unlocks and pages, level choice, timed notices
//   main_menu_script_shop.cpp    bike, rider and wheel-set shop, paint, camera views, free cash, level start
//
// Buttons call the option operations with a small integer option code; every option operation plays the
// click sound before it looks at the code. References that a scene leaves empty end the operation that
// needs them with one error line (the guards of platform/engine/guard.h); indices that come from saved data,
// a button or the scene are checked before use and end the operation with one debug line.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/components/components_fwd.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_fwd.h"
#include "platform/engine/guard.h"
#include "platform/engine/routine.h"

class BikeWheelsSelector;

/// The menu screens; each value has one panel (see MainMenuScript::GameStateUpdate).
enum class MainMenuState : int32_t {
    PlayScreen = 0,
    SettingsScreen = 1,
    ModeSelectionScreen = 2,
    LevelSelectionScreen = 3,
    VehicleSelectionScreen = 4,
    ModificationScreen = 5,
    BikerSelectionScreen = 6,
    LoadingScreen = 7,
};

class MainMenuScript : public engine::Component {
public:
    /// The two values of the "Sound" and "Music" settings.
    static constexpr int ON = 0;
    static constexpr int OFF = 1;

    /// A free-cash rewarded ad was requested and not yet paid out. Lives for the whole run; the ad
    /// service reads and clears it.
    static bool isFreeCash;

    // ---- screen flow, settings, audio ----
    std::vector<engine::Ref<engine::GameObject>> pointingHand;  ///< hints for a new player
    engine::Ref<engine::GameObject> noInternetConnection;       ///< no-network notice
    engine::AudioClipRef click;
    engine::AudioClipRef bgMusic;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> clickSource;
    int soundStatus = 0;  ///< ON or OFF; also the index of the visible sound indicator
    int musicStatus = 0;  ///< ON or OFF; also the index of the visible music indicator
    MainMenuState currentState = MainMenuState::PlayScreen;   ///< set by code
    MainMenuState previousState = MainMenuState::PlayScreen;  ///< where settings returns to; set by code
    engine::Ref<engine::GameObject> playScreenCanvas;
    engine::Ref<engine::GameObject> settingsScreenCanvas;
    engine::Ref<engine::GameObject> ModeSelectionCanvas;
    engine::Ref<engine::GameObject> levelScreenCanvas;
    engine::Ref<engine::GameObject> vehicleSelectionCanvas;
    engine::Ref<engine::GameObject> vehicleModificationCanvas;
    engine::Ref<engine::GameObject> bikerSelectionCanvas;
    engine::Ref<engine::GameObject> loadingScrenCanvas;
    std::vector<engine::Ref<engine::GameObject>> soundOnOff;  ///< [0] the "on" image, [1] the "off" image
    std::vector<engine::Ref<engine::GameObject>> musicOnOff;  ///< same layout
    std::vector<engine::Ref<engine::Text>> cashText;          ///< every label showing the cash
    std::vector<engine::Ref<engine::GameObject>> vehicles;    ///< bike models; index i is bike i
    std::vector<engine::Ref<engine::GameObject>> bikers;      ///< rider models; index i is rider i
    int vehicleCounter = 0;  ///< bike model on show; set by code
    int bikerCounter = 0;    ///< rider model on show; set by code
    engine::Ref<engine::GameObject> TimeAttackLocked;  ///< lock badge of the pro-mode button
    engine::Ref<engine::GameObject> TimeAttackText;    ///< caption of the unlocked pro-mode button
    /// The level load in progress; empty until the rider is confirmed.
    std::shared_ptr<engine::AsyncOperation> loadingProgress;
    float counter = 0;  ///< loading progress 0..100; set by code

    // ---- mode and level choice ----
    engine::Ref<engine::GameObject> levelLockedPanel;
    std::vector<engine::Ref<engine::GameObject>> levelObjects;  ///< lock overlay of each level; shown = locked
    int selectedLevel = 0;  ///< 0-based level the level screen's play button starts; set by code
    int scrollCounter = 0;  ///< level page on show, 0..4; set by code
    engine::Ref<engine::GameObject> CompleteLevelText;
    engine::Ref<engine::GameObject> LockedMessage;
    engine::Ref<engine::GameObject> Panel1, Panel2, Panel3, Panel4, Panel5;

    // ---- shop ----
    std::vector<std::string> vehiclePrices;  ///< decimal price texts, shown unchanged
    std::vector<std::string> bikerPrices;
    engine::Ref<engine::Text> vehiclePricePlaceHolder;
    engine::Ref<engine::Text> bikerPricePlaceHolder;
    engine::Ref<engine::GameObject> buyButton, buyButton1;
    engine::Ref<engine::GameObject> PriceTag, PriceTag1;
    engine::Ref<engine::GameObject> displayMessageText, displayMessageText1;  ///< hold a text label
    std::string lessCashMessage, lessCashMessage1;
    std::string selectVehicleMessage, selectBikerMessage;
    engine::MaterialRef tempMat;  ///< the bike paint
    std::vector<engine::Ref<engine::Image>> PaintButtons;
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::GameObject> originalPosition, riderPosition, modificationPosition;  ///< camera anchors
    engine::Ref<engine::GameObject> ModificationButton;
    engine::Ref<engine::GameObject> RimConfirmationPanel;
    engine::Ref<engine::GameObject> NotEnoughCoinPanel;
    engine::Ref<engine::Text> wheelText;
    std::vector<engine::Ref<BikeWheelsSelector>> _bikeWheels;  ///< index i belongs to bike i
    std::vector<engine::Ref<engine::GameObject>> wheelsSlider;  ///< two pages of wheel-set buttons
    std::vector<int> wheelsPrices;                              ///< price of wheel set w, all bikes
    std::vector<engine::Ref<engine::Image>> wheelsImages;
    std::vector<engine::Ref<engine::GameObject>> wheelsLocks;  ///< shown = locked
    int wheelLockNumber = 0;  ///< wheel set whose purchase is being confirmed; set by code

    // ---- engine callbacks ----
    void Start() override;
    void Update() override;

    // ---- screen flow (main_menu_script.cpp) ----
    /// Makes the panels match `state` (a MainMenuState value); does not change currentState.
    void GameStateUpdate(int state);
    void playScreenOptions(int option);
    void settingsScreenOptions(int option);
    /// Plays the click sound.
    void buttonClick();
    /// True when the device reports mobile data or a local network.
    bool InternetStatus();
    void OffInternetStatus();
    void NetworkBackButton();
    void RateUs();
    void PrivacyPolicy();
    /// The loading routine: eases `counter` towards 100 one step per frame, 100 once the load is done.
    engine::Routine showProgress();
    /// One step of the loading routine's easing for a load that is not done yet (single precision).
    static float advanceLoadingCounter(float value);

    // ---- mode and level choice (main_menu_script_levels.cpp) ----
    void modeSelectionScreenOptions(int option);
    void updateLevels();
    void levelScreenOption(int option);
    /// A level button: `clickedLevel` is the 0-based level (0..19).
    void selectLevel(int clickedLevel);
    void LockedMessageOff();
    void CompleteLevelFirst();
    void ThisOff();
    void LevelisLockedMessage();
    void LevelMessageOff();
    void updateSelectedLevel(int level);

    // ---- shop (main_menu_script_shop.cpp) ----
    void carSelectionOptions(int option);
    void bikerSelectionOptions(int option);
    void vehicleModificationOptions(int option);
    void updateCashOptions(int veh);
    void updateBikerCashOptions(int bike);
    /// 1 = bike view, 2 = rider view; the camera glides there over 1 s.
    void ChangeCameraView(int CamViewNumber);
    void currentBikeSpritesCheck();
    void WheelsChange(int wheelNumber);
    void PurchaseWheel(int wheelLock);
    void PurchaseWheelYES();
    void SkinChange(int color);
    void BuyMessageDestroy();
    void BuyMessageDestroy1();
    void FreeCash();
    void updateVehicle(int veh);
    void LoadWheelsOnStart();

    /// A price text as a whole non-negative number of cash (surrounding blanks and a leading plus sign
    /// allowed); empty when the text is anything else or beyond the 32-bit range.
    static std::optional<int32_t> parsePrice(const std::string& text);

private:
    // Helpers shared by the three sources (main_menu_script.cpp). Those that return bool have met an
    // unset field or element when they return false (and logged it): the calling operation stops too.
    /// True when `index` is inside a list of `size`; else one debug line naming `what`.
    bool inRange(size_t size, int index, const char* what) const;
    [[nodiscard]] bool playClick();
    [[nodiscard]] bool refreshCashLabels();
    [[nodiscard]] bool showPanelsOf(MainMenuState state);
    [[nodiscard]] bool openSettings(MainMenuState from, engine::guard::Named<engine::Ref<engine::GameObject>> fromPanel);
    /// "SelectedVehicle" when it names one of the bike models, else 0 (one debug line).
    int storedVehicleIndex();
    [[nodiscard]] bool showStoredVehicle();
    [[nodiscard]] bool showPage(int page);
    [[nodiscard]] bool goToLevelScreen();
    [[nodiscard]] bool showLevels();
    /// One shelf of the shop (bikes or riders): where its wares, prices and notices live on this class.
    struct Shelf;
    static const Shelf kBikeShelf;
    static const Shelf kRiderShelf;
    /// Buys the model on show on `shelf` when the cash covers its price.
    void buy(const Shelf& shelf);
    [[nodiscard]] bool showMessage(engine::guard::Named<engine::Ref<engine::GameObject>> box, const std::string& message);
    [[nodiscard]] bool moveCameraTo(engine::guard::Named<engine::Ref<engine::GameObject>> anchor);
    [[nodiscard]] bool changeCameraView(int CamViewNumber);
    [[nodiscard]] bool showVehiclePrice(int veh);
    [[nodiscard]] bool showBikerPrice(int bike);
    void startLevel();
};

