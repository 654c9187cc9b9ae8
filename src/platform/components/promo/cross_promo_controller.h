#pragma once
// The cross-promotion package's controller: points at a descriptor (the address of a small document
// naming the games to promote) and, while switched on, shows what that descriptor offers. Headless
// there is nothing to draw, so it writes one debug line per showing: "cross-promotion: showing <address>".

#include <string>

#include "platform/engine/component.h"

namespace engine {

class CrossPromoController : public Component {
public:
    /// Address of the descriptor to show; empty = nothing to show.
    const std::string& descriptorUrl() const { return descriptorUrl_; }
    /// Points the controller at another descriptor; while switched on it shows it at once.
    void setDescriptorUrl(const std::string& url);

    /// How many times a descriptor was shown (one per switch-on or address change while on).
    int timesShown() const { return timesShown_; }
    /// The address shown last; empty before the first showing.
    const std::string& lastShown() const { return lastShown_; }

    /// The enabled switch of the component is the package's on switch.
    void OnEnable() override;

private:
    void show();
    std::string descriptorUrl_;
    std::string lastShown_;
    int timesShown_ = 0;
};

}  // namespace engine
