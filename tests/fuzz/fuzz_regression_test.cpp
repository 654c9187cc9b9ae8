// Every input that ever made a fuzz harness fail (tests/fixtures/fuzz/<target>/) runs through the same
// target code here, so a fault found once stays found. scripts/fuzz says where new findings go.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

class FuzzRegression : public testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzRegression, EveryInputThatOnceFailedIsHandled) {
    const fs::path folder = fs::path(KICKSTAND_TEST_DIR) / "fixtures" / "fuzz" / GetParam().name;
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no findings kept for " << GetParam().name;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
            << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, testing::ValuesIn(fuzz::targets()),
                         [](const testing::TestParamInfo<fuzz::Target>& i) { return std::string(i.param.name); });

}  // namespace
