# Stage 4's recorded run.
# On easy from the drop to the tally: its first 800 play frames (the intro, the
# drop, the dash-out and the first fights) in the normal run; the whole run,
# about 5750 frames, with ZORVATH_LONG_REPLAYS.
zorvath_stage_replay(stage4_whole SCRIPT stage4_whole.txt FRAMES 800 ARGS --stage 4 --difficulty 0 --weapons 2 2)
