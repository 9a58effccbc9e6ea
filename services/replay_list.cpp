// The replay file list: a small owning linked list filled from a folder listing.
#include "services/replay_list.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/win32.h"

ReplayList replay_list;
int32_t replay_count;

namespace {

const char* const DIFFICULTY_FOLDERS[4] = {"easy", "normal", "hard", "insane"};
constexpr int PATTERN_CAPACITY = 64;
constexpr int PATH_CAPACITY = 320;  // "replay/<difficulty>/" and any name a listing holds

// Only a regular file (through links) is a replay: a pipe would hang its
// read, and a dangling link or a loop of links plays nothing but fill bytes.
bool is_listable(const char* folder, const WIN32_FIND_DATAA& entry) {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    const int length = lstrlenA(entry.cFileName);
    if (length < REPLAY_NAME_MIN_LENGTH || length > REPLAY_NAME_MAX_LENGTH) return false;
    char path[PATH_CAPACITY];
    std::snprintf(path, sizeof path, "replay/%s/%s", folder, entry.cFileName);
    return file_is_regular(path);
}

}  // namespace

ReplayList::ReplayList() : head(nullptr), tail(nullptr) {}

ReplayList::~ReplayList() { clear_replay_list(); }

ReplayNode* ReplayList::append_replay_node(ReplayNode* node) {
    node->prev = tail;
    node->next = nullptr;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    return node;
}

void ReplayList::clear_replay_list() {
    ReplayNode* node = head;
    while (node) {
        ReplayNode* next = node->next;
        delete node;
        node = next;
    }
    head = nullptr;
    tail = nullptr;
}

void ReplayList::init_replay_node(ReplayNode* node) {
    node->prev = nullptr;
    node->next = nullptr;
    node->name[0] = '\0';
    node->index = 0;
}

ReplayNode* add_replay_entry(ReplayList& list, const char* name, int32_t index) {
    ReplayNode* node = new (std::nothrow) ReplayNode;
    if (!node) return nullptr;
    ReplayList::init_replay_node(node);
    // A name longer than the node holds is cut, never overrun.
    const char* source = name ? name : "";
    const size_t length = strnlen(source, sizeof node->name - 1);
    std::memcpy(node->name, source, length);
    node->name[length] = '\0';
    node->index = index;
    return list.append_replay_node(node);
}

const char* difficulty_folder_name(int difficulty_index) {
    if (difficulty_index < 0 || difficulty_index > 3) return nullptr;
    return DIFFICULTY_FOLDERS[difficulty_index];
}

int build_replay_list(int difficulty_index) {
    replay_list.clear_replay_list();
    const char* folder = difficulty_folder_name(difficulty_index);
    if (!folder) return 0;
    char pattern[PATTERN_CAPACITY];
    std::snprintf(pattern, sizeof pattern, "replay/%s/*.rpy", folder);
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    bool more = true;
    while (more && count < REPLAY_LIST_CAP) {
        if (is_listable(folder, entry)) {
            if (!add_replay_entry(replay_list, entry.cFileName, count)) break;
            ++count;
        }
        more = FindNextFileA(find, &entry) != 0;
    }
    FindClose(find);
    return count;
}

const ReplayNode* find_replay_node(int32_t index) {
    for (const ReplayNode* node = replay_list.head; node; node = node->next) {
        if (node->index == index) return node;
    }
    return nullptr;
}
