#pragma once
// A GoogleTest check of a Result: `ASSERT_TRUE(succeeded(r))` shows the error when it failed.

#include <gtest/gtest.h>

#include "platform/services/result.h"

namespace testsupport {

template <class T, class E>
::testing::AssertionResult succeeded(const engine::Result<T, E>& result) {
    if (result.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error();
}

}  // namespace testsupport
