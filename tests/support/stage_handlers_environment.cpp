// The test program's set-up: every stage's rows in the handler tables before
// the first test, as the game's start-up hands them in, so that a test which
// runs actors without reset_game_state() still finds the stages' handlers.
#include <gtest/gtest.h>

#include "stages/stage_procs.h"

namespace {

class StageHandlersEnvironment : public ::testing::Environment {
public:
    void SetUp() override { install_stage_handlers(); }
};

const ::testing::Environment* const stage_handlers_environment =
    ::testing::AddGlobalTestEnvironment(new StageHandlersEnvironment);

}  // namespace
