// The list of saved replay files of one difficulty, as the title menu offers it.
#pragma once

#include <cstdint>

constexpr int REPLAY_NAME_CAPACITY = 100;
constexpr int REPLAY_NAME_MIN_LENGTH = 4;
constexpr int REPLAY_NAME_MAX_LENGTH = 28;
constexpr int REPLAY_LIST_CAP = 1000;

struct ReplayNode {
    ReplayNode* prev;
    ReplayNode* next;
    char name[REPLAY_NAME_CAPACITY];  // the file name without its folder
    int32_t index;                    // position from 0 in listing order
};

// A doubly linked list that owns its nodes (the only heap use of the menu).
class ReplayList {
public:
    ReplayList();   // empty
    ~ReplayList();  // frees every node
    ReplayList(const ReplayList&) = delete;
    ReplayList& operator=(const ReplayList&) = delete;

    ReplayNode* append_replay_node(ReplayNode* node);
    void clear_replay_list();
    static void init_replay_node(ReplayNode* node);

    ReplayNode* head;
    ReplayNode* tail;
};

extern ReplayList replay_list;
extern int32_t replay_count;

// Allocates, fills and appends one entry; null when no memory is left.
ReplayNode* add_replay_entry(ReplayList& list, const char* name, int32_t index);
// Lists "replay/<difficulty>/*.rpy" into replay_list (regular files, or links
// to them, whose names are 4 to 28 characters long, at most 1000, in name
// order); returns the count.
int build_replay_list(int difficulty_index);
// The entry shown on a row; null when there is none.
const ReplayNode* find_replay_node(int32_t index);
// "easy", "normal", "hard", "insane"; null outside 0..3.
const char* difficulty_folder_name(int difficulty_index);
