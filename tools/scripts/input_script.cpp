/*
 * Turns a text script of button presses into one input byte per play frame, then serves those
 * bytes back by stage and frame. read_script resets the shared stage_input_starts and the output,
 * then reads the top script line by line; frame lines append bytes, while "@" lines recurse into
 * another script and mark where a stage begins. script_byte relies on those marks, so read_script
 * has to run first and the vector passed in has to be the one it filled. joypad_mask_for then maps
 * a byte's actions to pad bits through the current bindings.
 */
#include "tools/scripts/input_script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "services/input_replay.h"

// Offsets into the script's bytes, in rising order with 0 first. script_byte subtracts one from
// the size, so this must hold at least one entry by then.
std::vector<size_t> stage_input_starts;

namespace {

bool button_bit(char c, uint8_t* bit) {
    switch (c) {
    case 'L': *bit = INPUT_LEFT; return true;
    case 'U': *bit = INPUT_UP; return true;
    case 'R': *bit = INPUT_RIGHT; return true;
    case 'D': *bit = INPUT_DOWN; return true;
    case 'F': *bit = INPUT_FIRE; return true;
    case 'J': *bit = INPUT_JUMP; return true;
    case 'S': *bit = INPUT_SHIELD; return true;
    case 'X': *bit = INPUT_SPECIAL; return true;
    case '-': *bit = 0; return true;
    default: return false;
    }
}

// A replay holds this many play frames after its weapon bytes: a longer
// script could never be played back.
constexpr size_t SCRIPT_FRAME_CAPACITY = size_t(REPLAY_SIZE - REPLAY_HEADER_BYTES);
constexpr long SCRIPT_FILE_LIMIT = 16L * 1024 * 1024;  // far over any script of a replay's length

// Counting '\r' as blank lets files with CRLF line ends parse, since lines are split on '\n'
// alone.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The line without its comment and the blanks around what is left.
std::string trimmed_line(std::string line) {
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    size_t first = 0, last = line.size();
    while (first < last && is_blank(line[first])) ++first;
    while (last > first && is_blank(line[last - 1])) --last;
    return line.substr(first, last - first);
}

bool read_script_lines(const std::string& path, std::vector<uint8_t>* bytes, int depth);

// "@ <script>": the next stage's input, from a script beside this one.
bool include_stage_script(const std::string& path, int line_number, const std::string& line,
                          std::vector<uint8_t>* bytes, int depth) {
    const std::string name = trimmed_line(line.substr(1));
    bool one_word = !name.empty();
    for (char c : name) one_word = one_word && !is_blank(c);
    // The depth test also bounds the recursion: a script that names itself fails on its second
    // reading.
    if (!one_word || depth > 0) {
        std::fprintf(stderr, "%s:%d: an \"@ <script>\" line names one script, and only at the top\n", path.c_str(),
                     line_number);
        return false;
    }
    // For "runs/all.txt" the folder is "runs"; a path with no slash uses ".".
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // The first "@" with no frames before it keeps the entry 0 already there. With two included
    // scripts of 100 and 150 frames, the second adds 100, giving {0, 100}.
    if (!bytes->empty() || stage_input_starts.size() > 1) stage_input_starts.push_back(bytes->size());
    return read_script_lines(name[0] == '/' ? name : folder + "/" + name, bytes, depth + 1);
}

// "<frames> <buttons>": the frames' bytes go on the end of the script. Every
// other line is an error, and so is a script that would outrun a replay.
bool read_frame_line(const std::string& path, int line_number, const std::string& line, std::vector<uint8_t>* bytes) {
    size_t at = 0;
    size_t frames = 0;
    // Cannot wrap: every earlier line was held to the room left, so the size never passes the
    // capacity.
    const size_t room = SCRIPT_FRAME_CAPACITY - bytes->size();
    for (; at < line.size() && is_digit(line[at]); ++at) {
        frames = frames * 10 + size_t(line[at] - '0');
        // Tested after each digit, so a very long number is refused before it can overflow.
        if (frames > room) {
            std::fprintf(stderr, "%s:%d: the script runs past the %zu play frames a replay holds\n", path.c_str(),
                         line_number, SCRIPT_FRAME_CAPACITY);
            return false;
        }
    }
    const size_t digits_end = at;
    while (at < line.size() && is_blank(line[at])) ++at;
    const size_t buttons_start = at;
    while (at < line.size() && !is_blank(line[at])) ++at;
    // In order: no count, no blank after the count ("12LU"), no buttons, or something after the
    // buttons.
    if (digits_end == 0 || buttons_start == digits_end || buttons_start == at || at != line.size()) {
        std::fprintf(stderr, "%s:%d: want <frames> <buttons>, not \"%s\"\n", path.c_str(), line_number, line.c_str());
        return false;
    }
    uint8_t byte = 0;
    for (size_t i = buttons_start; i < at; ++i) {
        uint8_t bit = 0;
        if (!button_bit(line[i], &bit)) {
            std::fprintf(stderr, "%s:%d: unknown button '%c'\n", path.c_str(), line_number, line[i]);
            return false;
        }
        // Buttons combine by OR, so their order and repeats don't matter, and '-' adds nothing.
        byte |= bit;
    }
    bytes->insert(bytes->end(), frames, byte);
    return true;
}

// The script's text, opened as the game opens its files: a pipe or a folder
// is refused at once, never waited on.
bool read_script_text(const std::string& path, std::string* text) {
    long size = 0;
    unsigned char* whole = file_read_whole(path.c_str(), SCRIPT_FILE_LIMIT, &size);
    if (!whole) {
        std::fprintf(stderr, "cannot read the input script %s: %s\n", path.c_str(), file_error_text(errno));
        return false;
    }
    text->assign(reinterpret_cast<const char*>(whole), size_t(size));
    std::free(whole);
    return true;
}

bool read_script_lines(const std::string& path, std::vector<uint8_t>* bytes, int depth) {
    std::string text;
    if (!read_script_text(path, &text)) return false;
    int line_number = 0;
    bool holds_input = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++line_number;
        const std::string line = trimmed_line(text.substr(start, end - start));
        // Steps over the newline; for a last line without one this lands past the end and stops
        // the loop.
        start = end + 1;
        if (line.empty()) continue;
        holds_input = true;
        const bool read = line[0] == '@' ? include_stage_script(path, line_number, line, bytes, depth)
                                         : read_frame_line(path, line_number, line, bytes);
        if (!read) return false;
    }
    if (!holds_input) std::fprintf(stderr, "the input script %s is empty: it holds no input lines\n", path.c_str());
    return holds_input;
}

}  // namespace

bool read_script(const char* path, std::vector<uint8_t>* bytes) {
    stage_input_starts.assign(1, 0);
    bytes->clear();
    if (!read_script_lines(path, bytes, 0)) return false;
    // Reached when every frame line has a count of 0: such lines are valid input but add no bytes.
    if (bytes->empty()) std::fprintf(stderr, "the input script %s is empty: it holds no play frames\n", path);
    return !bytes->empty();
}

// With starts {0, 100} and 250 bytes, stage 0 frame 120 gives 0 and true, stage 1 frame 149 gives
// byte 249, and stage 1 frame 150 gives 0 and false.
bool script_byte(const std::vector<uint8_t>& script, size_t stage_index, size_t in_stage, uint8_t* byte) {
    const size_t last = stage_input_starts.size() - 1;
    const size_t stage = stage_index < last ? stage_index : last;
    const size_t start = stage_input_starts[stage];
    const size_t end = stage < last ? stage_input_starts[stage + 1] : script.size();
    if (stage_index <= last && start + in_stage < end) {
        *byte = script[start + in_stage];
        return true;
    }
    *byte = 0;
    return stage_index < last;  // a middle stage that outlasts its script plays on with no buttons
}

int joypad_mask_for(uint8_t byte) {
    static const struct {
        uint8_t bit;
        int slot;
    } ACTIONS[] = {
        {INPUT_LEFT, BIND_LEFT}, {INPUT_UP, BIND_UP},     {INPUT_RIGHT, BIND_RIGHT},   {INPUT_DOWN, BIND_DOWN},
        {INPUT_FIRE, BIND_FIRE}, {INPUT_JUMP, BIND_JUMP}, {INPUT_SHIELD, BIND_SHIELD}, {INPUT_SPECIAL, BIND_SPECIAL},
    };
    int mask = 0;
    for (const auto& action : ACTIONS) {
        const int pad_bit = pad_bindings[action.slot];
        // A binding outside 0 to 15 adds no bit, which also keeps the shift in range.
        if ((byte & action.bit) && pad_bit >= 0 && pad_bit < 16) mask |= 1 << pad_bit;
    }
    return mask;
}
