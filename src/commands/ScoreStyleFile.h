#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <iterator>

class CScore;
struct TFontInfo;

// Score style files (root "ScoreStyle"): the music-font family, the
// engraver settings, the note spacing and the text fonts of the title
// page, headers, footers and the score's eleven text roles, carried from
// one score to another.

// A text role of a style's "Score" element and its slot in a font set.
struct TStyleRole
{
    const char* name;
    int slot;
};

// The eleven roles a style carries, in file order.
inline constexpr TStyleRole kStyleRoles[] = {
    { "BarNumber", 0 },   { "TrackName", 1 },      { "TrackAbbr", 2 }, { "Guitar", 3 },
    { "MultiRest", 5 },   { "AltMeter", 6 },       { "Endings", 9 },   { "MeasureText", 11 },
    { "SystemText", 12 }, { "Rehearsaltext", 13 }, { "PageText", 14 },
};
inline constexpr int NUM_STYLE_ROLES = static_cast<int> (std::size (kStyleRoles));

// Save Score Style...: "Save Score Style As" ("*.xml") in the user's
// "Score Styles" folder (made when missing); nothing without a main score or
// when cancelled.
void SaveScoreStyle();

// The user's own score styles: "Libraries/Score Styles" in the user's data
// folder, beside the user's chord library (the shared libraries folder
// beside the program need not be writable).
juce::File GetUserScoreStylesFolder();

// The styles the style dialog lists, sorted by file name: the ".xml" files
// of the shared "Score Styles" library and of the user's folder that pass
// the check, one per name (ignoring case), a user style over a shared one
// of the same name.
juce::Array<juce::File> ListScoreStyles (const std::function<bool (const juce::File&)>& isStyle);

// Load Score Style...: the "Choose Score Style" dialog picks a file and
// the options; the file is applied to the main score as one undo step
// "Load Score Style". Nothing when cancelled or for a missing file; a file
// that does not parse files no undo step and is told in a box naming it.
void LoadScoreStyle();

// The style document of the main score, with the engraver settings of the
// shown score (a part's when a part is shown).
std::unique_ptr<juce::XmlElement> WriteScoreStyle (const CScore& mainScore, const CScore& shownScore);

// The parts of a style that a reading takes: the music-font family
// ("FontStyle"), the text fonts ("Fonts"), the engraver settings
// ("Engraver") and the note spacing ("NoteSpacing").
struct TStyleParts
{
    bool musicFont = true;
    bool textFonts = true;
    bool engraver = true;
    bool spacing = true;
};

// Applies the parts of a parsed style to the score: what the "Load Score
// Style" command loads and the style dialog's preview shows (the preview
// leaves the music-font family out).
void ReadScoreStyle (CScore& score, const juce::XmlElement& root, const TStyleParts& parts);

// Adds one "font" child with "name" and "style" to a "Score" element.
void WriteStyleFont (juce::XmlElement& element, const juce::String& role, const TFontInfo& font);

// Reads the "style" of the first "font" child whose "name" is the role
// (exact) into the font; nothing when no child matches.
void ReadStyleFont (const juce::XmlElement& element, const juce::String& role, TFontInfo& font);
