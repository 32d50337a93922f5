#!/usr/bin/env python3
"""Writes tests/app/scripts/whole_game.txt: the whole game from launch to bedtime.

The opening (splash, title, level screen) comes first; then every level's own script from its
story card's Skip up to its Next, in the order of the levels, so a change to a level's script
reaches the whole game when this is run again. Baby food wants a food drawn at random, so the
whole game feeds the baby by offering every food in turn (a wrong one only shakes its button,
the right one is served and the list switches off), which holds whatever was drawn before.
Screenshots are numbered by level; dumps are left out.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "tests", "app", "scripts")
OUT = os.path.join(SCRIPTS, "whole_game.txt")

LEVEL_SCRIPTS = {
    1: "level1_spa.txt",
    2: "level2_care.txt",
    3: "level3_checkup.txt",
    4: "level4_dressup.txt",
    5: "level5_baby_care.txt",
    6: "level6_checkup.txt",
    8: "level8_play_room.txt",
    9: "level9_bath.txt",
    10: "level10_dressup.txt",
    11: "level11_sleeping.txt",
}

# Next nods for 0.2 s, the next level fades in for 0.5 s and its card is in place 1.2 s later.
AFTER_NEXT = ["tapnode nextItem", "wait 2.5"]

OPENING = """\
# The whole game from launch to bedtime, made by tools/scripts/make_whole_game.py from the
# levels' own scripts (do not edit by hand). Played by `tovani --headless --demo`.
wait 1
shot 00_splash.png
wait 8
shot 00_title.png
# The back key asks whether to leave; No keeps the game.
key back
wait 0.5
shot 00_title_exit_question.png
tapnode noButton
wait 0.5
tapnode playButton
wait 1
shot 00_level_screen.png
wait 2.5
tapnode thumbnails[1]
wait 2.5
""".splitlines()


def level_body(number, name):
    lines = open(os.path.join(SCRIPTS, name)).read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.strip() == "tapnode skipButton")
    nexts = [i for i, l in enumerate(lines) if l.strip() == "tapnode nextItem"]
    end = nexts[-1] if nexts else len(lines)
    body = []
    for line in lines[start:end]:
        if line.startswith("dump"):
            continue
        shot = re.match(r"shot (\S+)$", line)
        if shot:
            line = "shot %02d_%s" % (number, shot.group(1))
        body.append(line)
    return body


def food_meal(meal):
    """One meal whatever food the baby wants: every food is offered, the list scrolled by
    slow drags (a drag starts moving the list after 8 points and moves it as far as the
    finger goes after that), then the plate and the glass are both taken to the mouth."""
    lines = ["# Meal %d: every food is offered; only the wanted one is served." % meal,
             "drag 1015 380 1015 -200 0.1", "wait 1",
             "tap 1025 360", "tap 1025 210"]
    for rows in (["tap 1025 360", "tap 1025 210"], ["tap 1025 360", "tap 1025 210"],
                 ["tap 1025 260", "tap 1025 110"]):
        lines += ["down 1015 70", "move 1015 82", "move 1015 232", "move 1015 382", "wait 0.3",
                  "up 1015 382", "wait 0.5"] + rows
    lines += ["wait 1", "dragnode servedFood 555 288 0.3", "wait 0.3",
              "dragnode glass 555 288 0.3", "wait 5"]
    return lines


def food_level():
    lines = ["# Level 7, baby food.", "tapnode skipButton", "wait 2.5", "shot 07_thinking.png"]
    for meal in range(1, 6):
        lines += food_meal(meal)
        if meal == 1:
            lines.append("shot 07_after_first_meal.png")
    lines.append("shot 07_done_next_pulsing.png")
    return lines


def main():
    out = list(OPENING)
    for number in range(1, 12):
        if number == 7:
            body = food_level()
        else:
            body = level_body(number, LEVEL_SCRIPTS[number])
        out.append("")
        out.append("# ---- level %d ----" % number)
        out += body
        if number < 11:
            out += AFTER_NEXT
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
