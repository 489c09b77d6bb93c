#pragma once

#include <juce_core/juce_core.h>

class CScore;
struct TFontInfo;

// Score style files (root "ScoreStyle"): the music-font family, the
// engraver settings, the note spacing and the text fonts of the title
// page, headers, footers and the score's eleven text roles, carried from
// one score to another.

// Save Score Style...: "Save Score Style As" ("*.xml") in the libraries'
// "Score Styles" folder; nothing without a main score or when cancelled.
void SaveScoreStyle();

// Load Score Style...: the "Choose Score Style" dialog picks a file and
// the options; the file is applied to the main score as one undo step
// "Load Score Style". Nothing when cancelled, for a missing file, or for a
// file that does not parse (no undo step then).
void LoadScoreStyle();

// The style document of the main score, with the engraver settings of the
// shown score (a part's when a part is shown).
std::unique_ptr<juce::XmlElement> WriteScoreStyle (const CScore& mainScore, const CScore& shownScore);

// Applies a parsed style to the score (the options as the dialog's).
void ReadScoreStyle (CScore& score, const juce::XmlElement& root, bool textFonts, bool engraver, bool spacing);

// Adds one "font" child with "name" and "style" to a "Score" element.
void WriteStyleFont (juce::XmlElement& element, const juce::String& role, const TFontInfo& font);

// Reads the "style" of the first "font" child whose "name" is the role
// (exact) into the font; nothing when no child matches.
void ReadStyleFont (const juce::XmlElement& element, const juce::String& role, TFontInfo& font);
