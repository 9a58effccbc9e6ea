# The campaign's recorded runs, and what a finished campaign keeps.
# A new game keeps its score as the difficulty's high score in Option/ when it
# ends: the finale's campaign, recorded from no kept score, plays on from the
# ending to the end screen and checks the file.
add_test(NAME campaign_keeps_high_score
  COMMAND replay_runner ${CMAKE_BINARY_DIR}/replay_kept_game
    --record ${CMAKE_SOURCE_DIR}/tests/replay_scripts/campaign_from_stage7.txt
    ${CMAKE_BINARY_DIR}/campaign_keeps_high_score.rpy --stage 7 --difficulty 0 --campaign --check-kept)
set_tests_properties(campaign_keeps_high_score PROPERTIES
  FIXTURES_REQUIRED replay_kept_game ENVIRONMENT "${HEADLESS_ENV}" RESOURCE_LOCK replay_kept_game_option_files)
# A new game on easy from stage 1 on (see campaign_easy.txt for where it ends):
# the whole run (some 50260 play frames, every stage won, to the ending and on
# to the end screen), and the high score and furthest stage the game keeps.
zorvath_stage_replay(campaign_easy SCRIPT campaign_easy.txt ARGS --stage 1 --difficulty 0 --weapons 0 1 --campaign --check-kept)
# A new game on easy from stage 5 on (see campaign_from_stage5.txt): stages 5
# and 6 by their campaign runs, then the finale to the ending (some 15570 play
# frames), and the high score and furthest stage kept at the ending.
zorvath_stage_replay(campaign_from_stage5 SCRIPT campaign_from_stage5.txt ARGS --stage 5 --difficulty 0 --weapons 0 1 --campaign --check-kept)
