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

std::string full_path(const std::string& relative);
// Opens "<root>/<relative>" for writing, making its folders; null (and a word
// on standard error) when it cannot.
FILE* create_file(const std::string& relative);
bool write_bytes(const std::string& relative, const void* bytes, size_t size);

// Little-endian words, as the game's binary formats store them.
void put_u16(std::vector<uint8_t>& out, uint32_t v);
void put_u32(std::vector<uint8_t>& out, uint32_t v);

}  // namespace standin
