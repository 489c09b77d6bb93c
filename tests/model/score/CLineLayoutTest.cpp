// The horizontal layout of a system: the opening widths, the sharing of the
// room among the measures (hidden measures, the even bars-per-system mode)
// and the name and bracket column.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Two tracks, one system of four measures (five for the hidden cases),
    // no opening signs, known engraver gaps.
    class LineLayoutTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gArtist = &m_artist;
            gEngraver.barToClef = 150;
            gEngraver.barToOther = 75;
            gEngraver.clefToNote = 200;
            gEngraver.clefToOther = 120;
            gEngraver.keyToNote = 180;
            gEngraver.keyToOther = 110;
            gEngraver.meterToOther = 90;
            gEngraver.bracketToName = 60;
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The score with bars measures on one system; staves without
        // opening signs, tracks without names.
        CLine& Build (int bars)
        {
            ScoreFixture::Build (m_score, 2, bars, bars, 1);
            CLine& line = *m_score.GetLine (0);
            for (int s = 0; s < 2; ++s)
            {
                line.GetStaff (s)->m_flagsB = 0;
                m_score.GetTrack (s)->m_flags &= static_cast<std::uint8_t> (~(CTrack::SHOW_NAME | CTrack::SHOW_ABBR));
            }
            line.m_maxSpacing = 100;
            return line;
        }

        // Measures that need exactly these widths (0: hidden).
        void SetNeeded (const std::vector<int>& widths)
        {
            for (int b = 0; b < static_cast<int> (widths.size()); ++b)
            {
                CBar& bar = *m_score.GetBar (b);
                bar.m_bcWidth = static_cast<std::int16_t> (widths[static_cast<std::size_t> (b)]);
                bar.m_notesOffset = 0;
                bar.m_rightGap = 0;
                if (widths[static_cast<std::size_t> (b)] == 0)
                    bar.m_flags |= CBar::HIDDEN;
            }
        }

        std::vector<int> Xs() const
        {
            std::vector<int> xs;
            for (int b = 0; b < m_score.GetNumBars(); ++b)
                xs.push_back (static_cast<int> (const_cast<CScore&> (m_score).GetBar (b)->m_xPos));
            return xs;
        }

        std::vector<int> Widths() const
        {
            std::vector<int> widths;
            for (int b = 0; b < m_score.GetNumBars(); ++b)
                widths.push_back (static_cast<int> (const_cast<CScore&> (m_score).GetBar (b)->m_width));
            return widths;
        }

        CScore m_score;
        CRecordingArtist m_artist;
    };
}

// The opening widths for clefs, keys and meters, scaled by maxSpacing as a
// percentage ((v × p + 49) / 100) and less barToOther after a missing left
// barline.
TEST_F (LineLayoutTest, ResetSpacingTable)
{
    struct TCase
    {
        const char* what;
        int spacing;
        int leftType;
        std::uint8_t flags0, flags1;
        int key0, key1, clef0;
        int startGap, clefWidth, keyWidth, meterExtra, startOffset, keyAccidentals;
    };
    constexpr std::uint8_t CLEF = CStaff::FLAGB_SHOW_CLEF, KEY = CStaff::FLAGB_SHOW_KEY_SIG,
                           METER = CStaff::FLAGB_SHOW_METER, NOKEY = CStaff::FLAGB_NO_START_KEY;
    const TCase cases[] = {
        // startGap barToClef, clef 275 + clefToNote, (150 + 475) × 0.96 rounded, less 75.
        { "treble clef only", 96, 0, CLEF, 0, 0, 0, 0, 144, 456, 0, -1, 525, 0 },
        // Two flats and three sharps: 3 × 97 + keyToNote; startGap becomes barToOther.
        { "keys, no barline", 100, 0, KEY, KEY, 2, 10, 0, 75, 0, 471, -1, 396, 3 },
        { "keys after a barline", 100, 1, KEY, KEY, 2, 10, 0, 75, 0, 401, -1, 401, 3 },
        { "start key suppressed", 100, 1, KEY, KEY | NOKEY, 2, 10, 0, 75, 0, 304, -1, 304, 2 },
        // A tablature clef is 100 wide and takes clefToOther before a meter.
        { "tablature clef and meter", 100, 1, CLEF, METER, 0, 0, 11, 150, 220, 0, 90, -2, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CLine& line = Build (4);
        line.m_maxSpacing = c.spacing;
        m_score.GetBar (0)->SetLeftType (c.leftType);
        CStaff& s0 = *line.GetStaff (0);
        CStaff& s1 = *line.GetStaff (1);
        s0.m_flagsB = c.flags0;
        s1.m_flagsB = c.flags1;
        s0.m_key = static_cast<std::int16_t> (c.key0);
        s1.m_key = static_cast<std::int16_t> (c.key1);
        s0.m_clefs[0] = c.clef0;
        line.ResetSpacing();

        const int meter = c.meterExtra < 0 ? 0 : m_score.GetBar (0)->GetMeterWidth() + c.meterExtra;
        EXPECT_EQ (line.m_startGap, c.startGap);
        EXPECT_EQ (line.m_clefWidth, c.clefWidth);
        EXPECT_EQ (line.m_keyWidth, c.keyWidth);
        EXPECT_EQ (line.m_meterWidth, meter);
        EXPECT_EQ (line.m_startOffset, c.startOffset == -2 ? 150 + 220 + meter : c.startOffset);
        EXPECT_EQ (line.m_keyAccidentals, c.keyAccidentals);
        EXPECT_EQ (line.m_hasKeySig != 0, c.keyAccidentals != 0);
        EXPECT_EQ (line.m_hasClef != 0, (c.flags0 & CLEF) != 0);
        EXPECT_EQ (line.m_hasMeter != 0, c.meterExtra >= 0);
    }
}

// Natural widths 1000, 1000, 1000, 2000 in a room of 10000 become 2000 each
// and the rest to the right end; a hidden measure takes 16 where it stands;
// hidden measures at the end stand 1 wide at the right end.
TEST_F (LineLayoutTest, JustifyBarsSharesTheRoom)
{
    struct TCase
    {
        const char* what;
        std::vector<int> needed;
        std::vector<int> xs, widths;
    };
    const TCase cases[] = {
        { "proportional", { 1000, 1000, 1000, 2000 }, { 500, 2500, 4500, 6500 }, { 2000, 2000, 2000, 4000 } },
        // Σ = 5016 with the hidden measure's 16; it does not move the next one.
        { "hidden inside", { 1000, 1000, 0, 1000, 2000 }, { 500, 2493, 4486, 4486, 6479 }, { 1993, 1993, 16, 1993, 4021 } },
        // The last shown measure ends at the right end, the hidden ones stack there.
        { "hidden at the end", { 1000, 1000, 2000, 0, 0 }, { 500, 2980, 5460, 10498, 10499 }, { 2480, 2480, 5040, 1, 1 } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CLine& line = Build (static_cast<int> (c.needed.size()));
        SetNeeded (c.needed);
        m_score.GetBar (0)->SetLeftType (1);
        line.m_xPos = 500;
        line.m_width = 10000;
        line.m_rightEdgeGap = 0;
        line.JustifyBars();
        EXPECT_EQ (line.m_startOffset, 0);
        EXPECT_EQ (Xs(), c.xs);
        EXPECT_EQ (Widths(), c.widths);
        EXPECT_FALSE (line.m_overfull);
    }
}

// The even mode gives each shown measure (width − startOffset) / numBars, 100
// more for a start repeat, and scales the shares to fill the room.
TEST_F (LineLayoutTest, EvenModeSharesScaledToTheRoom)
{
    CLine& line = Build (4);
    SetNeeded ({ 500, 3000, 700, 900 });
    m_score.m_layout.barsPerSystem = true;
    m_score.m_layout.barsEvenly = true;
    m_score.GetBar (0)->SetLeftType (2);
    line.m_xPos = 0;
    line.m_width = 8000;
    line.m_rightEdgeGap = 0;
    line.JustifyBars();
    // Shares 2100, 2000, 2000, 2000 of a total 8100 in 8000 units.
    EXPECT_EQ (Widths(), (std::vector<int> { 2074, 1975, 1975, 1976 }));
    EXPECT_EQ (Xs(), (std::vector<int> { 0, 2074, 4049, 6024 }));
}

// Bad input: an even-mode system that counts no measures keeps its measures'
// widths (no division by zero); the natural mode with nothing to share
// leaves them too.
TEST_F (LineLayoutTest, EvenModeWithoutBarsChangesNothing)
{
    CLine& line = Build (4);
    m_score.m_layout.barsPerSystem = true;
    m_score.m_layout.barsEvenly = true;
    for (int b = 0; b < 4; ++b)
    {
        m_score.GetBar (b)->m_width = 1234;
        m_score.GetBar (b)->m_xPos = 77;
    }
    line.m_numBars = 0;
    line.m_width = 8000;
    line.JustifyBars();
    EXPECT_EQ (Widths(), (std::vector<int> (4, 1234)));
    EXPECT_EQ (Xs(), (std::vector<int> (4, 77)));
}

// Without names and brackets the column is empty; a shown name makes room
// for its widest line and the gap to the brackets; a remark in square
// brackets is not measured unless names are right-justified.
TEST_F (LineLayoutTest, NameColumn)
{
    CLine& line = Build (4);
    line.m_nameIndent = -1;
    line.m_hOffset = 0;
    line.UpdateLayout();
    EXPECT_EQ (line.m_nameIndent, 0);
    EXPECT_EQ (line.m_nameOffset, 0);
    EXPECT_EQ (line.m_bracketWidth, 0);
    EXPECT_EQ (line.m_xPos, 0);

    CTrack& track = *m_score.GetTrack (0);
    track.m_flags |= CTrack::SHOW_NAME;
    auto indentOf = [&] (const char* name) {
        CTrackNames::SetName (track, name);
        line.UpdateLayout();
        return line.m_nameIndent;
    };
    const int flute = indentOf ("Flute");
    EXPECT_GT (flute, gEngraver.bracketToName);
    EXPECT_EQ (line.m_bracketWidth, gEngraver.bracketToName);
    EXPECT_EQ (line.m_nameOffset, gEngraver.bracketToName + (flute - gEngraver.bracketToName) / 2);
    EXPECT_EQ (line.m_xPos, flute);
    EXPECT_EQ (indentOf ("Flute [solo]"), flute);
    EXPECT_GT (indentOf ("Flute\\Piccolo"), flute);

    m_score.m_settings.rightJustifyTrackNames = true;
    EXPECT_GT (indentOf ("Flute [solo]"), flute);
    EXPECT_EQ (line.m_nameOffset, line.m_bracketWidth);
}

// A bracket over one shown staff while it spans two has nothing to draw; one
// of span 0 does; a brace in slot 1 stands one scaled item unit left of the
// same brace in slot 0; a bracket makes the name column reach it.
TEST_F (LineLayoutTest, BracketRectangles)
{
    CLine& line = Build (4);
    m_score.RelinkAll (false);
    line.LinkChain();
    CStaff& top = *line.GetStaff (0);
    top.m_brackets[0] = TBracket { TBracket::HOOKED, 1, 0, 0, 0, 0 };
    line.GetStaff (1)->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_VISIBLE);
    EXPECT_EQ (line.GetBracketRect (0, 0).m_width, 0);
    top.m_brackets[0].staffSpan = 0;
    const CRect single = line.GetBracketRect (0, 0);
    EXPECT_GT (single.m_width, 0);
    EXPECT_EQ (single.m_height, top.GetBottomLineY (-1) - top.GetTopLineY (0));

    top.m_brackets[0] = TBracket { TBracket::BRACE, 0, 0, 0, 0, 0 };
    top.m_brackets[1] = top.m_brackets[0];
    const CRect slot0 = line.GetBracketRect (0, 0);
    const CRect slot1 = line.GetBracketRect (0, 1);
    EXPECT_EQ (slot0.m_x - slot1.m_x, static_cast<int> (top.Scale (16.0f, 0) / 16.0f));
    EXPECT_EQ (slot0.m_width, slot1.m_width);

    line.m_nameIndent = 0;
    line.UpdateLayout();
    EXPECT_GT (line.m_bracketWidth, 0);
    EXPECT_EQ (line.m_nameIndent, line.m_bracketWidth);
    EXPECT_EQ (static_cast<int> (top.m_bracketReach), line.m_bracketWidth);
}

// The system's edges in view units: from the page's left margin (the right
// one on odd pages of mirrored margins) plus the system's lengths through
// the page; the measure under an x.
TEST_F (LineLayoutTest, GeometryInViewUnits)
{
    CLine& line = Build (4);
    m_score.RelinkAll (false);
    line.m_xPos = 800;
    line.m_width = 9000;
    line.m_startGap = 100;
    line.m_clefWidth = 300;
    line.m_keyWidth = 200;
    line.m_startOffset = 700;
    line.m_nameOffset = 400;
    line.m_bracketWidth = 150;
    line.LinkChain();
    const CPage& page = *m_score.GetPage (0);
    const int margin = m_score.GetLeftMargin();
    EXPECT_EQ (line.GetLeft(), margin + page.ScaleSixteenths (800));
    EXPECT_EQ (line.GetStartX(), margin + page.ScaleSixteenths (1500));
    EXPECT_EQ (line.GetKeyX(), margin + page.ScaleSixteenths (1200));
    EXPECT_EQ (line.GetMeterX(), margin + page.ScaleSixteenths (1400));
    EXPECT_EQ (line.GetRight(), margin + page.ScaleSixteenths (9800));
    EXPECT_EQ (line.GetNameX (0), line.GetLeft() - page.ScaleSixteenths (400));
    EXPECT_EQ (line.GetNameX (2), line.GetLeft() - page.ScaleSixteenths (150));
    EXPECT_EQ (line.GetTop(), line.GetStaff (0)->GetTopLineY (0));
    EXPECT_EQ (line.GetBottom(), line.GetStaff (1)->GetBottomLineY (-1));
    EXPECT_EQ (line.GetBounds().m_height, line.GetHeight());

    // Mirrored margins: the right margin on an odd page.
    m_score.m_paper.marginType = 1;
    m_score.m_paper.rightMargin = m_score.m_paper.leftMargin + 320;
    line.m_pageNumber = 1;
    m_score.m_pPages->Add (CPage {}).Init (&m_score, 1, 0, 1);
    line.LinkChain();
    EXPECT_EQ (line.GetLeft(), m_score.GetRightMargin() + m_score.GetPage (1)->ScaleSixteenths (800));
    line.m_pageNumber = 0;

    // The measure whose right edge lies right of x, else the last.
    line.LinkChain();
    line.m_xPos = 0;
    line.m_width = 8000;
    line.m_maxSpacing = 100;
    SetNeeded ({ 1000, 1000, 1000, 1000 });
    m_score.GetBar (0)->SetLeftType (1);
    line.JustifyBars();
    EXPECT_EQ (line.HitBar (m_score.GetBar (2)->GetLeft() + 1), 2);
    EXPECT_EQ (line.HitBar (100000), 3);
}

// A bracket set with update lays the name column out again; without, the
// column stays as it was until the next layout.
TEST_F (LineLayoutTest, SettingABracketWithUpdate)
{
    CLine& line = Build (4);
    m_score.RelinkAll (false);
    line.m_nameIndent = 0;
    line.UpdateLayout();
    ASSERT_EQ (line.m_bracketWidth, 0);
    line.SetBracket (2, 0, 1, false);
    EXPECT_EQ (line.m_bracketWidth, 0);
    line.GetStaff (0)->m_brackets[0] = TBracket {};
    line.SetBracket (2, 0, 1, true);
    EXPECT_GT (line.m_bracketWidth, 0);
    EXPECT_EQ (line.m_xPos, line.m_nameIndent);
}

// The shown measures counted from firstBar; the stored count as it is; the
// next system's courtesy room, none after the last system; the measures'
// asked widths from their beat charts before they share the room.
TEST_F (LineLayoutTest, CountsCourtesyRoomAndBarWidths)
{
    ScoreFixture::Build (m_score, 1, 6, 3, 2);
    m_score.RelinkAll (false);
    CLine& first = *m_score.GetLine (0);
    CLine& last = *m_score.GetLine (1);
    m_score.GetBar (1)->m_flags |= CBar::HIDDEN;
    EXPECT_EQ (first.GetNumBars (true), 3);
    EXPECT_EQ (first.GetNumBars (false), 2);
    EXPECT_EQ (last.GetNextCourtesyWidth(), 0);
    EXPECT_EQ (first.GetNextCourtesyWidth(), m_score.GetBar (3)->GetCourtesyWidth());

    for (int b = 0; b < 3; ++b)
        m_score.GetBar (b)->m_bcWidth = static_cast<std::int16_t> (500 + b);
    EXPECT_TRUE (first.ResetBarWidths (false, false));
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (static_cast<int> (m_score.GetBar (b)->m_userWidth), 500 + b);
    EXPECT_TRUE (first.ResetBarWidths (false, true));
}
