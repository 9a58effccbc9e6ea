# Stage 6's recorded runs, on normal and on hard: the start, the traps, the
# blade mech, the climb and the boss's fade-in and fight. The first 800 play
# frames (the discharges, the first turret and the walk to the mech's arena)
# of each in the normal run; the whole runs, about 7700 (normal) and 6800
# (hard) frames, with ZORVATH_LONG_REPLAYS.
zorvath_stage_replay(stage6_normal SCRIPT stage6_normal.txt FRAMES 800 ARGS --stage 6 --difficulty 1 --weapons 2 2)
zorvath_stage_replay(stage6_hard SCRIPT stage6_hard.txt FRAMES 800 ARGS --stage 6 --difficulty 2 --weapons 2 2)
