#pragma once

#include "music/PitchTables.h"

#include <cstdint>

class CScore;
struct CBar;
struct CLine;
struct CPage;
struct CStaff;
struct CTrack;
struct CTrkBar;
struct CScoreItem;

// The current position of a score: indexes of the current page, system,
// track, staff and measure, the clock and horizontal position inside the
// measure. Hit tests and note entry fill records of this type too.
//
// The record keeps indexes only, never pointers to the records of the
// score's arrays (adding measures, systems, pages or tracks moves those):
// GetBar, GetLine ... look the current objects up in the score when asked.
//
// Clocks are 480 per quarter note; the horizontal position is in 1/1024 of
// the measure's note area (1024 = the end of the measure).
struct TScoreContext
{
    static constexpr int NUM_FLAGS = 16;
    static constexpr int FLAG_SYSTEMS_SELECTED = 1; // the page view highlights systems with their handles
    static constexpr int FLAG_LINEAR_VIEW = 2;     // copy of the score's linear-view flag
    static constexpr int FLAG_CHORD_ROWS = 3;      // 3-7: baseline display flags of the page view:
    static constexpr int FLAG_LYRICS = 4;          //      chord rows, lyrics, slash chords,
    static constexpr int FLAG_SLASH_CHORDS = 5;    //      dynamics, time code
    static constexpr int FLAG_DYNAMICS = 6;
    static constexpr int FLAG_TIME_CODE = 7;
    static constexpr int FLAG_ALL_VOICES = 9;      // operations that filter by voice take every voice
    static constexpr int FLAG_SHOW_HANDLES = 10;   // the page view shows the items' handles
    static constexpr int FLAG_ENTRY_CURSOR = 11;   // the note-entry cursor is shown
    static constexpr int NUM_HIT_VALUES = 9;
    static constexpr int NUM_ENTRY_VALUES = 21;

    std::uint8_t m_flags[NUM_FLAGS];    // FLAG_... bytes; 12-14 note-entry flags
    std::int32_t m_point[2];            // page point (x, y) of the last hit test, view units
    std::int32_t m_voice;               // current voice 0-7
    std::int32_t m_page;                // current page index
    std::int32_t m_track;               // current track index
    std::int32_t m_system;              // current system index
    std::int32_t m_measure;             // current measure index
    std::int32_t m_beat;                // beat of the clock in the measure
    std::int32_t m_hPos;                // horizontal position, 1/1024 of the note area
    double m_clock;                     // clock in the measure
    std::int32_t m_noteEntryValue;      // note entry (60 by default)
    // [0] staff position (half spaces), [1] page x of the position, [2] staff
    // offset, [3] and [4] the point in the page's text area.
    std::int32_t m_hitValues[NUM_HIT_VALUES];
    std::int32_t m_staff;               // current staff of the track (0 first); the hit part in a hit result
    // [0] hit part, [1] hit voice, [2] note value, [9] duration in clocks,
    // [10] and [11] note-entry values (100 each), [12] the track's per-voice value.
    std::int32_t m_entryValues[NUM_ENTRY_VALUES];
    CScoreItem* m_pItem;                // item of the last search or hit test
    void* m_pView;                      // used by the page view
    // The cursor drawn last, as the edit timer remembers it: track, staff
    // within the track, measure and slot; a measure of -1 before the first.
    std::int32_t m_cursorTrack = 0;
    std::int32_t m_cursorStaff = 0;
    std::int32_t m_cursorBar = -1;
    std::int32_t m_cursorSlot = 0;
    // Colour number of the item being selected when it joins exactly one
    // selected item; -1 otherwise (the colour task starts its picker there).
    std::int32_t m_selectColor = -1;
    // Screen area (x, y, width, height) an item's editor was opened from;
    // a width of 0 when none is pending.
    std::int32_t m_editRect[4] = { 0, 0, 0, 0 };

    // --- Insertion fields: what note and rest entry is asked to insert.
    // The slot is m_hPos, the clock m_clock, the voice m_voice and the
    // staff m_staff; the operations write back slot, clock and voice.
    std::uint8_t m_grace = 0;           // insert a grace note
    std::uint8_t m_drumVoicePending = 0;// drum track: the voice still comes from the drum map
    std::uint8_t m_pitchGiven = 0;      // m_pitch was played, not worked out from m_sPos
    std::int32_t m_clickPos = 0;        // vertical click position in staff positions; -49..49 is on the staff
    std::int32_t m_sPos = 0;            // staff position of the new head (half spaces, upward positive)
    std::int32_t m_pitch = 60;          // MIDI pitch
    std::int32_t m_accidental = 0;      // accidental kind; entry sets it to 0
    std::int32_t m_headType = 0;        // head code (32 and up: tablature frets)
    std::int32_t m_onVelocity = 100;
    std::int32_t m_offVelocity = 64;
    std::int32_t m_playLength = CLOCKS_PER_QUARTER;    // performed length, clocks
    std::int32_t m_valueIndex = QUARTER_NOTE_INDEX;      // 0 double whole .. 7 sixty-fourth; rests 9-17 (modulo 9)
    std::int32_t m_tupletTop = 0;       // tuplet actual count; 0 = no tuplet
    std::int32_t m_tupletBot = 0;       // tuplet normal count
    std::int32_t m_duration = 0;        // dotted, tuplet-scaled duration, clocks
    std::int32_t m_stemDir = 0;         // 0 automatic, 1 up, 2 down
    std::int32_t m_clef = 0;            // out: clef in effect at the slot
    std::int32_t m_key = 0;             // out: key in effect at the slot
    std::int32_t m_filterStaff = 0;     // the staff/voice filter of the insertion
    std::int32_t m_filterVoice = 0;

    // Zeroes the record and sets the defaults: all voices, note-entry value
    // 60, entry values 100 and 100.
    void Reset();

    // The current objects in the score the indexes refer to, looked up now.
    // An empty score (no track or no measure) has none of them but its page.
    // The measure at m_measure.
    CBar* GetBar (CScore& score) const;
    // The system at m_system (the score's own system in the linear view).
    CLine* GetLine (CScore& score) const;
    // The page at m_page (the score's own page in the linear view).
    CPage* GetPage (CScore& score) const;
    // The staff of the current track (m_track) in the current system.
    CStaff* GetStaff (CScore& score) const;
    // The track at m_track.
    CTrack* GetTrack (CScore& score) const;
    // The current track's track-bar in the current measure.
    CTrkBar* GetTrkBar (CScore& score) const;
};
