// The package installer as a user without root and without sudo: it names what
// is missing and the one command to run as root, changes nothing and fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

namespace {

// The repository, from this file's own path (CMake compiles it by its full path).
std::string source_folder() {
    const std::string self = __FILE__;
    return self.substr(0, self.rfind("/tests/"));
}

std::string read_file(const std::string& path) {
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return text;
    char buffer[512];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

TEST(InstallDeps, WithoutSudoItNamesTheMissingPackagesAndTheRootCommand) {
    test_support::TempFolder folder;
    ASSERT_TRUE(folder.make("install_deps_"));
    const std::string bin = folder.path() + "/bin";
    // A user (id 1000) on whose machine nothing is installed, with no sudo
    // and no apt-get on the path: only what the script needs besides those.
    const std::string setup = "mkdir '" + bin + "' && cd '" + bin + "' && " +
                              "ln -s \"$(command -v bash)\" bash && ln -s \"$(command -v grep)\" grep && " +
                              "printf '#!/bin/sh\\necho 1000\\n' > id && " +
                              "printf '#!/bin/sh\\nexit 1\\n' > dpkg-query && chmod +x id dpkg-query";
    ASSERT_EQ(std::system(setup.c_str()), 0);
    const std::string script = source_folder() + "/tools/install_deps.sh";
    const std::string errors = folder.path() + "/stderr.txt";
    const std::string run =
        "PATH='" + bin + "' '" + bin + "/bash' '" + script + "' --desktop >/dev/null 2>'" + errors + "'";
    const int status = std::system(run.c_str());
    const std::string said = read_file(errors);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(said.find("Missing Debian packages: build-essential cmake"), std::string::npos) << said;
    EXPECT_NE(said.find("xfonts-base"), std::string::npos) << said;  // the desktop extras too
    EXPECT_NE(said.find("su -c 'apt-get update && apt-get install -y --no-install-recommends build-essential"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("command not found"), std::string::npos) << said;
}

}  // namespace
