#pragma once

#include "render/TFontInfo.h"

// The current tool: what a click on the page does and with which options.
// The tool panel writes it (its tab, the current tool box and cell, the note
// box's value and options), the transport writes the mouse tool, and the
// page view, the routers, the insert tools and note entry read it. Every
// fact has one field; an operation that must not change the tool copies the
// record and assigns it back afterwards.
struct TToolState
{
    // The transport's mouse tool: 0 select, 1 insert, 2 eraser, 3 scale,
    // 4 hand, 5 zoom, 6 none on the page. Only the transport writes it.
    int m_tool = 0;
    static constexpr int SELECT_TOOL = 0;
    static constexpr int INSERT_TOOL = 1;
    // The tool panel's tab: 0 "Symbols", 1 "Text", 2 "Chords", 3 "Lyrics".
    int m_tab = 0;
    // The kind of the current tool box (0 notes, 1 groups, 2 articulations,
    // 3 ornaments, 4 note heads, 5 guitar, 6 drums, 7 jazz, 8 dynamics,
    // 9 graphics, 10 clefs, 11 bar lines, 12 mixer), or 15, 16, 17 while
    // the insert tool works on the Text, Chords or Lyrics tab.
    int m_kind = 0;
    // The code of the current box's current cell (on the Text tab the text
    // type), and the tool's variant (13 for a rest of the note box; on the
    // Text tab the expression entry).
    int m_code = 0;
    int m_sub = 0;
    // On the Text tab the part-extraction kind of the chosen word (0
    // "divisi", 1 "unison" and "tutti", 2 "solo", 3-6 "a1"-"a4").
    int m_extractKind = 0;
    // The note box's duration cell, which is also the value index note
    // entry reads: 0-8 the note values from the double whole to the 128th,
    // 9-17 the rests of the same values.
    int m_noteCell = 3;
    // Dots of the note tool (0-3) and its tuplet, num notes in the time of
    // in (num 0: no tuplet).
    int m_dots = 0;
    int m_tupletNum = 0;
    int m_tupletIn = 0;
    // The accidental the next entered note takes (0 none, 1 sharp, 2 flat,
    // 3 natural, 4 double sharp, 5 double flat), cautionary (in
    // parentheses) when set; entering a note clears both.
    bool m_bCautionary = false;
    bool m_bGrace = false;
    int m_accidental = 0;
    // Heads of entered notes: 0 normal, 3 slash, 2 rhythmic.
    int m_headStyle = 0;
    // What the insert tool draws, as the transport set it with the tool:
    // -1 symbols, else the MIDI controller (0-127) drawn on the page.
    int m_cursorState = -1;
    // The pedal cell's sign: 0 "Pedal", 1 "Sostenuto", 2 "Una Corda".
    int m_pedalStyle = 0;
    // Step input: the articulation the note box arms for entered notes and
    // its mark code (16, the accent, until another is chosen), how far
    // chord entry on the page steps (-1 to the next note or beat, else a
    // note value index, 0 the whole note, each next half as long, plus 8
    // for the dotted value), and the typed pitch the step keys move.
    bool m_bStepArticulation = false;
    int m_stepArticulation = 16;
    int m_chordInterval = -1;
    int m_stepPitch = 60;
    // The accidental kind the typed pitch was chosen with (ACC_NONE: it is
    // spelled in the key), so that it is named as it was chosen (A flat,
    // not G sharp) after the note box's one-shot accidental is spent.
    int m_stepSpelling = 0;

    // The symbol chooser's current symbol: its font and glyph.
    TFontInfo m_symbolFont {};
    int m_symbolGlyph = 0;
    // The item filter of the current tool (an item type code the graphic
    // editor shows; -1 none): while it is set, edits of the selection
    // touch only MIDI data items.
    int m_itemFilter = -1;
    // The style (index) new marks of the percussion tool take; the bend
    // task sets it to the bend's style.
    int m_symbolStyle = 0;

    // Whether an accidental is waiting for the next entered note.
    bool HasPendingAccidental() const { return m_accidental > 0; }
    // The kind of the pending accidental.
    int GetPendingAccidental() const { return m_accidental; }
    // The insert tool in plain note entry (no controller data drawn).
    bool IsPlainNoteEntry() const { return m_tool == 1 && m_tab == 0 && m_kind == 0 && m_cursorState == -1; }
    // Forgets the pending accidental and lets the note tool box show it.
    void ClearPendingAccidental();
    // The typed pitch (kept within 0-127) and the accidental kind it was
    // chosen with (ACC_NONE: spelled in the key).
    void SetStepPitch (int pitch, int spelling = 0);
};

extern TToolState gToolState;

// Refreshes the note tool box after the tool record changed; installed by
// the tool panel, nothing while none is installed.
extern void (*gRefreshNoteTools)();

// Brings the tool record back to its start values.
void ResetToolState();

// Whether the insert and eraser tools, and every control that chooses what
// the insert tool puts in, wait for the full score now: a part is shown,
// whose copy of the music its next showing builds again from the main
// score, so that nothing they did there would last or reach Edit > Undo.
// The one place that decides it: the tool bar, the tool panel's pages,
// the graphic editor and the page's drops all ask here.
bool InsertToolRefused();

// The current tool as the insert tasks read it: gToolState's code and
// variant, turned into symbol codes for the insert tool on the Symbols tab:
// articulations and ornaments by their palette tables, jazz items 70 on,
// the guitar cells 0-7, 8-15, 16-23 and 24-25 the codes 230-233 with the
// cell's place in its group as the variant, and the graphics' symbol text
// (cell 6) code 250. False when an articulation or ornament cell lies past
// its palette's table (code and variant then stay the cell's own).
bool GetCurrentTool (int& code, int& variant);

// The symbol code of an ornament (0x5200 + row), articulation (0x5300 +
// row) or jazz (0x5400 + row) palette command, variant 0; any other id, or
// a row past its table, leaves both unchanged and answers false.
bool MapPaletteCommandToSymbol (int commandId, int& code, int& variant);
