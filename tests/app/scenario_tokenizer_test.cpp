/*
 * Runs tokenizeScenarioLine over single scenario lines and checks either the whole token list or
 * the error text. Both halves work alike: a plain struct holds one case, a parameterized fixture
 * receives it, and its name field becomes the readable suffix of the test. The call returns a
 * result holding tokens or an error, so each test settles ok() before it reads value().
 */
#include "scenario_tokenizer.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase {
    const char* name;
    std::string line;
    // The flag beside each text is true where the token came from double quotes, so an empty
    // quoted string still counts as a token.
    std::vector<ScenarioToken> tokens;
};

class ScenarioTokenizerSplits : public testing::TestWithParam<TokenCase> {};

TEST_P(ScenarioTokenizerSplits, IntoTheExpectedTokens) {
    auto r = tokenizeScenarioLine(GetParam().line);
    // ASSERT ends the test on failure, so value() is not read from a failed result.
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value(), GetParam().tokens);
}

// Escapes are undone in a quoted token but kept in a bracketed one: \"hi\" becomes "hi", while
// x\"y inside the JSON stays as typed. The ] in "/A B]" does not end the list, because it sits
// inside a JSON string.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioTokenizerSplits,
    testing::Values(
        TokenCase{"Blank", "   \t ", {}},
        TokenCase{"CommentOnly", "  # nothing here", {}},
        TokenCase{"Words", "frames 10", {{"frames", false}, {"10", false}}},
        TokenCase{"TrailingComment", "seconds 2.5   # wait", {{"seconds", false}, {"2.5", false}}},
        TokenCase{"HashInsideWordIsText", "set pref A#B 1", {{"set", false}, {"pref", false}, {"A#B", false}, {"1", false}}},
        TokenCase{"QuotedWithSpaces", "expect text P \"01:30 left\"",
                  {{"expect", false}, {"text", false}, {"P", false}, {"01:30 left", true}}},
        TokenCase{"QuotedEscapes", R"(expect log "say \"hi\" \\ bye")",
                  {{"expect", false}, {"log", false}, {R"(say "hi" \ bye)", true}}},
        TokenCase{"QuotedHashIsText", "expect text P \"#1\"", {{"expect", false}, {"text", false}, {"P", false}, {"#1", true}}},
        TokenCase{"EmptyQuoted", "expect text P \"\"", {{"expect", false}, {"text", false}, {"P", false}, {"", true}}},
        TokenCase{"JsonListWithSpaces", "expect color P [1, 0, 0, 1]",
                  {{"expect", false}, {"color", false}, {"P", false}, {"[1, 0, 0, 1]", false}}},
        TokenCase{"JsonObjectWithStringsAndBrackets", R"(set field P B.onClick [{"target": "/A B]", "arg": "x\"y"}] 2)",
                  {{"set", false}, {"field", false}, {"P", false}, {"B.onClick", false},
                   {R"([{"target": "/A B]", "arg": "x\"y"}])", false}, {"2", false}}},
        TokenCase{"NestedLists", "x [[1, 2], [3]]", {{"x", false}, {"[[1, 2], [3]]", false}}}),
    [](const testing::TestParamInfo<TokenCase>& i) { return std::string(i.param.name); });

struct BadLine {
    const char* name;
    std::string line;
    // A fragment to search for, so the wording around it may change.
    std::string message;
};

class ScenarioTokenizerRejects : public testing::TestWithParam<BadLine> {};

TEST_P(ScenarioTokenizerRejects, WithAMessage) {
    auto r = tokenizeScenarioLine(GetParam().line);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
}

// The literal "open\\" ends in one backslash, so the escape has nothing to act on and the line
// counts as an unterminated string, not as an unknown escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioTokenizerRejects,
    testing::Values(BadLine{"UnterminatedString", "expect text P \"open", "unterminated string"},
                    BadLine{"EscapeAtEnd", "expect text P \"open\\", "unterminated string"},
                    BadLine{"UnknownEscape", "expect text P \"a\\qb\"", "unknown escape \\q"},
                    BadLine{"UnclosedList", "expect color P [1, 0", "unbalanced brackets"},
                    BadLine{"StrayClose", "expect color P 1]", "unbalanced"},
                    BadLine{"GluedQuote", "expect text P \"a\"b", "followed by a space"}),
    [](const testing::TestParamInfo<BadLine>& i) { return std::string(i.param.name); });

}  // namespace
