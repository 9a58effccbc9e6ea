# Stage 2's recorded runs.
# On easy from the start to the tally (about 9100 frames).
zorvath_stage_replay(stage2_whole SCRIPT stage2_whole.txt ARGS --stage 2 --difficulty 0 --weapons 2 1)
