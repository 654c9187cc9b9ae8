#pragma once
// Splits one scenario line into tokens.
//
// Tokens are separated by whitespace. A token in double quotes may hold spaces and the escapes \" \\ \n
// \t; it is marked as quoted (a JSON value read from it is a string). A token that opens a JSON list or
// object runs until its brackets balance, so `[1, 0, 0, 1]` is one token. `#` at the start of a token
// begins a comment that runs to the end of the line.

#include <string>
#include <vector>

#include "platform/services/result.h"

struct ScenarioToken {
    std::string text;     // without the quotes, escapes resolved
    bool quoted = false;  // written in double quotes

    bool operator==(const ScenarioToken&) const = default;
};

/// The tokens of `line`, or what is wrong with it ("unterminated string", ...).
engine::Result<std::vector<ScenarioToken>> tokenizeScenarioLine(const std::string& line);
