// Tempo marks on the page: what they draw, the hit test of their parts,
// the drop of a moved metronome part, placement past the end of a measure,
// the part alteration, and the mark that opens a new score.

#include "items/SpannerFixture.h"

#include "files/BuildNewScore.h"
#include "items/CTempo.h"
#include "items/CTempoDrawing.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/TMeter.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    class TempoDrawingTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            LinkBar (0);
            m_artist.m_metrics.m_ascent = 8.0f;
            m_artist.m_metrics.m_descent = 2.0f;
        }

        // A mark showing its metronome part, with a text when one is given.
        static CTempo Mark (int value, int noteHead, const juce::String& text = {})
        {
            CTempo tempo;
            tempo.InitTempo (value, noteHead, false);
            tempo.m_font = TFontInfo { 1, 12, 1, 0 };
            tempo.m_metroFont = TFontInfo { 1, 10, 0, 0 };
            if (text.isNotEmpty())
            {
                tempo.SetMetroText (text);
                tempo.SetFlag1 (CTempo::SHOW_TEXT, true);
            }
            tempo.m_slot = 100;
            return tempo;
        }

        // The bar-level tempo marks of a measure.
        std::vector<CBarItem*> TemposOf (int bar)
        {
            std::vector<CBarItem*> found;
            if (CItemArray* items = m_score.GetBar (bar)->GetItems())
                for (CBarItem* item : items->GetLiveRecords())
                    if (item->m_type == TEMPO_OBJ)
                        found.push_back (item);
            return found;
        }
    };
}

// Text, note, "=" and number as showMetroType formats it; the dot; a note
// value read as 15 draws (and plays) as a sixty-fourth.
TEST_F (TempoDrawingTest, DrawsTextNoteAndNumber)
{
    CTempo tempo = Mark (12050, 3, "Allegro");
    tempo.SetFlag1 (CTempo::HAS_DOT, true);
    m_artist.Clear();
    tempo.DrawBody (false);
    const auto texts = TopNamed ("TextLeft");
    ASSERT_EQ (texts.size(), 2u) << m_artist.Dump();
    EXPECT_EQ (texts[0].m_text, "Allegro");
    EXPECT_EQ (texts[1].m_text, "120.50");
    const auto glyphs = TopNamed ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 2u);
    EXPECT_EQ (glyphs[0].m_args[2], 0xE1D5);
    EXPECT_EQ (glyphs[1].m_args[2], 0xE4A2);
    EXPECT_GT (glyphs[0].m_args[0], texts[0].m_args[0]);
    EXPECT_GT (texts[1].m_args[0], glyphs[1].m_args[0]);

    const auto element = XmlText::Parse ("<Tempo status=\"28\" length=\"114\" showMetro=\"1\" isReal=\"1\" noteHead=\"15\""
                                         " displayedValue=\"6000\" musicFontSize=\"14\"/>");
    const auto* read = static_cast<const CTempo*> (CTrkBar::ReadItemXml (*element));
    ASSERT_NE (read, nullptr);
    CTempo sixtyFourth = *read;
    m_artist.Clear();
    sixtyFourth.DrawBody (false);
    ASSERT_FALSE (TopNamed ("DrawGlyph").empty());
    EXPECT_EQ (TopNamed ("DrawGlyph")[0].m_args[2], 0xE1DD);
    EXPECT_EQ (sixtyFourth.GetQuarterTempo(), TempoToQuarterBpm (6000, 7, false));
}

// An empty text switches the text off; a mark showing nothing is drawn as
// hidden; parentheses close the note = note mark.
TEST_F (TempoDrawingTest, EmptyTextHiddenMarkAndParentheses)
{
    CTempo noText = Mark (9000, 3);
    noText.SetFlag1 (CTempo::SHOW_TEXT, true);
    noText.DrawBody (false);
    EXPECT_FALSE (noText.HasFlag1 (CTempo::SHOW_TEXT));

    CTempo nothing = Mark (9000, 3);
    nothing.SetFlag1 (CTempo::SHOW_METRO, false);
    gDrawHidden = false;
    nothing.DrawBody (false);
    EXPECT_TRUE (gDrawHidden);
    gDrawHidden = false;

    CTempo equation = Mark (9000, 2);
    equation.m_showMetroType = CTempo::SHOW_END_NOTE;
    equation.SetEndNoteHead (3);
    equation.SetFlag1 (CTempo::HAS_PAREN, true);
    m_artist.Clear();
    equation.DrawBody (false);
    const auto chars = TopNamed ("DrawCharAt");
    ASSERT_EQ (chars.size(), 3u) << m_artist.Dump();
    EXPECT_EQ (chars[0].m_args[2], '(');
    EXPECT_EQ (chars[1].m_args[2], '=');
    EXPECT_EQ (chars[2].m_args[2], ')');
    const auto glyphs = TopNamed ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 2u);
    EXPECT_EQ (glyphs[0].m_args[2], 0xE1D3);
    EXPECT_EQ (glyphs[1].m_args[2], 0xE1D5);
    EXPECT_TRUE (TopNamed ("TextLeft").empty());
}

// The swing figure: three notes up and an eighth, the beam, the bracket
// and its "3", and "=" between the two figures.
TEST_F (TempoDrawingTest, SwingFigure)
{
    CTempo swing = Mark (12000, 3);
    swing.SetFlag2 (CTempo::SHOW_SWING, true);
    m_artist.Clear();
    swing.DrawBody (false);
    int quarters = 0;
    int eighths = 0;
    for (const auto& glyph : TopNamed ("DrawGlyph"))
    {
        quarters += glyph.m_args[2] == 0xE1D5 ? 1 : 0;
        eighths += glyph.m_args[2] == 0xE1D7 ? 1 : 0;
    }
    EXPECT_EQ (quarters, 4);   // the metronome note and three of the figure
    EXPECT_EQ (eighths, 1);
    EXPECT_EQ (TopNamed ("FillRectF").size(), 1u);
    EXPECT_EQ (TopNamed ("DrawThickLine").size(), 4u);
    juce::StringArray centred;
    for (const auto& call : TopNamed ("TextCentred"))
        centred.add (call.m_text);
    EXPECT_EQ (centred.joinIntoString ("|"), "3|=");
}

// With a text, the text answers handle 0 and the metronome part handle 1;
// without one the metronome part is the mark (handle 0).
TEST_F (TempoDrawingTest, HitTestOfTheParts)
{
    CTempo withText = Mark (12000, 3, "Presto");
    juce::Rectangle<int> text;
    juce::Rectangle<int> metro;
    withText.GetPartBounds (text, 0);
    withText.GetPartBounds (metro, 1);
    ASSERT_FALSE (text.isEmpty());
    ASSERT_FALSE (metro.isEmpty());
    EXPECT_GE (metro.getX(), text.getRight());

    gHitPart = 99;
    EXPECT_TRUE (withText.HitTestPart (text.getCentre()));
    EXPECT_EQ (gHitPart, 0);
    EXPECT_TRUE (withText.HitTestPart ({ metro.getRight() - 1, metro.getCentreY() }));
    EXPECT_EQ (gHitPart, CTempo::METRONOME_PART);
    EXPECT_FALSE (withText.HitTestPart ({ metro.getRight() + 50, metro.getCentreY() }));

    CTempo bare = Mark (12000, 3);
    bare.GetPartBounds (metro, 1);
    EXPECT_TRUE (bare.HitTestPart (metro.getCentre()));
    EXPECT_EQ (gHitPart, 0);
}

// Grabbing the metronome part of a mark with text moves only the
// metronome's offsets, and the drop leaves the mark where it stands.
TEST_F (TempoDrawingTest, MetronomeDragDropDoesNotPlaceTheMark)
{
    CTempo mark = Mark (12000, 3, "Lento");
    ASSERT_NE (m_score.GetBar (0)->AddBarItem (mark), nullptr);
    LinkBar (0);
    CBarItem* placed = TemposOf (0).at (0);
    juce::Rectangle<int> metro;
    placed->GetPartBounds (metro, 1);
    ASSERT_TRUE (placed->HitTestPart (metro.getCentre()));
    ASSERT_EQ (gHitPart, CTempo::METRONOME_PART);
    TDragInfo step;
    step.unitDelta[0] = 32;
    step.unitDelta[1] = -16;
    placed->MoveTo (step);
    TDropState drop;
    drop.m_pending = true;
    drop.m_bar = 2;
    drop.m_clock = 960;
    placed->Drop (drop);

    ASSERT_EQ (TemposOf (0).size(), 1u);
    EXPECT_TRUE (TemposOf (2).empty());
    const auto& kept = static_cast<const CTempo&> (*TemposOf (0)[0]);
    EXPECT_EQ (kept.m_clock, 0);
    EXPECT_EQ (kept.m_hOffset, 0);
    EXPECT_EQ (kept.m_vOffset, -400);
    EXPECT_EQ (kept.m_metroHOffset, 50 + 32);
    EXPECT_EQ (kept.m_metroVOffset, -16);
}

// A mark placed at slot 1100 moves into the next measure at clock 0 unless
// its measure ends the system; there it stays in its own measure.
TEST_F (TempoDrawingTest, PlacedPastTheEndOfAMeasure)
{
    const struct { int bar; int expectedBar; } cases[] = { { 1, 2 }, { 3, 3 } };
    for (const auto& c : cases)
    {
        CTempo mark = Mark (12000, 3);
        ASSERT_NE (m_score.GetBar (0)->AddBarItem (mark), nullptr);
        LinkBar (0);
        CBarItem* item = TemposOf (0).back();
        TItemPlace place;
        place.m_bar = c.bar;
        place.m_slot = 1100;
        place.m_clock = 1900;
        CBarItem* moved = item->MoveToBar (place);
        ASSERT_NE (moved, nullptr) << c.bar;
        const auto in = TemposOf (c.expectedBar);
        ASSERT_EQ (in.size(), 1u) << c.bar;
        EXPECT_EQ (in[0]->m_clock, c.expectedBar == c.bar ? 1900 : 0) << c.bar;
        EXPECT_EQ (in[0]->m_slot, c.expectedBar == c.bar ? 1023 : 0) << c.bar;
        in[0]->m_flags |= BAR_ITEM_DELETED;
    }
}

// In a part score the drop keeps the four offsets' deltas as an alteration
// under the isReal flag.
TEST_F (TempoDrawingTest, DropInAPartScoreRecordsFourValues)
{
    CScore main;
    m_score.m_pParent = &main;
    std::vector<int> values;
    int index = -1;
    gItemLinks.storeAlteration = [&] (CScore&, int type, int flag, std::uint64_t, const std::vector<int>& v) {
        EXPECT_EQ (type, 28);
        index = flag;
        values = v;
    };
    CTempo mark = Mark (12000, 3);
    mark.LinkOffsets (nullptr);
    mark.m_hOffset = 40;
    mark.m_metroVOffset = 8;
    TDropState drop;
    drop.m_pending = true;
    mark.Drop (drop);
    EXPECT_EQ (index, 1);
    EXPECT_EQ (values, (std::vector<int> { 40, 0, 0, 8 }));
    m_score.m_pParent = nullptr;
}

// A new score opens with the chosen tempo mark, and its timing follows it:
// four beats at 90 to the quarter take 2667 ms; a dotted beat unit counts.
TEST_F (TempoDrawingTest, NewScoreOpensWithItsTempoMark)
{
    gScore = &m_score;
    NewScoreChoices choices;
    choices.meterKind = TMeter::KIND_4_4;
    choices.tempoBpm = 90;
    choices.tempoBeatUnit = 3;
    ASSERT_TRUE (BuildNewScore (choices));
    m_score.RecalcTiming();
    const auto marks = TemposOf (0);
    ASSERT_EQ (marks.size(), 1u);
    const auto& opening = static_cast<const CTempo&> (*marks[0]);
    EXPECT_EQ (opening.GetValue(), 9000);
    EXPECT_TRUE (opening.HasFlag2 (CTempo::IS_REAL));
    EXPECT_TRUE (opening.HasFlag1 (CTempo::SHOW_METRO));
    ASSERT_FALSE (m_score.m_tempoMap.m_entries.empty());
    EXPECT_EQ (m_score.m_tempoMap.m_entries[0].quarterTempo, 9000);
    EXPECT_NEAR (m_score.GetClockTime (1, 0), 2666.7, 1.0);

    choices.tempoDisplay = CTempo::SHOW_METRO | CTempo::HAS_DOT;
    ASSERT_TRUE (BuildNewScore (choices));
    m_score.RecalcTiming();
    ASSERT_EQ (TemposOf (0).size(), 1u);
    EXPECT_EQ (m_score.m_tempoMap.m_entries[0].quarterTempo, 13500);
    gScore = nullptr;
}

// A whole mark dropped takes the bar item's placement from its corners and
// keeps its height above the staff.
TEST_F (TempoDrawingTest, DroppedMarkKeepsItsHeight)
{
    m_score.RelinkAll (false);
    CTempo mark = Mark (12000, 3, "Vivace");
    mark.m_vOffset = -520;
    ASSERT_NE (m_score.GetBar (0)->AddBarItem (mark), nullptr);
    LinkBar (0);
    CBarItem* placed = TemposOf (0).at (0);
    gHitPart = WHOLE_ITEM_PART;
    TDropState drop;
    drop.m_pending = true;
    placed->Drop (drop);
    ASSERT_NE (drop.m_pItem, nullptr);
    ASSERT_EQ (drop.m_pItem->m_type, TEMPO_OBJ);
    EXPECT_EQ (static_cast<const CTempo&> (*drop.m_pItem).m_vOffset, -520);
    EXPECT_EQ (TemposOf (0).size(), 1u);
}
