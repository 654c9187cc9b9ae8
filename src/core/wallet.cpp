/*
 * Reads and writes the money keys in the store on each call and caches nothing, so Wallets made
 * separately over one store see the same amounts.
 */
#include "core/wallet.h"

#include "core/pref_keys.h"
#include "core/saturating.h"
#include "platform/services/preference_store.h"

int32_t Wallet::cash() const { return store_.getInt(keys::kCash); }

int32_t Wallet::score() const { return store_.getInt(keys::kScore); }

void Wallet::openWith(int32_t amount) {
    // Testing for the key, not for zero, keeps a player who spent everything from being refilled.
    if (!store_.hasKey(keys::kCash)) store_.setInt(keys::kCash, amount);
}

void Wallet::addCash(int64_t amount) { store_.setInt(keys::kCash, saturating::add(cash(), amount)); }

bool Wallet::spend(int32_t price) {
    if (cash() < price) return false;
    // Widened before negating, because the negative of the lowest int32 does not fit in int32.
    store_.setInt(keys::kCash, saturating::add(cash(), -static_cast<int64_t>(price)));
    return true;
}

void Wallet::startLevel() { store_.setInt(keys::kScore, cash()); }

bool Wallet::chargeScore(int32_t charge) {
    const int32_t purse = score();
    if (purse < charge) return false;
    store_.setInt(keys::kScore, saturating::add(purse, -static_cast<int64_t>(charge)));
    return true;
}

void Wallet::settleFailure() { store_.setInt(keys::kCash, score()); }

void Wallet::creditAdCash(int64_t amount) {
    store_.setInt(keys::kCashDB, saturating::add(store_.getInt(keys::kCashDB), amount));
}
