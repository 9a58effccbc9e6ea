// Plays a replay headless, as fast as the machine allows, and prints one hash
// of the whole game state per play frame: the player, every pool, the map's
// collision layer, the stage globals and the rand state.
//
// Usage:
//   replay_runner <game folder> <replay file> [options]
//       prints "<play frame> <hash> <hash of each record kind...>" per frame
//   replay_runner <game folder> <replay file> --twice [options]
//       plays it twice and reports the first frame and record kind that differ
//   replay_runner <game folder> <replay file> --against <printed hashes> [options]
//       compares with the output of an earlier run (another build, say)
//   replay_runner <game folder> --record <input script> <replay file out> [options]
//       starts a new game, drives it with the script's buttons, writes the
//       recorded replay and prints the hashes
//   replay_runner <game folder> --self-check <input script> [options]
//       records the script, plays the recording back twice and checks that
//       all three runs give the same hashes (exit status 1 when not)
//   replay_runner <game folder> --branch <script list> [options]
//       for trying variants of a script: the list names input scripts, one a
//       line (relative to the list's folder); the runner plays their common
//       first frames once, then forks a copy of the whole process per script
//       (at most six at a time) that plays on with that script's input, and
//       prints one line a script: its last play frame, that frame's hash and
//       trace, and the play frame the boss was beaten on. A branch hashes as
//       a straight --record of its script does; each branch's per-frame trace
//       from the branch point on goes to "<script>.trace"
//   ... --self-check <input script> --golden <hash file> [options]
//       also compares the recording, frame by frame, with the committed
//       per-frame hashes of the whole run (its first --frames frames when
//       limited); every line of the file must be "<play frame> <hash>"
//   ... --self-check <input script> --write-golden <hash file> [options]
//       writes the file anew from the whole recording instead, and says so (a
//       deliberate change of behaviour, said in its commit); no other option
//       or variable writes it. tools/write_golden.sh does it for a CTest run.
//       Each frame's hash is then found from every byte of the pools too, and
//       nothing is written if the two differ (a writer the hash misses)
//   replay_runner <game folder> --draw-check <input script> [options]
//       records the script without drawing, plays the recording back with
//       drawing, and checks that the two give the same hashes of every
//       record kind, frame by frame (exit status 1 when not)
//   ... --draw-check <input script> --draw-piece K N [options]
//   ... <replay file> --against <printed hashes> --draw-piece K N [options]
//       the same, the drawn playback drawing only the K-th of N equal slices
//       of the run's play frames (the frames between them included) and
//       compared over the whole run: the N pieces, run side by side, check
//       every frame as one whole drawn check does. Against the printed
//       hashes of a --record --no-draw, each piece runs the logic once
// The checks (--twice, --against, --self-check, --draw-check's recording)
// run the frames' logic without drawing or presenting them, many times
// faster; a plain playback, --record and --branch draw every frame as the
// game does. --draw or --no-draw chooses for any of them.
// --golden and --write-golden are refused with any other action. Every
// file the runner reads is opened as the game opens its files (a pipe or a
// folder is refused, never waited on), and every line of a --against file
// must be one the runner printed. --record writes the replay and its length
// whole, each replacing its file at once, and both or neither: a length that
// cannot be written takes the new replay away again. Two options that choose
// different actions (--record and --twice, say), or one option given twice
// with different values, are refused naming both. The checks record into a
// scratch folder in TMPDIR (else /tmp), named with the runner's pid; the next
// check removes those whose runner is gone. --shots into a folder that cannot
// be written is refused before the run, and a picture that cannot be saved
// fails it.
// Every path is taken relative to where the runner is started. A replay that
// cannot be read is an error, not a run of the fill bytes. A playback takes
// its difficulty, unless given, from the replay's folder as the game does
// (replay/easy/... is 0, and so on; 1 elsewhere), and plays as many frames as
// the "<replay>.frames" file next to it says: --record writes it. Without
// that file, or when the stage ends before that many frames (a campaign's
// recording played without --campaign), it says on standard error what it
// played. Ctrl-C or
// SIGTERM ends a run with exit status 128 + the signal and no verdict.
// Options: --stage N (default 1), --difficulty D (0..3, default 1),
//          --weapons MAIN SPECIAL (a replay otherwise takes them from its file),
//          --frames N (stop after N play frames),
//          --trace (each printed frame also shows the mech's x, y, airborne count and armour,
//          midboss_done, boss_state, the two enemy gauges, the power and the special launches
//          left and, while a boss is drawn from boss_draw_slots[0], "parts" with each of its
//          front parts that has hit points: index:hit points),
//          --shots PREFIX EVERY (also saves the play field every EVERY play frames as
//          PREFIX_s<stage>_a<area>_<play frame>.bmp, so that a later area or a campaign's
//          later stage keeps the pictures of the earlier ones; drawing changes no state,
//          so the hashes stay the same, with or without --no-draw),
//          --shots-from N (with --shots: none before play frame N),
//          --armour A, --power P, --rand-draws K (practice: start with armour A and power P
//          instead of a new game's 100 and 0, and the generator K draws on from its seed, as a
//          later stage of a campaign starts from what the earlier ones left; a recording made
//          so plays back only with the same options),
//          --campaign (the game goes on from stage to stage, through the tallies,
//          to the ending; the run ends there, or at a game over),
//          --check-kept (with --campaign, in the recording: the run starts with no
//          kept high score and furthest stage for its difficulty in the folder's
//          Option/ files, plays on from the ending to the end screen, or into the
//          game over, and checks that the files then hold this game's score and,
//          when it cleared a stage, the stage it ended in; exit status 1 when not.
//          A run stopped by --frames in play has nothing to check),
//          --memory (after each run, says on standard error what the process then
//          holds: its resident size and the heap in use of the heap it has).
// An input script holds lines "<frames> <buttons>", buttons a string of
// L U R D F (fire) J (jump) S (shield) X (special weapon), or "-" for none;
// '#' starts a comment. A line "@ <script>" takes in another script (its path
// relative to this one's folder) as the input of the next stage of a
// campaign: each stage starts at the first line of its own script, and a
// stage that outlasts its script is played with no buttons.
#if __has_include(<malloc.h>)
#include <malloc.h>  // mallinfo2, for --memory
#endif
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/map_layers.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "services/asset_catalogue.h"
#include "services/input_replay.h"
#include "services/replay_list.h"
#include "services/settings_files.h"
#include "services/sound.h"
#include "tools/scripts/input_script.h"
#include "tools/scripts/state_hash.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"
#include "world/items.h"
#include "world/play_field_drawing.h"
#include "world/player_camera.h"
#include "world/player_shots.h"

namespace {

constexpr int DEFAULT_DIFFICULTY = DIFFICULTY_NORMAL;
constexpr int FIRST_STAGE = 1;
constexpr unsigned STAGE_SEED = 1;
constexpr int NO_LIMIT = -1;
constexpr int SAFETY_FRAMES = REPLAY_SIZE + 1000;  // every replay ends by then
constexpr int MAX_DRAW_PIECES = 64;
constexpr int SIGNAL_EXIT_BASE = 128;
constexpr int LAST_STAGE_NUMBER = 7;
constexpr int TOP_POWER = 100;                 // the most the power items give
constexpr size_t FINALE_FIRE_FROM_FRAME = 40;  // a new game's fire from here skips stage 7's finale
const char* const LENGTH_SUFFIX = ".frames";   // the recorded length, next to a replay
const char* const TRACE_START = "  x ";        // where a printed frame's trace begins
constexpr size_t HASH_DIGITS = 16;             // a hash as the runner prints it
constexpr int64_t DECIMAL_CEILING = int64_t(1) << 40;

// The signal that asked the run to stop (0: none). Installed before SDL starts,
// so that SDL leaves it alone instead of turning it into a closed window.
volatile sig_atomic_t stop_signal = 0;

void note_stop_signal(int signal_number) { stop_signal = signal_number; }

void install_stop_handlers() {
    struct sigaction action = {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// True (after saying so) when a signal stopped the run: it then has no verdict.
bool interrupted() {
    if (!stop_signal) return false;
    std::fprintf(stderr, "interrupted by signal %d: the run is incomplete, no verdict\n", int(stop_signal));
    return true;
}

int interrupted_status() { return SIGNAL_EXIT_BASE + int(stop_signal); }

// ---- hashing: tools/scripts/state_hash.h ----------------------------------------------

void print_frame(FILE* out, const FrameHash& f, bool trace) {
    std::fprintf(out, "%" PRId32 " %016" PRIx64, f.play_frame, f.total);
    for (uint64_t k : f.kinds) std::fprintf(out, " %016" PRIx64, k);
    if (trace) {
        std::fprintf(out,
                     "%sx %.17g y %.17g airborne %d armour %d midboss %d boss %d gauges %d %d power %d specials %d",
                     TRACE_START, f.x, f.y, f.airborne, f.armour, f.midboss, f.boss, f.gauges[0], f.gauges[1], f.power,
                     f.special_left);
        if (f.boss_slot >= 0) {
            std::fprintf(out, " parts");
            for (int i = 0; i < FRONT_PART_COUNT; ++i) {
                if (f.part_hit_points[i] != 0) std::fprintf(out, " %d:%d", i, f.part_hit_points[i]);
            }
        }
    }
    std::fprintf(out, "\n");
}

void print_frame(const FrameHash& f, bool trace) { print_frame(stdout, f, trace); }

// ---- reading the runner's own files ------------------------------------------------

constexpr long TEXT_FILE_LIMIT = 1L << 30;  // a whole campaign's printed hashes are far less

// A file the runner reads (a script list, printed or golden hashes, a
// recorded length, a kept number), opened as the game opens its files: a
// pipe or a folder is refused at once instead of waited on.
bool read_text_file(const char* what, const std::string& path, std::string* text) {
    long size = 0;
    unsigned char* bytes = file_read_whole(path.c_str(), TEXT_FILE_LIMIT, &size);
    if (!bytes) {
        std::fprintf(stderr, "cannot read the %s %s: %s\n", what, path.c_str(), file_error_text(errno));
        return false;
    }
    text->assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    std::free(bytes);
    return true;
}

// The text's lines, numbered from 1, without their line ends; false as soon
// as one is refused.
template <typename LineReader>
bool each_line(const std::string& text, LineReader read_line) {
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (!read_line(++number, line)) return false;
    }
    return true;
}

// A whole decimal number of the line from `at` to the next space (or its end).
bool read_decimal(const std::string& line, size_t* at, int64_t low, int64_t high, int64_t* out) {
    const size_t start = *at;
    const bool negative = start < line.size() && line[start] == '-';
    size_t i = negative ? start + 1 : start;
    int64_t magnitude = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (line[i] - '0');
        if (magnitude > DECIMAL_CEILING) return false;  // far past any range asked for
    }
    if (i == start + (negative ? 1 : 0) || (i < line.size() && line[i] != ' ')) return false;
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < low || value > high) return false;
    *out = value;
    *at = i;
    return true;
}

// " <16 hex digits>" as the runner prints a hash.
bool read_hash(const std::string& line, size_t* at, uint64_t* out) {
    if (*at + 1 + HASH_DIGITS > line.size() || line[*at] != ' ') return false;
    uint64_t value = 0;
    for (size_t i = *at + 1; i < *at + 1 + HASH_DIGITS; ++i) {
        const char c = line[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        value = value << 4 | uint64_t(digit);
    }
    *at += 1 + HASH_DIGITS;
    *out = value;
    return true;
}

// "<play frame> <hash>": the start of every printed and golden line.
bool read_frame_and_total(const std::string& line, size_t* at, FrameHash* f) {
    int64_t frame = 0;
    if (!read_decimal(line, at, INT32_MIN, INT32_MAX, &frame)) return false;
    f->play_frame = static_cast<int32_t>(frame);
    return read_hash(line, at, &f->total);
}

// A line as print_frame prints it: the frame, the hash, one hash per record
// kind and, from a traced run, the trace after them.
bool parse_frame(const std::string& line, FrameHash* f) {
    size_t at = 0;
    if (!read_frame_and_total(line, &at, f)) return false;
    for (uint64_t& k : f->kinds) {
        if (!read_hash(line, &at, &k)) return false;
    }
    return at == line.size() || line.compare(at, std::strlen(TRACE_START), TRACE_START) == 0;
}

// Where a campaign run ends: the ending, or the game lost.
bool campaign_over(int16_t s) {
    return s == SCENE_ENDING_LOAD || s == SCENE_ENDING || s == SCENE_GAME_OVER || s == SCENE_CONTINUE ||
           s == SCENE_BACK_TO_TITLE || s == SCENE_TITLE_MENU || s == SCENE_PRACTICE_END || s == SCENE_QUIT;
}

// ---- a run's hashes ------------------------------------------------------------------

constexpr size_t NO_DIFFERENCE = SIZE_MAX;

// What a run does with its play frames' hashes: keeps them, or compares them
// with an earlier run's as they come and keeps only the first that differs.
// A process that plays several long runs (a campaign recorded, then played
// back twice) so holds the hashes of one run, not of each.
struct FrameLog {
    FrameLog() = default;
    explicit FrameLog(const std::vector<FrameHash>* earlier) : against(earlier) {}
    std::vector<FrameHash> kept;
    const std::vector<FrameHash>* against = nullptr;  // compared with, when set: nothing is kept
    size_t count = 0;                                 // the play frames run
    size_t first_difference = NO_DIFFERENCE;          // the index of the first that differs
    FrameHash differing{};                            // this run's hashes there
};

bool same_hashes(const FrameHash& a, const FrameHash& b) {
    return a.total == b.total && a.play_frame == b.play_frame && std::memcmp(a.kinds, b.kinds, sizeof a.kinds) == 0;
}

void log_frame(FrameLog* log, const FrameHash& f) {
    const size_t index = log->count++;
    if (!log->against) {
        log->kept.push_back(f);
        return;
    }
    if (log->first_difference != NO_DIFFERENCE || index >= log->against->size()) return;
    if (same_hashes((*log->against)[index], f)) return;
    log->first_difference = index;
    log->differing = f;
}

// --memory: what the process holds once a run's game has shut down.
void say_memory_held() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    const double page_mb = static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    std::fprintf(stderr, "after the run: resident %.1f MB", static_cast<double>(resident) * page_mb);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 heap = mallinfo2();
    const double mb = 1024.0 * 1024.0;
    std::fprintf(stderr, ", heap in use %.1f MB of %.1f MB", static_cast<double>(heap.uordblks + heap.hblkhd) / mb,
                 static_cast<double>(heap.arena + heap.hblkhd) / mb);
#endif
    std::fprintf(stderr, "\n");
}

// ---- one run -------------------------------------------------------------------------

// --branch: the scripts tried from a common start, the frame they part at and,
// in a forked branch, which script it plays (-1 in the parent).
struct Branches {
    std::vector<std::string> paths;
    std::vector<std::vector<uint8_t>> scripts;
    size_t at = 0;
    int mine = -1;
};
Branches branches;
constexpr int BRANCHES_AT_ONCE = 6;

// Forks one process per script at the branch frame; the parent waits for
// them all and ends there. False in the parent when a fork failed. The
// picture and sound workers, the text libraries' load and the sound device's
// mixing thread end first: a forked copy has none of its parent's threads.
bool fork_branches(const std::vector<uint8_t>** input) {
    gfx_stop_predecoding();
    snd_finish_background_conversions();
    platform_test_finish_text_libraries();
    platform_test_close_audio_device();
    std::fflush(stdout);
    std::fflush(stderr);
    int running = 0;
    bool ok = true;
    for (size_t i = 0; i < branches.scripts.size(); ++i) {
        if (running == BRANCHES_AT_ONCE) {
            int status = 0;
            if (wait(&status) > 0) --running;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            branches.mine = static_cast<int>(i);
            *input = &branches.scripts[i];
            return true;
        }
        if (pid < 0) {
            std::fprintf(stderr, "cannot fork a branch for %s\n", branches.paths[i].c_str());
            ok = false;
            break;
        }
        ++running;
    }
    while (running > 0) {
        int status = 0;
        if (wait(&status) <= 0) break;
        --running;
    }
    std::fflush(stdout);
    _exit(ok ? 0 : 1);
}

struct Options {
    std::string folder;
    std::string replay_path;
    std::string script_path;
    std::string against_path;
    std::string golden_path;
    bool write_golden = false;  // --write-golden: the recording's hashes replace the file
    enum { PLAY, TWICE, AGAINST, RECORD, SELF_CHECK, BRANCH, DRAW_CHECK } action = PLAY;
    int stage = FIRST_STAGE;
    int difficulty = DEFAULT_DIFFICULTY;
    bool difficulty_given = false;
    bool frames_recorded = false;  // the limit is the recorded length beside the replay
    int main_weapon = -1, special_weapon = -1;
    int frames = NO_LIMIT;
    bool trace = false;
    std::string shots_prefix;
    int shots_every = 0;
    int shots_from = 0;
    bool campaign = false;
    bool check_kept = false;
    bool memory = false;
    // A practice start other than a new game's (a later stage of a campaign
    // begins with what the earlier ones left): -1 keeps the new game's.
    int armour = -1, power = -1, rand_draws = 0;
    // --draw or --no-draw; by default the checks run without drawing.
    enum { DRAW_DEFAULT, DRAW_ON, DRAW_OFF } drawing = DRAW_DEFAULT;
    // --draw-piece K N (with --draw-check): the drawn playback draws only the
    // K-th of N slices of the run; 0 draws the whole run.
    int draw_piece = 0, draw_pieces = 0;
};

// ---- drawing ---------------------------------------------------------------------------

// Whether a run draws and presents its frames. The checks (--twice, --against,
// --self-check with or without --golden) skip it by default: the drawing
// changes no game state, and the logic alone runs many times faster. Plain
// playback, --record and --branch draw, as the game does, unless --no-draw.
bool run_draws(const Options& o) {
    if (o.drawing != Options::DRAW_DEFAULT) return o.drawing == Options::DRAW_ON;
    return !(o.action == Options::TWICE || o.action == Options::AGAINST || o.action == Options::SELF_CHECK ||
             o.action == Options::DRAW_CHECK);
}

// A drawn playback cut into pieces draws the frames from the first play
// frame of its slice to the first of the next (the loads and tallies between
// them too); the first slice also draws the start, the last one the end, so
// that the pieces together draw every frame of the run once. The slices are
// equal runs of the playback's play frames (o.frames: the recording's length).
// The frames the last run drew, its start-up's boot frame included.
size_t frames_drawn = 0;

struct PieceSlice {
    size_t from, to;  // play frames counted from the run's first; the last slice draws on to the end
    bool last;
};

PieceSlice piece_slice(const Options& o) {
    const size_t total = static_cast<size_t>(o.frames);
    const size_t k = static_cast<size_t>(o.draw_piece), n = static_cast<size_t>(o.draw_pieces);
    return {total * (k - 1) / n, total * k / n, k == n};
}

bool piece_draws_frame(const Options& o, size_t played) {
    const PieceSlice slice = piece_slice(o);
    return played >= slice.from && (played < slice.to || slice.last);
}

// Whether the frame about to run draws: the run's choice, cut to its piece.
bool draws_now(const Options& o, size_t played) {
    if (!run_draws(o)) return false;
    return o.draw_pieces == 0 || piece_draws_frame(o, played);
}

// Where a play frame lies: a stage's areas and a campaign's stages each count
// their play frames from the start.
struct FramePlace {
    int stage, area;
    int32_t frame;
};

FramePlace frame_place_now() { return {stage_number, stage_area, play_frame}; }

bool shot_failed = false;  // a --shots picture could not be saved: the run fails

// The play field as it stands after the frame, drawn once more and saved as
// PREFIX_s<stage>_a<area>_<play frame>.bmp. A run without drawing has left the
// screen as it was: it is cleared first.
void save_play_field(const Options& o, const FramePlace& place) {
    char name[1024];
    std::snprintf(name, sizeof name, "%s_s%d_a%d_%05d.bmp", o.shots_prefix.c_str(), place.stage, place.area,
                  static_cast<int>(place.frame));
    gfx_clear_screen();
    draw_play_frame();
    if (gfx_save_screen(0, 0, 640, 480, name, 0) == 0 || shot_failed) return;
    std::fprintf(stderr, "--shots: cannot save the picture %s\n", name);
    shot_failed = true;
}

void save_shot_if_due(const Options& o, const FramePlace& place) {
    if (o.shots_every <= 0 || place.frame % o.shots_every != 0 || place.frame < o.shots_from) return;
    save_play_field(o, place);
}

// A new game (recording) or a replay, started straight at the stage load.
// The generator starts from its first state at every stage, as stage 1's start
// seeds it, so a script for a later stage plays the same in every run.
void set_up_run(const Options& o, bool record) {
    reset_new_game();
    continues_left = 3;
    demo_replay_playing = 0;
    menu_cursors[MENU_MAIN] = record ? MODE_START : MODE_REPLAY;
    difficulty = static_cast<int16_t>(o.difficulty);
    if (record) {
        player.main_weapon = static_cast<int16_t>(o.main_weapon >= 0 ? o.main_weapon : 0);
        player.special_weapon = static_cast<int16_t>(o.special_weapon >= 0 ? o.special_weapon : 0);
        std::memset(replay_inputs, 0, sizeof replay_inputs);
        store_replay_weapons(player.main_weapon, player.special_weapon);
    } else {
        read_replay_file(o.replay_path.c_str());
        load_replay_weapons(&player.main_weapon, &player.special_weapon);
        if (o.main_weapon >= 0) player.main_weapon = static_cast<int16_t>(o.main_weapon);
        if (o.special_weapon >= 0) player.special_weapon = static_cast<int16_t>(o.special_weapon);
    }
    replay_frame = REPLAY_HEADER_BYTES;
    player.power = static_cast<int16_t>(o.power >= 0 ? o.power : 0);
    player.hit_points = static_cast<int16_t>(o.armour >= 0 ? o.armour : FULL_ARMOUR);
    stage_number = static_cast<int16_t>(o.stage);
    rt::srand(STAGE_SEED);
    for (int i = 0; i < o.rand_draws; ++i) rt::rand();
    load_loadout_assets();
    scene = SCENE_STAGE_LOAD;
}

// The map layers as a fresh process has them: a stage the run has already
// left (a campaign's tally unloads it) fills them, and the next run must start
// as the game does after a boot.
void reset_map_layers_to_boot_state() {
    std::memset(map_back_layer, 0, sizeof map_back_layer);
    std::memset(map_front_layer, 0, sizeof map_front_layer);
    std::memset(map_collision_layer, 0, sizeof map_collision_layer);
    ++map_collision_changes;
    std::memset(map_object_layer, 0, sizeof map_object_layer);
    std::memset(far_background_layer, 0, sizeof far_background_layer);
    std::memset(middle_background_layer, 0, sizeof middle_background_layer);
}

// ---- what a campaign keeps in Option/ ------------------------------------------------

constexpr int ENDING_SAFETY_FRAMES = 20000;  // the ending's crawl is far shorter

// A kept number, or -1 when its file is missing or holds none (the game's
// files end their line with "\r\n").
long kept_number(const char* path) {
    long size = 0;
    unsigned char* bytes = file_read_whole(path, TEXT_FILE_LIMIT, &size);
    if (!bytes) return -1;
    char* end = nullptr;
    const char* text = reinterpret_cast<const char*>(bytes);
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || errno != 0) value = -1;
    std::free(bytes);
    return value;
}

// The game starts with nothing kept for the difficulty, so that what the check
// finds after the run is what this game wrote.
bool forget_kept_progress(const Options& o) {
    for (const char* path : {high_score_file(o.difficulty), stage_progress_file(o.difficulty)}) {
        std::remove(path);
        if (kept_number(path) < 0) continue;
        std::fprintf(stderr, "--check-kept: cannot clear %s\n", path);
        return false;
    }
    return true;
}

// From the ending, with no buttons, to the end screen's first frame (where the
// game keeps a beaten high score); false when it never gets there.
bool play_on_to_end_screen() {
    for (int frame = 0; frame < ENDING_SAFETY_FRAMES && !stop_signal; ++frame) {
        const bool at_end_screen = scene == SCENE_GAME_END;
        if (!run_one_frame()) return false;
        if (at_end_screen) return true;
    }
    return false;
}

bool check_kept_progress(const Options& o, int stage_ended_in) {
    const bool at_ending = scene == SCENE_ENDING_LOAD || scene == SCENE_ENDING;
    if (!at_ending && scene != SCENE_GAME_OVER) {
        if (o.frames != NO_LIMIT) return true;  // stopped short on purpose: nothing to check
        std::fprintf(stderr, "--check-kept: the campaign reached neither the ending nor a game over\n");
        return false;
    }
    platform_test_set_joypad(0);
    if (!at_ending && !run_one_frame()) return false;  // the game over's first frame keeps the score
    if (at_ending && !play_on_to_end_screen()) {
        std::fprintf(stderr, "--check-kept: the ending never led to the end screen\n");
        return false;
    }
    bool ok = true;
    // A game that scored nothing beats no kept score, and writes none.
    const long score = kept_number(high_score_file(o.difficulty));
    if (score != (player.score > 0 ? long{player.score} : -1)) {
        std::fprintf(stderr, "--check-kept: %s holds %ld, the game scored %ld\n", high_score_file(o.difficulty), score,
                     static_cast<long>(player.score));
        ok = false;
    }
    // A stage clear keeps the next stage as the furthest; none is kept past the last.
    const bool cleared_a_stage = stage_ended_in > o.stage;
    const long furthest = kept_number(stage_progress_file(o.difficulty));
    if (cleared_a_stage && furthest != stage_ended_in) {
        std::fprintf(stderr, "--check-kept: %s holds %ld, not stage %d\n", stage_progress_file(o.difficulty), furthest,
                     stage_ended_in);
        ok = false;
    }
    if (ok) {
        std::fprintf(stderr, "the game kept the high score %ld", score);
        if (cleared_a_stage) std::fprintf(stderr, " and the furthest stage %d", stage_ended_in);
        std::fprintf(stderr, "\n");
    }
    return ok;
}

// The start-up's common pictures decode on the workers while the game's first
// frames are drawn; a run started straight at a stage load would wait for
// them inside that load. The run's start waits for them here instead, and
// makes their textures, as the title's frames do in the game's own flow, so
// that the first stage load takes only its own pictures. Play never depends
// on when a picture is ready.
void wait_for_common_pictures() {
    platform_test_finish_picture_decodes();
    gfx_make_decoded_textures();
}

// Runs one game until the stage ends, the replay runs out, the script ends or
// the frame limit is reached; the hashes of its play frames go to `log`.
bool run_game(const Options& o, bool record, const std::vector<uint8_t>& script_given, FrameLog* log) {
    if (stop_signal) return false;
    const std::vector<uint8_t>* input = &script_given;
    platform_test_use_headless_drivers();
    platform_test_use_virtual_clock(0, 0);
    platform_test_inject_input(true);
    platform_test_clear_keys();
    platform_test_set_joypad(0);
    set_frame_drawing(draws_now(o, 0));
    frames_drawn = frame_drawing_on() ? 1 : 0;  // the boot frame below
    if (!run_start_up()) {
        std::fprintf(stderr, "the game library did not start\n");
        return false;
    }
    reset_map_layers_to_boot_state();
    const bool check_kept = record && o.campaign && o.check_kept;
    bool ok = !check_kept || forget_kept_progress(o);
    ok = ok && run_one_frame();  // the boot frame: settings, tables, common assets
    if (ok) wait_for_common_pictures();
    if (ok) set_up_run(o, record);
    bool played = false, read_short = false;
    size_t stage_index = 0, in_stage = 0;
    int16_t stage_played = -1;
    const int safety = o.campaign ? SAFETY_FRAMES * 8 : SAFETY_FRAMES;
    for (int frame = 0; ok && frame < safety && !stop_signal; ++frame) {
        const bool in_play = scene == SCENE_PLAY && !paused;
        if (played && (o.campaign ? campaign_over(scene) : scene != SCENE_PLAY)) break;  // the stage or game ended
        if (in_play) {
            if (stage_played >= 0 && stage_number != stage_played) {
                ++stage_index;
                in_stage = 0;
            }
            stage_played = stage_number;
            const size_t index = log->count;
            uint8_t byte = 0;
            if (o.action == Options::BRANCH && branches.mine < 0 && index == branches.at && !fork_branches(&input)) {
                break;
            }
            if (record && !script_byte(*input, stage_index, in_stage, &byte)) break;
            ++in_stage;
            if (o.frames != NO_LIMIT && index >= static_cast<size_t>(o.frames)) break;
            platform_test_set_joypad(record ? joypad_mask_for(byte) : 0);
        }
        const FramePlace place = frame_place_now();
        if (o.draw_pieces > 0) set_frame_drawing(draws_now(o, log->count));
        if (frame_drawing_on()) ++frames_drawn;
        ok = run_one_frame();
        if (!in_play) continue;
        played = true;
        FrameHash f = hash_game_state();
        f.play_frame = place.frame;
        if (record && o.write_golden) {
            if (const char* kind = kind_read_short(f)) {
                std::fprintf(stderr,
                             "play frame %d: the state hash left written bytes of %s unread (a writer of its "
                             "records that does not say so): no golden hashes are written\n",
                             place.frame, kind);
                read_short = true;
                break;
            }
        }
        log_frame(log, f);
        save_shot_if_due(o, place);
    }
    const bool ending_reached = scene == SCENE_ENDING_LOAD || scene == SCENE_ENDING;
    const bool kept = !check_kept || !played || stop_signal || check_kept_progress(o, stage_played);
    run_shutdown();
    if (o.memory) say_memory_held();
    set_frame_drawing(true);
    platform_test_set_joypad(0);
    platform_test_inject_input(false);
    platform_test_use_real_clock();
    if (!played) {
        std::fprintf(stderr, "the game never reached play with %s\n",
                     record ? o.script_path.c_str() : o.replay_path.c_str());
    }
    if (played && o.campaign) {
        std::fprintf(stderr, "the campaign ended in stage %d, %s\n", stage_played,
                     ending_reached ? "at the ending" : "short of the ending");
    }
    return played && kept && !shot_failed && !read_short;
}

// The first frame where a run compared as it went differs from the earlier
// run, with the record kinds that differ; true when they agree over the
// frames both have (and have as many).
bool compare_runs(const char* a_name, const std::vector<FrameHash>& a, const char* b_name, const FrameLog& b) {
    if (b.first_difference != NO_DIFFERENCE) {
        const FrameHash& x = a[b.first_difference];
        std::printf("%s and %s differ first at play frame %" PRId32 ":", a_name, b_name, x.play_frame);
        for (int k = 0; k < KIND_COUNT; ++k) {
            if (x.kinds[k] != b.differing.kinds[k]) std::printf(" %s", KIND_NAMES[k]);
        }
        std::printf("\n");
        return false;
    }
    if (a.size() != b.count) {
        std::printf("%s has %zu play frames, %s %zu\n", a_name, a.size(), b_name, b.count);
        return false;
    }
    std::printf("%s and %s agree over %zu play frames\n", a_name, b_name, b.count);
    return true;
}

// Every line must be one print_frame printed: a line that is not fails the
// comparison, naming the line, instead of being passed over as agreeing.
bool read_printed_hashes(const char* path, std::vector<FrameHash>* out) {
    std::string text;
    if (!read_text_file("printed hashes", path, &text)) return false;
    return each_line(text, [&](int number, const std::string& line) {
        FrameHash f{};
        if (!parse_frame(line, &f)) {
            std::fprintf(stderr, "%s:%d: not a line of printed hashes: \"%s\"\n", path, number, line.c_str());
            return false;
        }
        out->push_back(f);
        return true;
    });
}

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s <game folder> <replay file> [--twice | --against <hashes>] [options]\n"
                 "       %s <game folder> --record <input script> <replay out> [options]\n"
                 "       %s <game folder> --self-check <input script> [options]\n"
                 "       %s <game folder> --branch <list of input scripts> [options]\n"
                 "       %s <game folder> --draw-check <input script> [options]\n"
                 "options: --stage N  --difficulty D  --weapons MAIN SPECIAL  --frames N  --trace  --shots <prefix> "
                 "<every>  --shots-from N  --campaign  --check-kept  --armour A  --power P  --rand-draws K  "
                 "--memory  --draw  --no-draw\n"
                 "with --self-check: --golden <hash file> (compare)  --write-golden <hash file> (write it anew)\n"
                 "with --draw-check or --against: --draw-piece K N (draw only the K-th of N slices of the run)\n",
                 program, program, program, program, program);
    return 2;
}

bool parse_int(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < low || v > high) return false;
    *out = static_cast<int>(v);
    return true;
}

// What the command line chose so far, to refuse a second choice that differs
// from the first: the action (each action's option, or a replay to play),
// the drawing, the golden file, and every option's values.
struct Chosen {
    std::string action;   // "--record <script> <out>", "the replay <file>", ...: empty until one is given
    std::string drawing;  // "--draw" or "--no-draw"
    std::string golden;   // "--golden <file>" or "--write-golden <file>"
    std::vector<std::pair<std::string, std::string>> values;  // an option and its values as given
};

// A second choice of the same thing is refused unless it is the same choice.
bool choose(std::string* slot, const std::string& choice, const char* what) {
    if (!slot->empty() && *slot != choice) {
        std::fprintf(stderr, "%s and %s both choose %s: give one\n", slot->c_str(), choice.c_str(), what);
        return false;
    }
    *slot = choice;
    return true;
}

// The same option given twice must give the same values.
bool note_values(Chosen* chosen, const std::string& option, const std::string& values) {
    for (const auto& given : chosen->values) {
        if (given.first == option && given.second != values) {
            std::fprintf(stderr, "%s is given twice, as %s %s and as %s %s: give it once\n", option.c_str(),
                         option.c_str(), given.second.c_str(), option.c_str(), values.c_str());
            return false;
        }
    }
    chosen->values.emplace_back(option, values);
    return true;
}

const char* const REPLAY_CHOICE = "the replay ";  // a plain playback's choice: the replay named

bool is_option(const char* arg) { return arg[0] == '-' && arg[1] == '-'; }

// An action's files follow it: "--record <input script> <replay out>" must
// not take an option for one of them.
bool take_files(int argc, char** argv, int* i, const char* usage_text, int count, std::string* out[2]) {
    const std::string option = argv[*i];
    for (int k = 0; k < count; ++k) {
        const int at = *i + 1 + k;
        if (at >= argc || is_option(argv[at])) {
            std::fprintf(stderr, "%s wants %s%s%s\n", option.c_str(), usage_text, at < argc ? ", not the option " : "",
                         at < argc ? argv[at] : "");
            return false;
        }
        *out[k] = argv[at];
    }
    *i += count;
    return true;
}

// A number option's value, within its range; the message names the option.
bool take_int(int argc, char** argv, int* i, int low, int high, int* out) {
    const char* option = argv[*i];
    if (*i + 1 >= argc || !parse_int(argv[*i + 1], low, high, out)) {
        std::fprintf(stderr, "%s wants a whole number from %d to %d%s%s\n", option, low, high,
                     *i + 1 < argc ? ", not " : "", *i + 1 < argc ? argv[*i + 1] : "");
        return false;
    }
    ++*i;
    return true;
}

bool parse_action(int argc, char** argv, int* i, Options* o, Chosen* chosen) {
    const std::string arg = argv[*i];
    std::string* files[2] = {&o->script_path, &o->replay_path};
    std::string choice;
    if (arg == "--record") {
        if (!take_files(argc, argv, i, "<input script> <replay out>", 2, files)) return false;
        o->action = Options::RECORD;
        choice = arg + " " + o->script_path + " " + o->replay_path;
    } else if (arg == "--branch" || arg == "--self-check" || arg == "--draw-check") {
        if (!take_files(argc, argv, i, arg == "--branch" ? "<list of input scripts>" : "<input script>", 1, files)) {
            return false;
        }
        o->action = arg == "--branch"       ? Options::BRANCH
                    : arg == "--self-check" ? Options::SELF_CHECK
                                            : Options::DRAW_CHECK;
        choice = arg + " " + o->script_path;
    } else if (arg == "--twice") {
        o->action = Options::TWICE;
        choice = arg;
    } else {  // --against
        std::string* against[2] = {&o->against_path, nullptr};
        if (!take_files(argc, argv, i, "<printed hashes>", 1, against)) return false;
        o->action = Options::AGAINST;
        choice = arg + " " + o->against_path;
    }
    // --twice and --against play the replay given first; the others play none.
    const bool plays_replay = o->action == Options::TWICE || o->action == Options::AGAINST;
    const bool after_replay = chosen->action.rfind(REPLAY_CHOICE, 0) == 0;
    if (!after_replay && !chosen->action.empty()) return choose(&chosen->action, choice, "what the runner does");
    if (plays_replay && !after_replay) {
        std::fprintf(stderr, "%s plays a replay: give it first, as <game folder> <replay file> %s\n", arg.c_str(),
                     arg.c_str());
        return false;
    }
    if (!plays_replay && after_replay) {
        std::fprintf(stderr, "%s plays no replay, and %s was given as one: give one action\n", arg.c_str(),
                     chosen->action.c_str() + std::strlen(REPLAY_CHOICE));
        return false;
    }
    chosen->action.clear();  // the replay given is the one this action plays
    return choose(&chosen->action, choice, "what the runner does");
}

bool parse_options(int argc, char** argv, Options* o) {
    if (argc < 3) return false;
    o->folder = argv[1];
    Chosen chosen;
    int i = 2;
    if (!is_option(argv[2])) {
        o->replay_path = argv[2];
        chosen.action = std::string(REPLAY_CHOICE) + argv[2];
        i = 3;
    }
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        const int at = i;
        if (arg == "--record" || arg == "--branch" || arg == "--self-check" || arg == "--draw-check" ||
            arg == "--twice" || arg == "--against") {
            if (!parse_action(argc, argv, &i, o, &chosen)) return false;
            continue;
        }
        if (arg == "--campaign") {
            o->campaign = true;
        } else if (arg == "--check-kept") {
            o->check_kept = true;
        } else if (arg == "--memory") {
            o->memory = true;
        } else if (arg == "--trace") {
            o->trace = true;
        } else if (arg == "--draw" || arg == "--no-draw") {
            if (!choose(&chosen.drawing, arg, "whether the run draws")) return false;
            o->drawing = arg == "--draw" ? Options::DRAW_ON : Options::DRAW_OFF;
        } else if (arg == "--golden" || arg == "--write-golden") {
            std::string* golden[2] = {&o->golden_path, nullptr};
            if (!take_files(argc, argv, &i, "<hash file>", 1, golden)) return false;
            if (!choose(&chosen.golden, arg + " " + o->golden_path, "the golden file")) return false;
            o->write_golden = arg == "--write-golden";
        } else if (arg == "--stage") {
            if (!take_int(argc, argv, &i, 1, CONTROL_CHECK_STAGE, &o->stage)) return false;
        } else if (arg == "--difficulty") {
            if (!take_int(argc, argv, &i, DIFFICULTY_EASY, DIFFICULTY_INSANE, &o->difficulty)) return false;
            o->difficulty_given = true;
        } else if (arg == "--weapons") {
            if (!take_int(argc, argv, &i, 0, 2, &o->main_weapon)) return false;
            if (!take_int(argc, argv, &i, 0, 2, &o->special_weapon)) return false;
        } else if (arg == "--shots") {
            std::string* prefix[2] = {&o->shots_prefix, nullptr};
            if (!take_files(argc, argv, &i, "<prefix> <every>", 1, prefix)) return false;
            if (!take_int(argc, argv, &i, 1, REPLAY_SIZE, &o->shots_every)) return false;
        } else if (arg == "--shots-from") {
            if (!take_int(argc, argv, &i, 0, REPLAY_SIZE, &o->shots_from)) return false;
        } else if (arg == "--armour") {
            if (!take_int(argc, argv, &i, 1, FULL_ARMOUR, &o->armour)) return false;
        } else if (arg == "--power") {
            if (!take_int(argc, argv, &i, 0, TOP_POWER, &o->power)) return false;
        } else if (arg == "--rand-draws") {
            if (!take_int(argc, argv, &i, 0, REPLAY_SIZE, &o->rand_draws)) return false;
        } else if (arg == "--draw-piece") {
            if (!take_int(argc, argv, &i, 1, MAX_DRAW_PIECES, &o->draw_piece)) return false;
            if (!take_int(argc, argv, &i, o->draw_piece, MAX_DRAW_PIECES, &o->draw_pieces)) return false;
        } else if (arg == "--frames") {
            if (!take_int(argc, argv, &i, 1, REPLAY_SIZE, &o->frames)) return false;
        } else {
            std::fprintf(stderr, "%s: no such option\n", arg.c_str());
            return false;
        }
        // The values this option took, to refuse the same option given again otherwise.
        std::string values;
        for (int k = at + 1; k <= i; ++k) values += (k > at + 1 ? " " : "") + std::string(argv[k]);
        if (!note_values(&chosen, arg, values)) return false;
    }
    if (o->draw_pieces == 0) return true;
    // A piece is a drawn run that is compared: the drawing check's playback,
    // or a playback --against the hashes of a recording made without drawing.
    if (o->action != Options::DRAW_CHECK && o->action != Options::AGAINST) {
        std::fprintf(stderr, "--draw-piece goes with --draw-check or a playback --against only\n");
        return false;
    }
    if (o->drawing == Options::DRAW_OFF) {
        std::fprintf(stderr, "--draw-piece draws its piece: not with --no-draw\n");
        return false;
    }
    o->drawing = Options::DRAW_ON;
    return true;
}

void print_all(const std::vector<FrameHash>& frames, bool trace) {
    for (const FrameHash& f : frames) print_frame(f, trace);
}

// The committed hashes of a recorded run: one line "<play frame> <hash>" a
// frame, the whole state's hash only, so that a long run stays small. Written
// only when asked by --write-golden, from a whole run, and replaced whole.
bool write_golden(const std::string& path, const std::vector<FrameHash>& frames, bool limited) {
    if (limited) {
        std::fprintf(stderr, "write the golden hashes from a whole run (no --frames)\n");
        return false;
    }
    std::string text;
    char line[64];
    for (const FrameHash& f : frames) {
        std::snprintf(line, sizeof line, "%" PRId32 " %016" PRIx64 "\n", f.play_frame, f.total);
        text += line;
    }
    const char* failure = file_write_atomic(path.c_str(), text.data(), text.size());
    if (failure) {
        std::fprintf(stderr, "cannot write the golden hashes %s: %s\n", path.c_str(), failure);
        return false;
    }
    std::printf("wrote the golden hashes of %zu play frames to %s\n", frames.size(), path.c_str());
    return true;
}

// Every line of a golden file is "<play frame> <hash>"; one that is not fails
// the check, naming the line.
bool read_golden(const std::string& path, std::vector<FrameHash>* golden) {
    std::string text;
    if (!read_text_file("golden hashes", path, &text)) return false;
    return each_line(text, [&](int number, const std::string& line) {
        FrameHash f{};
        size_t at = 0;
        if (!read_frame_and_total(line, &at, &f) || at != line.size()) {
            std::fprintf(stderr, "%s:%d: not a line of golden hashes: \"%s\"\n", path.c_str(), number, line.c_str());
            return false;
        }
        golden->push_back(f);
        return true;
    });
}

// A limited run compares its frames with the first ones of the file; a whole
// run must also have exactly as many.
bool check_golden(const std::string& path, const std::vector<FrameHash>& recorded, bool limited) {
    std::vector<FrameHash> golden;
    if (!read_golden(path, &golden)) return false;
    const size_t n = recorded.size() < golden.size() ? recorded.size() : golden.size();
    for (size_t i = 0; i < n; ++i) {
        if (recorded[i].play_frame != golden[i].play_frame || recorded[i].total != golden[i].total) {
            std::printf("the recording and the golden hashes %s differ first at play frame %" PRId32 "\n", path.c_str(),
                        recorded[i].play_frame);
            return false;
        }
    }
    if (recorded.size() > golden.size() || (!limited && recorded.size() != golden.size())) {
        std::printf("the recording has %zu play frames, the golden hashes %s %zu\n", recorded.size(), path.c_str(),
                    golden.size());
        return false;
    }
    std::printf("the recording agrees with the golden hashes over %zu play frames\n", n);
    return true;
}

// ---- the checks' scratch folder -------------------------------------------------------

// "<TMPDIR or /tmp>/replay_runner_<pid>_XXXXXX", holding the one replay a
// check records. A run killed before it could remove it leaves it behind: the
// next check removes those whose process is gone (only the files a check
// writes, then the folder, which must then be empty).
const char* const SCRATCH_PREFIX = "replay_runner_";
const char* const SCRATCH_FILES[] = {"check.rpy", "draw_check.rpy"};

std::string scratch_parent() {
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir && tmpdir[0] ? tmpdir : "/tmp";
}

// The pid a scratch folder's name gives, or -1 when it is not one of ours.
long scratch_owner(const std::string& name) {
    const size_t prefix = std::strlen(SCRATCH_PREFIX);
    if (name.compare(0, prefix, SCRATCH_PREFIX) != 0) return -1;
    size_t at = prefix;
    int64_t pid = 0;
    const size_t underscore = name.find('_', at);
    if (underscore == std::string::npos) return -1;
    const std::string digits = name.substr(at, underscore - at);
    size_t read_to = 0;
    if (!read_decimal(digits, &read_to, 1, INT32_MAX, &pid) || read_to != digits.size()) return -1;
    return static_cast<long>(pid);
}

void remove_abandoned_scratch_folders(const std::string& parent) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const long pid = scratch_owner(entry.path().filename().string());
        if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to ask
        std::error_code ignored;
        if (!entry.is_directory(ignored) || entry.is_symlink(ignored)) continue;
        for (const char* file : SCRATCH_FILES) std::remove((entry.path() / file).c_str());
        rmdir(entry.path().c_str());
    }
}

// A fresh scratch folder; false (said) when none can be made.
bool make_scratch_folder(std::string* folder) {
    const std::string parent = scratch_parent();
    remove_abandoned_scratch_folders(parent);
    std::string name = parent + "/" + SCRATCH_PREFIX + std::to_string(long(getpid())) + "_XXXXXX";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    if (!mkdtemp(path.data())) {
        std::fprintf(stderr, "cannot make a scratch folder in %s: %s\n", parent.c_str(), std::strerror(errno));
        return false;
    }
    *folder = path.data();
    return true;
}

// Records the script into a replay file in a scratch folder, then plays it
// back twice.
int run_self_check(Options o, const std::vector<uint8_t>& script) {
    const bool limited = o.frames != NO_LIMIT;
    std::string scratch;
    if (!make_scratch_folder(&scratch)) return 1;
    const std::string replay = scratch + "/" + SCRATCH_FILES[0];
    FrameLog recording;
    bool ok = run_game(o, true, script, &recording) && write_replay_file(replay.c_str());
    const std::vector<FrameHash>& recorded = recording.kept;
    o.replay_path = replay;
    o.frames = static_cast<int>(recorded.size());
    // Both playbacks are compared with the recording: the second is checked
    // only once the first has agreed with it frame by frame.
    FrameLog first(&recorded), second(&recorded);
    ok = ok && run_game(o, false, script, &first) && run_game(o, false, script, &second);
    std::remove(replay.c_str());
    rmdir(scratch.c_str());
    if (interrupted()) return interrupted_status();
    if (!ok) return 1;
    const bool agree = compare_runs("the recording", recorded, "its playback", first) &&
                       compare_runs("the first playback", recorded, "the second", second);
    if (!agree) return 1;
    if (o.golden_path.empty()) return 0;
    const bool golden_ok = o.write_golden ? write_golden(o.golden_path, recorded, limited)
                                          : check_golden(o.golden_path, recorded, limited);
    return golden_ok ? 0 : 1;
}

void say_frames_drawn(const Options& o) {
    if (o.draw_pieces == 0) {
        std::printf("the playback drew %zu frames\n", frames_drawn);
        return;
    }
    const PieceSlice slice = piece_slice(o);
    std::printf("piece %d of %d drew %zu frames, from the run's play frame %zu to %s\n", o.draw_piece, o.draw_pieces,
                frames_drawn, slice.from, slice.last ? "its end" : std::to_string(slice.to).c_str());
}

// --draw-check: records the script without drawing, then plays the recording
// back drawing every frame (or its piece's), and compares the playback with
// the recording frame by frame and record kind by record kind: the drawing
// must change nothing the game keeps. The recording stands for a playback
// without drawing, which gives its hashes (what --self-check checks), so the
// check costs two runs of the logic, not three.
int run_draw_check(Options o, const std::vector<uint8_t>& script) {
    std::string scratch;
    if (!make_scratch_folder(&scratch)) return 1;
    const std::string replay = scratch + "/" + SCRATCH_FILES[1];
    o.check_kept = false;  // what a game keeps is --self-check's to check
    o.drawing = Options::DRAW_OFF;
    FrameLog recording;
    bool ok = run_game(o, true, script, &recording) && write_replay_file(replay.c_str());
    o.replay_path = replay;
    o.frames = static_cast<int>(recording.count);
    o.drawing = Options::DRAW_ON;
    FrameLog drawn(&recording.kept);
    ok = ok && run_game(o, false, script, &drawn);
    std::remove(replay.c_str());
    rmdir(scratch.c_str());
    if (interrupted()) return interrupted_status();
    if (!ok) return 1;
    say_frames_drawn(o);
    return compare_runs("the recording without drawing", recording.kept, "the playback with drawing", drawn) ? 0 : 1;
}

// --branch: reads the listed scripts and finds the frame where they part.
bool read_branch_scripts(const Options& o) {
    std::string text;
    if (!read_text_file("script list", o.script_path, &text)) return false;
    const std::filesystem::path folder = std::filesystem::path(o.script_path).parent_path();
    // A line names one script; blank lines and '#' comments are passed over.
    const bool listed = each_line(text, [&](int number, const std::string& line) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string name, more;
        if (!(words >> name)) return true;
        if (words >> more) {
            std::fprintf(stderr, "%s:%d: a line names one script\n", o.script_path.c_str(), number);
            return false;
        }
        const std::string path = (folder / name).lexically_normal().string();
        std::vector<uint8_t> bytes;
        if (!read_script(path.c_str(), &bytes)) return false;
        branches.paths.push_back(path);
        branches.scripts.push_back(bytes);
        return true;
    });
    if (!listed) return false;
    if (branches.scripts.empty()) {
        std::fprintf(stderr, "%s names no script\n", o.script_path.c_str());
        return false;
    }
    size_t common = branches.scripts[0].size();
    for (const std::vector<uint8_t>& s : branches.scripts) {
        size_t n = 0;
        while (n < common && n < s.size() && s[n] == branches.scripts[0][n]) ++n;
        common = n;
    }
    branches.at = common;
    return true;
}

// The branch's frames from the parting on, traced, replacing the file whole.
void write_branch_trace(const std::string& path, const std::vector<FrameHash>& frames) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return;
    for (size_t i = branches.at; i < frames.size(); ++i) print_frame(out, frames[i], true);
    std::fclose(out);
    const char* failure = file_write_atomic(path.c_str(), text, size);
    if (failure) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), failure);
    std::free(text);
}

// One line for a branch: how its run ended and when the boss was beaten.
void print_branch_summary(const std::vector<FrameHash>& frames) {
    const std::string& path = branches.paths[static_cast<size_t>(branches.mine)];
    if (frames.empty()) {
        std::printf("%s: no play frames\n", path.c_str());
        return;
    }
    long beaten = -1;
    for (const FrameHash& f : frames) {
        if (f.boss != 0) {
            beaten = f.play_frame;
            break;
        }
    }
    write_branch_trace(path + ".trace", frames);
    std::printf("%s: beaten at %ld, last frame ", path.c_str(), beaten);
    print_frame(frames.back(), true);
    std::fflush(stdout);
}

int run_branches(const Options& o) {
    // The scripts part at a place in their bytes, which is a play frame only
    // when one script plays one stage: a campaign's stages each start at
    // their own part and drop what is left of the last one.
    if (o.campaign) {
        std::fprintf(stderr,
                     "--branch tries variants of one stage: start the stage with --stage and practice options, not "
                     "--campaign\n");
        return 2;
    }
    if (!read_branch_scripts(o)) return 2;
    std::printf("%zu scripts part at play frame %zu\n", branches.scripts.size(), branches.at);
    FrameLog frames;
    const bool played = run_game(o, true, branches.scripts[0], &frames);
    if (interrupted()) return interrupted_status();
    if (branches.mine < 0) return played ? 0 : 1;  // the scripts ran out before they parted
    print_branch_summary(frames.kept);
    return played ? 0 : 1;
}

// In stage 7 a new game's fire after its fortieth frame skips the finale, and
// the replay of that game does not (see ODDITIES.md): a script that fires
// there would record a run its own playback cannot repeat.
bool script_fits_stage(const Options& o, const std::vector<uint8_t>& script) {
    // A campaign's stage 7 is the part of the script for its last stage.
    const size_t stage7_part = static_cast<size_t>(LAST_STAGE_NUMBER - o.stage);
    if (o.stage != LAST_STAGE_NUMBER && !(o.campaign && stage7_part < stage_input_starts.size())) return true;
    const size_t from = o.campaign ? stage_input_starts[stage7_part] : 0;
    const size_t to =
        o.campaign && stage7_part + 1 < stage_input_starts.size() ? stage_input_starts[stage7_part + 1] : script.size();
    for (size_t i = from + FINALE_FIRE_FROM_FRAME; i < to; ++i) {
        if (script[i] & INPUT_FIRE) {
            std::fprintf(stderr,
                         "%s fires at play frame %zu of stage 7: a new game then skips the finale and its replay "
                         "does not; keep fire out of stage-7 scripts after frame %zu\n",
                         o.script_path.c_str(), i - from, FINALE_FIRE_FROM_FRAME - 1);
            return false;
        }
    }
    return true;
}

// Every path as it was meant where the runner was started.
void resolve_paths(Options* o) {
    for (std::string* path :
         {&o->folder, &o->replay_path, &o->script_path, &o->against_path, &o->golden_path, &o->shots_prefix}) {
        if (path->empty()) continue;
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(*path, error);
        if (!error) *path = absolute.lexically_normal().string();
    }
}

// The game's replay list is a difficulty's folder: a replay plays at the
// difficulty of the folder it lies in.
void take_difficulty_from_folder(Options* o) {
    if (o->difficulty_given) return;
    const std::string folder = std::filesystem::path(o->replay_path).parent_path().filename().string();
    for (int d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; ++d) {
        if (folder == difficulty_folder_name(d)) o->difficulty = d;
    }
}

bool replay_readable(const std::string& path) {
    std::FILE* file = file_open_regular(path.c_str());
    if (!file) {
        std::fprintf(stderr, "cannot read the replay %s: %s\n", path.c_str(), file_error_text(errno));
        return false;
    }
    std::fclose(file);
    return true;
}

// The number of play frames a recording holds, from the file next to it; the
// limit stays as it is when there is none.
bool read_recorded_length(Options* o) {
    const std::string path = o->replay_path + LENGTH_SUFFIX;
    if (o->frames != NO_LIMIT || (access(path.c_str(), F_OK) != 0 && errno == ENOENT)) return true;
    std::string text;
    if (!read_text_file("recorded length", path, &text)) return false;
    size_t at = 0;
    int64_t frames = 0;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!read_decimal(text, &at, 1, REPLAY_SIZE, &frames) || at != text.size()) {
        std::fprintf(stderr, "%s does not hold a frame count\n", path.c_str());
        return false;
    }
    o->frames = static_cast<int>(frames);
    o->frames_recorded = true;
    return true;
}

// Written whole or not at all, like the replay beside it: a failed write
// leaves no empty or torn length behind.
bool write_recorded_length(const std::string& replay_path, size_t frames) {
    const std::string path = replay_path + LENGTH_SUFFIX;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%zu\n", frames);
    const char* failure = file_write_atomic(path.c_str(), text, static_cast<size_t>(length));
    if (failure) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), failure);
    return failure == nullptr;
}

// --shots saves into the folder of its prefix: one that is missing or cannot
// be written is refused before the run, not found out picture by picture.
bool shots_folder_writable(const std::string& prefix) {
    const std::string folder = std::filesystem::path(prefix).parent_path().string();
    if (access(folder.c_str(), W_OK | X_OK) == 0) return true;
    std::fprintf(stderr, "--shots: cannot save pictures in %s: %s\n", folder.c_str(), std::strerror(errno));
    return false;
}

// The replay and its length, both or neither: a replay whose length cannot
// be written beside it would play on its fill bytes to the safety limit, so
// it goes, with any older length of that name.
bool write_recording(const std::string& replay_path, size_t frames) {
    if (!write_replay_file(replay_path.c_str())) return false;
    if (write_recorded_length(replay_path, frames)) return true;
    unlink(replay_path.c_str());
    unlink((replay_path + LENGTH_SUFFIX).c_str());  // an older length; never a folder in its place
    std::fprintf(stderr, "removed %s again: a replay without its length is no recording\n", replay_path.c_str());
    return false;
}

// A playback says what it plays when it is not the whole recording: with no
// length beside it, or a campaign's recording played as its first stage only.
void say_what_was_played(const Options& o, const FrameLog& log) {
    if (!o.frames_recorded) {
        if (o.frames != NO_LIMIT) return;  // --frames chose the length
        std::fprintf(stderr, "%s%s is missing: %s played until its stage ended (%zu play frames)\n",
                     o.replay_path.c_str(), LENGTH_SUFFIX, o.replay_path.c_str(), log.count);
        return;
    }
    if (!o.campaign && log.count < static_cast<size_t>(o.frames)) {
        std::fprintf(stderr,
                     "%s holds %d play frames and this run played %zu, stage %d only: a campaign's recording "
                     "plays whole with --campaign\n",
                     o.replay_path.c_str(), o.frames, log.count, o.stage);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (argc < 3) return usage(argv[0]);
    if (!parse_options(argc, argv, &o)) {
        std::fprintf(stderr, "(%s with no options says how it is used)\n", argv[0]);
        return 2;
    }
    if (!o.golden_path.empty() && o.action != Options::SELF_CHECK) {
        std::fprintf(stderr,
                     "--golden and --write-golden go with --self-check only: nothing else compares a recording "
                     "with golden hashes\n");
        return 2;
    }
    install_stop_handlers();
    resolve_paths(&o);
    const bool plays_back = o.action == Options::PLAY || o.action == Options::TWICE || o.action == Options::AGAINST;
    if (plays_back) {
        if (!replay_readable(o.replay_path) || !read_recorded_length(&o)) return 2;
        take_difficulty_from_folder(&o);
        if (o.draw_pieces > 0 && o.frames == NO_LIMIT) {
            std::fprintf(stderr, "--draw-piece needs the run's length: %s.frames (or --frames)\n",
                         o.replay_path.c_str());
            return 2;
        }
    }
    if (!o.shots_prefix.empty() && !shots_folder_writable(o.shots_prefix)) return 2;
    if (chdir(o.folder.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter the game folder %s: %s\n", o.folder.c_str(), std::strerror(errno));
        return 2;
    }
    std::vector<uint8_t> script;
    if ((o.action == Options::RECORD || o.action == Options::SELF_CHECK || o.action == Options::DRAW_CHECK) &&
        (!read_script(o.script_path.c_str(), &script) || !script_fits_stage(o, script))) {
        return 2;
    }
    FrameLog first;
    switch (o.action) {
    case Options::PLAY: {
        const bool played = run_game(o, false, script, &first);
        if (interrupted()) return interrupted_status();
        if (!played) return 1;
        say_what_was_played(o, first);
        print_all(first.kept, o.trace);
        return 0;
    }
    case Options::TWICE: {
        FrameLog second(&first.kept);
        const bool played = run_game(o, false, script, &first) && run_game(o, false, script, &second);
        if (interrupted()) return interrupted_status();
        if (!played) return 1;
        say_what_was_played(o, second);
        return compare_runs("the first run", first.kept, "the second", second) ? 0 : 1;
    }
    case Options::AGAINST: {
        std::vector<FrameHash> printed;
        FrameLog run(&printed);
        const bool played = read_printed_hashes(o.against_path.c_str(), &printed) && run_game(o, false, script, &run);
        if (interrupted()) return interrupted_status();
        if (!played) return 1;
        say_what_was_played(o, run);
        return compare_runs(o.against_path.c_str(), printed, "this run", run) ? 0 : 1;
    }
    case Options::RECORD: {
        const bool played = run_game(o, true, script, &first);
        if (interrupted()) return interrupted_status();
        if (!played) return 1;
        if (!write_recording(o.replay_path, first.kept.size())) return 1;
        print_all(first.kept, o.trace);
        return 0;
    }
    case Options::SELF_CHECK: return run_self_check(o, script);
    case Options::DRAW_CHECK: return run_draw_check(o, script);
    case Options::BRANCH: return run_branches(o);
    }
    return 2;
}
