#pragma once

// The Edit menu's selection commands that pick items by kind or by their
// properties, and the item search: SelectByKind narrows the selection (or,
// with nothing selected, selects in the whole score) to the items of one
// kind or to those passing the note filter or the data filter; FindItem
// selects the next item matching the find criteria from the cursor or the
// item found last, and offers to start again at the top at the end of the
// score. Both work on the current score's selection.

#include <juce_core/juce_core.h>

class CSelect;
struct TFindFilter;
struct TNoteFilter;

// Command ids of the Edit menu's selection part.
constexpr int SELECT_NOTE_FILTER = 8499;
constexpr int SELECT_DATA_FILTER = 8500;
constexpr int SELECT_NOTES = 8501;
constexpr int SELECT_RESTS = 8502;
constexpr int SELECT_CHORDS = 8503;
constexpr int SELECT_SLURS = 8504;
constexpr int SELECT_TIES = 8505;
constexpr int SELECT_LYRICS = 8506;
constexpr int SELECT_DYNAMICS = 8507;
constexpr int SELECT_EXPRESSIONS = 8508;
constexpr int SELECT_HAIRPINS = 8509;
constexpr int SELECT_GRAPHICS = 8510;
constexpr int SELECT_TUPLETS = 8511;
constexpr int SELECT_SYMBOLS = 8512;
constexpr int SELECT_PEDAL_ALL = 8513;
constexpr int SELECT_PEDAL_ON = 8514;
constexpr int SELECT_PEDAL_OFF = 8515;
constexpr int FIND_ITEM = 8528;
constexpr int FIND_NEXT = 8529;

// The forms of the find dialog.
enum class EFindForm
{
    dataFilter,     // "Data Filter"
    findItem        // "Find Item"
};

// What these commands ask of the dialogs above; an empty dialog entry
// cancels, an empty question answers "No".
struct TFindLinks
{
    // The note filter dialog on gNoteFilter; true on Done.
    bool (*runNoteFilterDialog) (TNoteFilter& filter) = nullptr;
    // The find dialog in one of its forms on gFindFilter; true on Done.
    bool (*runFindDialog) (TFindFilter& filter, EFindForm form) = nullptr;
    // A yes/no question under a title with two message lines; true for "Yes".
    bool (*askYesNo) (const juce::String& title, const juce::String& line1, const juce::String& line2) = nullptr;
    // The graphic editor shows the cursor track and its data lanes, after a
    // search landed on a MIDI data item.
    void (*showDataLanes)() = nullptr;
};

extern TFindLinks gFindLinks;

// Removes the installed entries.
void ResetFindLinks();

// The select-by-kind command of an id (8499-8515); others do nothing.
void SelectByKind (CSelect& selection, int id);

// The select-by-kind commands of the kinds (8501-8515) that would change
// the selection, one bit each (1 << (id - SELECT_NOTES)): with nothing
// selected those whose kind the score holds in the voice shown; with a
// selection those that would drop a selected item of another kind or take
// the rest of a note's heads. The menu disables the others.
unsigned SelectByKindEffects (CSelect& selection);

// "Find Item" (8528, the criteria asked first) or "Find Next" (8529).
void FindItem (CSelect& selection, int id);
