// The result type: a value or the error that stands for it, and a fault (not a quiet default) when a
// caller reads the half that is not there.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/services/result.h"

namespace {

// Gives the tests one function with both outcomes: '7' returns 7, and a character outside '0' to
// '9' returns an error that ends with that character.
engine::Result<int> parseDigit(char c) {
    if (c < '0' || c > '9') return engine::fail(std::string("not a digit: ") + c);
    return c - '0';
}

TEST(Result, CarriesTheValueOrTheErrorAndRefusesTheOtherHalf) {
    const auto good = parseDigit('7');
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);
    EXPECT_EQ(good.valueOr(-1), 7);
    // The cast to void marks the result as dropped on purpose; the throw is what counts.
    EXPECT_THROW((void)good.error(), engine::BadResultAccess);

    const auto bad = parseDigit('x');
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "not a digit: x");
    EXPECT_EQ(bad.valueOr(-1), -1);
    EXPECT_THROW((void)bad.value(), engine::BadResultAccess);
}

TEST(Result, AStringValueIsNotMistakenForAnErrorAndMoveOnlyValuesWork) {
    // Value and error are both text here, so a bare string has to become the value, while errors
    // come in through engine::fail.
    engine::Result<std::string> text = std::string("fine");
    EXPECT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "fine");

    engine::Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
    // A unique_ptr cannot be copied, so value() has to be called on the moved result to hand the
    // pointer over.
    std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 3);
}

TEST(Result, StatusAndCustomErrorTypes) {
    engine::Status ok = engine::okStatus();
    EXPECT_TRUE(ok.ok());
    EXPECT_THROW((void)ok.error(), engine::BadResultAccess);
    engine::Status failed = engine::fail("disk full");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "disk full");

    struct Where {
        std::string pointer, problem;
    };
    engine::Result<void, Where> at = engine::fail(Where{"/objects/3", "expected an object"});
    EXPECT_EQ(at.error().pointer, "/objects/3");
}

}  // namespace
