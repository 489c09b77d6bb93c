// What the item base draws through the artist: the colour it chooses for an
// item's state, the enclosures of every type, and its font selection.

#include "app/ProgramGlobals.h"
#include "model/items/CBarItem.h"
#include "model/items/TEnclosure.h"
#include "model/score/TChainView.h"
#include "prefs/PrefsColors.h"
#include "render/FontTable.h"
#include "render/Palette.h"
#include "support/CRecordingArtist.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
    // A recording artist in place of the screen artist, over a fixed font list.
    class CScoreItemDrawingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gFontNames = { "Arial", "Times New Roman", "CorvaneU" };
            gFallbackFont = { 1, 10, 0, 0 };
            gTextFont = { 0, 7, 0, 0 };
            gMusicFont = { 2, 18, 0, 0 };
            gArtist = &m_artist;
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The calls the code under test made itself, as "Name a b c" texts.
        std::vector<std::string> TopLevelTexts() const
        {
            std::vector<std::string> texts;
            for (const auto& call : m_artist.TopLevel())
                texts.push_back (call.ToString());
            return texts;
        }

        // Exactly one call was made, setting the colour.
        void ExpectOneColour (double argb) const
        {
            const auto calls = m_artist.TopLevel();
            ASSERT_EQ (calls.size(), 1u) << m_artist.Dump();
            EXPECT_EQ (calls[0].m_name, "SetColour");
            ASSERT_EQ (calls[0].m_args.size(), 1u);
            EXPECT_EQ (calls[0].m_args[0], argb);
        }

        CRecordingArtist m_artist;
    };

    // A bar item of a type without a class of its own (a symbol): the
    // bar-item colour and scaling apply.
    CBarItem MakeBarItem (int voice, int colourByte, int scalePct)
    {
        CBarItem item;
        item.Init (SYMBOL_OBJ, BAR_ITEM_HEADER_SIZE);
        item.SetVoice (voice);
        item.SetColor (colourByte);
        item.SetScale (scalePct);
        return item;
    }

    // A plain score item: a header of a code that no class stands for (the
    // structure codes have classes that read their whole record).
    CScoreItem MakeScoreItem()
    {
        CScoreItem item;
        item.Init (static_cast<TItemType> (99), SCORE_ITEM_HEADER_SIZE);
        return item;
    }

    // The ARGB value the artist receives for a palette colour number.
    double Argb (int paletteNumber)
    {
        return static_cast<double> (GetPaletteColour (paletteNumber).getARGB());
    }

    // An enclosure of a type with the given margins, shift and thickness (sixteenths).
    TEnclosure MakeEnclosure (int type, int hMargin, int vMargin, int hShift, int vShift, int thickness)
    {
        TEnclosure e {};
        e.enclType = static_cast<std::int8_t> (type);
        e.hMargin = static_cast<std::int16_t> (hMargin);
        e.vMargin = static_cast<std::int16_t> (vMargin);
        e.hShift = static_cast<std::int16_t> (hShift);
        e.vShift = static_cast<std::int16_t> (vShift);
        e.enclThickness = static_cast<std::int16_t> (thickness);
        return e;
    }
}

// The palette colour chosen for each state: selection beats hidden drawing,
// hidden drawing beats voice colours, voice colours follow the voice given or
// the item's own colour; without voice colours everything is black.
TEST_F (CScoreItemDrawingTest, DrawColourFollowsTheItemsState)
{
    gSelectionColor = 7;
    gHiddenColor = 12;
    struct TCase
    {
        const char* name;
        bool barItem;
        int itemVoice;
        int colourByte;
        bool selected;
        bool drawHidden;
        bool voiceColours;
        int voice;
        int expected;   // palette colour number
    };
    const TCase cases[] = {
        { "selected beats everything", true, 2, 41, true, true, true, 3, 7 },
        { "selected without voice colours", true, 0, 0, true, false, false, -1, 7 },
        { "hidden beats voice colours", true, 2, 41, false, true, true, 3, 12 },
        { "hidden without voice colours", false, 0, 0, false, true, false, -1, 12 },
        { "the voice given", true, 2, 41, false, false, true, 3, gVoiceColors[3] },
        { "the item's voice colour", true, 2, 0, false, false, true, -1, gVoiceColors[2] },
        { "the item's explicit colour", true, 2, 41, false, false, true, -1, 40 },
        { "a voice outside 0-7 takes the item's colour", true, 2, 41, false, false, true, 8, 40 },
        { "a plain score item has colour 0", false, 0, 0, false, false, true, -1, 0 },
        { "no voice colours: black", true, 2, 41, false, false, false, 3, 0 },
    };

    // The colours compared must differ, or the table could not tell them apart.
    const std::set<double> distinct { Argb (7), Argb (12), Argb (gVoiceColors[3]), Argb (gVoiceColors[2]), Argb (40),
                                      Argb (0) };
    ASSERT_EQ (distinct.size(), 6u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        gDrawHidden = c.drawHidden;
        gChainView.showVoiceColors = c.voiceColours;
        m_artist.Clear();
        if (c.barItem)
            MakeBarItem (c.itemVoice, c.colourByte, 0).SetDrawColor (c.selected, c.voice);
        else
            MakeScoreItem().SetDrawColor (c.selected, c.voice);
        ExpectOneColour (Argb (c.expected));
    }

    m_artist.Clear();
    MakeBarItem (2, 41, 0).ResetDrawColor();
    ExpectOneColour (Argb (0));
}

// Colour bytes and colour settings past the palette draw in black instead of
// reading outside it.
TEST_F (CScoreItemDrawingTest, ColoursPastThePaletteDrawBlack)
{
    gChainView.showVoiceColors = true;
    const double black = Argb (0);
    ASSERT_EQ (GetPaletteColour (0), juce::Colours::black);

    MakeBarItem (0, 255, 0).SetDrawColor (false, -1);   // palette colour 254
    gSelectionColor = 200;
    MakeBarItem (0, 0, 0).SetDrawColor (true, -1);
    gVoiceColors[5] = 250;
    MakeBarItem (5, 0, 0).SetDrawColor (false, -1);

    const auto calls = m_artist.Named ("SetColour");
    ASSERT_EQ (calls.size(), 3u);
    for (const auto& call : calls)
        EXPECT_EQ (call.m_args.at (0), black) << call.ToString();
}

// Every enclosure type around the text box (100, 50)-(140, 60), margins 2
// and 1 units, shift (1, -2) units, thickness 5 units: the frame before the
// type's own changes is (94, 42, 54, 22) with pen 5. The measuring glyph is
// 10 wide: the glyph frames run from 93 to 148.
TEST_F (CScoreItemDrawingTest, EachEnclosureTypeDrawsItsShape)
{
    struct TCase
    {
        int type;
        bool onPage;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> boxMiddles { "DrawGlyph 103 58 166", "DrawGlyph 113 58 166", "DrawGlyph 123 58 166",
                                                "DrawGlyph 133 58 166" };
    // The start glyph, the repeated one every 10 units and the end glyph at right - 10.
    auto glyphRow = [] (int start, int middle, int end)
    {
        std::vector<std::string> calls { "DrawGlyph 93 58 " + std::to_string (start) };
        for (int x = 103; x <= 133; x += 10)
            calls.push_back ("DrawGlyph " + std::to_string (x) + " 58 " + std::to_string (middle));
        calls.push_back ("DrawGlyph 138 58 " + std::to_string (end));
        return calls;
    };
    std::vector<std::string> box { "DrawGlyph 94 58 165" };
    box.insert (box.end(), boxMiddles.begin(), boxMiddles.end());
    box.push_back ("DrawGlyph 147 58 167");

    // Lines without glyphs: the frame becomes (94, 46)-(147, 65), middle y 55.
    const std::string left = "DrawThickLine 94 46 94 65 5";
    const std::string top = "DrawThickLine 94 46 147 46 5";
    const std::string bottom = "DrawThickLine 94 65 152 65 5";
    const std::string rightWhole = "DrawThickLine 147 46 147 65 5";

    const TCase cases[] = {
        { 0, true, { "DrawRect 94 42 54 22 5" } },
        { 1, true, { "DrawRoundedRect 94 42 54 22 3 5" } },
        { 2, true, { "DrawEllipse 92 40 58 26 5" } },
        { 3, true, {} },
        { 4, true, box },
        { 4, false, { "DrawRoundedRect 92 41 57 24 3 8.75" } },
        { 5, true, glyphRow (91, 175, 175) },
        { 6, true, glyphRow (91, 175, 170) },
        { 7, true, glyphRow (91, 175, 93) },
        { 8, true, glyphRow (162, 163, 163) },
        { 9, true, glyphRow (162, 163, 171) },
        { 10, true, glyphRow (162, 163, 164) },
        { 5, false, { left, top } },
        { 6, false, { left, top, "DrawThickLine 147 46 147 55 5" } },
        { 7, false, { left, top, rightWhole } },
        { 8, false, { left, bottom } },
        { 9, false, { left, bottom, "DrawThickLine 147 55 147 65 5" } },
        { 10, false, { left, bottom, rightWhole } },
        { 11, true, {} },
        { -1, false, {} },
        { 127, true, {} },
        { -128, false, {} },
    };

    const CScoreItem item = MakeScoreItem();
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type) + (c.onPage ? " on the page" : " with lines"));
        m_artist.Clear();
        item.DrawEnclosure ({ 100, 50 }, { 140, 60 }, 58, c.onPage, MakeEnclosure (c.type, 32, 16, 16, -32, 80));
        EXPECT_EQ (TopLevelTexts(), c.expected) << m_artist.Dump();
    }
}

// A glyph frame narrower than the measuring glyph widens by one unit at a
// time, on the right first, until it is wider than the glyph.
TEST_F (CScoreItemDrawingTest, GlyphFramesWidenPastTheMeasuringGlyph)
{
    m_artist.SetCharWidth (45, 31.0f);
    // Frame (99, 49, 2, 12); glyph frame 94 to 101 (width 7): 25 steps, 13
    // on the right and 12 on the left give 82 to 114.
    MakeScoreItem().DrawEnclosure ({ 100, 50 }, { 100, 60 }, 58, true, MakeEnclosure (4, 0, 0, 0, 0, 16));
    EXPECT_EQ (TopLevelTexts(), (std::vector<std::string> { "DrawGlyph 83 58 165", "DrawGlyph 113 58 167" }));
}

// A music font without the measuring glyph (width 0) still ends the rows:
// no glyph is repeated; a negative thickness draws with a pen of 1.
TEST_F (CScoreItemDrawingTest, DegenerateEnclosuresDrawSafely)
{
    m_artist.SetCharWidth (45, 0.0f);
    const CScoreItem item = MakeScoreItem();
    for (int type = 4; type <= 10; ++type)
        item.DrawEnclosure ({ 100, 50 }, { 140, 60 }, 58, true, MakeEnclosure (type, 0, 0, 0, 0, 16));
    EXPECT_EQ (m_artist.Named ("DrawGlyph").size(), 14u) << m_artist.Dump();

    m_artist.Clear();
    item.DrawEnclosure ({ 100, 50 }, { 140, 60 }, 58, true, MakeEnclosure (0, 0, 0, 0, 0, -400));
    EXPECT_EQ (TopLevelTexts(), std::vector<std::string> { "DrawRect 99 49 42 12 1" });
}

// Margins, pen and line unit follow the item's own scale: at 200 % a margin
// of one unit is 2, the pen of one unit 2 and the corner radius 3 x 2.
TEST_F (CScoreItemDrawingTest, EnclosuresFollowTheItemsScale)
{
    const CBarItem item = MakeBarItem (0, 0, 200);
    item.DrawEnclosure ({ 100, 50 }, { 140, 60 }, 58, true, MakeEnclosure (1, 16, 16, 0, 0, 16));
    item.DrawEnclosure ({ 100, 50 }, { 140, 60 }, 58, true, MakeEnclosure (2, 16, 16, 0, 0, 16));
    EXPECT_EQ (TopLevelTexts(), (std::vector<std::string> { "DrawRoundedRect 96 46 48 18 6 2",
                                                            "DrawEllipse 92 42 56 26 2" }));
}

// The shapes without an item: corner radius 6, line unit 1, glyphs on the
// frame's bottom edge.
TEST_F (CScoreItemDrawingTest, EnclosureShapesForPreviews)
{
    DrawEnclosureShape (1, { 10, 20, 30, 40 }, 2, false);
    DrawEnclosureShape (2, { 10, 20, 30, 40 }, 2, false);
    DrawEnclosureShape (4, { 10, 20, 30, 40 }, 2, true);
    DrawEnclosureShape (3, { 10, 20, 30, 40 }, 2, true);
    DrawEnclosureShape (99, { 10, 20, 30, 40 }, 2, true);
    EXPECT_EQ (TopLevelTexts(), (std::vector<std::string> {
                                    "DrawRoundedRect 10 20 30 40 6 2", "DrawEllipse 8 18 34 44 2",
                                    "DrawGlyph 10 60 165", "DrawGlyph 19 60 166", "DrawGlyph 29 60 166",
                                    "DrawGlyph 39 60 167" }));
}

// The font record goes to the artist with its size at the item's scale, cut
// to a whole number and held within 16 bits.
TEST_F (CScoreItemDrawingTest, SetFontScalesThePointSize)
{
    struct TCase
    {
        int scalePct;
        TFontInfo font;
        const char* expected;
    };
    const TCase cases[] = {
        { 0, { 1, 12, 1, 0 }, "SetFont 1 12 1 0" },
        { 150, { 2, 11, 2, 0 }, "SetFont 2 16 2 0" },
        { 255, { 0, 30000, 3, 0 }, "SetFont 0 32767 3 0" },
        { 255, { 0, -30000, 0, 0 }, "SetFont 0 -32768 0 0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        m_artist.Clear();
        MakeBarItem (0, 0, c.scalePct).SetFont (c.font);
        EXPECT_EQ (TopLevelTexts(), std::vector<std::string> { c.expected });
    }

    m_artist.Clear();
    MakeScoreItem().SetFont ({ 1, 9, 0, 0 });
    EXPECT_EQ (TopLevelTexts(), std::vector<std::string> { "SetFont 1 9 0 0" });
}
