#include "tools/standin/standin_files.h"

#include <sys/stat.h>

namespace standin {

std::string root;

std::string full_path(const std::string& relative) { return root + "/" + relative; }

namespace {
void make_folders_for(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        mkdir(path.substr(0, at).c_str(), 0755);
    }
}
}  // namespace

FILE* create_file(const std::string& relative) {
    const std::string path = full_path(relative);
    make_folders_for(path);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return file;
}

bool write_bytes(const std::string& relative, const void* bytes, size_t size) {
    FILE* file = create_file(relative);
    if (!file) return false;
    const bool ok = std::fwrite(bytes, 1, size, file) == size;
    std::fclose(file);
    return ok;
}

void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

}  // namespace standin
