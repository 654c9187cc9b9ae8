#pragma once
// Plain values of the simulated mobile ads SDK: formats, requests, sizes, positions, errors, rewards.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ads {

/// The four ad formats the simulated network serves.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormatCount = 4;
/// "banner", "interstitial", "rewarded", "appopen".
const char* adFormatName(AdFormat f);
/// The format for one of the names above; empty for anything else.
std::optional<AdFormat> adFormatFromName(const std::string& name);

/// What the simulated player does with a full-screen ad once it is on screen.
enum class PlayerAction {
    WatchToEnd,     // watches it to the end (a rewarded ad pays its reward), then closes it
    CloseEarly,     // closes it before the end (no reward)
    FailToPresent,  // the ad never reaches the screen (failed-to-present event)
};
/// "watch", "close", "fail".
const char* playerActionName(PlayerAction a);
std::optional<PlayerAction> playerActionFromName(const std::string& name);

/// A request for one ad: the targeting keywords it carries.
class AdRequest {
public:
    class Builder {
    public:
        Builder& addKeyword(std::string keyword) {
            keywords_.push_back(std::move(keyword));
            return *this;
        }
        AdRequest build() const { return AdRequest(keywords_); }

    private:
        std::vector<std::string> keywords_;
    };
    AdRequest() = default;
    const std::vector<std::string>& keywords() const { return keywords_; }

private:
    explicit AdRequest(std::vector<std::string> k) : keywords_(std::move(k)) {}
    std::vector<std::string> keywords_;
};

/// Banner sizes in density-independent pixels.
enum class AdSize { Banner /*320x50*/, MediumRectangle /*300x250*/ };
/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* adPositionName(AdPosition p);

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

/// Why a load or a presentation failed.
struct AdError {
    int code = 0;
    std::string message;
};

/// What a rewarded ad pays.
struct Reward {
    std::string type;
    double amount = 0;
};

/// A paid event: the currency code and the value in micros of that currency.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

/// What initialisation reports: one adapter state per network (the simulated network only).
struct InitializationStatus {
    bool ready = true;
    std::string adapter = "simulated";
};

}  // namespace ads
