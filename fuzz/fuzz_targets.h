#pragma once
// What each fuzz harness does with one input, kept apart from libFuzzer so the normal test suite runs
// every input that ever failed (tests/fixtures/fuzz/<target>/) through the same code.
//
// Each target returns an empty text when the input was handled as documented, else what went wrong.
// A crash, a sanitizer report or a non-empty text is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct Target {
    const char* name;  // also the folder of its seeds, dictionary and regression fixtures
    std::string (*run)(const uint8_t* data, size_t size);
};

/// A scene file's text: read and checked both ways (first problem, every problem), which must agree;
/// a file that loads is committed into a fresh engine.
std::string sceneLoader(const uint8_t* data, size_t size);
/// A scenario script's text: every line tokenised and its command looked up.
std::string scenarioParser(const uint8_t* data, size_t size);
/// The ad network's written settings: applied to defaults; a refused text must change nothing.
std::string adsNetworkSettings(const uint8_t* data, size_t size);
/// A notification file's bytes: read, then a notification scheduled over it, which must then read back.
std::string notificationFile(const uint8_t* data, size_t size);

const std::vector<Target>& targets();

}  // namespace fuzz
