/*
 * Checks the saturating arithmetic and the wallet that keeps its balances as saved integers. The
 * arithmetic cases sit at the ends of the int32 and int64 ranges, where plain addition would
 * overflow. The wallet cases are a table: each fills a fresh store, runs one operation and
 * compares both the result and the whole store, so a write to an unrelated key fails the case. A
 * last test chains the operations in the order a level uses them: copy Cash into Score, charge
 * Score, then either pay or settle.
 */
#include "core/wallet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "core/pref_keys.h"
#include "core/saturating.h"
#include "platform/services/preference_store.h"
#include "support/engine_fixture.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(Saturating, SumsAndConversionsStopAtTheEndsOfTheRange) {
    // Adding 10 lands exactly on the maximum without clamping; adding 11 would pass it by one and
    // must give the same value.
    EXPECT_EQ(saturating::add(kMax - 10, 10), kMax);
    EXPECT_EQ(saturating::add(kMax - 10, 11), kMax);
    EXPECT_EQ(saturating::add(kMin, -1), kMin);
    EXPECT_EQ(saturating::add(kMin, 1000), kMin + 1000);
    // Clamping the amount to int32 before adding would give kMax - 5 here, so the wide amount has
    // to take part in the sum and the clamp come after.
    EXPECT_EQ(saturating::add(-5, kMax64), kMax) << "no overflow on the way";
    EXPECT_EQ(saturating::add(5, kMin64), kMin);
    EXPECT_EQ(saturating::toInt32(int64_t{kMax} + 1), kMax);
    EXPECT_EQ(saturating::toInt32(int64_t{kMin} - 1), kMin);

    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Conversion truncates toward zero: -2.9 gives -2, where floor would give -3. NaN has no
    // integer value and counts as 0, and infinities go to the nearer end.
    EXPECT_EQ(saturating::wholeInt32(2.9), 2);
    EXPECT_EQ(saturating::wholeInt32(-2.9), -2);
    EXPECT_EQ(saturating::wholeInt32(nan), 0);
    EXPECT_EQ(saturating::wholeInt32(inf), kMax);
    EXPECT_EQ(saturating::wholeInt32(-inf), kMin);
    EXPECT_EQ(saturating::wholeInt32(1e12), kMax);
    EXPECT_EQ(saturating::wholeAmount(nan), 0);
    EXPECT_EQ(saturating::wholeAmount(-7.5), -7);
    EXPECT_EQ(saturating::wholeAmount(5e9), int64_t{5000000000}) << "past the int32 range, still exact";
    // Clamped far out, the amount still takes any int32 past the end, as the exact sum would.
    EXPECT_EQ(saturating::add(kMin, saturating::wholeAmount(1e300)), kMax);
    EXPECT_EQ(saturating::add(kMax, saturating::wholeAmount(-inf)), kMin);
}

// One wallet operation from given saved values; what it returns and leaves behind.
struct WalletCase {
    const char* name;
    std::map<std::string, int32_t> before;
    // Gives an empty optional for operations without a result, so one table can hold both these
    // and the ones that report success.
    std::function<std::optional<bool>(Wallet&)> op;
    std::optional<bool> returns;
    std::map<std::string, int32_t> after;  // the whole store afterwards
};

class WalletOps : public ::testing::TestWithParam<WalletCase> {};

TEST_P(WalletOps, ChangeOnlyTheirKeysAndSaturate) {
    const WalletCase& c = GetParam();
    engine::PreferenceStore store;
    // The store gets only the case's keys, so absence is tested too: a failed spend from an empty
    // store must not create Cash.
    for (const auto& [key, value] : c.before) store.setInt(key, value);
    Wallet wallet(store);
    EXPECT_EQ(c.op(wallet), c.returns);
    EXPECT_EQ(store.all(), c.after);
}

// Used after a comma operator: the void wallet call runs first, then this empty optional becomes
// the lambda's result.
std::optional<bool> none() { return std::nullopt; }

// A price is affordable when it isn't above Cash: a price of 0 passes with Cash 0 but fails with
// negative Cash. A stored 0 counts as a saved value, so openWith leaves it alone.
INSTANTIATE_TEST_SUITE_P(
    Table, WalletOps,
    ::testing::Values(
        WalletCase{"FirstRunOpensWithTheGivenCash", {},
                   [](Wallet& w) { return w.openWith(5000), none(); }, {}, {{"Cash", 5000}}},
        WalletCase{"OpeningKeepsAStoredCashEvenZero", {{"Cash", 0}},
                   [](Wallet& w) { return w.openWith(5000), none(); }, {}, {{"Cash", 0}}},
        WalletCase{"AddPays", {{"Cash", 1000}}, [](Wallet& w) { return w.addCash(2000), none(); }, {},
                   {{"Cash", 3000}}},
        WalletCase{"AddStopsAtTheTop", {{"Cash", kMax - 600}}, [](Wallet& w) { return w.addCash(1000), none(); },
                   {}, {{"Cash", kMax}}},
        WalletCase{"AddStopsAtTheBottom", {{"Cash", kMin + 5}}, [](Wallet& w) { return w.addCash(-10), none(); },
                   {}, {{"Cash", kMin}}},
        WalletCase{"AddOfAHugeAmountDoesNotWrap", {{"Cash", -3}}, [](Wallet& w) { return w.addCash(kMax64), none(); },
                   {}, {{"Cash", kMax}}},
        WalletCase{"SpendExactlyTheCash", {{"Cash", 3000}}, [](Wallet& w) { return w.spend(3000); }, true,
                   {{"Cash", 0}}},
        WalletCase{"SpendMoreThanTheCashChangesNothing", {{"Cash", 2999}}, [](Wallet& w) { return w.spend(3000); },
                   false, {{"Cash", 2999}}},
        WalletCase{"SpendFromAnEmptyStoreWritesNothing", {}, [](Wallet& w) { return w.spend(1); }, false, {}},
        WalletCase{"AFreeItemNeedsNoCash", {{"Cash", 0}}, [](Wallet& w) { return w.spend(0); }, true,
                   {{"Cash", 0}}},
        WalletCase{"ADebtBuysNothing", {{"Cash", kMin}}, [](Wallet& w) { return w.spend(0); }, false,
                   {{"Cash", kMin}}},
        WalletCase{"LevelStartCopiesCashIntoScore", {{"Cash", 1000}, {"Score", 7}},
                   [](Wallet& w) { return w.startLevel(), none(); }, {}, {{"Cash", 1000}, {"Score", 1000}}},
        WalletCase{"ChargeCoveredExactly", {{"Score", 250}}, [](Wallet& w) { return w.chargeScore(250); }, true,
                   {{"Score", 0}}},
        WalletCase{"ChargeNotCoveredChangesNothing", {{"Score", 240}}, [](Wallet& w) { return w.chargeScore(250); },
                   false, {{"Score", 240}}},
        WalletCase{"FailureCopiesScoreIntoCash", {{"Cash", 1000}, {"Score", 250}},
                   [](Wallet& w) { return w.settleFailure(), none(); }, {}, {{"Cash", 250}, {"Score", 250}}},
        WalletCase{"AdCashIsItsOwnAccount", {{"Cash", 10}, {"CashDB", 100}},
                   [](Wallet& w) { return w.creditAdCash(500), none(); }, {}, {{"Cash", 10}, {"CashDB", 600}}},
        WalletCase{"AdCashStopsAtTheTop", {{"CashDB", kMax - 1}},
                   [](Wallet& w) { return w.creditAdCash(1000), none(); }, {}, {{"CashDB", kMax}}}),
    testsupport::CaseName());

// The level's whole money flow through the wallet: start, three crash charges, then a failure or a
// clear (amateur reward 2000), as the saved data records it.
TEST(Wallet, ALevelsChargesStayOnlyWhenItFails) {
    // Both runs start with Cash 1000, copied into Score, and three charges of 250 leave Score at
    // 250. On a clear 2000 is added to the untouched Cash, giving 3000, so the charges are
    // dropped; on a failure Cash is overwritten with the 250.
    for (const bool cleared : {false, true}) {
        engine::PreferenceStore store;
        store.setInt(keys::kCash, 1000);
        Wallet wallet(store);
        wallet.startLevel();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(wallet.chargeScore(250));
        if (cleared)
            wallet.addCash(2000);
        else
            wallet.settleFailure();
        EXPECT_EQ(wallet.cash(), cleared ? 3000 : 250);
        EXPECT_EQ(wallet.score(), 250);
    }
}

}  // namespace
