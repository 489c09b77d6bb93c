#pragma once

// Entering notes and rests as clicks of the note tool do, for the builders
// of test scores and the large-score benchmark.

struct CBarItem;
class CScore;
struct CTrkBar;

namespace NoteToolEntry
{
    // One click: a note (or rest) of a value index at a clock, on a staff
    // position (half spaces from the middle line, up positive), with
    // augmentation dots; chord adds the head to the note at the clock; an
    // accidental above 0 is the tool's one-shot accidental (1 sharp, 2 flat).
    struct TClick
    {
        int clock;
        int value;
        int sPos;
        int dots = 0;
        bool rest = false;
        bool chord = false;
        int accidental = 0;
        int voice = 0;
    };

    // The live note or rest of a voice at a clock, or null.
    CBarItem* HeadAtClock (CTrkBar& trkBar, int clock, int voice = 0);

    // Enters one click on the head (or the empty place) at its clock of a
    // track-bar; the marks the entry leaves are cleared. Whether the entry
    // was taken. Unlike the tool, which plays a head for its share of the
    // value (90 percent), the head keeps the context's played length of a
    // quarter whatever its value: a test that plays longer notes sets it.
    bool Enter (CScore& score, int track, int bar, const TClick& click);
}
