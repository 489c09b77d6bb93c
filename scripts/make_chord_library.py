#!/usr/bin/env python3
"""Makes the factory chord library the program ships:
data/Libraries/Chord Symbols/Guitar Frames.xml.

Every frame is worked out here from a handful of guitar shapes: the open
chords where they exist, and movable shapes with the root on the sixth
string (the E form) or on the fifth (the A form), moved to all twelve roots.
The chord types are looked up by name in the program's suffix table
(src/render/ChordTables.cpp), so the file's type indices are the program's
own; every frame is checked against that table's interval masks before the
file is written. Run it again after changing a shape:
    python3 scripts/make_chord_library.py
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIX_TABLE = os.path.join(ROOT, "src", "render", "ChordTables.cpp")
TUNING_TABLE = os.path.join(ROOT, "src", "prefs", "ChordTunings.cpp")
OUTPUT = os.path.join(ROOT, "data", "Libraries", "Chord Symbols", "Guitar Frames.xml")

STRINGS = 6
# Frets a frame shows, and the highest fret a movable shape may reach.
FRAME_FRETS = 4
HIGHEST_FRET = 15
X = None  # a muted string

# The chord types shipped, by their names in the suffix table.
TYPES = [
    "major", "minor", "5", "7", "major7", "minor7", "6", "minor6", "9",
    "add9", "sus2", "sus4", "7 sus4", "dim", "dim7", "aug", "minor7 b5",
    "half-dim",
]

# Movable shapes: per string (lowest first) the fret relative to the root's
# fret on the root string and the finger (1 index to 4 little finger).
# Strings whose offset is 0 carry the index-finger barre.
E_FORM, A_FORM = 0, 1
MOVABLE = {
    "major":     [(E_FORM, [0, 2, 2, 1, 0, 0], [1, 3, 4, 2, 1, 1]),
                  (A_FORM, [X, 0, 2, 2, 2, 0], [0, 1, 2, 3, 4, 1])],
    "minor":     [(E_FORM, [0, 2, 2, 0, 0, 0], [1, 3, 4, 1, 1, 1]),
                  (A_FORM, [X, 0, 2, 2, 1, 0], [0, 1, 3, 4, 2, 1])],
    "5":         [(E_FORM, [0, 2, 2, X, X, X], [1, 3, 4, 0, 0, 0]),
                  (A_FORM, [X, 0, 2, 2, X, X], [0, 1, 3, 4, 0, 0])],
    "7":         [(E_FORM, [0, 2, 0, 1, 0, 0], [1, 3, 1, 2, 1, 1]),
                  (A_FORM, [X, 0, 2, 0, 2, 0], [0, 1, 3, 1, 4, 1])],
    "major7":    [(E_FORM, [0, X, 1, 1, 0, X], [1, 0, 3, 4, 2, 0]),
                  (A_FORM, [X, 0, 2, 1, 2, 0], [0, 1, 3, 2, 4, 1])],
    "minor7":    [(E_FORM, [0, 2, 0, 0, 0, 0], [1, 3, 1, 1, 1, 1]),
                  (A_FORM, [X, 0, 2, 0, 1, 0], [0, 1, 3, 1, 2, 1])],
    "6":         [(E_FORM, [0, X, -1, 1, 0, X], [2, 0, 1, 4, 3, 0]),
                  (A_FORM, [X, 0, 2, 2, 2, 2], [0, 1, 3, 3, 3, 3])],
    "minor6":    [(E_FORM, [0, X, -1, 0, 0, X], [2, 0, 1, 3, 4, 0]),
                  (A_FORM, [X, 0, -2, -1, -2, 0], [0, 3, 1, 2, 1, 4])],
    "9":         [(E_FORM, [0, X, 0, 1, 0, 2], [1, 0, 1, 2, 1, 3]),
                  (A_FORM, [X, 0, -1, 0, 0, 0], [0, 2, 1, 3, 3, 3])],
    "add9":      [(A_FORM, [X, 0, -1, -3, 0, X], [0, 3, 2, 1, 4, 0])],
    "sus2":      [(A_FORM, [X, 0, 2, 2, 0, 0], [0, 1, 3, 4, 1, 1])],
    "sus4":      [(E_FORM, [0, 2, 2, 2, 0, 0], [1, 2, 3, 4, 1, 1]),
                  (A_FORM, [X, 0, 2, 2, 3, 0], [0, 1, 2, 3, 4, 1])],
    "7 sus4":    [(E_FORM, [0, 2, 0, 2, 0, 0], [1, 3, 1, 4, 1, 1]),
                  (A_FORM, [X, 0, 2, 0, 3, 0], [0, 1, 3, 1, 4, 1])],
    "dim":       [(A_FORM, [X, 0, 1, 2, 1, X], [0, 1, 2, 4, 3, 0])],
    "dim7":      [(E_FORM, [0, X, -1, 0, -1, X], [2, 0, 1, 3, 1, 0]),
                  (A_FORM, [X, 0, 1, -1, 1, X], [0, 2, 3, 1, 4, 0])],
    "aug":       [(E_FORM, [0, X, 2, 1, 1, X], [1, 0, 4, 2, 3, 0]),
                  (A_FORM, [X, 0, 3, 2, 2, X], [0, 1, 4, 2, 3, 0])],
    "minor7 b5": [(E_FORM, [0, X, 0, 0, -1, X], [2, 0, 3, 4, 1, 0]),
                  (A_FORM, [X, 0, 1, 0, 1, X], [0, 1, 3, 2, 4, 0])],
}
MOVABLE["half-dim"] = MOVABLE["minor7 b5"]

# Open chords that no movable shape gives: (type, root) -> frets and
# fingers, lowest string first.
OPEN = {
    ("major", 0):     ([X, 3, 2, 0, 1, 0], [0, 3, 2, 0, 1, 0]),
    ("major", 2):     ([X, X, 0, 2, 3, 2], [0, 0, 0, 1, 3, 2]),
    ("major", 7):     ([3, 2, 0, 0, 0, 3], [2, 1, 0, 0, 0, 3]),
    ("minor", 2):     ([X, X, 0, 2, 3, 1], [0, 0, 0, 2, 3, 1]),
    ("7", 0):         ([X, 3, 2, 3, 1, 0], [0, 3, 2, 4, 1, 0]),
    ("7", 2):         ([X, X, 0, 2, 1, 2], [0, 0, 0, 2, 1, 3]),
    ("7", 7):         ([3, 2, 0, 0, 0, 1], [3, 2, 0, 0, 0, 1]),
    ("7", 11):        ([X, 2, 1, 2, 0, 2], [0, 2, 1, 3, 0, 4]),
    ("major7", 0):    ([X, 3, 2, 0, 0, 0], [0, 3, 2, 0, 0, 0]),
    ("major7", 2):    ([X, X, 0, 2, 2, 2], [0, 0, 0, 1, 2, 3]),
    ("major7", 4):    ([0, 2, 1, 1, 0, 0], [0, 3, 1, 2, 0, 0]),
    ("major7", 5):    ([X, X, 3, 2, 1, 0], [0, 0, 3, 2, 1, 0]),
    ("major7", 7):    ([3, 2, 0, 0, 0, 2], [3, 2, 0, 0, 0, 1]),
    ("minor7", 2):    ([X, X, 0, 2, 1, 1], [0, 0, 0, 2, 1, 1]),
    ("minor7", 4):    ([0, 2, 2, 0, 3, 0], [0, 1, 2, 0, 3, 0]),
    ("6", 0):         ([X, 3, 2, 2, 1, 0], [0, 4, 2, 3, 1, 0]),
    ("6", 2):         ([X, X, 0, 2, 0, 2], [0, 0, 0, 1, 0, 2]),
    ("6", 4):         ([0, 2, 2, 1, 2, 0], [0, 2, 3, 1, 4, 0]),
    ("minor6", 2):    ([X, X, 0, 2, 0, 1], [0, 0, 0, 2, 0, 1]),
    ("minor6", 4):    ([0, 2, 2, 0, 2, 0], [0, 2, 3, 0, 4, 0]),
    ("minor6", 9):    ([X, 0, 2, 2, 1, 2], [0, 0, 2, 3, 1, 4]),
    ("9", 4):         ([0, 2, 0, 1, 0, 2], [0, 2, 0, 1, 0, 3]),
    ("add9", 7):      ([3, 0, 0, 2, 0, 3], [2, 0, 0, 1, 0, 3]),
    ("sus2", 2):      ([X, X, 0, 2, 3, 0], [0, 0, 0, 1, 3, 0]),
    ("sus4", 2):      ([X, X, 0, 2, 3, 3], [0, 0, 0, 1, 2, 3]),
    ("7 sus4", 2):    ([X, X, 0, 2, 1, 3], [0, 0, 0, 2, 1, 3]),
    ("dim7", 4):      ([0, 1, 2, 0, 2, 0], [0, 1, 2, 0, 3, 0]),
    ("aug", 0):       ([X, 3, 2, 1, 1, 0], [0, 4, 3, 2, 1, 0]),
    ("minor7 b5", 11): ([X, 2, 3, 2, 3, X], [0, 1, 3, 2, 4, 0]),
}
for key in [k for k in OPEN if k[0] == "minor7 b5"]:
    OPEN[("half-dim", key[1])] = OPEN[key]


def read_suffix_table():
    """The suffix table's rows in order: name -> (index, interval mask)."""
    with open(SUFFIX_TABLE, encoding="utf-8") as f:
        text = f.read()
    start = text.index("gChordSuffixes")
    body = text[start:text.index("} };", start)]
    rows = re.findall(r'\{\s*"([^"]*)",\s*(0x[0-9A-Fa-f]+|\d+)\s*\}', body)
    return {name: (i, int(mask, 0)) for i, (name, mask) in enumerate(rows)}


def read_guitar_tuning():
    """The program's "Guitar" tuning (E A D G B E, as written for guitar),
    lowest string first: the order the shapes here are written in."""
    with open(TUNING_TABLE, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r'MakeTuning\s*\(\s*"Guitar",\s*\{([^}]*)\}', text)
    pitches = [int(p) for p in found.group(1).split(",")]
    if len(pitches) != STRINGS:
        sys.exit("the guitar tuning has %d strings" % len(pitches))
    return list(reversed(pitches))


OPEN_STRINGS = read_guitar_tuning()


def make_frame(frets, fingers):
    """A frame from absolute frets (lowest string first): its start fret,
    its rows from the start fret, its barres and its fingers. The nut shows
    when every fret lies within the first four."""
    fretted = [f for f in frets if f is not None and f > 0]
    start = 0 if not fretted or max(fretted) <= FRAME_FRETS else min(fretted) - 1
    rows = [-1 if f is None else (0 if f == 0 else f - start) for f in frets]
    fingers = [0 if r <= 0 else g for r, g in zip(rows, fingers)]
    # In open position no barre is held: the fingers move down by one.
    if 0 in rows and 1 not in fingers:
        fingers = [g - 1 if g > 1 else g for g in fingers]
    return start, rows, fingers, barres(rows, fingers)


def barres(rows, fingers):
    """The index finger laid over two or more strings at the lowest fretted
    row, marked on the first and the last string it covers; a string
    played lower (muted or open) ends it."""
    marks = [0] * STRINGS
    fretted = [r for r in rows if r > 0]
    if not fretted:
        return marks
    row = min(fretted)
    run = []
    for s in range(STRINGS + 1):
        if s < STRINGS and rows[s] >= row:
            if fingers[s] == 1 and rows[s] == row:
                run.append(s)
            continue
        if len(run) >= 2:
            marks[run[0]] = row
            marks[run[-1]] = row
        run = []
    return marks


def movable_frame(form, offsets, fingers, root):
    """The shape moved to the root, or None when it does not fit the neck."""
    string = 0 if form == E_FORM else 1
    fret = (root - OPEN_STRINGS[string]) % 12
    lowest = min(o for o in offsets if o is not None)
    highest = max(o for o in offsets if o is not None)
    if fret + lowest < 0 or (fret + lowest == 0 and fret + highest > FRAME_FRETS):
        fret += 12
    if fret + highest > HIGHEST_FRET:
        return None
    frets = [None if o is None else fret + o for o in offsets]
    return make_frame(frets, fingers)


def pitches(frame):
    start, rows, _, _ = frame
    return [OPEN_STRINGS[s] + r + (start if r > 0 else 0) for s, r in enumerate(rows) if r >= 0]


def check(name, root, mask, frame):
    """Every sounding note is a chord tone, the root sounds, and only the
    fifth may be left out."""
    classes = {(p - root) % 12 for p in pitches(frame)}
    wanted = {i for i in range(12) if mask & (1 << i)}
    if not classes <= wanted or 0 not in classes or wanted - classes - {7}:
        sys.exit("%s on root %d: plays %s, the chord is %s" % (name, root, sorted(classes), sorted(wanted)))
    _, rows, fingers, _ = frame
    for r, g in zip(rows, fingers):
        if (r > 0) != (g > 0) or not 0 <= g <= 4:
            sys.exit("%s on root %d: fingers %s for %s" % (name, root, fingers, rows))


def frames_of(name, root):
    """The open chord first, then the movable shapes from the lowest
    position up; the same frame once."""
    frames = []
    if (name, root) in OPEN:
        frames.append(make_frame(*OPEN[(name, root)]))
    movable = [movable_frame(form, offsets, fingers, root) for form, offsets, fingers in MOVABLE.get(name, [])]
    for frame in sorted((f for f in movable if f is not None), key=lambda f: f[0]):
        if frame not in frames:
            frames.append(frame)
    return frames


def frame_xml(frame):
    """A "Frame" with its strings, the last (lowest) string first. The
    reader puts the k-th string's frets into string count-1-k but keeps the
    fingers in drawing order, so the k-th element carries the fingering of
    the string drawn at place count-1-k from the left."""
    start, rows, fingers, marks = frame
    lines = ['        <Frame numFrets="%d" startFret="%d" minNumFrets="%d" default="1">'
             % (FRAME_FRETS, start, FRAME_FRETS)]
    for k in range(STRINGS):
        finger = fingers[STRINGS - 1 - k]
        lines.append('          <String fretState="%d" fretPos="%d" fingering="%d"/>'
                     % (rows[k], marks[k], finger + 1 if finger > 0 else 0))
    lines.append("        </Frame>")
    return lines


def main():
    table = read_suffix_table()
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "", "<ChordLibrary>",
           '  <Tuning name="Guitar" numStrings="%d" index="0">' % STRINGS, "    <StringInfo>"]
    # The last (lowest) string first, as the frames list theirs.
    for pitch in OPEN_STRINGS:
        out.append('      <String pitch="%d"/>' % pitch)
    out += ["    </StringInfo>", "    <Chords>"]
    count = 0
    for name in sorted(TYPES, key=lambda n: table[n][0]):
        index, mask = table[name]
        out.append('      <ChordType index="%d" name="%s">' % (index, name))
        for root in range(12):
            frames = frames_of(name, root)
            if not frames:
                sys.exit("no frame for %s on root %d" % (name, root))
            out.append('       <Chord root="%d" bass="%d" uniqueId="%d" useText="0" text="">' % (root, root, mask))
            for frame in frames:
                check(name, root, mask, frame)
                out += ["  " + line for line in frame_xml(frame)]
                count += 1
            out.append("       </Chord>")
        out.append("      </ChordType>")
    out += ["    </Chords>", "  </Tuning>", "</ChordLibrary>", ""]
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))
    print("%s: %d frames" % (os.path.relpath(OUTPUT, ROOT), count))


if __name__ == "__main__":
    main()
