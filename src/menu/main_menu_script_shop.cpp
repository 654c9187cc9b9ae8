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
#include "platform/components/audio/audio_source.h"
#include "platform/components/tween/tweener.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "platform/engine/engine.h"
#include "platform/engine/material.h"
#include "platform/engine/guard.h"

namespace {
// Shared by the move and the turn in moveCameraTo, so both tweens end together.
constexpr float kCameraMoveSeconds = 1.0f;
constexpr float kBuyMessageSeconds = 10.0f;
constexpr float kNoNetworkNoticeSeconds = 2.0f;
using M = MainMenuScript;
}  // namespace

// ---- price displays ----

void MainMenuScript::updateCashOptions(int veh) { (void)showVehiclePrice(veh); }

// The ownership key picks one of two button sets: an owned bike shows ModificationButton and hides
// the buy button and price tag, an unowned one does the opposite. Any non-zero value counts as
// owned here, while carSelectionOptions asks for exactly 1; buy writes 1, which satisfies both.
bool MainMenuScript::showVehiclePrice(int veh) {
    NEED_INDEX(vehiclePrices, veh, true);
    NEED(vehiclePricePlaceHolder, false);
    vehiclePricePlaceHolder.get()->text = vehiclePrices[static_cast<size_t>(veh)];
    NEED_OK(refreshCashLabels(), false);
    if (prefs().getInt(keys::vehicleOwned(veh)) != 0) {
        SET_ACTIVE(buyButton, false, false);
        SET_ACTIVE(PriceTag, false, false);
        SET_ACTIVE(ModificationButton, true, false);
    } else {
        SET_ACTIVE(buyButton, true, false);
        SET_ACTIVE(PriceTag, true, false);
        SET_ACTIVE(ModificationButton, false, false);
        // Only an unowned bike hides the paint buttons; the owned branch leaves them as they are.
        for (size_t i = 0; i < PaintButtons.size(); ++i) {
            NEED_AT(PaintButtons, i, false);
            PaintButtons[i].get()->gameObject().setActive(false);
        }
    }
    return true;
}

void MainMenuScript::updateBikerCashOptions(int bike) { (void)showBikerPrice(bike); }

// Works like showVehiclePrice, but the rider screen has no modification button, so one flag drives
// both the buy button and the price tag.
bool MainMenuScript::showBikerPrice(int bike) {
    NEED_INDEX(bikerPrices, bike, true);
    NEED(bikerPricePlaceHolder, false);
    bikerPricePlaceHolder.get()->text = bikerPrices[static_cast<size_t>(bike)];
    NEED_OK(refreshCashLabels(), false);
    const bool owned = prefs().getInt(keys::bikerOwned(bike)) != 0;
    SET_ACTIVE(buyButton1, !owned, false);
    SET_ACTIVE(PriceTag1, !owned, false);
    return true;
}

// ---- bike screen ----

void MainMenuScript::carSelectionOptions(int option) {
    NEED_OK(playClick());
    // A signed count keeps the wrap-around arithmetic below in int, where stepping back from 0
    // gives -1 and not a huge unsigned number.
    const int count = static_cast<int>(vehicles.size());
    switch (option) {
        case 0:
            previousState = MainMenuState::VehicleSelectionScreen;
            SET_ACTIVE(vehicleSelectionCanvas, false);
            // The way back depends on the saved mode: pro returns to the mode screen, any other
            // value to the level screen.
            if (prefs().getInt(keys::kMode) == keys::kModePro) {
                currentState = MainMenuState::ModeSelectionScreen;
                SET_ACTIVE(ModeSelectionCanvas, true);
            } else {
                currentState = MainMenuState::LevelSelectionScreen;
                SET_ACTIVE(levelScreenCanvas, true);
            }
            break;
        case 1:
            // Only an owned bike leads on to the rider screen; otherwise the message box opens and
            // the state stays unchanged.
            if (prefs().getInt(keys::vehicleOwned(vehicleCounter)) == 1) {
                // The camera goes first: if it cannot move, the method returns with the bike
                // screen and its state still in place.
                NEED_OK(changeCameraView(2));
                currentState = MainMenuState::BikerSelectionScreen;
                previousState = MainMenuState::VehicleSelectionScreen;
                SET_ACTIVE(vehicleSelectionCanvas, false);
                SET_ACTIVE(bikerSelectionCanvas, true);
                // Browsing changes vehicleCounter alone; the choice is saved here, when the player
                // moves on with an owned bike.
                prefs().setInt(keys::kSelectedVehicle, vehicleCounter);
            } else {
                NEED_OK(showMessage(NAMED(displayMessageText), selectVehicleMessage));
            }
            (void)showBikerPrice(0);
            break;
        case 2:
        case 3:
            // The index is checked before it is used to hide the current model; the model must be
            // hidden before the counter changes, or two bikes would stand on show.
            NEED_INDEX(vehicles, vehicleCounter);
            SET_ACTIVE_AT(vehicles, vehicleCounter, false);
            // Both directions wrap: with 3 bikes, option 2 goes from index 2 to 0, and option 3
            // goes from index 0 to 2.
            if (option == 2)
                vehicleCounter = vehicleCounter + 1 >= count ? 0 : vehicleCounter + 1;
            else
                vehicleCounter = vehicleCounter - 1 < 0 ? count - 1 : vehicleCounter - 1;
            SET_ACTIVE_AT(vehicles, vehicleCounter, true);
            (void)showVehiclePrice(vehicleCounter);
            break;
        case 4:
            buy(kBikeShelf);
            break;
        case 5:
            (void)openSettings(MainMenuState::VehicleSelectionScreen, NAMED(vehicleSelectionCanvas));
            break;
        case 7:
            currentState = MainMenuState::ModificationScreen;
            SET_ACTIVE(vehicleModificationCanvas, true);
            SET_ACTIVE(vehicleSelectionCanvas, false);
            NEED_OK(moveCameraTo(NAMED(modificationPosition)));
            // Refills the wheel pictures and locks, because the bike on show may have changed
            // since this screen was last open.
            currentBikeSpritesCheck();
            break;
        default:
            log().info("Invalid argument in Level Selection Screen Dialogue");
            break;
    }
}

// ---- rider screen ----

void MainMenuScript::bikerSelectionOptions(int option) {
    NEED_OK(playClick());
    const int count = static_cast<int>(bikers.size());
    switch (option) {
        case 0:
            currentState = MainMenuState::VehicleSelectionScreen;
            previousState = MainMenuState::BikerSelectionScreen;
            SET_ACTIVE(bikerSelectionCanvas, false);
            (void)changeCameraView(1);
            break;
        case 1:
            // The level starts only with an owned rider; any other value of the key shows the
            // message and stays on this screen.
            if (prefs().getInt(keys::bikerOwned(bikerCounter)) == 1)
                startLevel();
            else
                (void)showMessage(NAMED(displayMessageText1), selectBikerMessage);
            break;
        case 2:
        case 3:
            NEED_INDEX(bikers, bikerCounter);
            SET_ACTIVE_AT(bikers, bikerCounter, false);
            // The directions are the reverse of the bike screen: 3 steps forward and 2 steps back.
            // With 4 riders, option 3 goes from index 3 to 0, and option 2 from 0 to 3.
            if (option == 3)
                bikerCounter = bikerCounter + 1 >= count ? 0 : bikerCounter + 1;
            else
                bikerCounter = bikerCounter - 1 < 0 ? count - 1 : bikerCounter - 1;
            SET_ACTIVE_AT(bikers, bikerCounter, true);
            (void)showBikerPrice(bikerCounter);
            break;
        case 4:
            buy(kRiderShelf);
            break;
        case 5:
            (void)openSettings(MainMenuState::BikerSelectionScreen, NAMED(bikerSelectionCanvas));
            break;
        default:
            log().info("Invalid argument in Biker Selection Screen Dialogue");
            break;
    }
}

// ---- buying ----

std::optional<int32_t> MainMenuScript::parsePrice(const std::string& text) {
    // The text is narrowed to the half-open range [begin, end), since from_chars skips neither
    // leading spaces nor a plus sign. For " +500 " the range goes from [0, 6) to [1, 5), then to
    // [2, 5), and the result is 500.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // A plus sign is allowed; a minus sign is not, as a negative price would pay the player.
    if (begin < end && text[begin] == '+') ++begin;
    // Empty text, blanks alone or a lone plus sign leave no digits, so there is no price.
    if (begin == end) return std::nullopt;
    // Needed although from_chars follows, because that would accept the minus in "+-5". It also
    // turns down "1,000" and "12.5" as a whole.
    for (size_t i = begin; i < end; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // Digits alone can still overflow: 2147483647 is accepted, 2147483648 sets the error code and
    // gives no price.
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return value;
}

// Describes one kind of goods through pointers to members, so that buy can serve bikes and riders
// with the same steps. A shelf holds no game state itself; the counters, prices and message boxes
// stay in the controller.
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

// The values are matched to the fields of Shelf by position, so a change in the order there must
// be repeated in both shelves.
const MainMenuScript::Shelf MainMenuScript::kBikeShelf{
    &M::vehicleCounter,     &M::vehiclePrices,    "vehiclePrices",       keys::vehicleOwned,
    &M::displayMessageText, "displayMessageText", &M::lessCashMessage,   "BuyMessageDestroy",
    &M::updateCashOptions};

// The hiding operation must belong to the same box as the message: BuyMessageDestroy1 hides
// displayMessageText1, and the bikes' operation would leave this one open.
const MainMenuScript::Shelf MainMenuScript::kRiderShelf{
    &M::bikerCounter,        &M::bikerPrices,       "bikerPrices",        keys::bikerOwned,
    &M::displayMessageText1, "displayMessageText1", &M::lessCashMessage1, "BuyMessageDestroy1",
    &M::updateBikerCashOptions};

// Buys the model that the shelf's counter points at, so the caller passes no index. The path is
// index check, price text to number, payment, ownership key, display; a failure at one step leaves
// the later ones undone.
void MainMenuScript::buy(const Shelf& shelf) {
    const int index = this->*shelf.onShow;
    const std::vector<std::string>& prices = this->*shelf.prices;
    if (!inRange(prices.size(), index, shelf.pricesField)) return;
    const std::string& text = prices[static_cast<size_t>(index)];
    const std::optional<int32_t> price = parsePrice(text);
    // A price that cannot be read stops the purchase before the wallet is touched. A price of 0 is
    // a valid number and goes on to the payment.
    if (!price) {
        log().warning(std::string("MainMenuScript: the price \"") + text + "\" of " + shelf.pricesField + "[" +
                      std::to_string(index) + "] is not a whole number of cash; nothing bought");
        return;
    }
    // The payment decides: ownership is written only after spend reports success, so a refused
    // payment leaves the model unowned.
    if (!Wallet(prefs()).spend(*price)) {
        NEED_OK(showMessage({this->*shelf.messageBox, shelf.messageBoxField}, this->*shelf.lessCashMessage));
        // The operation is found by its name, so renaming the method means changing the text in
        // the shelf too.
        Invoke(shelf.hideMessage, kBuyMessageSeconds);
        return;
    }
    // The key must be written before the display is refreshed, because showPrice reads it to
    // choose between the buy button and the owned view.
    prefs().setInt(shelf.ownedKey(index), 1);
    (this->*shelf.showPrice)(index);
}

// Returns false only when the box itself is missing. A box without a label is still shown and
// counts as success, so callers carry on.
bool MainMenuScript::showMessage(engine::guard::Named<engine::Ref<engine::GameObject>> box, const std::string& message) {
    NEED_NAMED(box, false);
    engine::GameObject& go = *box.ref.get();
    go.setActive(true);
    engine::Text* label = go.getComponentInChildren<engine::Text>(true);
    if (!label) {
        log().debug(std::string("MainMenuScript: ") + box.name + " holds no text label");
        return true;
    }
    label->text = message;
    return true;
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
    SET_ACTIVE(loadingScrenCanvas, true);
    // Saved before the load is requested, because PlayerSelector reads this key in the level to
    // show the rider.
    prefs().setInt(keys::kSelectedBiker, bikerCounter);
    if (InternetStatus()) prefs().setInt(keys::kPauseAdCallDB, 1);
    // The stored handle is also what the check at the top tests, so it must be set for a second
    // tap to be turned away.
    loadingProgress = engine().loadSceneAsync(scene);
    StartCoroutine(showProgress());
}

// ---- camera views ----

bool MainMenuScript::moveCameraTo(engine::guard::Named<engine::Ref<engine::GameObject>> anchor) {
    NEED(mainCamera, false);
    NEED_NAMED(anchor, false);
    engine::GameObject& cam = *mainCamera.get();
    engine::GameObject& target = *anchor.ref.get();
    engine::tween::Options position;
    position.snapping = false;
    engine::tween::moveTo(cam, target.transform().position(), kCameraMoveSeconds, position);
    engine::tween::rotateTo(cam, target.transform().eulerAngles(), kCameraMoveSeconds);
    return true;
}

void MainMenuScript::ChangeCameraView(int CamViewNumber) { (void)changeCameraView(CamViewNumber); }

// View 1 is the original position and view 2 the rider position. Any other number leaves the
// camera alone and still returns true, so a caller that checks the result goes on.
bool MainMenuScript::changeCameraView(int CamViewNumber) {
    if (CamViewNumber == 2) return moveCameraTo(NAMED(riderPosition));
    if (CamViewNumber == 1) return moveCameraTo(NAMED(originalPosition));
    return true;
}

// ---- modification screen and wheel sets ----

void MainMenuScript::currentBikeSpritesCheck() {
    NEED_AT(_bikeWheels, vehicleCounter);
    BikeWheelsSelector* wheels = _bikeWheels[static_cast<size_t>(vehicleCounter)].get();
    // The screen's pictures set the loop length, not the bike's sprites. With 4 pictures and 3
    // sprites, sets 0 to 2 are filled and the method returns at 3, leaving the last picture and
    // lock as they were.
    for (int w = 0; w < static_cast<int>(wheelsImages.size()); ++w) {
        if (!inRange(wheels->wheelsSprites.size(), w, "the bike's wheelsSprites")) return;
        NEED_INDEX(wheelsLocks, w);
        NEED_AT(wheelsImages, w);
        engine::Image* picture = wheelsImages[static_cast<size_t>(w)].get();
        picture->sprite = wheels->wheelsSprites[static_cast<size_t>(w)];
        // The lock is the inverse of the bike's own unlock state, so it must be set again for each
        // bike.
        SET_ACTIVE_AT(wheelsLocks, w, !wheels->GetWheelUnlocked(w));
        log().info("Wheel No " + std::to_string(w) + ", VehicleSelected is " + std::to_string(vehicleCounter));
    }
}

void MainMenuScript::vehicleModificationOptions(int option) {
    NEED_OK(playClick());
    switch (option) {
        case 0:
        case 1:
            currentState = MainMenuState::VehicleSelectionScreen;
            SET_ACTIVE(vehicleSelectionCanvas, true);
            SET_ACTIVE(vehicleModificationCanvas, false);
            (void)changeCameraView(1);
            break;
        case 2:
        case 3:
            // A valid index 1 implies that entry 0 exists too; entry 0 is then checked on its own
            // because its active state is read below.
            NEED_INDEX(wheelsSlider, 1);
            NEED_AT(wheelsSlider, 0);
            // Options 2 and 3 do the same: they swap the two sliders. The old one is hidden before
            // the other is shown, and the state of entry 0 alone decides the direction.
            if (wheelsSlider[0].get()->activeSelf()) {
                SET_ACTIVE_AT(wheelsSlider, 0, false);
                SET_ACTIVE_AT(wheelsSlider, 1, true);
            } else {
                SET_ACTIVE_AT(wheelsSlider, 1, false);
                SET_ACTIVE_AT(wheelsSlider, 0, true);
            }
            break;
        // Accepted without action, which keeps it out of the invalid-argument log below.
        case 4:
            break;
        default:
            log().info("Invalid argument in Vehicle Modification Dialogue");
            break;
    }
}

// Acts on the bike on show, so vehicleCounter must already point at it.
void MainMenuScript::WheelsChange(int wheelNumber) {
    NEED_AT(_bikeWheels, vehicleCounter);
    _bikeWheels[static_cast<size_t>(vehicleCounter)].get()->ApplyWheels(wheelNumber);
}

// Takes no cash: it remembers the wheel set and opens the confirmation panel, and PurchaseWheelYES
// does the charging.
void MainMenuScript::PurchaseWheel(int wheelLock) {
    NEED_INDEX(wheelsPrices, wheelLock);
    // Stored only after the range check, so a bad index leaves the earlier choice in place.
    wheelLockNumber = wheelLock;
    SET_ACTIVE(RimConfirmationPanel, true);
    NEED(wheelText);
    wheelText.get()->text = std::to_string(wheelsPrices[static_cast<size_t>(wheelLockNumber)]);
}

void MainMenuScript::PurchaseWheelYES() {
    NEED_INDEX(wheelsPrices, wheelLockNumber);
    const int price = wheelsPrices[static_cast<size_t>(wheelLockNumber)];
    Wallet wallet(prefs());
    // Exactly enough cash is enough: at a price of 500, a balance of 500 pays and 499 opens the
    // panel.
    if (wallet.cash() < price) {
        SET_ACTIVE(NotEnoughCoinPanel, true);
    } else {
        // Checked before the payment, so that a missing lock entry ends the method with the cash
        // untouched.
        NEED_INDEX(wheelsLocks, wheelLockNumber);
        (void)wallet.spend(price);
        SET_ACTIVE_AT(wheelsLocks, wheelLockNumber, false);
    }
    (void)refreshCashLabels();
}

// ---- paint, messages, free cash ----

void MainMenuScript::SkinChange(int color) {
    // The paint is read from the button's own picture, so recolouring a button in the scene
    // changes the paint it applies.
    NEED_AT(PaintButtons, color);
    engine::Image* paint = PaintButtons[static_cast<size_t>(color)].get();
    if (!tempMat) {
        log().debug("MainMenuScript: tempMat is not set");
        return;
    }
    tempMat->color = paint->color;
}

// Run by name through kBikeShelf, kBuyMessageSeconds after a refused bike purchase.
void MainMenuScript::BuyMessageDestroy() { SET_ACTIVE(displayMessageText, false); }

void MainMenuScript::BuyMessageDestroy1() { SET_ACTIVE(displayMessageText1, false); }

// Adds no cash here: online it only records the request in the preferences and in isFreeCash.
// Offline it records nothing and shows a notice, with a timed call by name to take it away.
void MainMenuScript::FreeCash() {
    if (InternetStatus()) {
        prefs().setInt(keys::kRewardAdCallDB, 1);
        isFreeCash = true;
    } else {
        SET_ACTIVE(noInternetConnection, true);
        Invoke("OffInternetStatus", kNoNetworkNoticeSeconds);
    }
}

void MainMenuScript::updateVehicle(int) {}

void MainMenuScript::LoadWheelsOnStart() {}
