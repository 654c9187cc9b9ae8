#pragma once
// The car kit's light controller: indicators, front lights and the vehicle's sounds. Headless it only
// records what it was asked, in order, so levels and tests can see the buttons reach it.

#include <string>
#include <vector>

#include "platform/engine/component.h"

class CarLightController : public engine::Component {
public:
    void leftIndicatorOn();
    void rightIndicatorOn();
    void bothIndicators();
    void frontLights();
    void reverseSound();
    void brakeSound();
    void wiperSound();
    void horn();
    void radioChatter();

    /// Every call so far, by operation name.
    const std::vector<std::string>& calls() const { return calls_; }
    /// The latest call, empty before the first.
    std::string lastCall() const { return calls_.empty() ? std::string() : calls_.back(); }

private:
    void record(const char* what);
    std::vector<std::string> calls_;
};
