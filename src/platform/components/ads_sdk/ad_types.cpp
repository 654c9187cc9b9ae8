/*
 * Turns the SDK's enums into short names and, for formats and player actions, names back into
 * values. Reading compares against the naming function's own results, so each spelling stands in
 * one place.
 */
#include "platform/components/ads_sdk/ad_types.h"

namespace ads {

const char* adFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "appopen";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::optional<AdFormat> adFormatFromName(const std::string& name) {
    // A new format has to join this list as well as the switch, or its name is not read back. The
    // match is exact: "Banner" gives nothing.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
        if (name == adFormatName(f)) return f;
    return std::nullopt;
}

const char* playerActionName(PlayerAction a) {
    switch (a) {
        case PlayerAction::WatchToEnd: return "watch";
        case PlayerAction::CloseEarly: return "close";
        case PlayerAction::FailToPresent: return "fail";
    }
    return "?";
}

std::optional<PlayerAction> playerActionFromName(const std::string& name) {
    for (PlayerAction a : {PlayerAction::WatchToEnd, PlayerAction::CloseEarly, PlayerAction::FailToPresent})
        if (name == playerActionName(a)) return a;
    return std::nullopt;
}

const char* adPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top-left";
        case AdPosition::TopRight: return "top-right";
        case AdPosition::BottomLeft: return "bottom-left";
        case AdPosition::BottomRight: return "bottom-right";
        case AdPosition::Center: return "center";
    }
    return "?";
}

}  // namespace ads
