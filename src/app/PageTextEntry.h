#pragma once

// Typing lyric syllables and chord symbols straight onto the page. The page
// view opens the in-place box (ui/controls/CTextInputBox) at the score
// context's position; every finished piece of text comes back with its
// finish code (1 Escape, 2 Return, 3 Space, 4 hyphen, 6 Tab, 7 Backspace),
// changes the score as one undo step and moves the box on to the next note
// or beat, until a code ends the entry.
//
// The entry position is the current score's context: track, measure, staff
// row, voice, slot (m_hPos), clock and the lyric verse (gLyricVerse).

#include "commands/LyricInsertion.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CPagePane;
class CScoreTask;
struct CGuitarFrame;
struct CLyric;

namespace PageTextEntry
{
    // A syllable is replaced when one of its verse lies this near the slot.
    constexpr int LYRIC_REPLACE_SLOTS = 10;
    // The chord box takes a frame lying this far before or after the slot.
    constexpr int CHORD_BEFORE_SLOTS = 25;
    constexpr int CHORD_AFTER_SLOTS = 75;
    // A typed chord snaps to a note or rest this near.
    constexpr int CHORD_SNAP_SLOTS = 32;

    // A task begun on the current score under the name, saving the track's
    // track-bar of the measure, repainting the whole view, filed at once.
    // Null without a score or when the save fails.
    CScoreTask* CreateBarUndoTask (const juce::String& name, int track, int measure);

    // Opens the lyric box under the note (or syllable) nearest the
    // context's slot; an existing syllable shows its text, extender and
    // hyphen and is hidden while edited. Nothing without a note or syllable.
    void OpenLyricEditor (CPagePane& pane);
    // Stores a syllable at the context's position: trailing underscores
    // become an extender under as many notes, a trailing "-" the hyphen;
    // a syllable of the verse within 10 slots is replaced. The new
    // syllable, or null when nothing could be inserted.
    CLyric* InsertLyric (const juce::String& text);
    // What the box's finish code does to the score and where the box goes.
    void LyricTyped (CPagePane& pane, const juce::String& text, int code);

    // Opens the chord box at the context's slot, on a frame lying near it
    // (which is hidden while edited); with snap and no frame the slot goes
    // back to a multiple of half a beat.
    void OpenChordEditor (CPagePane& pane, juce::Point<int> point, bool snap);
    // A text-only chord frame named by the text at the context's position,
    // snapped to a near note or rest, as "Insert Chord Symbol".
    CGuitarFrame* InsertChordSymbol (const juce::String& text);
    // What the chord box's finish code does and where the box goes.
    void ChordTyped (CPagePane& pane, const juce::String& text, int code);

    // The open box moved to its place again after the pane was resized.
    void PlaceOpenBox (CPagePane& pane);

    // The verse being typed (0 the first): the one kept with the lyric
    // insertion (commands/LyricInsertion).
    inline int& gLyricVerse = ::gLyricVerse;

    // The first verse, the button off.
    void ResetPageTextEntry();
    // The page's mouse and the text box reach the entry through their links.
    void InstallPageTextEntry();
}
