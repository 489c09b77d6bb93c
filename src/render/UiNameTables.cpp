/*
 * Holds the user interface's fixed name tables and the lookups over them: paper sizes, tool boxes,
 * palette cells, extraction words and tips. The tables are constants, so the lookups need no
 * set-up and may be called in any order, and the spans handed out stay valid for the whole run. A
 * palette command travels from its id to a block, from the block to a tool box kind, from the kind
 * to that kind's table, and from there to a row holding a code and a name. A failed lookup yields
 * a fallback (the last paper size, the first tool box, an empty name or span, or -1) and reports
 * no error.
 */
#include "render/UiNameTables.h"

#include "platform/AsciiCase.h"
#include "render/FontTable.h"

#include <cmath>

const char* const kTemplatesFolderName = "Templates";

namespace
{
    // Sizes are in inches, the short side first. The two size searches return a row's position, so
    // inserting or moving a row changes the numbers they give. "Custom" has to stay last: both
    // searches stop before it and return its index, 13, when nothing matches.
    const TPaperSize kPaperSizes[] = {
        { "Letter", 8.5f, 11.0f },
        { "Tabloid (11 x 17\")", 11.0f, 17.0f },
        { "Legal", 8.5f, 14.0f },
        { "A3", 11.69f, 16.54f },
        { "A4", 8.27f, 11.69f },
        { "B4", 9.84f, 13.9f },
        { "A5", 5.87f, 8.27f },
        { "B5", 6.93f, 9.84f },
        { "Concert (9 x 12\")", 9.0f, 12.0f },
        { "Band (5 x 7\")", 5.0f, 7.0f },
        { "Hymn (5.75 x 8.25\")", 5.75f, 8.25f },
        { "Folio (8.5 x 13\")", 8.5f, 13.0f },
        { "Quarto (9 x 11\")", 9.0f, 11.0f },
        { "Custom", 0.0f, 0.0f },
    };

    const char* const kPartsPanelTips[] = { "Print Part", "Save part", "Create new part", "Delete part or instrument",
                                            "Add Instrument to part", "Move part or instrument up",
                                            "Move part or instrument down" };

    // The first row doubles as the fallback of FindToolBoxInfo, so "Mixer" must stay on top. Rows
    // are not in order of kind (the second row is kind 0, the last is kind 6), so a kind has to be
    // searched for, not used as an index. The cell count can differ from the number of palette
    // rows: "Note Heads" has 45 here and 18 rows in kHeadItems.
    const TToolBoxInfo kToolBoxes[] = {
        { 12, "Mixer", "BarlineTools24_png", 1, 0 },
        { 0, "Notes", "NoteTools24_png", 36, 3 },
        { 1, "Groups", "GroupTools24_png", 17, 0 },
        { 2, "Articulations", "ArticulationTools24_png", 36, 0 },
        { 3, "Ornaments", "OrnamentTools24_png", 16, 0 },
        { 8, "Dynamics", "DynamicTools24_png", 21, 5 },
        { 11, "Bar Lines", "BarlineTools24_png", 14, 0 },
        { 10, "Clefs", "ClefTools24_png", 9, 0 },
        { 9, "Graphics", "GraphicTools24_png", 13, 0 },
        { 4, "Note Heads", "HeadTools24_png", 45, 0 },
        { 5, "Guitar", "GuitarTools24_png", 27, 0 },
        { 7, "Jazz", "JazzTools24_png", 13, 0 },
        { 6, "Drums", "DrumTools24_png", 8, 0 },
    };

    const char* const kExtractionWords[] = { "divisi", "unison", "tutti", "solo", "a1", "a2", "a3", "a4" };

    const TPaletteItem kNoteItems[] = {
        { 0, "Double Whole Note" }, { 1, "Whole Note" }, { 2, "Half Note" }, { 3, "Quarter Note" },
        { 4, "Eighth Note" }, { 5, "Sixteenth Note" }, { 6, "Thirty Second Note" }, { 7, "Sixty Fourth Note" },
        { 8, "One Twenty Eighth Note" }, { 9, "Double Whole Rest" }, { 10, "Whole Rest" }, { 11, "Half Rest" },
        { 12, "Quarter Rest" }, { 13, "Eighth Rest" }, { 14, "Sixteenth Rest" }, { 15, "Thirty Second Rest" },
        { 16, "Sixty Fourth Rest" }, { 17, "One Twenty Eighth Rest" }, { 18, "Single Dot" }, { 19, "Double Dots" },
        { 20, "Triple Dots" }, { 21, "Tuplet" }, { 22, "Grace Note" }, { 23, "Sharp" }, { 24, "Flat" },
        { 25, "Natural" }, { 26, "Double Sharp" }, { 27, "Double Flat" }, { 28, "Sharp Caution" },
        { 29, "Flat Caution" }, { 30, "Natural Caution" }, { 31, "Double Sharp Caution" },
        { 32, "Double Flat Caution" }, { 33, "Natural Caution" }, { 34, "Slash Head" }, { 35, "Rhythmic Head" },
    };

    const TPaletteItem kGroupItems[] = {
        { 0, "Dotted Tie" }, { 1, "Tie" }, { 2, "Dashed Slur" }, { 3, "Slur" }, { 4, "Glissando-Straight" },
        { 5, "Glissando-Wavy" }, { 6, "Triplet" }, { 7, "Tuplet Dialog" }, { 8, "Ottava Up" }, { 9, "Ottava Down" },
        { 10, "Pedal Mark" }, { 11, "Half Pedal Mark" }, { 12, "Pedal Mark Extended" }, { 13, "Parentheses" },
        { 14, "Harp Pedal Marking" }, { 15, "Brace" }, { 16, "Bracket" },
    };

    // Codes and positions differ here. A palette command picks a row by position and then reads
    // its code: 0x530F reaches row 15, "Snap Pizzicato", whose code is 52. Reordering the rows
    // would therefore change what existing command ids mean, even with each code kept beside its
    // name.
    const TPaletteItem kArticulationItems[] = {
        { 16, "Accent" }, { 17, "Accent Dot" }, { 18, "Heavy Accent" }, { 19, "Marcato" }, { 20, "Marcato Dot" },
        { 21, "Heavier Marcato" }, { 22, "Legato Dot" }, { 23, "Spiccato" }, { 24, "Staccatissimo" },
        { 25, "Staccato" }, { 26, "Tenuto" }, { 27, "Up Bow" }, { 28, "Down Bow" }, { 29, "Up Bow Inverted" },
        { 30, "Down Bow Inverted" }, { 52, "Snap Pizzicato" }, { 36, "Natural Harmonic" },
        { 37, "Artificial Harmonic" }, { 38, "Plus Sign" }, { 32, "Tremolo Eighths" }, { 33, "Tremolo Sixteenths" },
        { 34, "Tremolo Thirty seconds" }, { 35, "Tremolo Sixty Fourths" }, { 31, "Arpeggio" }, { 53, "Arpeggio Up" },
        { 54, "Arpeggio Down" }, { 39, "Fermata" }, { 40, "Fermata Inverted" }, { 41, "Pedal down" },
        { 42, "Pedal up" }, { 43, "Pause" }, { 44, "Grand Pause" }, { 45, "Toe Pedal" }, { 46, "Heel Pedal" },
        { 47, "Toe to Heel Pedal" }, { 48, "Heel to Toe Pedal" },
    };

    // Codes 14 and 13 stand in swapped order, so position and code part ways at the end: command
    // 0x520D reaches row 13, which is the sharp accidental with code 14.
    const TPaletteItem kOrnamentItems[] = {
        { 0, "Major Trill" }, { 1, "Minor Trill" }, { 2, "Trill Section" }, { 3, "Inverted Mordent" },
        { 4, "Mordent" }, { 5, "Long Inverted Mordent" }, { 6, "Turn" }, { 7, "Open String" }, { 8, "Finger 1" },
        { 9, "Finger 2" }, { 10, "Finger 3" }, { 11, "Finger 4" }, { 12, "Finger 5" },
        { 14, "Sharp Accidental for Trill" }, { 13, "Flat Accidental for Trill" },
        { 15, "Natural Accidental for Trill" },
    };

    const TPaletteItem kHeadItems[] = {
        { 0, "Standard Head" }, { 1, "Invisible Head" }, { 2, "Rhythmic" }, { 3, "Chord Slash" },
        { 4, "Percussion" }, { 5, "Slashed" }, { 6, "Back Slashed" }, { 7, "Circle Dot" }, { 8, "Sharp" },
        { 9, "Triangle" }, { 10, "Diamond" }, { 11, "Do" }, { 12, "Re" }, { 13, "Mi" }, { 14, "Fa" },
        { 15, "Sol" }, { 16, "La" }, { 17, "Ti" },
    };

    const TPaletteItem kGuitarItems[] = {
        { 0, "Thumb" }, { 1, "Index Finger" }, { 2, "Middle Finger" }, { 3, "Ring Finger" }, { 4, "Pinky Finger" },
        { 5, "Tap" }, { 6, "Hammer" }, { 7, "Pluck" }, { 8, "1st String" }, { 9, "2nd String" },
        { 10, "3rd String" }, { 11, "4th String" }, { 12, "5th String" }, { 13, "6th String" },
        { 14, "7th String" }, { 15, "8th String" }, { 16, "Pre-Bend" }, { 17, "Bend Up" },
        { 18, "Pre-Bend Release" }, { 19, "Bend Up/Release" }, { 20, "Pre-Bend release Over Time" },
        { 21, "Bend Up release Over Time" }, { 22, "Tremolo" }, { 23, "Slide" }, { 24, "Vibrato" },
        { 25, "Barre at Fret Number" }, { 26, "Continue Until" },
    };

    const TPaletteItem kDrumItems[] = {
        { 0, "Insert Grace Note" }, { 1, "Make Ghost Note" }, { 2, "Attach Circle" }, { 3, "Attach Plus" },
        { 4, "Attach Left" }, { 5, "Attach Right" }, { 6, "Attach Up Arrow" }, { 7, "Attach Down Arrow" },
    };

    // Codes start at 70 while positions start at 0, so command 0x5400 gives code 70 and 0x540C,
    // the last row, gives 82.
    const TPaletteItem kJazzItems[] = {
        { 70, "Plop" }, { 71, "Scoop" }, { 72, "Lift" }, { 73, "Smooth Lift" }, { 74, "Doit" }, { 75, "Fall" },
        { 76, "Smooth Fall" }, { 77, "Rough Fall" }, { 78, "Flip" }, { 79, "Smear" }, { 80, "Bend" },
        { 81, "Turn" }, { 82, "Wave" },
    };

    const TPaletteItem kDynamicItems[] = {
        { 0, "pianissississimo" }, { 1, "pianississimo" }, { 2, "pianissimo" }, { 3, "piano" },
        { 4, "mezzo-piano" }, { 5, "mezzo-forte" }, { 6, "forte" }, { 7, "fortissimo" }, { 8, "fortississimo" },
        { 9, "fortissississimo" }, { 10, "sforzando" }, { 11, "forzando" }, { 12, "sforzato" },
        { 13, "sfforzato" }, { 14, "forte-piano" }, { 15, "sforzando piano" }, { 16, "Crescendo" },
        { 17, "Decrescendo" }, { 18, "Double hairpins" }, { 19, "Crescendo text" }, { 20, "Decrescendo text" },
    };

    const TPaletteItem kGraphicItems[] = {
        { 0, "Rectangle" }, { 1, "Rounded Rectangle" }, { 2, "Oval" }, { 3, "Line" }, { 4, "Curve" },
        { 5, "Wedge" }, { 6, "Symbol Text" }, { 7, "Solid, Dashed, or Dotted" }, { 8, "Line Thickness" },
        { 9, "Opaque or Transparent" }, { 10, "Arrows at End Points" }, { 11, "Graphic Import" },
        { 12, "Graphic Export" },
    };

    const TPaletteItem kClefItems[] = {
        { 0, "Treble Clef" }, { 1, "Bass Clef" }, { 2, "Movable C Clef" }, { 3, "Modern Piccolo Clef" },
        { 4, "Modern Baritone Clef" }, { 5, "Modern Tenor Clef" }, { 6, "8va Bassa Clef" },
        { 7, "Percussion Clef 2" }, { 8, "Percussion Clef 1" }, { 9, "Percussion Clef" },
    };

    const TPaletteItem kBarlineItems[] = {
        { 0, "Standard barline" }, { 1, "Double Barline" }, { 2, "Fine Barline" }, { 3, "Repeat Barline" },
        { 4, "Dotted Barline" }, { 5, "Single Measure Repeat" }, { 6, "Double Measure Repeat" },
        { 7, "First Ending" }, { 8, "Second Ending" }, { 9, "Group as System" }, { 10, "Group with Bracket" },
        { 11, "Group with Brace" }, { 12, "Group with Thin Bracket" }, { 13, "Cross Staff Barlines" },
    };

    // Indexed directly by tool box kind, so the order must follow the kind numbers in kToolBoxes:
    // heads are 4, guitar 5, drums 6, jazz 7, and so on up to bar lines at 11. Swapping two
    // entries would compile and silently give one box the other's names. The mixer, kind 12, has
    // no table.
    const std::span<const TPaletteItem> kPaletteTables[NUM_PALETTE_KINDS] = {
        kNoteItems, kGroupItems, kArticulationItems, kOrnamentItems, kHeadItems, kGuitarItems,
        kDrumItems, kJazzItems, kDynamicItems, kGraphicItems, kClefItems, kBarlineItems,
    };

    // Tool box kinds of the palette command blocks.
    constexpr int NOTE_KIND = 0;
    constexpr int GROUP_KIND = 1;
    constexpr int ARTICULATION_KIND = 2;
    constexpr int ORNAMENT_KIND = 3;
    constexpr int JAZZ_KIND = 7;

    // The palette command blocks: 0x100 ids each, first id and kind.
    struct TPaletteBlock
    {
        int first;
        int kind;
    };

    // Blocks whose commands have a name. Jazz is absent, so GetPaletteItemName returns an empty
    // string for 0x5400 and up.
    const TPaletteBlock kNameBlocks[] = {
        { 0x5000, NOTE_KIND }, { 0x5100, GROUP_KIND }, { 0x5200, ORNAMENT_KIND }, { 0x5300, ARTICULATION_KIND } };
    // Blocks whose commands stand for a symbol code. Notes and groups are left out, so their
    // commands give -1 from GetPaletteSymbolCode even though they have names.
    const TPaletteBlock kCodeBlocks[] = {
        { 0x5200, ORNAMENT_KIND }, { 0x5300, ARTICULATION_KIND }, { 0x5400, JAZZ_KIND } };

    // Ordered by tuplet number starting at 2, so the index is that number less two: 0x50C9 is
    // index 1, "Set to Triplet".
    const char* const kTupletNames[] = { "Set to Duplet", "Set to Triplet", "Set to Quadruplet",
                                         "Set to Quintuplet", "Set to Sextuplet", "Set to Septuplet",
                                         "Set to Octuplet", "Set to Nontuplet" };
    // Lies inside the note block, 200 ids above its start and well past the 36 note rows. If the
    // note table ever grew beyond 200 rows, the tuplet names would hide the rows they overlap.
    constexpr int FIRST_TUPLET_COMMAND = 0x50C8;

    // The row a palette command of a block reaches; null past its table or
    // outside the blocks.
    template <size_t N>
    const TPaletteItem* FindPaletteRow (int commandId, const TPaletteBlock (&blocks)[N])
    {
        // The block ranges don't overlap, so at most one can hold the id and their order doesn't
        // matter. The array length is a template parameter, which lets the same search serve lists
        // of four and three blocks.
        for (const auto& block : blocks)
        {
            const int offset = commandId - block.first;

            if (offset >= 0 && offset < 0x100)
            {
                const auto table = kPaletteTables[block.kind];
                // The offset is a row position, not a code. 0x5110 is offset 16 in the group
                // table, "Bracket"; 0x5111 is offset 17, one past the end, and gives null. The
                // pointer refers to the constant table itself, so it outlives the local span.
                return offset < static_cast<int> (table.size()) ? &table[static_cast<size_t> (offset)] : nullptr;
            }
        }

        return nullptr;
    }
}

// The whole table.
std::span<const TPaperSize> GetPaperSizes()
{
    return kPaperSizes;
}

// Truncated in double precision, so A4's 11.69 in is 14027.
int PaperInchesToUnits (float inches)
{
    return static_cast<int> (static_cast<double> (inches) * 1200.0);
}

// The first row whose converted size matches, else "Custom".
int FindPaperSize (int width, int height)
{
    const int custom = static_cast<int> (std::size (kPaperSizes)) - 1;

    // Sizes go through the same conversion as the table, so truncation hits both sides alike: A4
    // is found as 9924 by 14027. Width and height are not interchangeable, so Letter on its side,
    // 13200 by 10200, comes out as "Custom".
    for (int i = 0; i < custom; ++i)
        if (PaperInchesToUnits (kPaperSizes[i].width) == width && PaperInchesToUnits (kPaperSizes[i].height) == height)
            return i;

    return custom;
}

// Exact float equality: a page of 8.2667 in is not A4's 8.27.
int FindPaperSizeInches (float width, float height)
{
    const int custom = static_cast<int> (std::size (kPaperSizes)) - 1;

    // Sizes converted back from units may miss: 14027 / 1200 is about 11.6892, not A4's 11.69. For
    // those, FindPaperSize is the search that matches.
    for (int i = 0; i < custom; ++i)
        if (kPaperSizes[i].width == width && kPaperSizes[i].height == height)
            return i;

    return custom;
}

// The whole table.
std::span<const char* const> GetPartsPanelTips()
{
    return kPartsPanelTips;
}

// The whole table.
std::span<const TToolBoxInfo> GetToolBoxInfos()
{
    return kToolBoxes;
}

// The first match, else "Mixer".
TToolBoxInfo FindToolBoxInfo (int kind)
{
    for (const auto& info : kToolBoxes)
        if (info.kind == kind)
            return info;

    // An unknown kind can't be told from a real request for kind 12 by the result, so a caller
    // that cares must check the kind first.
    return kToolBoxes[0];
}

// The whole table.
std::span<const char* const> GetExtractionWords()
{
    return kExtractionWords;
}

// Compared without regard to case.
bool IsExtractionWord (const juce::String& text)
{
    for (const auto* word : kExtractionWords)
        if (AsciiCase::Equal (text, word))
            return true;

    return false;
}

// The table of a kind.
std::span<const TPaletteItem> GetPaletteItems (int kind)
{
    // Guards the direct index below. Negative kinds and the mixer's 12 both come back as an empty
    // span, which callers can loop over without a special case.
    if (kind < 0 || kind >= NUM_PALETTE_KINDS)
        return {};

    return kPaletteTables[kind];
}

// The tuplet and metakey names first, then the four name blocks.
juce::String GetPaletteItemName (int commandId)
{
    // Covers 0x50C8 to 0x50CF. The next id, 0x50D0, falls through to the note block, lies past its
    // rows and ends up with an empty name.
    if (commandId >= FIRST_TUPLET_COMMAND && commandId < FIRST_TUPLET_COMMAND + static_cast<int> (std::size (kTupletNames)))
        return kTupletNames[commandId - FIRST_TUPLET_COMMAND];

    // This id and the next lie outside the name blocks, so without these two tests they would have
    // no name.
    if (commandId == 0x3600)
        return "Expressions";

    if (commandId == 0x3601)
        return "Articulations";

    const auto* row = FindPaletteRow (commandId, kNameBlocks);
    return row != nullptr ? juce::String (row->name) : juce::String();
}

// The code of the row, when there is one.
int GetPaletteSymbolCode (int commandId)
{
    const auto* row = FindPaletteRow (commandId, kCodeBlocks);
    // -1 can't collide with a real code, since the codes in these three tables run from 0 upwards.
    return row != nullptr ? row->code : -1;
}

// Any of the 13 family names.
bool IsMusicFontName (const juce::String& name)
{
    // The family names are read from the shared font list on each call, so this test needs no list
    // of its own to keep in step.
    for (const auto& family : gMusicFontNames)
        if (AsciiCase::Equal (name, family))
            return true;

    return false;
}
