// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzer's seed streams and every input it ever found a fault with, run
// through the command processor as the fuzzer runs them, with its checks of the
// engine's position. The sanitizer build of the tests turns any memory or
// arithmetic fault into a failure here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_input.h"
#include "unit/test_support.h"

namespace {

void replayDirectory(const std::filesystem::path& directory) {
    ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        currentPosition = Position{};
        testing::internal::CaptureStdout();
        const std::string fault =
            runCommandStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fault, "") << entry.path();
    }
}

class FuzzReplay : public testing::Test {
  protected:
    static void SetUpTestSuite() { prepareSearch(); }
};

TEST_F(FuzzReplay, RunsTheSeedStreams) { replayDirectory(KORVANE_FUZZ_DIR "/corpus"); }

TEST_F(FuzzReplay, RunsEveryFoundFaultAgain) { replayDirectory(KORVANE_FUZZ_DIR "/regressions"); }

} // namespace
