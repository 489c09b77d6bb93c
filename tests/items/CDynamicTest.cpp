// Dynamics: the mark table, the playback answers and setters, and the
// "Dynamic" element.

#include "support/PlacementFixture.h"
#include "items/SpannerFixture.h"

#include "items/CDynamic.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // A dynamic record of its own.
    struct TDynamicRecord
    {
        TDynamicRecord() : bytes (RawItems::Record (DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, 200, 1, 3)) {}
        CDynamic& Item() { return reinterpret_cast<CDynamic&> (RawItems::Item (bytes)); }
        RawItems::TBytes bytes;
    };
}

TEST (DynamicTest, MarkTable)
{
    ASSERT_NE (CDynamic::GetMark (0), nullptr);
    EXPECT_EQ (CDynamic::GetMark (0)->glyph, U'\uE529');
    EXPECT_EQ (CDynamic::GetMark (4)->above, 11);
    EXPECT_EQ (CDynamic::GetMark (5)->above, 17);
    EXPECT_EQ (CDynamic::GetMark (15)->glyph, U'\uE537');
    EXPECT_EQ (CDynamic::GetMark (15)->below, 7);
    EXPECT_EQ (CDynamic::GetMark (16)->glyph, U'\uE538');   // sfpp
    for (int index : { -1, CDynamic::NUM_MARKS, 40 })
        EXPECT_EQ (CDynamic::GetMark (index), nullptr) << index;

    int fMarks = 0;
    for (int i = 0; i < CDynamic::NUM_MARKS; ++i)
        fMarks += CDynamic::BeginsWithF (i) ? 1 : 0;
    EXPECT_EQ (fMarks, 8);   // f, ff, fff, ffff, fz, fp, fffff, ffffff
    EXPECT_TRUE (CDynamic::BeginsWithF (14));   // fp
    EXPECT_FALSE (CDynamic::BeginsWithF (5));   // mf
    EXPECT_FALSE (CDynamic::BeginsWithF (20));
}

TEST (DynamicTest, PlaybackAnswersAndSetters)
{
    TDynamicRecord record;
    CDynamic& d = record.Item();
    CBarItem& item = d;
    d.m_value = 90;
    d.m_ctrl = 11;

    d.m_playType = CDynamic::PLAY_VELOCITY;
    EXPECT_EQ (item.GetPlayVelocity(), 90);
    EXPECT_EQ (item.GetPlayController (0), -1);
    EXPECT_EQ (item.GetPlayControllerValue (0), -1);
    d.m_playType = CDynamic::PLAY_CONTROLLER;
    EXPECT_EQ (item.GetPlayVelocity(), -1);
    EXPECT_EQ (item.GetPlayController (0), 11);
    EXPECT_EQ (item.GetPlayControllerValue (0), 90);

    const int ctrlCases[][2] = { { 10, 10 }, { 127, 127 }, { 128, 7 }, { 300, 7 }, { -5, 7 } };
    for (const auto& c : ctrlCases)
    {
        d.SetData1 (c[0]);
        EXPECT_EQ (d.m_ctrl, c[1]) << c[0];
    }
    const int valueCases[][2] = { { -1, 0 }, { 0, 0 }, { 64, 64 }, { 200, 127 } };
    for (const auto& c : valueCases)
    {
        d.SetData2 (c[0]);
        EXPECT_EQ (d.m_value, c[1]) << c[0];
    }
    item.SetValue (0x1F0);
    EXPECT_EQ (item.GetValue(), 0xF0);

    item.SetOptionFlag (true);
    EXPECT_EQ (d.m_allVoices, 1);
    EXPECT_TRUE (item.GetOptionFlag());
    item.Repel (3, -4);
    item.Repel (2, 1);
    EXPECT_EQ (d.m_repelHOffset, 5);
    EXPECT_EQ (d.m_repelVOffset, -3);
    item.ClearRepel();
    EXPECT_EQ (d.m_repelHOffset, 0);
    EXPECT_EQ (d.m_repelVOffset, 0);
}

TEST (DynamicTest, ChildOffsetAndVoiceConversion)
{
    TDynamicRecord part;
    TDynamicRecord main;
    part.Item().m_childOffset[0] = 40;
    part.Item().m_childOffset[1] = -16;
    main.Item().CopyChildOffset (&part.Item());
    EXPECT_EQ (main.Item().m_childOffset[0], 40);
    EXPECT_EQ (main.Item().m_childOffset[1], -16);
    main.Item().CopyChildOffset (nullptr);
    EXPECT_EQ (main.Item().m_childOffset[0], 0);
    EXPECT_EQ (main.Item().m_childOffset[1], 0);

    auto track = std::make_unique<CTrack>();
    track->m_voices[2].channel = 9;
    const int cases[][2] = { { 0, 0 }, { 3, 10 }, { 9, 9 } };   // none, voice 3, out of range
    for (const auto& c : cases)
    {
        main.Item().m_channelNum = static_cast<std::int16_t> (c[0]);
        main.Item().ConvertVoiceSlot (*track);
        EXPECT_EQ (main.Item().m_channelNum, c[1]) << c[0];
    }
}

TEST (DynamicTest, ElementWritesReadsAndWritesAgain)
{
    TDynamicRecord record;
    CDynamic& d = record.Item();
    d.m_index = 5;
    d.m_value = 80;
    d.m_ctrl = 7;
    d.m_hOffset = -12;
    d.m_repelVOffset = 4;
    d.m_opaque = 1;
    d.m_allVoices = 1;
    d.m_channelNum = 2;
    d.m_childOffset[1] = 30;
    d.SetEnclType (CDynamic::ENCLOSURE_PARENS);
    d.m_centred = 1;

    juce::XmlElement first ("Dynamic");
    d.WriteXml (first);
    EXPECT_EQ (first.getStringAttribute ("childOffset"), "0,30");
    TDynamicRecord back;
    back.Item().ReadXml (first);
    // parentheses and the centred flag survive the round trip
    EXPECT_EQ (back.Item().m_enclosure, CDynamic::ENCLOSURE_PARENS);
    EXPECT_EQ (back.Item().m_centred, 1);
    EXPECT_EQ (back.Item().m_childOffset[1], 30);
    juce::XmlElement second ("Dynamic");
    back.Item().WriteXml (second);
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));

    // An older file: no controller, the channel as a voice number, no
    // enclosure or centred flag.
    auto old = XmlText::Parse ("<Dynamic clock=\"0\" slot=\"10\" playType=\"1\" index=\"3\" value=\"60\""
                               " channelNum=\"1\" voiceNum=\"4\" opaque=\"yes\"/>");
    TDynamicRecord read;
    read.Item().m_enclosure = 1;
    read.Item().m_centred = 1;
    read.Item().ReadXml (*old);
    EXPECT_EQ (read.Item().m_ctrl, 7);
    EXPECT_EQ (read.Item().m_channelNum, 4);
    EXPECT_EQ (read.Item().m_opaque, 1);
    EXPECT_EQ (read.Item().m_allVoices, 0);
    EXPECT_EQ (read.Item().m_enclosure, 0);
    EXPECT_EQ (read.Item().m_centred, 0);
    EXPECT_EQ (read.Item().m_length, CDynamic::RECORD_LENGTH);
}

namespace
{
    class DynamicDrawingTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            LinkBar (0);
        }

        // Draws the record and answers the glyph calls (x, y, code).
        std::vector<CRecordingArtist::TCall> DrawnGlyphs (CDynamic& d)
        {
            m_artist.Clear();
            d.Draw();
            return m_artist.Named ("DrawGlyph");
        }
    };

    // The gap between the left parenthesis's right edge and the glyph.
    double LeftParenGap (const std::vector<CRecordingArtist::TCall>& glyphs, double parenWidth)
    {
        return glyphs[0].m_args[0] - (glyphs[1].m_args[0] + parenWidth);
    }
}

// Outside the table a mark draws nothing and measures an empty box.
TEST_F (DynamicDrawingTest, MarkOutsideTheTableDrawsNothing)
{
    TDynamicRecord record;
    record.Item().m_index = CDynamic::NUM_MARKS;
    record.Item().m_opaque = 1;
    m_artist.Clear();
    record.Item().Draw();
    EXPECT_TRUE (m_artist.m_calls.empty()) << m_artist.Dump();
    juce::Rectangle<int> box;
    record.Item().GetBounds (box);
    EXPECT_TRUE (box.isEmpty());
}

// The glyph is centred on its position, 50/16 units right of the slot
// unless centred; the f-marks' box has extra room on the left.
TEST_F (DynamicDrawingTest, GlyphAndBox)
{
    TDynamicRecord record;
    CDynamic& d = record.Item();
    d.m_index = 3;   // p
    d.m_centred = 1;
    const auto centred = DrawnGlyphs (d);
    ASSERT_EQ (centred.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (centred[0].m_args[2], 0xE520);
    const double width = m_artist.GetGlyphWidth (0xE520);
    EXPECT_EQ (centred[0].m_args[0], ChainSlotToX (d.m_slot) - static_cast<int> (width) / 2);

    d.m_centred = 0;
    const auto shifted = DrawnGlyphs (d);
    EXPECT_GT (shifted[0].m_args[0], centred[0].m_args[0]);

    juce::Rectangle<int> soft;
    d.GetBounds (soft);
    d.m_index = 6;   // f
    juce::Rectangle<int> loud;
    d.GetBounds (loud);
    EXPECT_LT (loud.getY(), soft.getY());          // f-marks stand higher
    EXPECT_EQ (loud.getBottom(), soft.getBottom());
    EXPECT_LT (loud.getX(), soft.getX());          // and have room on the left
}

// Parentheses: the left one closer to mf than to f, the right one after
// the glyph.
TEST_F (DynamicDrawingTest, ParenthesesByMarkClass)
{
    TDynamicRecord record;
    CDynamic& d = record.Item();
    d.SetEnclType (CDynamic::ENCLOSURE_PARENS);
    const double parenWidth = m_artist.GetGlyphWidth (0xE092);

    d.m_index = 5;   // mf
    const auto mf = DrawnGlyphs (d);
    ASSERT_EQ (mf.size(), 3u) << m_artist.Dump();
    EXPECT_EQ (mf[1].m_args[2], 0xE092);
    EXPECT_EQ (mf[2].m_args[2], 0xE093);
    EXPECT_GT (mf[2].m_args[0], mf[0].m_args[0] + m_artist.GetGlyphWidth (0xE52D));

    d.m_index = 6;   // f
    const auto f = DrawnGlyphs (d);
    ASSERT_EQ (f.size(), 3u);
    EXPECT_LT (LeftParenGap (mf, parenWidth), LeftParenGap (f, parenWidth));
}

// A drag in the main score carries the mark across until the drop and
// moves it up or down at once; in a part score it keeps the whole move in
// the child offset.
TEST_F (DynamicDrawingTest, Drag)
{
    TDynamicRecord record;
    CDynamic& d = record.Item();
    d.m_index = 3;
    CBarItem& item = d;
    const juce::Point<int> before = d.GetMarkPosition();

    item.BeginDrag (TDragInfo {});
    TDragInfo step;
    step.unitDelta[0] = 64;
    step.unitDelta[1] = -20;
    item.MoveTo (step);
    item.MoveTo (step);
    EXPECT_EQ (d.m_hOffset, 0);
    EXPECT_EQ (d.m_vOffset, -40);
    EXPECT_EQ (gDragDisplacementH, 128);
    EXPECT_GT (d.GetMarkPosition().x, before.x);
    TDynamicRecord other;   // another dynamic is not carried
    other.Item().m_index = 3;
    EXPECT_EQ (other.Item().GetMarkPosition().x, before.x);
    ResetHitState();
    EXPECT_EQ (d.GetMarkPosition().x, before.x);

    CScore* parent = gChainScore->m_pParent;
    gChainScore->m_pParent = gChainScore;   // drawn as a part score
    d.m_vOffset = 0;
    item.BeginDrag (TDragInfo {});
    item.MoveTo (step);
    gChainScore->m_pParent = parent;
    EXPECT_EQ (d.m_childOffset[0], 64);
    EXPECT_EQ (d.m_childOffset[1], -20);
    EXPECT_EQ (d.m_vOffset, 0);
    EXPECT_EQ (gDragDisplacementH, 0);
}

// A double-click hands "Edit Dynamic" to the command router.
TEST (DynamicTest, EditActionGoesToTheCommandRouter)
{
    static std::vector<int> commands;
    commands.clear();
    gItemLinks.doCommand = [] (int id) { commands.push_back (id); };
    TDynamicRecord record;
    record.Item().EditAction();
    ResetItemLinks();
    EXPECT_EQ (commands, (std::vector<int> { 13059 }));
}

// The track's volume controller, or velocities when it has none.
TEST (DynamicTest, PlaybackFromTheTrack)
{
    auto track = std::make_unique<CTrack>();
    TDynamicRecord record;
    CDynamic& d = record.Item();
    track->SetVolumeControllerNumber (11);
    d.SetPlaybackFromTrack (*track);
    EXPECT_EQ (d.m_playType, CDynamic::PLAY_CONTROLLER);
    EXPECT_EQ (d.m_ctrl, 11);
    track->SetVolumeControllerNumber (-1);
    d.SetPlaybackFromTrack (*track);
    EXPECT_EQ (d.m_playType, CDynamic::PLAY_VELOCITY);
    EXPECT_EQ (d.m_ctrl, 7);
}

// Nudging onto a box reaches its left edge and top; a box the mark cannot
// reach (no staff to measure on) ends the walk after its bound instead of
// running for ever.
TEST_F (DynamicDrawingTest, NudgeOntoABoxEnds)
{
    TDynamicRecord record;
    CDynamic& d = record.Item();
    d.m_index = 6;
    juce::Rectangle<int> start;
    d.GetBounds (start);
    const juce::Rectangle<int> target = start.translated (7, -5);
    EXPECT_TRUE (d.NudgeOntoBox (target));
    juce::Rectangle<int> now;
    d.GetBounds (now);
    EXPECT_EQ (now.getX(), target.getX());
    EXPECT_EQ (now.getY(), target.getY());
    EXPECT_GT (d.m_hOffset, 0);
    EXPECT_LT (d.m_vOffset, 0);

    const CStaff* staff = gCurStaff;
    gCurStaff = nullptr;
    d.m_hOffset = 0;
    EXPECT_FALSE (d.NudgeOntoBox (target.translated (50, 0)));
    gCurStaff = const_cast<CStaff*> (staff);
    EXPECT_EQ (d.m_hOffset, CDynamic::MAX_NUDGE_STEPS);
}

// A mark dragged across its measure and dropped there keeps the box seen at
// the drop; the drag's displacement is spent.
TEST_F (DynamicDrawingTest, DropKeepsTheBoxSeen)
{
    TDynamicRecord record;
    record.Item().m_index = 3;
    CTrkBar& trkBar = TrkBar (0, 0);
    auto* d = static_cast<CDynamic*> (trkBar.InsertItem (record.Item(), false));
    ASSERT_NE (d, nullptr);
    LinkBar (0);
    CBarItem& item = *d;
    item.BeginDrag (TDragInfo {});
    TDragInfo step;
    step.unitDelta[0] = 640;
    item.MoveTo (step);
    juce::Rectangle<int> seen;
    d->GetBounds (seen);

    TDropState drop;
    drop.m_pending = true;
    drop.m_bar = 0;
    drop.m_track = 0;
    drop.m_clock = 480;
    item.Drop (drop);
    ASSERT_EQ (drop.m_pItem, d);
    EXPECT_EQ (gDragDisplacementH, 0);
    EXPECT_EQ (gDraggedItem, nullptr);
    juce::Rectangle<int> placed;
    d->GetBounds (placed);
    EXPECT_EQ (placed.getX(), seen.getX());
}

// Older records: before 768 the old play codes become velocity or a
// controller (0 and 1 volume, 2 modulation, 3 expression); before 1026
// (1026 before release 7) a mark after code 12 moves up one, once.
TEST (DynamicTest, OldRecords)
{
    struct TCase
    {
        int version;
        int build;
        int playType;
        int index;
        int newPlayType;
        int ctrl;
        int newIndex;
    };
    const TCase cases[] = {
        { 700, 0, 0, 3, CDynamic::PLAY_CONTROLLER, 7, 3 },
        { 700, 0, 1, 3, CDynamic::PLAY_VELOCITY, 7, 3 },
        { 700, 0, 2, 3, CDynamic::PLAY_CONTROLLER, 1, 3 },
        { 700, 0, 3, 3, CDynamic::PLAY_CONTROLLER, 11, 3 },
        { 1000, 0, 0, 13, CDynamic::PLAY_VELOCITY, 5, 14 },
        { 1026, 6, 0, 13, CDynamic::PLAY_VELOCITY, 5, 14 },
        { 1026, 7, 0, 13, CDynamic::PLAY_VELOCITY, 5, 13 },
        { 1000, 0, 0, 12, CDynamic::PLAY_VELOCITY, 5, 12 },
    };
    for (const TCase& c : cases)
    {
        TDynamicRecord record;
        CDynamic& d = record.Item();
        d.m_playType = static_cast<std::int16_t> (c.playType);
        d.m_index = static_cast<std::int16_t> (c.index);
        d.m_ctrl = 5;
        gFileVersion = c.version;
        static_cast<CBarItem&> (d).ConvertOldVersion (c.version, c.build);
        gFileVersion = 0;
        EXPECT_EQ (d.m_playType, c.newPlayType) << c.version << " " << c.playType;
        EXPECT_EQ (d.m_ctrl, c.ctrl) << c.version << " " << c.playType;
        EXPECT_EQ (d.m_index, c.newIndex) << c.version << " " << c.index;
    }
}

// An old body: offsets rescaled (vertical less 400, horizontal plus 75),
// the flag byte's fields from its top bit down, the value, controller and
// channel; before 1024 six bytes whose play codes all become velocities.
TEST (DynamicTest, OldBody)
{
    struct TCase
    {
        int version;
        std::vector<std::uint8_t> body;
        int playType;
        int ctrl;
        int channel;
    };
    // o = 120, flags: all voices, play code 2, opaque, mark 5; value 90; h = 24
    const TCase cases[] = {
        { 1100, { 0, 120, 0xB5, 90, 0, 24, 11, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 1, 11, 3 },
        { 1000, { 0, 120, 0xB5, 90, 0, 24 }, 0, 1, 0 },
    };
    for (const TCase& c : cases)
    {
        TDynamicRecord record;
        CDynamic& d = record.Item();
        d.m_length = CDynamic::RECORD_LENGTH;
        gFileVersion = c.version;
        CBinStream stream (std::make_unique<juce::MemoryInputStream> (c.body.data(), c.body.size(), false));
        static_cast<CBarItem&> (d).ReadMacBody (stream, CDynamic::RECORD_LENGTH);
        gFileVersion = 0;
        EXPECT_EQ (d.m_vOffset, 500 - 400) << c.version;
        EXPECT_EQ (d.m_hOffset, 100 + 75) << c.version;
        EXPECT_EQ (d.m_allVoices, 1);
        EXPECT_EQ (d.m_opaque, 1);
        EXPECT_EQ (d.m_index, 5);
        EXPECT_EQ (d.m_value, 90);
        EXPECT_EQ (d.m_playType, c.playType) << c.version;
        EXPECT_EQ (d.m_ctrl, c.ctrl) << c.version;
        EXPECT_EQ (d.m_channelNum, c.channel) << c.version;
        EXPECT_EQ (d.m_length, CDynamic::RECORD_LENGTH);
        EXPECT_TRUE (stream.IsAtEnd()) << c.version;
    }
}

namespace
{
    class DynamicPlacementTest : public PlacementFixture::Test
    {
    };
}

// A mark placed from a dropped box stands on that box's left edge and top,
// in its own track-bar or in another measure or track; a mark that changes
// track takes that track's volume controller, one that keeps its track its
// velocity.
TEST_F (DynamicPlacementTest, PlacedOnTheBoxSeenWithTheTracksController)
{
    struct TCase
    {
        int track;
        int bar;
        int playType;
        int ctrl;
    };
    const TCase cases[] = {
        { 0, 0, CDynamic::PLAY_VELOCITY, 7 },
        { 0, 2, CDynamic::PLAY_VELOCITY, 7 },
        { 1, 1, CDynamic::PLAY_CONTROLLER, 11 },
    };
    for (const TCase& c : cases)
    {
        SetUp();
        m_score.GetTrack (1)->SetVolumeControllerNumber (11);
        // The dynamics lines at the staves' tops: the marks stand on their
        // own staves.
        for (int l = 0; l < m_score.GetNumLines(); ++l)
            for (int t = 0; t < 3; ++t)
                m_score.GetLine (l)->GetStaff (t)->m_dynamicOffsets[0] = 0;
        TDynamicRecord record;
        record.Item().m_index = 6;
        record.Item().m_value = 90;
        record.Item().m_ctrl = 7;
        record.Item().m_slot = 200;
        record.Item().SetStaff (0);
        CBarItem& item = Put (record.bytes, 0, 0);
        juce::Rectangle<int> seen;
        item.GetBounds (seen);
        const juce::Point<int> from = OnStaff (0, 0, 200);
        const juce::Point<int> to = OnStaff (c.track, c.bar, 500);
        const juce::Rectangle<int> target = seen.translated (to.x - from.x, to.y - from.y - 7);

        CBarItem* placed = PlaceBox (item, target, c.track, c.bar);
        ASSERT_NE (placed, nullptr) << c.track << " " << c.bar;
        ASSERT_EQ (Live (c.track, c.bar).size(), 1u) << c.track << " " << c.bar;
        EXPECT_EQ (Live (c.track, c.bar)[0], placed);
        m_score.GetTrkBar (c.track, c.bar)->LinkChain();
        juce::Rectangle<int> now;
        placed->GetBounds (now);
        EXPECT_EQ (now.getX(), target.getX()) << c.track << " " << c.bar;
        EXPECT_EQ (now.getY(), target.getY()) << c.track << " " << c.bar;
        const auto& d = static_cast<const CDynamic&> (*placed);
        EXPECT_EQ (d.m_playType, c.playType) << c.track;
        EXPECT_EQ (d.m_ctrl, c.ctrl) << c.track;
        TearDown();
    }
}

// The staff a dropped mark goes to is the one under the middle of its box,
// not under its top: a box whose top still lies over the first track's
// area and whose middle lies over the second's lands in the second.
TEST_F (DynamicPlacementTest, TheBoxsMiddleChoosesTheStaff)
{
    TDynamicRecord record;
    record.Item().m_index = 3;
    record.Item().m_slot = 200;
    record.Item().SetStaff (0);
    CBarItem& item = Put (record.bytes, 0, 0);
    juce::Rectangle<int> seen;
    item.GetBounds (seen);
    ASSERT_GE (seen.getHeight(), 8);
    // The first y of the second track's area, at the drop's x.
    const int x = OnStaff (0, 1, 500).x;
    int boundary = OnStaff (0, 1, 500).y;
    for (; boundary < OnStaff (1, 1, 500).y; ++boundary)
    {
        TScoreContext probe = At ({ x, boundary });
        m_score.HitTest ({ x, boundary }, probe);
        if (probe.m_track == 1)
            break;
    }
    ASSERT_LT (boundary, OnStaff (1, 1, 500).y);
    const juce::Rectangle<int> target (x, boundary - 2, seen.getWidth(), seen.getHeight());
    ASSERT_NE (PlaceBox (item, target, 0, 1), nullptr);
    EXPECT_EQ (Live (1, 1).size(), 1u);
    EXPECT_TRUE (Live (0, 1).empty());
}
