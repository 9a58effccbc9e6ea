#include "tools/scripts/input_script.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "services/input_replay.h"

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

bool read_script_lines(const std::string& path, std::vector<uint8_t>* bytes, int depth);

// "@ <script>": the next stage's input, from a script beside this one.
bool include_stage_script(const std::string& path, const std::string& line, std::vector<uint8_t>* bytes, int depth) {
    std::istringstream words(line.substr(line.find('@') + 1));
    std::string name;
    if (!(words >> name) || depth > 0) {
        std::fprintf(stderr, "%s: an \"@ <script>\" line names one script, and only at the top\n", path.c_str());
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (!bytes->empty() || stage_input_starts.size() > 1) stage_input_starts.push_back(bytes->size());
    return read_script_lines(name[0] == '/' ? name : folder + "/" + name, bytes, depth + 1);
}

bool read_script_lines(const std::string& path, std::vector<uint8_t>* bytes, int depth) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read the input script %s\n", path.c_str());
        return false;
    }
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        const size_t comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '@') {
            if (!include_stage_script(path, line, bytes, depth)) return false;
            continue;
        }
        std::istringstream words(line);
        int frames = 0;
        std::string buttons;
        if (!(words >> frames)) continue;
        if (!(words >> buttons) || frames < 0) {
            std::fprintf(stderr, "%s:%d: want <frames> <buttons>\n", path.c_str(), line_number);
            return false;
        }
        uint8_t byte = 0;
        for (char c : buttons) {
            uint8_t bit = 0;
            if (!button_bit(c, &bit)) {
                std::fprintf(stderr, "%s:%d: unknown button '%c'\n", path.c_str(), line_number, c);
                return false;
            }
            byte |= bit;
        }
        for (int i = 0; i < frames; ++i) bytes->push_back(byte);
    }
    return true;
}

}  // namespace

bool read_script(const char* path, std::vector<uint8_t>* bytes) {
    stage_input_starts.assign(1, 0);
    return read_script_lines(path, bytes, 0);
}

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
        if ((byte & action.bit) && pad_bit >= 0 && pad_bit < 16) mask |= 1 << pad_bit;
    }
    return mask;
}
