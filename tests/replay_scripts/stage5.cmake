# Stage 5's recorded run on easy, from the start of the flight to the stage
# won on the lift (some 10600 frames): CTest checks its first 800 play frames
# (the first drops and the first waves); the whole run with ZORVATH_LONG_REPLAYS.
zorvath_stage_replay(stage5_whole SCRIPT stage5_whole.txt FRAMES 800 ARGS --stage 5 --difficulty 0 --weapons 0 1)
