#pragma once

// The tool record of the tool panel as note and rest entry reads it: the
// dots and tuplet of the note tool and the one-shot accidental that the
// next entered note takes. The tool panel itself keeps the rest of its
// state; this record holds only what entry reads and clears.
struct TToolState
{
    int m_tool = 0;                 // 0 select, 1 insert, 2 eraser, 3 scale, 4 hand, 5 zoom
    int m_toolPanelTab = 0;         // 0 symbols, 1 text, 2 chords, 3 lyrics
    int m_insertMode = 0;           // what the insert tool enters (0 symbols, 15 text, 16 chords, 17 lyrics)
    int m_insertController = -1;    // what the insert tool draws: -1 symbols, else a MIDI controller 0-127
    int m_boxKind = 0;              // the tool box the palette panel shows (5 Guitar, 7 Jazz, 8 Dynamics)
    int m_stepMode = 0;             // 0: no step input
    int m_itemCode = 0;             // the item code of the chosen tool-box cell
    int m_dots = 0;                 // augmentation dots of entered notes and rests
    int m_tupletTop = 0;            // tuplet actual count; 0 = no tuplet
    int m_tupletBottom = 0;         // tuplet normal count
    // The pending one-shot accidental: a choice above 0 is pending, its
    // accidental kind is the choice modulo 6 (1 sharp, 2 flat, 3 natural,
    // 4 double sharp, 5 double flat); the flag byte goes with it
    // (parenthesised when set).
    int m_accidentalChoice = 0;
    unsigned char m_accidentalFlag = 0;
    // The lyric panel's "Spaces between hyphens": the room a hyphen of a
    // syllable takes, in staff font sizes less one (1 or more).
    int m_hyphenSpaces = 1;

    // Whether a one-shot accidental is pending.
    bool HasPendingAccidental() const { return m_accidentalChoice > 0; }
    // The kind of the pending accidental.
    int GetPendingAccidental() const { return m_accidentalChoice % 6; }
    // Forgets the pending accidental and lets the note tool box show it.
    void ClearPendingAccidental();
};

extern TToolState gToolState;

// Refreshes the note tool box after the tool record changed; installed by
// the tool panel, nothing while none is installed.
extern void (*gRefreshNoteTools)();

// Brings the tool record back to its start values.
void ResetToolState();
