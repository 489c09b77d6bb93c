#pragma once

// The score's font sets and title items: switching the active set and what
// that changes in the score's items, the title blocks, headers and footers;
// the glyph font map; and the title items of a new or extracted score. It
// keeps nothing of its own; the score's methods of the same names call it.

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class CScore;
struct CBarItem;
struct TFontSet;
struct TFontMapEntry;
struct TTextBlock;
struct THeaderFooter;

// A title item the score asks for on a page (a page text): its text in its
// font, measured, at a height on the page (score units from the paper's
// top at the page scale).
struct TTitleItem
{
    int page = 0;
    TFontInfo font;
    juce::String text;
    int y = 0;
    int width = 0;      // the measured text, score units at the font's size
    int height = 0;
};

// What the score's fonts reach above the model: the program's music-font
// records of the three sets and the Raziro text font (filled at start-up;
// a font that is not installed has id -1, a record not filled yet size 0:
// either counts as missing), and the maker of page-text items. Installed once (InstallProgramLinks); without a record the set's
// defaults keep the text font and the music font is left as it is; without
// a maker no title item is made.
struct TScoreFontLinks
{
    const TFontInfo* standardMusicFont = nullptr;
    const TFontInfo* raziroMusicFont = nullptr;
    const TFontInfo* bravuraFont = nullptr;
    const TFontInfo* raziroTextFont = nullptr;
    // Appends a page-text item of the record to the score's page items.
    std::function<void (CScore& score, const TTitleItem& item)> addPageText;
};

extern TScoreFontLinks gScoreFontLinks;

// Removes the installed links.
void ResetScoreFontLinks();

class CScoreFonts
{
public:
    explicit CScoreFonts (CScore& score) : m_score (score) {}

    // Makes set t (0-2) active: the Bravura set falls back to the standard
    // one when the Bravura font is not installed; the program's set flags,
    // the music font and the engraver settings follow; the title blocks,
    // headers and footers take the set's fonts, and, when the set changed,
    // the items take theirs keeping their own sizes.
    void ChangeMusicFont (int t);
    // The program's music font of set t and the score's engraver settings
    // made the program's.
    void LoadFontSetDefaults (int t);
    // Replaces the three sets; with apply the active set's fonts go to the
    // title blocks, headers, footers and texts. Bar numbers, endings and
    // tempo marks always take theirs.
    void SetFontSets (const TFontSet* sets, bool apply);
    // The page-text items of a title page (or, with instrumentation, of an
    // instrumentation page) on a page.
    void AddTitleItems (int page, bool instrumentation);

    // The defaults of a set (0-2) of a new score.
    static void SetSetDefaults (TFontSet& set, int t);

    // A title block (0-3) and its line fonts into the active set.
    void SetTitleText (int block, const TTextBlock& text);
    // A header (0-1) or footer (2-3) and its font into the active set.
    void SetHeaderFooter (int index, const THeaderFooter& record);
    // The score's glyph map made the program's, then its active set.
    void InstallFonts();
    // Replaces the glyph map; the program's follows when it is this score's.
    void SetFontMap (const std::vector<TFontMapEntry>& map);

private:
    // The active set (the score's font type kept to 0-2).
    TFontSet& ActiveSet();
    // The active set's fonts of the title lines, headers and footers.
    void CopySetToTitles();
    // Gives every item its slot's font (see the source for the slots):
    // keepSize keeps each item's own point size; texts takes the text
    // fonts too.
    void ApplyToItems (bool keepSize, bool texts);
    // The font of a slot of the active set as an item receives it.
    TFontInfo SlotFont (int slot, bool keepSize) const;
    // Hands the item a font.
    static void Give (CBarItem& item, const TFontInfo& font);
    // The metronome font of a tempo mark.
    static void GiveMetronomeFont (CBarItem& tempo, const TFontInfo& font);

    CScore& m_score;
};
