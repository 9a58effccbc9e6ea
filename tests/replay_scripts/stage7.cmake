# Stage 7's recorded run: the whole finale (some 1200 frames).
zorvath_stage_replay(stage7_whole SCRIPT stage7_whole.txt ARGS --stage 7 --difficulty 0)
# The same finale as a campaign's last stage: the game goes on to the ending.
zorvath_stage_replay(campaign_from_stage7 SCRIPT campaign_from_stage7.txt ARGS --stage 7 --difficulty 0 --campaign)
