# Stage 3's recorded run, on easy from the start to the tally: through the
# mech, the elevator, the spider and the boss (about 7360 frames).
zorvath_stage_replay(stage3_whole SCRIPT stage3_whole.txt ARGS --stage 3 --difficulty 0 --weapons 0 1)
