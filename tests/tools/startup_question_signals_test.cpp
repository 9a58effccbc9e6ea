// The start-up question in a real X server (tests/tools/startup_question_signals.sh):
// SIGINT, SIGTERM and SIGHUP each end it at once, its processes and box with
// it. Skipped where Xvfb or xdotool is missing, and in the sanitizer builds
// (the X libraries are not theirs).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int SKIPPED = 77;

TEST(StartupQuestion, EndsOnEachSignalWithItsProcessesAndBox) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer builds leave the real X server out";
#else
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    const std::string build = ZORVATH_BUILD_DIR;
    const std::string command = "'" + (here / "startup_question_signals.sh").string() + "' '" + build + "/zorvath' '" +
                                build + "/make_standin_data'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == SKIPPED) GTEST_SKIP() << "no Xvfb or xdotool here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the FAILED lines above";
#endif
}

}  // namespace
