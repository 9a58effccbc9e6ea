// Helpers of the benches that time whole processes: the build folder, a
// stand-in game folder, and a child run with its standard output read back.
#pragma once

#include <limits.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace bench_processes {

inline double now_ms() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The folder of this program: the game, the tools and the probes sit there.
inline std::string build_folder() {
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    std::string folder(self, static_cast<size_t>(length));
    return folder.erase(folder.rfind('/'));
}

// A game folder with the stand-in data, made once and kept for the run.
inline const std::string& game_folder() {
    static std::string folder;
    if (!folder.empty()) return folder;
    char made[] = "/tmp/zorvath-bench-game-XXXXXX";
    if (!mkdtemp(made)) return folder;
    const std::string command = build_folder() + "/make_standin_data " + made + " > /dev/null";
    if (std::system(command.c_str()) == 0) folder = made;
    return folder;
}

struct ChildRun {
    bool ok;
    double first_line_ms;  // from the spawn to the end of the first line of output
    std::string output;
};

// Runs the program in `folder` with these variables added to the
// environment; the clock stops when its first line arrives, the call returns
// once it has ended.
inline ChildRun run_child(const std::vector<std::string>& args, const std::string& folder,
                          const std::vector<std::string>& variables) {
    ChildRun run = {false, 0, ""};
    std::vector<std::string> environment(variables);
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    std::vector<char*> envp, argv;
    for (std::string& entry : environment) envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::vector<std::string> arguments(args);
    for (std::string& arg : arguments) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    const double start = now_ms();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) continue;
        const bool had_line = run.output.find('\n') != std::string::npos;
        run.output.append(buffer, static_cast<size_t>(got));
        if (!had_line && run.output.find('\n') != std::string::npos) run.first_line_ms = now_ms() - start;
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.first_line_ms > 0;
    return run;
}

// The headless drivers: SDL's dummy video driver and software renderer, or
// its offscreen driver and OpenGL.
inline std::vector<std::string> headless_variables(bool opengl) {
    return {opengl ? "SDL_VIDEODRIVER=offscreen" : "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
            opengl ? "SDL_RENDER_DRIVER=opengl" : "SDL_RENDER_DRIVER=software"};
}

}  // namespace bench_processes
