// The drawing of a track in a measure through a recording artist: whole
// rests in empty rows, the two-pass order of voices, the scale floor and the
// deferred texts.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
    constexpr int WHOLE_REST = 0xE4E3;

    // One track of three measures on one system, laid out, its staff drawn
    // and asking for whole rests in empty measures.
    class TrkBarDrawingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            ScoreFixture::Build (m_score, 1, 3, 3, 1);
            m_score.RelinkAll (false);
            m_score.GetLine (0)->UpdateLayout();
            m_score.GetPage (0)->Relayout();
            Staff().m_flagsA |= CStaff::FLAGA_IN_VIEW;
            m_score.GetTrack (0)->SetStaffFlag (5, true);
        }
        void TearDown() override { ResetProgramGlobals(); }

        CStaff& Staff() { return *m_score.GetLine (0)->GetStaff (0); }
        CTrkBar& TrkBar (int i) { return *m_score.GetTrkBar (0, i); }

        // The whole rests drawn by track-bar i: their x and y.
        std::vector<std::pair<double, double>> WholeRests (int i)
        {
            m_artist.Clear();
            TrkBar (i).LinkChain();
            TrkBar (i).Draw();
            std::vector<std::pair<double, double>> rests;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == "DrawGlyph" && static_cast<int> (call.m_args[2]) == WHOLE_REST)
                    rests.emplace_back (call.m_args[0], call.m_args[1]);
            return rests;
        }

        CScore m_score;
        CRecordingArtist m_artist;
    };
}

// A whole rest is centred in an empty shown measure; each condition that
// rules it out leaves the measure empty.
TEST_F (TrkBarDrawingTest, WholeRestInEmptyMeasure)
{
    const auto rests = WholeRests (1);
    ASSERT_EQ (rests.size(), 1u) << m_artist.Dump();
    CBar& bar = *m_score.GetBar (1);
    const int width = m_artist.GetGlyphWidth (WHOLE_REST);
    EXPECT_EQ (rests[0].first, bar.GetLeft() + (bar.GetRight() - bar.GetLeft()) / 2 - width / 2);

    // The symbol stand-in: a two-bar repeat sign is a symbol whose first
    // data byte is 1.
    gTrackBarDrawLinks.getSymbolGlyph = [] (const CBarItem& item) {
        return reinterpret_cast<const std::uint8_t*> (&item)[20] == 1 ? 0xE501 : 0;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        { "filledRests off", [this] { m_score.m_settings.filledRests = false; } },
        { "the track's fill off", [this] { m_score.GetTrack (0)->SetStaffFlag (5, false); } },
        { "staff map without lines", [this] { TrkBar (1).m_useStaffMap = 1; TrkBar (1).m_lineMap = 0; } },
        { "multi-measure rest", [this] { m_score.GetBar (1)->m_multiBarAmount = 2; } },
        { "hidden measure", [this] { m_score.GetBar (1)->m_flags |= CBar::HIDDEN; } },
        { "a rest in the row", [this] { RawItems::Fill (*TrkBar (1).GetItems(), { RawItems::Rest (0, 0, 3) }); } },
        { "after a two-bar repeat", [this] {
              auto sign = RawItems::Record (TItemType::SYMBOL_OBJ, 70, 0, 0);
              sign[20] = 1;
              RawItems::Fill (*TrkBar (0).GetItems(), { sign });
          } },
    };
    for (const auto& [name, change] : cases)
    {
        SetUp();
        gTrackBarDrawLinks.getSymbolGlyph = [] (const CBarItem& item) {
            return reinterpret_cast<const std::uint8_t*> (&item)[20] == 1 ? 0xE501 : 0;
        };
        change();
        EXPECT_TRUE (WholeRests (1).empty()) << name;
    }
    // The measure of the repeat sign itself shows no rest either.
    EXPECT_TRUE (WholeRests (0).empty());
}

// On a one-line drum staff the whole rest lies one music-font size lower.
TEST_F (TrkBarDrawingTest, WholeRestOnOneLineDrumStaff)
{
    const double fiveLines = WholeRests (1).at (0).second;
    CTrack& track = *m_score.GetTrack (0);
    track.m_trackType = CTrack::TYPE_DRUM;
    track.m_lineMap = 0x100;
    EXPECT_FLOAT_EQ (static_cast<float> (WholeRests (1).at (0).second - fiveLines), Staff().GetFontSize (0));
}

// In two passes the other voices come first and the current voice last;
// with "all voices" one pass keeps the buffer's order. Voice 0 holds a
// quarter rest (U+E4E5), voice 1 a half rest (U+E4E4).
TEST_F (TrkBarDrawingTest, CurrentVoiceDrawnLast)
{
    RawItems::Fill (*TrkBar (1).GetItems(), { RawItems::Rest (0, 0, 3, 0, 0), RawItems::Rest (0, 512, 2, 0, 1) });
    const auto order = [this] {
        m_artist.Clear();
        TrkBar (1).LinkChain();
        TrkBar (1).Draw();
        std::vector<int> voices;
        for (const auto& call : m_artist.TopLevel())
            if (call.m_name == "DrawGlyph" && (call.m_args[2] == 0xE4E5 || call.m_args[2] == 0xE4E4))
                voices.push_back (call.m_args[2] == 0xE4E5 ? 0 : 1);
        return voices;
    };
    m_score.GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;
    m_score.GetContext().m_voice = 0;
    EXPECT_EQ (order(), (std::vector<int> { 1, 0 })) << m_artist.Dump();
    m_score.GetContext().m_voice = 1;
    EXPECT_EQ (order(), (std::vector<int> { 0, 1 }));
    m_score.GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] = 1;
    m_score.GetContext().m_voice = 1;
    EXPECT_EQ (order(), (std::vector<int> { 0, 1 }));
}

// An item drawn with scale 10 keeps scale 25; the item an in-place editor
// is creating is left to the page.
TEST_F (TrkBarDrawingTest, ScaleFloorAndEditItem)
{
    RawItems::Fill (*TrkBar (1).GetItems(), { RawItems::Rest (0, 0, 3) });
    TrkBar (1).GetItems()->GetFirstRecord()->SetScale (10);
    auto text = RawItems::Record (TItemType::TEXT_OBJ, 80, 0, 0);
    TrkBar (1).m_pEditItem = &RawItems::Item (text);
    TrkBar (1).LinkChain();
    TrkBar (1).Draw();
    EXPECT_EQ (TrkBar (1).GetItems()->GetFirstRecord()->GetScale(), 25);
    ASSERT_EQ (gDeferredItems.size(), 1u);
    EXPECT_EQ (gDeferredItems[0].m_pItem, &RawItems::Item (text));
    EXPECT_EQ (gDeferredItems[0].m_pTrkBar, &TrkBar (1));
    TrkBar (1).m_pEditItem = nullptr;
}

// While printing, a cue item of a full score is left out unless the main
// score prints cue notes; a part score prints it. An item that is drawn
// raises the measure's reach by its span, which shows whether it was.
TEST_F (TrkBarDrawingTest, CueItemsWhilePrinting)
{
    RawItems::Fill (*TrkBar (0).GetItems(), { RawItems::Spanner (TItemType::TIE_OBJ, 52, 0, 100, 1, 0, 0, 0, 60) });
    CBarItem& tie = *TrkBar (0).GetItems()->GetFirstRecord();
    tie.SetCue (true);
    ASSERT_TRUE (tie.IsCue());
    const struct { bool printCues; bool part; bool drawn; } cases[] = {
        { true, false, true }, { false, false, false }, { false, true, true },
    };
    CScore main;
    gPrinting = true;
    for (const auto& c : cases)
    {
        m_score.m_settings.printCueNotes = c.printCues;
        m_score.m_pParent = c.part ? &main : nullptr;
        m_score.GetBar (0)->m_maxCrossBar = 0;
        TrkBar (0).LinkChain();
        TrkBar (0).Draw();
        EXPECT_EQ (m_score.GetBar (0)->m_maxCrossBar != 0, c.drawn) << c.printCues << c.part;
    }
    m_score.m_pParent = nullptr;
}

// A staff map erases the measure's staff and draws its own lines there,
// from its start offset on; with the clef at the end the lines stop short of
// the measure's end, where the clef stands.
TEST_F (TrkBarDrawingTest, StaffMap)
{
    CTrkBar& trkBar = TrkBar (1);
    trkBar.m_useStaffMap = 1;
    trkBar.m_lineMap = 0x100;
    const auto draw = [&] {
        m_artist.Clear();
        trkBar.LinkChain();
        trkBar.Draw();
    };
    draw();
    auto erased = m_artist.Named ("EraseRect");
    auto lines = m_artist.Named ("DrawStaffLines");
    ASSERT_EQ (erased.size(), 1u) << m_artist.Dump();
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (static_cast<int> (lines[0].m_args[4]), 0x100);
    EXPECT_EQ (lines[0].m_args[0], m_score.GetBar (1)->GetLeft());
    const double fullWidth = erased[0].m_args[2];

    trkBar.m_mapStartOffset = 50;
    draw();
    lines = m_artist.Named ("DrawStaffLines");
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_EQ (lines[0].m_args[0], m_score.GetBar (1)->PosToX (512));

    trkBar.m_mapStartOffset = 0;
    trkBar.m_clefAtEnd = 1;
    draw();
    EXPECT_LT (m_artist.Named ("EraseRect")[0].m_args[2], fullWidth);
    bool clef = false;
    for (const auto& call : m_artist.m_calls)
        clef = clef || (call.m_name == "DrawGlyph" && call.m_args[0] > m_artist.Named ("EraseRect")[0].m_args[0] + m_artist.Named ("EraseRect")[0].m_args[2]);
    EXPECT_TRUE (clef) << m_artist.Dump();
}

// A track-bar that a recording is filling is tinted over its staff, in a
// colour of its own; the others are not.
TEST_F (TrkBarDrawingTest, RecordedTrackBarIsTinted)
{
    gTrackBarDrawLinks.isBeingRecorded = [] (int track, int measure) { return track == 0 && measure == 1; };
    const auto tints = [this] (int i) {
        m_artist.Clear();
        TrkBar (i).LinkChain();
        TrkBar (i).Draw();
        int count = 0;
        const auto calls = m_artist.m_calls;
        for (size_t k = 0; k + 1 < calls.size(); ++k)
            if (calls[k].m_name == "SetColour" && (static_cast<std::uint32_t> (calls[k].m_args[0]) & 0x00FFFFFFu) == 0xDC143Cu
                && calls[k + 1].m_name == "FillRect")
                ++count;
        return count;
    };
    EXPECT_EQ (tints (1), 1) << m_artist.Dump();
    EXPECT_EQ (tints (0), 0);
    EXPECT_EQ (tints (2), 0);
}
