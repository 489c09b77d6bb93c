// The marks over a lead sheet's chord symbols and the dynamics of one row,
// imported and drawn: each item of the page painted alone at twice the
// size, no jump sign or words share ink with a chord symbol or with each
// other; a dynamic written as letters ("fmf") stands on the baseline of
// the marks of its row.

#include "items/CDynamic.h"
#include "items/CText.h"
#include "items/CTextLayout.h"
#include "items/ChordTextLayout.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CMeasureGraphics.h"
#include "render/PageViewGlobals.h"
#include "support/CItemInk.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace
{
    class MusicXmlChordRowTest : public MusicXmlFixture::Test
    {
    protected:
        // One drawn item of the first track: what it is, whether it is a
        // chord symbol, and the page pixels its ink covers.
        struct TInk
        {
            juce::String what;
            bool chord;
            std::set<std::pair<int, int>> pixels;   // (x, y)
            int bar = 0;
            int clock = 0;
        };

        // The first page at a zoom; the chord symbols, words and jump signs
        // of the first track's measures, each painted alone in the band of
        // its system over the staff.
        std::vector<TInk> InkOverTheStaff (int zoom)
        {
            CScore& score = *m_score;
            const CPage& page = MusicXmlFixture::DrawFirstPageOnce (score, zoom);
            std::vector<TInk> inks;
            for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
            {
                CLine& line = *score.GetLine (l);
                line.LinkChain();
                const CStaff& staff = *line.GetStaff (0);
                const int reach = static_cast<int> (40.0f * staff.GetSpaceSize (0));
                const int y0 = std::max (0, staff.GetTop (0) - reach);
                CItemInk painter ({ 0, y0, score.GetPageWidth() * 2, staff.GetBottomLineY (-1) - y0 });
                for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
                {
                    CTrkBar* trkBar = score.GetTrkBar (0, b);
                    if (trkBar == nullptr)
                        continue;
                    std::vector<CBarItem*> items;
                    if (trkBar->GetItems() != nullptr)
                        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                            if (item->m_type == GUITARFRAME_OBJ || item->m_type == TEXT_OBJ)
                                items.push_back (item);
                    if (score.GetBar (b)->GetItems() != nullptr)
                        for (CBarItem* item : score.GetBar (b)->GetItems()->GetLiveRecords())
                            if (item->m_type == TEXTJUMPER_OBJ)
                                items.push_back (item);
                    for (CBarItem* item : items)
                    {
                        TInk ink { juce::String (item->GetTypeName()) + " of measure " + juce::String (b + 1) + " at slot " + juce::String (item->m_slot),
                                   item->m_type == GUITARFRAME_OBJ, {}, b, item->GetClock() };
                        for (const auto pixel : painter.Paint (*trkBar, *item))
                            ink.pixels.insert ({ pixel.x, pixel.y });
                        if (! ink.pixels.empty())
                            inks.push_back (std::move (ink));
                    }
                }
            }
            gScore = nullptr;
            return inks;
        }

        // The pairs of items that touch (a pixel of one beside or on a
        // pixel of the other), but for two chord symbols; one a line.
        static juce::String Touching (const std::vector<TInk>& inks)
        {
            juce::String found;
            for (std::size_t i = 0; i < inks.size(); ++i)
                for (std::size_t k = i + 1; k < inks.size(); ++k)
                {
                    if (inks[i].chord && inks[k].chord)
                        continue;
                    int touching = 0;
                    for (const auto& [x, y] : inks[i].pixels)
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                touching += inks[k].pixels.count ({ x + dx, y + dy }) != 0 ? 1 : 0;
                    if (touching > 0)
                        found << inks[i].what << " touches " << inks[k].what << " (" << touching << ")\n";
                }
            return found;
        }
    };
}

// The case file, valid against the schema: a segno with "Solo" at one spot,
// a road map's two lines written as one words and as two, a coda where a
// chord symbol begins the measure; every chord symbol prints, and at the
// usual size and at twice it nothing over the staff touches it or another
// of these marks.
TEST_F (MusicXmlChordRowTest, JumpSignsAndWordsKeepClearOfTheChordRow)
{
    ASSERT_NO_FATAL_FAILURE (ImportCase ("chord-row-road-map.musicxml"));
    for (const int zoom : { 100, 200 })
    {
        SCOPED_TRACE ("zoom " + juce::String (zoom));
        const std::vector<TInk> inks = InkOverTheStaff (zoom);
        EXPECT_EQ (std::count_if (inks.begin(), inks.end(), [] (const TInk& ink) { return ink.chord; }), 4);
        EXPECT_EQ (inks.size(), 4u + 3u + 2u);
        EXPECT_EQ (Touching (inks), juce::String());
    }
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-chord-row.png");
}

// The lead sheet's chord symbols drawn with the flat and sharp signs the
// file spells its roots, basses and altered degrees with: E♭, B♭, D♭/A♭,
// E♭, ♭9, ♯11 ♭13, ♭13, B♭ ♭5, A♭ (signs in a staff's band are the key
// signature's, left out).
TEST_F (MusicXmlChordRowTest, ChordSymbolsDrawTheSignsTheyAreSpeltWith)
{
    ASSERT_NO_FATAL_FAILURE (ImportCase ("lead-sheet-chord-symbols.musicxml"));
    CRecordingArtist artist;
    artist.RecordPage (*m_score, 0);
    const CPage& page = *m_score->GetPage (0);
    const auto inAStaff = [&] (double y) {
        for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
        {
            const CStaff& staff = *m_score->GetLine (l)->GetStaff (0);
            const float space = staff.GetSpaceSize (0);
            if (y > staff.GetTopLineY (0) - space && y < staff.GetBottomLineY (0) + space)
                return true;
        }
        return false;
    };
    int flats = 0;
    int sharps = 0;
    for (const auto& call : artist.Named ("DrawGlyph"))
    {
        if (inAStaff (call.m_args[1]))
            continue;
        flats += static_cast<std::uint16_t> (call.m_args[2]) == CHORD_FLAT_GLYPH ? 1 : 0;
        sharps += static_cast<std::uint16_t> (call.m_args[2]) == CHORD_SHARP_GLYPH ? 1 : 0;
    }
    EXPECT_EQ (flats, 11);
    EXPECT_EQ (sharps, 1);
}

// Chord symbols painted alone, in the order of their beats along the
// system: each begins a space right of the one before's ink, within a
// measure and across a bar line. The lead sheet moves B♭7 by an offset to
// beat 3 of a whole note, B♭m7♭5 to beat 3 and D7 at beat 4; the short
// notes' case has a symbol on a quarter and one an eighth into it, four on
// eighths, and four on the beats of a whole note (three of them by offsets).
TEST_F (MusicXmlChordRowTest, ChordSymbolsStandApartInTheirOrder)
{
    const struct
    {
        const char* file;
        std::size_t symbols;
    } cases[] = {
        { "lead-sheet-chord-symbols.musicxml", 10 },
        { "chord-symbols-on-short-notes.musicxml", 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        ASSERT_NO_FATAL_FAILURE (ImportCase (c.file));
        std::vector<TInk> chords;
        for (TInk& ink : InkOverTheStaff (100))
            if (ink.chord)
                chords.push_back (std::move (ink));
        ASSERT_EQ (m_score->GetNumLines(), 1);
        ASSERT_EQ (chords.size(), c.symbols);
        const float space = m_score->GetLine (0)->GetStaff (0)->GetSpaceSize (0);
        std::sort (chords.begin(), chords.end(), [] (const TInk& a, const TInk& b) { return std::make_pair (a.bar, a.clock) < std::make_pair (b.bar, b.clock); });
        const auto left = [] (const TInk& ink) { return ink.pixels.begin()->first; };
        const auto right = [] (const TInk& ink) { return std::max_element (ink.pixels.begin(), ink.pixels.end())->first; };
        for (std::size_t i = 1; i < chords.size(); ++i)
        {
            SCOPED_TRACE (chords[i - 1].what + " and " + chords[i].what);
            EXPECT_GE (static_cast<float> (left (chords[i]) - right (chords[i - 1])), space);
        }
    }
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-short-note-chords.png");
}

// "fmf" under a horn's first note and an mf at beat 3, below the staff,
// measured in the real fonts: the letters' baseline is the mf's.
TEST_F (MusicXmlChordRowTest, DynamicLettersStandOnTheDynamicsRow)
{
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("other-dynamics-fmf.musicxml")), 0);
    CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
    const auto texts = MusicXmlFixture::Items (trkBar, TEXT_OBJ);
    const auto dynamics = MusicXmlFixture::Items (trkBar, DYNAMIC_OBJ);
    ASSERT_EQ (texts.size(), 1u);
    ASSERT_EQ (dynamics.size(), 1u);
    gScore = m_score.get();
    const CMeasureGraphics::Scope measuring;
    trkBar.LinkChain();
    std::vector<TTextRun> runs;
    int width = 0;
    int height = 0;
    CTextLayout (static_cast<CText&> (*texts.front())).LayoutTextRuns (runs, width, height);
    ASSERT_FALSE (runs.empty());
    const int mf = static_cast<CDynamic&> (*dynamics.front()).GetMarkPosition().y;
    EXPECT_NEAR (runs.front().baseline, mf, 1) << "fmf's baseline at " << runs.front().baseline << ", mf's at " << mf;
}

// "fmf" and the mf beside it painted alone at 100 % and at 400 %: the
// letters' ink is as tall as the mark's (both reach from the top of an f
// to the end of its tail), within a pixel, or 2 % of the height.
TEST_F (MusicXmlChordRowTest, DynamicLettersAreAsLargeAsTheMarks)
{
    ASSERT_EQ (Import (MusicXmlFixture::RealFileCase ("other-dynamics-fmf.musicxml")), 0);
    CScore& score = *m_score;
    for (const int zoom : { 100, 400 })
    {
        SCOPED_TRACE ("zoom " + juce::String (zoom));
        MusicXmlFixture::DrawFirstPageOnce (score, zoom);
        CLine& line = *score.GetLine (0);
        line.LinkChain();
        const CStaff& staff = *line.GetStaff (0);
        const int y0 = staff.GetTop (0);
        CItemInk painter ({ 0, y0, score.GetPageWidth() * 4, static_cast<int> (30.0f * staff.GetSpaceSize (0)) });
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        const auto height = [&] (CBarItem& item) {
            int top = INT_MAX, bottom = INT_MIN;
            for (const auto pixel : painter.Paint (trkBar, item))
            {
                top = std::min (top, pixel.y);
                bottom = std::max (bottom, pixel.y);
            }
            return bottom >= top ? bottom - top + 1 : 0;
        };
        const auto texts = MusicXmlFixture::Items (trkBar, TEXT_OBJ);
        const auto dynamics = MusicXmlFixture::Items (trkBar, DYNAMIC_OBJ);
        ASSERT_EQ (texts.size(), 1u);
        ASSERT_EQ (dynamics.size(), 1u);
        const int letters = height (*texts.front());
        const int mark = height (*dynamics.front());
        ASSERT_GT (mark, 0);
        EXPECT_LE (std::abs (letters - mark), std::max (1.0, 0.02 * mark)) << "fmf " << letters << " pixels tall, mf " << mark;
        gScore = nullptr;
    }
}
