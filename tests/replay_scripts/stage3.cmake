# Stage 3's recorded run, on easy from the start to the tally: its first 800
# play frames (the walk into the first area's enemies) in the normal run; the
# whole run, through the mech, the elevator, the spider and the boss (about
# 7360 frames), with ZORVATH_LONG_REPLAYS.
zorvath_stage_replay(stage3_whole SCRIPT stage3_whole.txt FRAMES 800 ARGS --stage 3 --difficulty 0 --weapons 0 1)
