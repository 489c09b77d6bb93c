#pragma once

#include "render/TFontInfo.h"

// The tool record of the tool panel as note and rest entry reads it: the
// dots and tuplet of the note tool and the one-shot accidental that the
// next entered note takes. The tool panel itself keeps the rest of its
// state; this record holds only what entry reads and clears.
struct TToolState
{
    int m_tool = 0;                 // 0 select, 1 insert, 2 eraser, 3 scale, 4 hand, 5 zoom, 6 none on the page
    // What the insert tool makes on the page: the family (0 palette symbols
    // and notes, 1 texts and expressions, 2 chord symbols, 3 lyrics), the
    // palette group of family 0 (0 plain note entry), the item type within
    // the group or text family and its sub-type, and the MIDI controller
    // drawn on the page (-1: not drawing controller data).
    int m_kind = 0;
    int m_group = 0;
    int m_type = 0;
    int m_subType = 0;
    int m_dataKind = -1;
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
    // Step entry: the note value index (0 double whole .. 8 hundred-twenty-
    // eighth; read through a modulo that keeps it in 0-8), grace notes, the
    // head kind (2 and 3 the two rhythmic-head tools), the typed pitch the
    // step keys move, and an articulation armed in the note tools with its
    // mark code (16, the accent, until another is chosen).
    int m_noteValue = 3;
    unsigned char m_grace = 0;
    int m_headKind = 0;
    int m_stepPitch = 60;
    unsigned char m_armedMark = 0;
    int m_armedMarkCode = 16;
    // The insert tools' palette settings: the cell's sub-index (a barre
    // drawn straight for 0), the bend palette's vibrato index, the pedal
    // palette's line sign (low byte: 0 pedal sign, 1 sostenuto, 2 "Una
    // Corda"), and the Graphics palette's style: pen style, pen width,
    // fill and the two arrow bits.
    int m_subIndex = 0;
    int m_bendIndex = 0;
    // The current symbol style: the style (index) new marks of the
    // percussion tool take; the bend task sets it to the bend's style.
    int m_symbolStyle = 0;
    int m_pedalValue = 0;
    int m_graphicPenStyle = 0;
    int m_graphicPenWidth = 0;
    bool m_graphicFill = false;
    int m_graphicArrows = 0;
    // The symbol chooser's current symbol: its font and glyph; and the jazz
    // palette's wave index (0-6).
    TFontInfo m_symbolFont {};
    int m_symbolGlyph = 0;
    int m_jazzWave = 0;
    // The item filter of the current tool (an item type code the graphic
    // editor shows; -1 none): while it is set, edits of the selection
    // touch only MIDI data items.
    int m_itemFilter = -1;
    // How far chord entry on the page steps: -1 to the next note or beat,
    // else a note value index (0 the whole note, each next half as long),
    // plus 8 for the dotted value.
    int m_chordStep = -1;

    // Whether a one-shot accidental is pending.
    bool HasPendingAccidental() const { return m_accidentalChoice > 0; }
    // The kind of the pending accidental.
    int GetPendingAccidental() const { return m_accidentalChoice % 6; }
    // The insert tool in plain note entry (no controller data drawn).
    bool IsPlainNoteEntry() const { return m_tool == 1 && m_kind == 0 && m_group == 0 && m_dataKind == -1; }
    // Forgets the pending accidental and lets the note tool box show it.
    void ClearPendingAccidental();
};

extern TToolState gToolState;

// Refreshes the note tool box after the tool record changed; installed by
// the tool panel, nothing while none is installed.
extern void (*gRefreshNoteTools)();

// Brings the tool record back to its start values.
void ResetToolState();
