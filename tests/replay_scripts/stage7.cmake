# Stage 7's recorded run: the whole finale (some 1200 frames) is short enough
# to check whole in every run.
zorvath_stage_replay(stage7_whole SCRIPT stage7_whole.txt ARGS --stage 7 --difficulty 0)
