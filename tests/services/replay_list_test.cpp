// The replay file list: the owning linked list and the listing of a replay
// folder (name-length filter, folders, the cap, a missing folder).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/game_state.h"
#include "scenes/title_menu.h"
#include "services/replay_list.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Follows only the forward links of the global replay_list, so a test that also cares about prev,
// tail and index calls expect_well_linked as well.
std::vector<std::string> listed_names() {
    std::vector<std::string> names;
    for (const ReplayNode* node = replay_list.head; node; node = node->next) names.push_back(node->name);
    return names;
}

// The links both ways and the indices 0, 1, 2, ... in order.
void expect_well_linked(const ReplayList& list, int count) {
    const ReplayNode* previous = nullptr;
    int index = 0;
    for (const ReplayNode* node = list.head; node; node = node->next, ++index) {
        EXPECT_EQ(node->prev, previous);
        EXPECT_EQ(node->index, index);
        previous = node;
    }
    // After the walk, previous is the last node, or null when the list is empty, so one comparison
    // covers both cases.
    EXPECT_EQ(list.tail, previous);
    EXPECT_EQ(index, count);
}

// build_replay_list is given only a difficulty and looks under the relative folder "replay/", so
// each test works inside its own temporary folder. The list is a global shared by the tests, hence
// it is cleared before and after each one.
class ReplayListFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.make("zorvath-replays-"));
        ASSERT_TRUE(inside_.enter(folder_.path()));
        // Only the easy folder exists at first; a test that needs another difficulty makes it
        // itself.
        fs::create_directories("replay/easy");
        clear_replay_list();
    }
    void TearDown() override {
        clear_replay_list();
        // The working folder must be left before the temporary folder is removed.
        EXPECT_TRUE(inside_.leave());
        folder_.remove();
    }
    static void touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "x"; }

    // Declared first, so that it goes after the way back out of it.
    test_support::TempFolder folder_;
    test_support::ScopedWorkingFolder inside_;
};

TEST_F(ReplayListFolder, ListsPlainReplayFilesOfFourTo28CharactersInNameOrder) {
    // 24 + 4 = 28 characters, the longest name listed; name29 is one longer and must be dropped.
    const std::string name28 = std::string(24, 'n') + ".rpy";
    const std::string name29 = std::string(25, 'n') + ".rpy";
    for (const std::string& name : {std::string("easy_000000300.rpy"), std::string(".rpy"), std::string("b.rpy"),
                                    name28, name29, std::string("notes.txt"), std::string("a.rpyx")}) {
        touch("replay/easy/" + name);
    }
    // A folder with a fitting name and a file of another difficulty: neither may appear in the
    // easy list.
    fs::create_directories("replay/easy/folder.rpy");
    fs::create_directories("replay/normal");
    touch("replay/normal/normal_000000001.rpy");

    EXPECT_EQ(build_replay_list(DIFFICULTY_EASY), 4);
    // Order is by character code: '.' comes before 'b', then 'e', then 'n'.
    const std::vector<std::string> expected = {".rpy", "b.rpy", "easy_000000300.rpy", name28};
    EXPECT_EQ(listed_names(), expected);
    expect_well_linked(replay_list, 4);
    EXPECT_STREQ(find_replay_node(2)->name, "easy_000000300.rpy");
    // Four entries have indices 0 to 3, so 4 is the first index with no node.
    EXPECT_EQ(find_replay_node(4), nullptr);
}

// Only regular files (or links to them) are replays: a pipe would hang the
// read, and a dangling link or a loop of links plays nothing but fill bytes.
// An empty file is listed: it plays on fill bytes, as short files always have.
TEST_F(ReplayListFolder, ListsRegularFilesAndLinksToThemOnly) {
    touch("replay/easy/plain.rpy");
    std::ofstream("replay/easy/empty.rpy", std::ios::binary);
    ASSERT_EQ(mkfifo("replay/easy/pipe.rpy", 0600), 0);
    // A relative link target is resolved from the folder holding the link, so this reaches
    // replay/easy/plain.rpy, and "../easy" below reaches the listed folder itself.
    fs::create_symlink("plain.rpy", "replay/easy/link.rpy");
    fs::create_symlink("gone.rpy", "replay/easy/dangling.rpy");
    fs::create_symlink("loop_b.rpy", "replay/easy/loop_a.rpy");
    fs::create_symlink("loop_a.rpy", "replay/easy/loop_b.rpy");
    fs::create_symlink("../easy", "replay/easy/folder_link.rpy");
    EXPECT_EQ(build_replay_list(DIFFICULTY_EASY), 3);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"empty.rpy", "link.rpy", "plain.rpy"}));
    expect_well_linked(replay_list, 3);
}

TEST_F(ReplayListFolder, AMissingOrEmptyFolderListsNothingAndEmptiesTheList) {
    // Without a node already in the list, the null checks below would pass even if a missing
    // folder left the old list untouched.
    add_replay_entry(replay_list, "left_over.rpy", 0);
    EXPECT_EQ(build_replay_list(DIFFICULTY_INSANE), 0);  // no "replay/insane/"
    EXPECT_EQ(replay_list.head, nullptr);
    EXPECT_EQ(replay_list.tail, nullptr);
    EXPECT_EQ(build_replay_list(DIFFICULTY_EASY), 0);  // empty
    // One below and one above the valid difficulties 0 to 3.
    EXPECT_EQ(build_replay_list(-1), 0);
    EXPECT_EQ(build_replay_list(4), 0);
}

TEST_F(ReplayListFolder, TakesOnlyTheFirstThousandNames) {
    for (int i = 0; i < REPLAY_LIST_CAP + 5; ++i) {
        char name[40];
        // Zero padding makes name order equal number order, so the names cut off are r01000 to
        // r01004.
        std::snprintf(name, sizeof name, "replay/easy/r%05d.rpy", i);
        touch(name);
    }
    EXPECT_EQ(build_replay_list(DIFFICULTY_EASY), REPLAY_LIST_CAP);
    expect_well_linked(replay_list, REPLAY_LIST_CAP);
    EXPECT_STREQ(replay_list.head->name, "r00000.rpy");
    EXPECT_STREQ(replay_list.tail->name, "r00999.rpy");
}

TEST(ReplayListNodes, AppendLinksBothWaysAndClearEmpties) {
    ReplayList list;
    EXPECT_EQ(list.head, nullptr);
    ReplayNode* first = add_replay_entry(list, "one.rpy", 0);
    ReplayNode* second = add_replay_entry(list, "two.rpy", 1);
    ReplayNode* third = add_replay_entry(list, "three.rpy", 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.head, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(third->prev, second);
    EXPECT_EQ(third->next, nullptr);
    expect_well_linked(list, 3);
    list.clear_replay_list();
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    add_replay_entry(list, "again.rpy", 0);  // a cleared list fills again
    expect_well_linked(list, 1);
}

TEST(ReplayListNodes, AFreshNodeIsEmptyAndLongNamesAreCut) {
    ReplayNode node;
    // Every field gets a value other than its initial one, so that each check below proves
    // init_replay_node reset it.
    node.prev = node.next = &node;
    node.index = 5;
    node.name[0] = 'x';
    ReplayList::init_replay_node(&node);
    EXPECT_EQ(node.prev, nullptr);
    EXPECT_EQ(node.next, nullptr);
    EXPECT_EQ(node.index, 0);
    EXPECT_STREQ(node.name, "");
    ReplayList list;
    const std::string long_name(300, 'q');
    const ReplayNode* entry = add_replay_entry(list, long_name.c_str(), 7);
    // One place of the capacity goes to the terminating zero, so REPLAY_NAME_CAPACITY - 1
    // characters remain.
    EXPECT_EQ(std::string(entry->name), long_name.substr(0, REPLAY_NAME_CAPACITY - 1));
    // The index is stored as passed, even on the first node; numbering from 0 is up to the caller.
    EXPECT_EQ(entry->index, 7);
}

}  // namespace
