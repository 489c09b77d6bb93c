#pragma once

// The recorder's filter ("Record All", "Record Only Notes", "Record All
// Except Notes" and the kinds chosen under "Filter"): which kinds of item a
// take records, and so which kinds of the old take it replaces and the
// interpreter mutes while the new one is recorded.

struct CBarItem;

// Whether a take records notes: always with the "all" filter, the notes
// choice with "only", its opposite with "all except".
bool AreRecordedNotesWanted();

// Whether a take records channel messages of a status kind (0xA0 key
// pressure, 0xB0 controller by its number, 0xC0 program, 0xD0 channel
// pressure, 0xE0 pitch bend); other kinds never.
bool IsRecordedDataWanted (int status, int controller);

// Whether the filter takes an item's kind: notes, raw notes, rests and the
// items bound to a voice (beams, hairpins, glissandi, lyrics, ottavas,
// slurs, ties, tuplets) go with the notes; MIDI data by its message kind.
bool IsRecordedKindWanted (const CBarItem& item);
