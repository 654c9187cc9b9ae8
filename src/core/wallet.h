#pragma once
// The player's money as saved data. Every change of "Cash" (the player's cash), "Score" (the purse of
// the level being played: copied from "Cash" at its start, charged for crash shakes, copied back at a
// failure) and "CashDB" (what the ad service's menu reward credits) goes through this type, so the
// keys keep their saved meaning and every sum saturates the same way (see saturating.h).
//
// A Wallet is a view of a preference store: cheap to make where it is needed, holding no state of its
// own. The store must outlive it.

#include <cstdint>

namespace engine {
class PreferenceStore;
}

class Wallet {
public:
    explicit Wallet(engine::PreferenceStore& store) : store_(store) {}

    int32_t cash() const;
    int32_t score() const;

    /// First run: "Cash" starts at `amount` unless the store already holds a "Cash".
    void openWith(int32_t amount);
    /// Adds `amount` (negative takes away) to "Cash", saturating.
    void addCash(int64_t amount);
    /// Takes `price` from "Cash" when it covers it ("Cash" >= price); false, and nothing changed, when not.
    [[nodiscard]] bool spend(int32_t price);

    /// Level start: "Score" = "Cash".
    void startLevel();
    /// Takes `charge` from "Score" only when "Score" covers it; false, and nothing changed, when not.
    bool chargeScore(int32_t charge);
    /// Level failure: "Cash" = "Score", so what the level charged stays charged.
    void settleFailure();

    /// Adds `amount` to "CashDB", saturating.
    void creditAdCash(int64_t amount);

private:
    engine::PreferenceStore& store_;
};
