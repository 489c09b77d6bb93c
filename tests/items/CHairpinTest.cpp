// Hairpins: the playback ramp and its turning over, the controller
// answers, geometry with the clamped end, drawing, handles, the drag and
// the "Crescendo" element.

#include "support/PlacementFixture.h"
#include "items/SpannerFixture.h"

#include "items/CHairpin.h"
#include "items/ItemLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "render/FontTable.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CScore.h"
#include "model/score/CBar.h"
#include "model/score/TChainView.h"
#include "notation/BeamLayout.h"
#include "notation/DragState.h"
#include "support/RawItems.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    using TValues = std::vector<int>;

    // A hairpin record of its own, a crescendo from slot 100 to slot 900 of
    // its measure.
    struct THairpinRecord
    {
        THairpinRecord() : bytes (RawItems::Record (HAIRPIN_OBJ, CHairpin::RECORD_LENGTH, 0, 100))
        {
            Item().m_endSlot = 900;
            Item().m_topVOffset = 60;
            Item().m_botVOffset = 60;
        }
        CHairpin& Item() { return reinterpret_cast<CHairpin&> (RawItems::Item (bytes)); }
        RawItems::TBytes bytes;
    };

    TValues ValuesOf (const CHairpin& h) { return TValues (std::begin (h.m_values), std::end (h.m_values)); }

    void SetValues (CHairpin& h, const TValues& values)
    {
        for (int i = 0; i < CHairpin::NUM_VALUES; ++i)
            h.m_values[i] = static_cast<std::int16_t> (values[static_cast<std::size_t> (i)]);
    }
}

TEST (HairpinTest, DefaultRampAndFlip)
{
    struct TCase
    {
        int type;
        bool isBoth;
        TValues defaults;
        TValues flipped;
    };
    const TCase cases[] = {
        { CHairpin::CRESCENDO, false, { 50, 60, 70, 80, 90, 100, 110 }, { 110, 100, 90, 80, 70, 60, 50 } },
        { CHairpin::DECRESCENDO, false, { 110, 100, 90, 80, 70, 60, 50 }, { 50, 60, 70, 80, 90, 100, 110 } },
        { CHairpin::CRESCENDO, true, { 50, 60, 70, 80, 70, 60, 50 }, { 80, 70, 60, 50, 60, 70, 80 } },
    };
    for (const TCase& c : cases)
    {
        THairpinRecord record;
        CHairpin& h = record.Item();
        h.m_hairpinType = static_cast<std::int16_t> (c.type);
        h.m_isBoth = c.isBoth ? 1 : 0;
        h.SetDefaultValues();
        EXPECT_EQ (ValuesOf (h), c.defaults) << c.type << c.isBoth;
        EXPECT_EQ (h.m_showDashes, 1);
        static_cast<CBarItem&> (h).Flip (false);
        EXPECT_EQ (ValuesOf (h), c.flipped) << c.type << c.isBoth;
        EXPECT_EQ (h.m_hairpinType, 1 - c.type);
    }
}

TEST (HairpinTest, Interpolation)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    h.m_isBoth = 1;
    h.SetDefaultValues();
    h.m_values[CHairpin::MIDDLE_VALUE] = 100;
    h.InterpolateValues();
    EXPECT_EQ (ValuesOf (h), (TValues { 50, 66, 83, 100, 84, 67, 50 }));

    h.m_isBoth = 0;
    SetValues (h, { 40, 0, 0, 0, 0, 0, 100 });
    h.InterpolateValues();
    EXPECT_EQ (ValuesOf (h), (TValues { 40, 50, 60, 70, 80, 90, 100 }));

    // Each value keeps its low byte as a signed byte.
    SetValues (h, { 0, 0, 0, 0, 0, 0, 300 });
    h.InterpolateValues();
    EXPECT_EQ (ValuesOf (h), (TValues { 0, 50, 100, -106, -56, -6, 44 }));
}

TEST (HairpinTest, ControllerAndVelocityAnswers)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    CBarItem& item = h;
    h.SetDefaultValues();
    h.SetCtrlNum (200);
    EXPECT_EQ (h.m_controller, 7);
    h.SetCtrlNum (11);
    EXPECT_EQ (h.m_controller, 11);

    h.m_playType = CHairpin::PLAY_VELOCITY;
    EXPECT_EQ (h.GetVelocityValue (3), 80);
    EXPECT_EQ (h.GetVelocityValue (7), -1);
    EXPECT_EQ (item.GetPlayController (0), -1);
    h.m_playType = CHairpin::PLAY_CONTROLLER;
    EXPECT_EQ (h.GetVelocityValue (3), -1);
    EXPECT_EQ (item.GetPlayController (0), 11);
    EXPECT_EQ (item.GetPlayControllerValue (6), 110);

    auto track = std::make_unique<CTrack>();
    track->SetVolumeControllerNumber (-1);
    h.UseTrackController (*track);
    EXPECT_EQ (h.m_playType, CHairpin::PLAY_VELOCITY);
    EXPECT_EQ (h.m_controller, 7);
    track->SetVolumeControllerNumber (11);
    h.UseTrackController (*track);
    EXPECT_EQ (h.m_playType, CHairpin::PLAY_CONTROLLER);
    EXPECT_EQ (h.m_controller, 11);
}

TEST (HairpinTest, TextIsCutOnCharacterBoundaries)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    // 30 ASCII bytes, then a two-byte character that would end at byte 32.
    const juce::String text = juce::String::repeatedString ("a", 30) + juce::String::fromUTF8 ("\xC3\xA9");
    h.SetText (text);
    EXPECT_EQ (h.GetText(), juce::String::repeatedString ("a", 30));
    EXPECT_EQ (h.m_text[CHairpin::TEXT_SIZE - 1], 0);
    EXPECT_EQ (h.m_text[30], 0);
}

TEST (HairpinTest, ElementWritesReadsAndWritesAgain)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    h.m_isBoth = 1;
    h.SetDefaultValues();
    h.m_values[3] = 100;
    h.m_dynamicType[CHairpin::MIDDLE_DYNAMIC] = 6;
    h.m_dynamicHOffset[CHairpin::MIDDLE_DYNAMIC] = -8;
    h.m_dynamicType[CHairpin::END_DYNAMIC] = 4;
    h.m_controller = 7;
    h.m_channelNum = 3;
    h.m_endBar = 1;
    h.m_startHOffset = 12;
    h.m_repelVOffset = -5;
    h.m_childOffsets[4] = 9;
    h.m_font = { 2, 10, 1, 0 };
    const RawItems::TBytes read = SpannerFixture::RereadXml (h, CHairpin::RECORD_LENGTH, "Crescendo");
    const auto& back = reinterpret_cast<const CHairpin&> (RawItems::Item (read));
    EXPECT_EQ (ValuesOf (back), ValuesOf (h));
    EXPECT_EQ (back.m_dynamicType[1], 6);
    EXPECT_EQ (back.m_dynamicHOffset[1], -8);
    EXPECT_EQ (back.m_dynamicType[2], 4);
    EXPECT_EQ (back.m_dynamicType[0], 0);
    EXPECT_EQ (back.m_childOffsets[4], 9);
    EXPECT_EQ (back.m_isBoth, 1);
    EXPECT_EQ (back.m_channelNum, 3);

    // A text hairpin keeps its dashes.
    THairpinRecord text;
    text.Item().m_useText = 1;
    text.Item().m_showDashes = 1;
    text.Item().SetText ("cresc.");
    text.Item().m_font = { 2, 10, 2, 0 };
    const RawItems::TBytes readText = SpannerFixture::RereadXml (text.Item(), CHairpin::RECORD_LENGTH, "Crescendo");
    const auto& backText = reinterpret_cast<const CHairpin&> (RawItems::Item (readText));
    EXPECT_EQ (backText.m_showDashes, 1);
    EXPECT_EQ (backText.m_useText, 1);
    EXPECT_EQ (backText.GetText(), "cresc.");
}

TEST (HairpinTest, ReadingOddElements)
{
    struct TCase
    {
        const char* xml;
        int useText;
        int fontId;
        int fontSize;
        int dynamics[3];
    };
    const TCase cases[] = {
        // an empty text clears useText; a font of size 0 is font 12 at 12
        { "<Crescendo useText=\"1\" text=\"\" font=\"Arial,0,0\"/>", 0, 12, 12, { 0, 0, 0 } },
        { "<Crescendo useText=\"0\" text=\"dim.\"/>", 1, 12, 12, { 0, 0, 0 } },
        // every child from the first "Dynamic" on is a dynamic; index 3 is ignored
        { "<Crescendo><Dynamic type=\"3\"/><Other index=\"2\" type=\"7\"/><Dynamic index=\"3\" type=\"9\"/></Crescendo>",
          0, 12, 12, { 3, 0, 7 } },
    };
    for (const TCase& c : cases)
    {
        THairpinRecord record;
        CHairpin& h = record.Item();
        h.SetLength (CHairpin::RECORD_LENGTH);
        h.ReadXml (*XmlText::Parse (c.xml));
        EXPECT_EQ (h.m_useText, c.useText) << c.xml;
        EXPECT_EQ (h.m_font.m_id, c.fontId) << c.xml;
        EXPECT_EQ (h.m_font.m_size, c.fontSize) << c.xml;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (h.m_dynamicType[i], c.dynamics[i]) << c.xml << i;
        EXPECT_EQ (h.m_length, CHairpin::RECORD_LENGTH);
    }
}

TEST (HairpinTest, EditActionMakesItCurrentForTheCommandRouter)
{
    static std::vector<int> commands;
    commands.clear();
    gItemLinks.doCommand = [] (int id) { commands.push_back (id); };
    CScore score;
    gScore = &score;
    THairpinRecord record;
    record.Item().EditAction();
    EXPECT_EQ (score.GetContext().m_pItem, &record.Item());
    gScore = nullptr;
    ResetItemLinks();
    EXPECT_EQ (commands, (std::vector<int> { 0x3309 }));
}

namespace
{
    class HairpinDrawingTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            LinkBar (0);
        }

        void TearDown() override
        {
            ResetHitState();
            gShiftDown = gAltDown = gCtrlDown = false;
            SpannerFixture::Test::TearDown();
        }

        // Draws the record and answers the thick lines (x0, y0, x1, y1, t).
        std::vector<CRecordingArtist::TCall> DrawnLines (CHairpin& h)
        {
            m_artist.Clear();
            h.Draw();
            return TopNamed ("DrawThickLine");
        }
    };
}

// A crescendo opens from its apex at the start; a decrescendo closes to its
// end; the end lies on the end slot.
TEST_F (HairpinDrawingTest, WedgeLines)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    const CHairpin::TGeometry g = h.GetGeometry();
    EXPECT_EQ (g.startX, ChainSlotToX (100));
    EXPECT_EQ (g.endX, ChainBarSlotToX (0, 900));
    EXPECT_LT (g.topY, g.centreY);
    EXPECT_GT (g.bottomY, g.centreY);

    const auto cresc = DrawnLines (h);
    ASSERT_EQ (cresc.size(), 2u) << m_artist.Dump();
    for (const auto& line : cresc)
    {
        EXPECT_EQ (line.m_args[0], g.startX);
        EXPECT_EQ (line.m_args[2], g.endX);
        EXPECT_GT (line.m_args[4], 0.0);
    }
    EXPECT_EQ (cresc[0].m_args[1], cresc[1].m_args[1]);   // one apex
    EXPECT_NE (cresc[0].m_args[3], cresc[1].m_args[3]);   // two open corners

    h.m_hairpinType = CHairpin::DECRESCENDO;
    const auto dim = DrawnLines (h);
    ASSERT_EQ (dim.size(), 2u);
    EXPECT_EQ (dim[0].m_args[0], g.endX);
}

// An end past the score's last measure is drawn to slot 1023 of the last
// measure and the record keeps it.
TEST_F (HairpinDrawingTest, EndPastTheLastMeasureIsClamped)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    h.m_endBar = 9;
    h.m_endHOffset = 40;
    m_artist.Clear();
    h.Draw();
    EXPECT_EQ (h.m_endBar, 3);
    EXPECT_EQ (h.m_endSlot, 1023);
    EXPECT_EQ (h.m_endHOffset, 0);
}

// A double hairpin with a middle dynamic leaves the dynamic's room in the
// middle; codes outside the mark table draw nothing.
TEST_F (HairpinDrawingTest, DoubleHairpinAndDynamics)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    h.m_isBoth = 1;
    h.m_dynamicType[CHairpin::MIDDLE_DYNAMIC] = 6;   // mf
    h.m_dynamicType[CHairpin::START_DYNAMIC] = 3;    // pp
    const auto lines = DrawnLines (h);
    ASSERT_EQ (lines.size(), 4u) << m_artist.Dump();
    const auto glyphs = TopNamed ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 2u);
    EXPECT_EQ (glyphs[0].m_args[2], 0xE52B);
    EXPECT_EQ (glyphs[1].m_args[2], 0xE52D);
    // the left half ends before the middle dynamic, the right one begins after it
    const double middleLeft = glyphs[1].m_args[0];
    const double middleRight = middleLeft + m_artist.GetGlyphWidth (0xE52D);
    EXPECT_LT (lines[0].m_args[2], middleLeft);
    EXPECT_GT (lines[2].m_args[0], middleRight);

    h.m_isBoth = 0;
    h.m_dynamicType[CHairpin::START_DYNAMIC] = 17;
    h.m_dynamicType[CHairpin::MIDDLE_DYNAMIC] = 0;
    h.m_dynamicType[CHairpin::END_DYNAMIC] = -2;
    DrawnLines (h);
    EXPECT_TRUE (TopNamed ("DrawGlyph").empty()) << m_artist.Dump();
}

// A text hairpin draws its text and dashes of the dash's width up to its end.
TEST_F (HairpinDrawingTest, TextWithDashes)
{
    // A measure wide enough for dashes after the text.
    m_score.GetBar (0)->m_width = 6000;
    THairpinRecord record;
    CHairpin& h = record.Item();
    h.m_useText = 1;
    h.m_showDashes = 1;
    h.SetText ("cresc.");
    const auto dashes = DrawnLines (h);
    const auto texts = TopNamed ("TextLeft");
    ASSERT_EQ (texts.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (texts[0].m_text, "cresc.");
    ASSERT_GT (dashes.size(), 3u);
    const CHairpin::TGeometry g = h.GetGeometry();
    EXPECT_LE (dashes.back().m_args[2], g.endX);
    EXPECT_EQ (dashes[1].m_args[0] - dashes[0].m_args[0], 2 * (dashes[0].m_args[2] - dashes[0].m_args[0]));

    h.m_showDashes = 0;
    EXPECT_TRUE (DrawnLines (h).empty());
}

// The start and end handles, the inside of the wedge, and nothing outside.
TEST_F (HairpinDrawingTest, HitTest)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    CBarItem& item = h;
    const CHairpin::TGeometry g = h.GetGeometry();
    struct TCase
    {
        juce::Point<int> point;
        bool hit;
        int part;
    };
    const TCase cases[] = {
        { { g.startX, g.centreY }, true, 0 },
        { { g.endX, g.topY }, true, 100 },
        { { g.endX, g.centreY }, true, 100 },
        { { (g.startX + g.endX) / 2, g.centreY }, true, WHOLE_ITEM_PART },
        { { (g.startX + g.endX) / 2, g.topY - 2 }, false, 0 },
        { { g.endX + 40, g.centreY }, false, 0 },
    };
    for (const TCase& c : cases)
    {
        gHitPart = 0;
        EXPECT_EQ (item.HitTestPart (c.point), c.hit) << c.point.toString();
        if (c.hit)
        {
            EXPECT_EQ (gHitPart, c.part) << c.point.toString();
        }
    }
}

// The drag: a crescendo's closed start moves the centre and widens the
// other way, the opening never turns inside out, the whole item carries
// both totals; in a part score an end's horizontal move is added once.
TEST_F (HairpinDrawingTest, Drag)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    CBarItem& item = h;
    TDragInfo vertical;
    vertical.unitDelta[1] = 10;
    gHitPart = 0;
    item.BeginDrag (TDragInfo {});
    item.MoveTo (vertical);
    EXPECT_EQ (h.m_vOffset, 10);
    EXPECT_EQ (h.m_topVOffset, 70);
    EXPECT_EQ (h.m_botVOffset, 50);

    vertical.unitDelta[1] = 100;   // an open start closed past its centre swaps the opening round
    h.m_hairpinType = CHairpin::DECRESCENDO;
    item.MoveTo (vertical);
    EXPECT_EQ (h.m_topVOffset, 50);
    EXPECT_EQ (h.m_botVOffset, 30);

    TDragInfo across;
    across.bHorizontal = true;
    across.unitDelta[0] = 32;
    gHitPart = WHOLE_ITEM_PART;
    item.MoveTo (across);
    EXPECT_EQ (gSpanStartDrag, 32);
    EXPECT_EQ (gSpanEndDrag, 32);
    EXPECT_EQ (h.GetGeometry().startX, ChainSlotToX (100) + static_cast<int> (gCurStaff->Scale (32.0f, 0) * 0.0625f));

    CScore* parent = gChainScore->m_pParent;
    gChainScore->m_pParent = gChainScore;   // drawn as a part score
    gHitPart = 100;
    item.MoveTo (across);
    gChainScore->m_pParent = parent;
    EXPECT_EQ (h.m_childOffsets[2], 32);
}

// The seven playback points run from the hairpin's clock to its end slot's
// clock, the end measure counted after the measures passed.
TEST_F (HairpinDrawingTest, PlaybackRange)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    h.SetDefaultValues();
    h.m_endBar = 1;
    h.m_endSlot = 0;
    int start = 0;
    int end = 0;
    int values[7] = {};
    int clocks[7] = {};
    ASSERT_TRUE (h.GetPlaybackRange (start, end, values, clocks));
    const int barLength = gChainScore->GetBar (0)->GetLength();
    EXPECT_EQ (start, 0);
    EXPECT_EQ (end, barLength + gChainScore->GetBar (1)->PosToClock (0));
    EXPECT_EQ (clocks[0], start);
    EXPECT_EQ (clocks[6], end);
    EXPECT_EQ (clocks[3], end / 2);
    EXPECT_EQ (values[6], 110);
}

// Older files: the font id through the file's font table (an id it does
// not name is the fallback font), sizes before 5.0 at 0.7.
TEST (HairpinTest, OldFonts)
{
    TFontStorage entry;
    entry.m_id = 5;
    std::strcpy (entry.m_name, "No Such Font Here");
    const TFontStorage table[] = { entry };
    const std::pair<int, int> cases[] = { { 1279, 7 }, { 1280, 10 } };
    for (const auto& [version, size] : cases)
    {
        THairpinRecord record;
        CHairpin& h = record.Item();
        h.m_font = { 5, 10, 2, 0 };
        gFileVersion = version;
        static_cast<CBarItem&> (h).ConvertOldFont (table);
        gFileVersion = 0;
        EXPECT_EQ (h.m_font.m_size, size) << version;
        EXPECT_EQ (h.m_font.m_id, gFallbackFont.m_id) << version;
        EXPECT_EQ (h.m_font.m_style, 2);
    }
}

// Older records: before 768 a muted hairpin with four values in the old
// steps (reversed for a decrescendo) and the old play codes; before 1024
// those four spread over seven; a text hairpin without its text gets one.
TEST (HairpinTest, OldRecords)
{
    struct TCase
    {
        int version;
        int type;
        int playType;
        TValues values;
        int newPlayType;
        int controller;
        bool muted;
    };
    const TCase cases[] = {
        { 700, CHairpin::DECRESCENDO, 2, {}, CHairpin::PLAY_CONTROLLER, 1, true },
        { 700, CHairpin::CRESCENDO, 1, {}, CHairpin::PLAY_VELOCITY, 7, true },
        { 1000, CHairpin::CRESCENDO, 0, { 40, 60, 61, 100, 0, 0, 0 }, CHairpin::PLAY_VELOCITY, 0, false },
    };
    for (const TCase& c : cases)
    {
        THairpinRecord record;
        CHairpin& h = record.Item();
        h.m_hairpinType = static_cast<std::int16_t> (c.type);
        h.m_playType = static_cast<std::int16_t> (c.playType);
        h.m_dynamicType[0] = 3;
        h.m_hasDash = 1;
        h.m_repelHOffset = 9;
        if (! c.values.empty())
            SetValues (h, c.values);
        static_cast<CBarItem&> (h).ConvertOldVersion (c.version, 0);
        EXPECT_EQ (h.m_playType, c.newPlayType) << c.version;
        EXPECT_EQ (h.m_controller, c.controller) << c.version;
        EXPECT_EQ (h.IsMuted(), c.muted) << c.version;
        EXPECT_EQ (h.m_dynamicType[0], 0);
        EXPECT_EQ (h.m_hasDash, 0);
        EXPECT_EQ (h.m_repelHOffset, 0);
    }
    THairpinRecord old;
    old.Item().m_hairpinType = CHairpin::DECRESCENDO;
    static_cast<CBarItem&> (old.Item()).ConvertOldVersion (700, 0);
    EXPECT_EQ (ValuesOf (old.Item()), (TValues { 110, 100, 90, 80, 70, 60, 50 }));
    THairpinRecord spread;
    SetValues (spread.Item(), { 40, 60, 61, 100, 0, 0, 0 });
    static_cast<CBarItem&> (spread.Item()).ConvertOldVersion (1000, 0);
    EXPECT_EQ (ValuesOf (spread.Item()), (TValues { 40, 50, 60, 61, 61, 81, 100 }));

    for (const auto& [type, text] : { std::pair<int, const char*> { 0, "cresc." }, { 1, "decresc." } })
    {
        THairpinRecord textual;
        textual.Item().m_hairpinType = static_cast<std::int16_t> (type);
        textual.Item().m_useText = 1;
        static_cast<CBarItem&> (textual.Item()).ConvertOldVersion (1300, 0);
        EXPECT_EQ (textual.Item().GetText(), text);
    }
}

// An old body of a current binary file: the flag byte's fields from its
// top bit down, offsets rescaled (the centre less 400), end bar and slot,
// seven value bytes, the font, a text of one byte per character (cut to
// whole characters) and the three dynamics; dashes on.
TEST (HairpinTest, OldBody)
{
    std::vector<std::uint8_t> body (78, 0);
    body[0] = 0x6B;           // decrescendo, text, no dash, double, play code 1, all voices
    body[1] = 11;
    body[3] = 120;            // centre: 500 - 400
    body[5] = 24;             // top: 100
    body[7] = 48;             // bottom: 200
    body[9] = 1;              // end bar
    body[10] = 0x03;          // end slot 1000
    body[11] = 0xE8;
    for (int k = 0; k < 7; ++k)
        body[static_cast<std::size_t> (16 + k)] = static_cast<std::uint8_t> (100 - 5 * k);
    body[25] = 2;             // font 2 at 10, italic
    body[27] = 10;
    body[28] = 2;
    for (int i = 0; i < 31; ++i)
        body[static_cast<std::size_t> (30 + i)] = 0xE9;   // "é" × 31: 62 bytes of UTF-8
    body[62] = 4;
    body[64] = 7;
    gFileVersion = 1100;
    THairpinRecord record;
    CHairpin& h = record.Item();
    CBinStream stream (std::make_unique<juce::MemoryInputStream> (body.data(), body.size(), false));
    static_cast<CBarItem&> (h).ReadMacBody (stream, CHairpin::RECORD_LENGTH);
    gFileVersion = 0;
    EXPECT_EQ (h.m_hairpinType, CHairpin::DECRESCENDO);
    EXPECT_EQ (h.m_useText, 1);
    EXPECT_EQ (h.m_hasDash, 0);
    EXPECT_EQ (h.m_isBoth, 1);
    EXPECT_EQ (h.m_allVoices, 1);
    EXPECT_EQ (h.m_playType, 1);
    EXPECT_EQ (h.m_controller, 11);
    EXPECT_EQ (h.m_vOffset, 100);
    EXPECT_EQ (h.m_topVOffset, 100);
    EXPECT_EQ (h.m_botVOffset, 200);
    EXPECT_EQ (h.m_endBar, 1);
    EXPECT_EQ (h.m_endSlot, 1000);
    EXPECT_EQ (ValuesOf (h), (TValues { 100, 95, 90, 85, 80, 75, 70 }));
    EXPECT_EQ (h.m_font.m_id, 2);
    EXPECT_EQ (h.m_font.m_size, 10);
    EXPECT_EQ (h.GetText().length(), 15);
    EXPECT_EQ (h.m_dynamicType[0], 4);
    EXPECT_EQ (h.m_dynamicType[2], 7);
    EXPECT_EQ (h.m_showDashes, 1);
    EXPECT_TRUE (stream.IsAtEnd());
}

// The pen is the engraver's hairpin thickness through the staff, 1.75 times
// as thick under the groove font set.
TEST_F (HairpinDrawingTest, LineThickness)
{
    THairpinRecord record;
    const double plain = DrawnLines (record.Item())[0].m_args[4];
    EXPECT_FLOAT_EQ (plain, gCurStaff->PageToViewScaled (16, 0));
    gRaziroFontSetActive = true;
    const double groove = DrawnLines (record.Item())[0].m_args[4];
    gRaziroFontSetActive = false;
    EXPECT_FLOAT_EQ (groove, gCurStaff->PageToViewScaled (28, 0));
}

// The outline of a wedge is its apex and open corners; a hairpin with a
// dynamic is outlined by its box. A rectangle over one line of the wedge
// meets it, one inside the opening does not.
TEST_F (HairpinDrawingTest, OutlineAndRectangles)
{
    THairpinRecord record;
    CHairpin& h = record.Item();
    const CHairpin::TGeometry g = h.GetGeometry();
    juce::Point<int> corners[4];
    ASSERT_EQ (h.GetOutline (corners), 3);
    EXPECT_EQ (corners[0], juce::Point<int> (g.startX, g.centreY));
    EXPECT_EQ (corners[1], juce::Point<int> (g.endX, g.topY));
    EXPECT_EQ (corners[2], juce::Point<int> (g.endX, g.bottomY));
    EXPECT_TRUE (h.OverlapsRect ({ g.endX - 2, g.topY - 2, 4, 4 }));
    EXPECT_FALSE (h.OverlapsRect ({ g.endX - 6, g.centreY - 1, 3, 2 }));
    h.m_dynamicType[CHairpin::END_DYNAMIC] = 7;
    EXPECT_EQ (h.GetOutline (corners), 4);
    EXPECT_TRUE (h.OverlapsRect ({ g.endX - 6, g.centreY - 1, 3, 2 }));
}

namespace
{
    class HairpinPlacementTest : public PlacementFixture::Test
    {
    };
}

// A hairpin dropped on another track keeps its centre line where the box
// showed it; its vOffset is then counted from that staff's dynamics line,
// not its old staff's, and it takes the track's volume controller.
TEST_F (HairpinPlacementTest, CentreLineFromTheTargetStaffsDynamicsLine)
{
    m_score.GetTrack (1)->SetVolumeControllerNumber (11);
    CLine& line = *m_score.GetLine (0);
    line.GetStaff (0)->m_dynamicOffsets[0] = 0;
    line.GetStaff (1)->m_dynamicOffsets[0] = 200;
    THairpinRecord record;
    record.Item().SetDefaultValues();
    record.Item().m_endSlot = 600;
    record.Item().m_vOffset = 300;
    record.Item().m_topVOffset = 100;
    record.Item().m_botVOffset = 100;
    auto& item = static_cast<CHairpin&> (Put (record.bytes, 0, 0));
    juce::Rectangle<int> seen;
    item.GetBounds (seen);
    const int centreBelowTop = item.GetGeometry().centreY - seen.getY();
    ASSERT_GT (centreBelowTop, 0);
    const juce::Point<int> from = OnStaff (0, 0, 100);
    const juce::Point<int> to = OnStaff (1, 1, 100);
    const juce::Rectangle<int> target = seen.translated (to.x - from.x, to.y - from.y);

    CBarItem* placed = PlaceBox (item, target, 1, 1);
    ASSERT_NE (placed, nullptr);
    ASSERT_EQ (Live (1, 1).size(), 1u);
    auto& hairpin = static_cast<CHairpin&> (*placed);
    m_score.GetTrkBar (1, 1)->LinkChain();
    EXPECT_NEAR (hairpin.GetGeometry().centreY, target.getY() + centreBelowTop, 1);
    // The same height below its staff, 200 units nearer its line (within
    // the units of one view unit).
    const float unit = 100.0f / line.GetStaff (1)->GetFontSize (0);
    EXPECT_NEAR (hairpin.m_vOffset, 300 + 0 - 200, unit + 1.0f);
    EXPECT_EQ (hairpin.m_playType, CHairpin::PLAY_CONTROLLER);
    EXPECT_EQ (hairpin.m_controller, 11);
}

// Points given right to left turn a crescendo over into a decrescendo with
// its values and its start and end dynamics exchanged, placed left to right.
TEST_F (HairpinPlacementTest, PointsRightToLeftTurnItOver)
{
    THairpinRecord record;
    record.Item().SetDefaultValues();
    record.Item().m_dynamicType[CHairpin::START_DYNAMIC] = 4;
    record.Item().m_dynamicType[CHairpin::END_DYNAMIC] = 7;
    CBarItem& item = Put (record.bytes, 0, 1);
    TScoreContext start = At (OnStaff (0, 1, 800));
    TScoreContext end = At (OnStaff (0, 1, 200));
    TDropState drop;
    drop.m_bar = 1;
    CBarItem* placed = item.PlaceAt (start, end, drop);
    ASSERT_NE (placed, nullptr);
    const auto& hairpin = static_cast<const CHairpin&> (*placed);
    EXPECT_EQ (hairpin.m_hairpinType, CHairpin::DECRESCENDO);
    EXPECT_EQ (ValuesOf (hairpin), (TValues { 110, 100, 90, 80, 70, 60, 50 }));
    EXPECT_EQ (hairpin.m_dynamicType[CHairpin::START_DYNAMIC], 7);
    EXPECT_EQ (hairpin.m_dynamicType[CHairpin::END_DYNAMIC], 4);
    EXPECT_EQ (hairpin.m_endBar, 0);
    EXPECT_LT (hairpin.GetSlot(), 400);
    EXPECT_GT (hairpin.m_endSlot, 600);
}
