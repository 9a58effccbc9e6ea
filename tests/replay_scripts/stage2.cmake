# Stage 2's recorded runs.
# On easy from the start to the tally: its first 800 play frames (the walk to
# the first arena through the first common enemies) in the normal run; the
# whole run, about 9100 frames, with ZORVATH_LONG_REPLAYS.
zorvath_stage_replay(stage2_whole SCRIPT stage2_whole.txt FRAMES 800 ARGS --stage 2 --difficulty 0 --weapons 2 1)
