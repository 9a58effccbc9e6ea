// Files of the stand-in data tree: every writer of the generator puts its
// bytes under the game folder named on the command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace standin {

// The game folder the tree is written under.
extern std::string root;

// The files written whole so far, by kind, and the ones that failed.
struct WrittenFiles {
    int pictures = 0, sounds = 0, maps = 0, others = 0;
    int failed = 0;
};
extern WrittenFiles written_files;

std::string full_path(const std::string& relative);
// Writes "<root>/<relative>" whole, making its folders, and counts it. A file
// that cannot be written whole (a full disk, a folder that refuses it) is
// removed, counted as failed and, among the first few, named on standard
// error with the cause; false then.
bool write_bytes(const std::string& relative, const void* bytes, size_t size);
// What was written, on standard output; how many failed, on standard error.
void report_written_files();

// Little-endian words, as the game's binary formats store them.
void put_u16(std::vector<uint8_t>& out, uint32_t v);
void put_u32(std::vector<uint8_t>& out, uint32_t v);

}  // namespace standin
