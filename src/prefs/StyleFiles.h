#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

struct TEngraverSettings;
struct TNoteSpacing;

// The style files of the libraries: note spacing ("Note Spacing", root
// "NoteSpacing"), engraving ("Engraving", root "Engraver") and font maps
// ("Font Map", root "FontMap"), saved through a chooser and picked from a
// menu of the files of their folder.

// How the choosers and the menu are shown; tests replace them. The program
// installs the chooser (its own chooser box); without it nothing is chosen.
// An empty menu entry shows the framework's pop-up menu.
struct TStyleFileLinks
{
    // A save (warning before overwriting) or open chooser with the title and
    // pattern "*.xml" in the folder; an empty file when cancelled.
    std::function<juce::File (const juce::String& title, const juce::File& folder, bool save)> chooseFile;
    // Shows the menu and answers the chosen item's id (0 none).
    std::function<int (const juce::PopupMenu& menu)> showMenu;
};

extern TStyleFileLinks gStyleFileLinks;

// The kinds of style file, as LoadStyleLibrary takes them.
constexpr int STYLE_NOTE_SPACING = 0;
constexpr int STYLE_ENGRAVING = 1;
constexpr int STYLE_FONT_MAP = 2;

// The library folder of a kind.
juce::File GetStyleFolder (int kind);

// Lists the "*.xml" files of the kind's folder whose root fits the kind
// (ignoring case) in a menu under their names without ".xml"; answers true
// with the chosen file. No such file, or no choice: false.
bool LoadStyleLibrary (int kind, juce::File& file);

// A save chooser ("Save Settings As") in the "Engraving" folder; the chosen
// file, with ".xml", gets an "Engraver" document. False when cancelled or
// not written.
bool SaveEngraverSettingsAs (const TEngraverSettings& settings);
// Reads an "Engraver" file (any letter case) over the record; another root,
// or a file that does not parse, changes nothing and answers false.
bool LoadEngraverSettings (TEngraverSettings& settings, const juce::File& file);

// The same for note spacing ("Note Spacing" folder, root "NoteSpacing").
bool SaveNoteSpacingAs (const TNoteSpacing& spacing);
bool LoadNoteSpacing (TNoteSpacing& spacing, const juce::File& file);

// The chooser of the links; an empty file without one.
juce::File ChooseStyleFile (const juce::String& title, const juce::File& folder, bool save);

// Empties the links.
void ResetStyleFileLinks();
