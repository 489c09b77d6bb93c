#pragma once

#include <juce_core/juce_core.h>

#include <span>

// The names the palettes, tool boxes, layout panel and text panel show:
// fixed tables read by position (row 0 first), filled before start-up and
// never changed. The music-font names live with the font table
// (gMusicFontNames, render/FontTable) and the cursor table with the cursors
// (gCursors, render/Cursors).

// A paper size: its label and its width and height in inches.
struct TPaperSize
{
    const char* name;
    float width;
    float height;
};

// The 14 paper sizes; the last, "Custom", has no size.
std::span<const TPaperSize> GetPaperSizes();

// Inches to score units (1200 an inch), in double precision and truncated
// toward zero, as the layout panel compares and sets them.
int PaperInchesToUnits (float inches);

// The row of the paper whose converted width and height both equal the
// given ones (score units); the "Custom" row when none does.
int FindPaperSize (int width, int height);

// The row of the first paper whose width and height in inches equal the
// given 32-bit floats exactly (a printer's page); "Custom" when none does.
int FindPaperSizeInches (float width, float height);

// The 7 tips of the parts panel's buttons.
std::span<const char* const> GetPartsPanelTips();

// A tool box of the tool panel: its kind (which selects its palette name
// table), its title, the picture of its icon strip (24 x 24 icons side by
// side), its number of cells and the cell current at start.
struct TToolBoxInfo
{
    int kind;
    const char* name;
    const char* picture;
    int cells;
    int startCell;
};

// The 13 tool boxes in their order, which is also the symbol page's
// default order of sections.
std::span<const TToolBoxInfo> GetToolBoxInfos();

// The record of the first tool box of a kind; the first record ("Mixer")
// for a kind no tool box has.
TToolBoxInfo FindToolBoxInfo (int kind);

// The 8 extraction words ("divisi" ... "a4").
std::span<const char* const> GetExtractionWords();

// Whether a text equals an extraction word, without regard to case.
bool IsExtractionWord (const juce::String& text);

// A palette item: the symbol code it inserts and its name.
struct TPaletteItem
{
    int code;
    const char* name;
};

constexpr int NUM_PALETTE_KINDS = 12;

// The palette name table of a tool box kind (0-11); empty for another kind.
std::span<const TPaletteItem> GetPaletteItems (int kind);

// The name of a palette command: row n of the note names for 0x5000 + n, of
// the group names for 0x5100 + n, of the ornament names for 0x5200 + n, of
// the articulation names for 0x5300 + n; "Set to Duplet" ... "Set to
// Nontuplet" for 0x50C8-0x50CF; "Expressions" and "Articulations" for
// 0x3600 and 0x3601. Empty for any other id, and for an offset past its
// table.
juce::String GetPaletteItemName (int commandId);

// The symbol code of a palette command: row i of the ornaments for
// 0x5200 + i, of the articulations for 0x5300 + i, of the jazz items for
// 0x5400 + i; -1 for any other id and for an offset past its table.
int GetPaletteSymbolCode (int commandId);

// "Templates", the folder under the shared data folder that the file
// browser and the New Score dialog list.
extern const char* const kTemplatesFolderName;

// Whether a name is one of the music-font family names (gMusicFontNames),
// without regard to case.
bool IsMusicFontName (const juce::String& name);
