#pragma once

// Operations on the current score that the dispatchers, the selection, the
// tasks and the panels share: repainting collected page rectangles, the
// instrument chooser, re-creating ties over a range, the tracks' mute and
// solo display and sound sources, a track's clef and name, moving the
// cursor between staves, deleting back to the adjacent note in note entry,
// placing a picture. Modules above come in through gCommandLinks.

#include "commands/CommandLinks.h"
#include "tasks/core/CSelect.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>

struct CTrack;

// The track's name as stored (no default).
juce::String GetTrackNameText (const CTrack& track);

// Each record's rectangle united with its page pane's dirty rectangle
// (records of a page without a live pane are dropped), then every pane from
// the lowest to the highest touched page repaints its dirty rectangle,
// clipped to the pane, and empties it. Nothing without a shown score.
void RepaintPageRects (const TUpdateRect* records, int count);

// The area of the cursor drawn last (the context's remembered track, staff,
// measure and slot) repainted on its page pane: the staff's rectangle in
// the track-bar grown by twice the staff's music-font size, clipped to the
// pane. A remembered track past the last is lowered to it; nothing without
// tracks or for a measure outside the score.
void RepaintCursorArea();

// The chooser for the record ("Insert Instrument" when inserting, else
// "Choose Instrument"): the track's voice-0 device and library index (an
// index above 1000 counts, and is stored back, as 0) and the instrument of
// the voice's name. At the screen point as a call-out, or centred. True
// when a choice was made (it is in the record).
bool RunPickInstrumentDlg (TInstrumentChoice& choice, bool insert, std::optional<juce::Point<int>> at);

// A "Tie Note" walk of gScore over a range (the fourteen selection range
// values): the ties made, nothing filed (the caller's task holds the undo).
void TieNotes (const std::int32_t range[14]);

// The mute and solo state every track shows: while any track is soloed, the
// soloed ones show solo and every other one silenced; else none shows solo
// and the muted ones show silenced. Then the track list and mixer tools.
void UpdateTrackPlayState();

// Each track's insert in the audio engine through its MIDI port or fed by
// its audio source, then the mixer laid out again.
void UpdateTrackDevices();

// Solo or mute of a track (voice -1: the whole track) on a score, then the
// play state shown; through the track operations when they are installed.
void SetTrackSolo (int track, int voice, bool on, bool allTracks, CScore& score);
void SetTrackMute (int track, int voice, bool on, bool allTracks, CScore& score);

// A track's clef (-1: the current track) on gScore: clefs 11 and 12 make a
// percussion track, 13 a six-line tablature track; with apply the notes
// keep their pitches; every system is justified again.
void SetTrackClef (int track, int clef, bool apply);

// A track's name (name true) or abbreviation, cut to 64 bytes on a whole
// character with its terminating zero; the systems laid out again, the
// main score changed, the panels refreshed.
void SetTrackNameText (int track, const juce::String& text, bool name);

// The cursor one staff up or down: within the track, to the neighbouring
// track, or to the neighbouring system at the same measure offset.
void StepCursorStaff (bool up);

// Backspace (backward) or Delete (forward) in note entry: from the cursor
// (one slot earlier for Delete) the adjacent note or rest of the cursor's
// staff and voice is found, also in the neighbouring measures; the items of
// the cursor's track and voice from it up to the cursor are selected and
// cleared ("Clear", 0x2113, with the parameter 0), and the cursor moves to
// the found note. The position record is the score's; it is given back as
// it was before the deselection.
void ClearToAdjacentNote (TScoreContext& position, bool deleteKey);

// "Insert Graphic": the picture joins the score's picture store and a
// picture item of its pixel size is placed at the cursor, filed as one undo
// step. With the page flag, or when the current page is blank, it is a page
// item at the last hit point of the current page; otherwise it goes into
// the cursor's track-bar at its start (a new picture keeps no placement).
// False without a score, on a part score, without a valid picture or (off
// the page) a track-bar at the cursor.
bool InsertGraphic (const juce::Image& picture, bool onPage);

// "Load Image": a picture file chosen ("*.png;*.jpeg;*.gif", starting at
// the preferred picture folder) and, when it decodes, placed at the cursor
// through the picture item's placement (gCommandLinks.insertGraphic);
// nothing otherwise, and nothing while a part is shown.
void LoadImage (bool onPage);

// The page panes' pending rectangles forgotten.
void ResetTrackStateOps();
