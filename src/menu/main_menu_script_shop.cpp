// The menu controller, part three: the bike, rider and wheel-set shop, the paint, the camera views, the
// free-cash request and the start of the level from the rider screen.
//
// Sections: price displays · bike screen · rider screen · buying · level start · camera views ·
// modification screen and wheel sets · paint, messages, free cash

#include <cctype>
#include <charconv>

#include "core/pref_keys.h"
#include "core/wallet.h"
#include "menu/bike_wheels_selector.h"
#include "menu/main_menu_script.h"
#include "platform/engine/engine.h"
#include "platform/components/tween/tweener.h"

namespace {
constexpr float kCameraMoveSeconds = 1.0f;
constexpr float kBuyMessageSeconds = 10.0f;
constexpr float kNoNetworkNoticeSeconds = 2.0f;
using M = MainMenuScript;
}  // namespace

// ---- price displays ----

void MainMenuScript::updateCashOptions(int veh) {
    if (!inRange(vehiclePrices.size(), veh, "vehiclePrices")) return;
    engine::Text* label = vehiclePricePlaceHolder.get();
    if (!label) throw engine::MissingReferenceError("MainMenuScript.vehiclePricePlaceHolder is not set or was destroyed");
    label->text = vehiclePrices[static_cast<size_t>(veh)];
    refreshCashLabels();
    if (prefs().getInt(keys::vehicleOwned(veh)) != 0) {
        setActive(buyButton, "buyButton", false);
        setActive(PriceTag, "PriceTag", false);
        setActive(ModificationButton, "ModificationButton", true);
    } else {
        setActive(buyButton, "buyButton", true);
        setActive(PriceTag, "PriceTag", true);
        setActive(ModificationButton, "ModificationButton", false);
        for (size_t i = 0; i < PaintButtons.size(); ++i) {
            engine::Image* paint = PaintButtons[i].get();
            if (!paint)
                throw engine::MissingReferenceError("MainMenuScript.PaintButtons[" + std::to_string(i) +
                                                    "] is not set or was destroyed");
            paint->gameObject().setActive(false);
        }
    }
}

void MainMenuScript::updateBikerCashOptions(int bike) {
    if (!inRange(bikerPrices.size(), bike, "bikerPrices")) return;
    engine::Text* label = bikerPricePlaceHolder.get();
    if (!label) throw engine::MissingReferenceError("MainMenuScript.bikerPricePlaceHolder is not set or was destroyed");
    label->text = bikerPrices[static_cast<size_t>(bike)];
    refreshCashLabels();
    const bool owned = prefs().getInt(keys::bikerOwned(bike)) != 0;
    setActive(buyButton1, "buyButton1", !owned);
    setActive(PriceTag1, "PriceTag1", !owned);
}

// ---- bike screen ----

void MainMenuScript::carSelectionOptions(int option) {
    buttonClick();
    const int count = static_cast<int>(vehicles.size());
    switch (option) {
        case 0:
            previousState = MainMenuState::VehicleSelectionScreen;
            setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", false);
            if (prefs().getInt(keys::kMode) == keys::kModePro) {
                currentState = MainMenuState::ModeSelectionScreen;
                setActive(ModeSelectionCanvas, "ModeSelectionCanvas", true);
            } else {
                currentState = MainMenuState::LevelSelectionScreen;
                setActive(levelScreenCanvas, "levelScreenCanvas", true);
            }
            break;
        case 1:
            if (prefs().getInt(keys::vehicleOwned(vehicleCounter)) == 1) {
                ChangeCameraView(2);
                currentState = MainMenuState::BikerSelectionScreen;
                previousState = MainMenuState::VehicleSelectionScreen;
                setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", false);
                setActive(bikerSelectionCanvas, "bikerSelectionCanvas", true);
                prefs().setInt(keys::kSelectedVehicle, vehicleCounter);
            } else {
                showMessage(displayMessageText, "displayMessageText", selectVehicleMessage);
            }
            updateBikerCashOptions(0);
            break;
        case 2:
        case 3:
            if (!inRange(vehicles.size(), vehicleCounter, "vehicles")) return;
            setActiveAt(vehicles, vehicleCounter, "vehicles", false);
            if (option == 2)
                vehicleCounter = vehicleCounter + 1 >= count ? 0 : vehicleCounter + 1;
            else
                vehicleCounter = vehicleCounter - 1 < 0 ? count - 1 : vehicleCounter - 1;
            setActiveAt(vehicles, vehicleCounter, "vehicles", true);
            updateCashOptions(vehicleCounter);
            break;
        case 4:
            buy(kBikeShelf);
            break;
        case 5:
            openSettings(MainMenuState::VehicleSelectionScreen, vehicleSelectionCanvas, "vehicleSelectionCanvas");
            break;
        case 7:
            currentState = MainMenuState::ModificationScreen;
            setActive(vehicleModificationCanvas, "vehicleModificationCanvas", true);
            setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", false);
            moveCameraTo(modificationPosition, "modificationPosition");
            currentBikeSpritesCheck();
            break;
        default:
            log().info("Invalid argument in Level Selection Screen Dialogue");
            break;
    }
}

// ---- rider screen ----

void MainMenuScript::bikerSelectionOptions(int option) {
    buttonClick();
    const int count = static_cast<int>(bikers.size());
    switch (option) {
        case 0:
            currentState = MainMenuState::VehicleSelectionScreen;
            previousState = MainMenuState::BikerSelectionScreen;
            setActive(bikerSelectionCanvas, "bikerSelectionCanvas", false);
            ChangeCameraView(1);
            break;
        case 1:
            if (prefs().getInt(keys::bikerOwned(bikerCounter)) == 1)
                startLevel();
            else
                showMessage(displayMessageText1, "displayMessageText1", selectBikerMessage);
            break;
        case 2:
        case 3:
            if (!inRange(bikers.size(), bikerCounter, "bikers")) return;
            setActiveAt(bikers, bikerCounter, "bikers", false);
            if (option == 3)
                bikerCounter = bikerCounter + 1 >= count ? 0 : bikerCounter + 1;
            else
                bikerCounter = bikerCounter - 1 < 0 ? count - 1 : bikerCounter - 1;
            setActiveAt(bikers, bikerCounter, "bikers", true);
            updateBikerCashOptions(bikerCounter);
            break;
        case 4:
            buy(kRiderShelf);
            break;
        case 5:
            openSettings(MainMenuState::BikerSelectionScreen, bikerSelectionCanvas, "bikerSelectionCanvas");
            break;
        default:
            log().info("Invalid argument in Biker Selection Screen Dialogue");
            break;
    }
}

// ---- buying ----

std::optional<int32_t> MainMenuScript::parsePrice(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // A plus sign is allowed; a minus sign is not, as a negative price would pay the player.
    if (begin < end && text[begin] == '+') ++begin;
    if (begin == end) return std::nullopt;
    for (size_t i = begin; i < end; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return value;
}

struct MainMenuScript::Shelf {
    int MainMenuScript::*onShow;                           ///< index of the model on show
    std::vector<std::string> MainMenuScript::*prices;      ///< price texts
    const char* pricesField;
    std::string (*ownedKey)(int);                          ///< the ownership key of a model
    engine::Ref<engine::GameObject> MainMenuScript::*messageBox;
    const char* messageBoxField;
    std::string MainMenuScript::*lessCashMessage;
    const char* hideMessage;                               ///< operation hiding messageBox, invoked by name
    void (MainMenuScript::*showPrice)(int);                ///< refreshes the shelf's price display
};

const MainMenuScript::Shelf MainMenuScript::kBikeShelf{
    &M::vehicleCounter,     &M::vehiclePrices,    "vehiclePrices",       keys::vehicleOwned,
    &M::displayMessageText, "displayMessageText", &M::lessCashMessage,   "BuyMessageDestroy",
    &M::updateCashOptions};

const MainMenuScript::Shelf MainMenuScript::kRiderShelf{
    &M::bikerCounter,        &M::bikerPrices,       "bikerPrices",        keys::bikerOwned,
    &M::displayMessageText1, "displayMessageText1", &M::lessCashMessage1, "BuyMessageDestroy1",
    &M::updateBikerCashOptions};

void MainMenuScript::buy(const Shelf& shelf) {
    const int index = this->*shelf.onShow;
    const std::vector<std::string>& prices = this->*shelf.prices;
    if (!inRange(prices.size(), index, shelf.pricesField)) return;
    const std::string& text = prices[static_cast<size_t>(index)];
    const std::optional<int32_t> price = parsePrice(text);
    if (!price) {
        log().warning(std::string("MainMenuScript: the price \"") + text + "\" of " + shelf.pricesField + "[" +
                      std::to_string(index) + "] is not a whole number of cash; nothing bought");
        return;
    }
    if (!Wallet(prefs()).spend(*price)) {
        showMessage(this->*shelf.messageBox, shelf.messageBoxField, this->*shelf.lessCashMessage);
        Invoke(shelf.hideMessage, kBuyMessageSeconds);
        return;
    }
    prefs().setInt(shelf.ownedKey(index), 1);
    (this->*shelf.showPrice)(index);
}

void MainMenuScript::showMessage(const engine::Ref<engine::GameObject>& box, const char* field,
                                 const std::string& message) {
    engine::GameObject& go = need(box, field);
    go.setActive(true);
    engine::Text* label = go.getComponentInChildren<engine::Text>(true);
    if (!label) {
        log().debug(std::string("MainMenuScript: ") + field + " holds no text label");
        return;
    }
    label->text = message;
}

// ---- level start ----

void MainMenuScript::startLevel() {
    // A second tap before the loading panel covers the rider screen would queue the level a second time.
    if (loadingProgress) {
        log().debug("MainMenuScript: the level is already loading");
        return;
    }
    const int scene = prefs().getInt(keys::kLoadLevel);
    // A scene index that the build does not have would leave the player on the loading screen for good.
    if (!inRange(engine().buildList().size(), scene, "the build list (LoadLevel)")) return;
    currentState = MainMenuState::LoadingScreen;
    setActive(loadingScrenCanvas, "loadingScrenCanvas", true);
    prefs().setInt(keys::kSelectedBiker, bikerCounter);
    if (InternetStatus()) prefs().setInt(keys::kPauseAdCallDB, 1);
    loadingProgress = engine().loadSceneAsync(scene);
    StartCoroutine(showProgress());
}

// ---- camera views ----

void MainMenuScript::moveCameraTo(const engine::Ref<engine::GameObject>& anchor, const char* field) {
    engine::GameObject& cam = need(mainCamera, "mainCamera");
    engine::GameObject& target = need(anchor, field);
    engine::tween::Options position;
    position.snapping = false;
    engine::tween::moveTo(cam, target.transform().position(), kCameraMoveSeconds, position);
    engine::tween::rotateTo(cam, target.transform().eulerAngles(), kCameraMoveSeconds);
}

void MainMenuScript::ChangeCameraView(int CamViewNumber) {
    if (CamViewNumber == 2)
        moveCameraTo(riderPosition, "riderPosition");
    else if (CamViewNumber == 1)
        moveCameraTo(originalPosition, "originalPosition");
}

// ---- modification screen and wheel sets ----

void MainMenuScript::currentBikeSpritesCheck() {
    if (!inRange(_bikeWheels.size(), vehicleCounter, "_bikeWheels")) return;
    BikeWheelsSelector* wheels = _bikeWheels[static_cast<size_t>(vehicleCounter)].get();
    if (!wheels)
        throw engine::MissingReferenceError("MainMenuScript._bikeWheels[" + std::to_string(vehicleCounter) +
                                            "] is not set or was destroyed");
    for (int w = 0; w < static_cast<int>(wheelsImages.size()); ++w) {
        if (!inRange(wheels->wheelsSprites.size(), w, "the bike's wheelsSprites")) return;
        if (!inRange(wheelsLocks.size(), w, "wheelsLocks")) return;
        engine::Image* picture = wheelsImages[static_cast<size_t>(w)].get();
        if (!picture)
            throw engine::MissingReferenceError("MainMenuScript.wheelsImages[" + std::to_string(w) +
                                                "] is not set or was destroyed");
        picture->sprite = wheels->wheelsSprites[static_cast<size_t>(w)];
        setActiveAt(wheelsLocks, w, "wheelsLocks", !wheels->GetWheelUnlocked(w));
        log().info("Wheel No " + std::to_string(w) + ", VehicleSelected is " + std::to_string(vehicleCounter));
    }
}

void MainMenuScript::vehicleModificationOptions(int option) {
    buttonClick();
    switch (option) {
        case 0:
        case 1:
            currentState = MainMenuState::VehicleSelectionScreen;
            setActive(vehicleSelectionCanvas, "vehicleSelectionCanvas", true);
            setActive(vehicleModificationCanvas, "vehicleModificationCanvas", false);
            ChangeCameraView(1);
            break;
        case 2:
        case 3:
            if (!inRange(wheelsSlider.size(), 1, "wheelsSlider")) return;
            if (need(wheelsSlider[0], "wheelsSlider[0]").activeSelf()) {
                setActiveAt(wheelsSlider, 0, "wheelsSlider", false);
                setActiveAt(wheelsSlider, 1, "wheelsSlider", true);
            } else {
                setActiveAt(wheelsSlider, 1, "wheelsSlider", false);
                setActiveAt(wheelsSlider, 0, "wheelsSlider", true);
            }
            break;
        case 4:
            break;
        default:
            log().info("Invalid argument in Vehicle Modification Dialogue");
            break;
    }
}

void MainMenuScript::WheelsChange(int wheelNumber) {
    if (!inRange(_bikeWheels.size(), vehicleCounter, "_bikeWheels")) return;
    BikeWheelsSelector* wheels = _bikeWheels[static_cast<size_t>(vehicleCounter)].get();
    if (!wheels)
        throw engine::MissingReferenceError("MainMenuScript._bikeWheels[" + std::to_string(vehicleCounter) +
                                            "] is not set or was destroyed");
    wheels->ApplyWheels(wheelNumber);
}

void MainMenuScript::PurchaseWheel(int wheelLock) {
    if (!inRange(wheelsPrices.size(), wheelLock, "wheelsPrices")) return;
    wheelLockNumber = wheelLock;
    setActive(RimConfirmationPanel, "RimConfirmationPanel", true);
    engine::Text* label = wheelText.get();
    if (!label) throw engine::MissingReferenceError("MainMenuScript.wheelText is not set or was destroyed");
    label->text = std::to_string(wheelsPrices[static_cast<size_t>(wheelLockNumber)]);
}

void MainMenuScript::PurchaseWheelYES() {
    if (!inRange(wheelsPrices.size(), wheelLockNumber, "wheelsPrices")) return;
    const int price = wheelsPrices[static_cast<size_t>(wheelLockNumber)];
    Wallet wallet(prefs());
    if (wallet.cash() < price) {
        setActive(NotEnoughCoinPanel, "NotEnoughCoinPanel", true);
    } else {
        if (!inRange(wheelsLocks.size(), wheelLockNumber, "wheelsLocks")) return;
        (void)wallet.spend(price);
        setActiveAt(wheelsLocks, wheelLockNumber, "wheelsLocks", false);
    }
    refreshCashLabels();
}

// ---- paint, messages, free cash ----

void MainMenuScript::SkinChange(int color) {
    if (!inRange(PaintButtons.size(), color, "PaintButtons")) return;
    engine::Image* paint = PaintButtons[static_cast<size_t>(color)].get();
    if (!paint)
        throw engine::MissingReferenceError("MainMenuScript.PaintButtons[" + std::to_string(color) +
                                            "] is not set or was destroyed");
    if (!tempMat) {
        log().debug("MainMenuScript: tempMat is not set");
        return;
    }
    tempMat->color = paint->color;
}

void MainMenuScript::BuyMessageDestroy() { setActive(displayMessageText, "displayMessageText", false); }

void MainMenuScript::BuyMessageDestroy1() { setActive(displayMessageText1, "displayMessageText1", false); }

void MainMenuScript::FreeCash() {
    if (InternetStatus()) {
        prefs().setInt(keys::kRewardAdCallDB, 1);
        isFreeCash = true;
    } else {
        setActive(noInternetConnection, "noInternetConnection", true);
        Invoke("OffInternetStatus", kNoNetworkNoticeSeconds);
    }
}

void MainMenuScript::updateVehicle(int) {}

void MainMenuScript::LoadWheelsOnStart() {}
