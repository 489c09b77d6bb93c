// Words and tempo marks of real files that were lost or printed over each
// other, each shown by a small document of its own (real-file-cases):
// two marks at one point ("Fast swing" with its metronome mark and a plain
// "Swing", two words, words and a metronome mark); "Med. swing" in every
// form a file may give it; "cresc." and "dim." with the dashes that run on
// to their stop. Imported, laid out and painted item by item.

#include "items/CHairpin.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "render/CArtistSwap.h"
#include "render/PageViewGlobals.h"
#include "support/CItemInk.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <iterator>

namespace
{
    // Pixels two inks may share where antialiased edges touch.
    constexpr int SHARED_EDGE_PIXELS = 4;

    juce::File TempoWordsCase (const juce::String& name)
    {
        return TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases").getChildFile (name);
    }

    class MusicXmlTempoWordsTest : public MusicXmlFixture::Test
    {
    protected:
        void TearDown() override
        {
            gScore = nullptr;
            MusicXmlFixture::Test::TearDown();
        }

        // One painted tempo mark or text: its measure, its words ("=" for
        // a metronome mark without words) and the ink it covers.
        struct TMarkInk
        {
            int bar = 0;
            juce::String words;
            juce::Rectangle<int> box;   // of the ink
            std::vector<juce::Point<int>> pixels;
        };

        // The score imported and its first page laid out at 100 %; each
        // tempo mark and text of the page painted alone.
        std::vector<TMarkInk> ImportAndPaint (const juce::String& name)
        {
            const juce::File file = TempoWordsCase (name);
            EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
            EXPECT_EQ (Import (file), 0);
            std::vector<TMarkInk> marks;
            if (m_score == nullptr)
                return marks;
            CScore& score = *m_score;
            gScore = &score;
            score.m_zoom = 100;
            CPage& page = *score.GetPage (0);
            page.Relayout();
            {
                CRecordingArtist artist;
                const CArtistSwap recording (artist);
                page.Draw();
            }
            CItemInk painter ({ 0, 0, score.GetPageWidth(), score.GetPageHeight() });
            const auto paint = [&] (int b, CTrkBar& trkBar, CBarItem& item, const juce::String& words) {
                TMarkInk mark { b, words, {}, painter.Paint (trkBar, item) };
                for (const auto& p : mark.pixels)
                    mark.box = mark.box.isEmpty() ? juce::Rectangle<int> (p.x, p.y, 1, 1) : mark.box.getUnion ({ p.x, p.y, 1, 1 });
                if (! mark.pixels.empty())
                    marks.push_back (std::move (mark));
            };
            for (int b = 0; b < score.GetNumBars(); ++b)
            {
                if (score.GetBar (b)->m_lineIndex >= page.m_topLine + page.m_numLines)
                    break;
                CTrkBar& first = *score.GetTrkBar (0, b);
                if (CItemArray* items = score.GetBar (b)->GetItems())
                    for (CBarItem* item : items->GetLiveRecords())
                        if (item->m_type == TEMPO_OBJ)
                        {
                            const juce::String words = static_cast<CTempo&> (*item).GetMetroText();
                            paint (b, first, *item, words.isNotEmpty() ? words : juce::String ("="));
                        }
                for (int t = 0; t < score.GetNumTracks(); ++t)
                    for (CBarItem* item : MusicXmlFixture::Items (*score.GetTrkBar (t, b), TEXT_OBJ))
                        paint (b, *score.GetTrkBar (t, b), *item, static_cast<CText&> (*item).GetText());
            }
            gScore = nullptr;
            return marks;
        }

        // The pairs of marks that share ink, one a line.
        static juce::String Overprints (const std::vector<TMarkInk>& marks)
        {
            juce::String found;
            const auto key = [] (juce::Point<int> p) { return (static_cast<std::int64_t> (p.y) << 32) + p.x; };
            for (std::size_t i = 0; i < marks.size(); ++i)
                for (std::size_t k = i + 1; k < marks.size(); ++k)
                {
                    std::vector<std::int64_t> a, b, common;
                    std::transform (marks[i].pixels.begin(), marks[i].pixels.end(), std::back_inserter (a), key);
                    std::transform (marks[k].pixels.begin(), marks[k].pixels.end(), std::back_inserter (b), key);
                    std::sort (a.begin(), a.end());
                    std::sort (b.begin(), b.end());
                    std::set_intersection (a.begin(), a.end(), b.begin(), b.end(), std::back_inserter (common));
                    if (static_cast<int> (common.size()) > SHARED_EDGE_PIXELS)
                        found << "measure " << marks[i].bar + 1 << ": \"" << marks[i].words << "\" prints through \"" << marks[k].words << "\"\n";
                }
            return found;
        }

        // The one mark of a measure whose words these are.
        static const TMarkInk* Find (const std::vector<TMarkInk>& marks, int bar, const juce::String& words)
        {
            for (const auto& mark : marks)
                if (mark.bar == bar && mark.words == words)
                    return &mark;
            return nullptr;
        }
    };
}

// Two marks that the file sets at one point above the staff print one over
// the other, never on top of each other: a tempo mark stays nearest the
// staff, of two words the one the file gives first, and the other stands a
// line further up, at its beat. The page is kept beside the program as
// real-tempo-words.png.
TEST_F (MusicXmlTempoWordsTest, MarksAtOnePointStandALineApart)
{
    const auto marks = ImportAndPaint ("tempo-words-at-one-point.musicxml");
    ASSERT_NE (m_score, nullptr);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-tempo-words.png");
    EXPECT_EQ (Overprints (marks), juce::String());

    const struct
    {
        int bar;
        const char* nearer;
        const char* further;
    } cases[] = {
        { 0, "Fast swing", "Swing" },   // a tempo mark with words and metronome, then plain words
        { 1, "Solo", "open" },          // two plain words
        { 2, "=", "Ballad" },           // words, then a metronome mark of its own
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("measure ") + juce::String (c.bar + 1));
        const TMarkInk* nearer = Find (marks, c.bar, c.nearer);
        const TMarkInk* further = Find (marks, c.bar, c.further);
        ASSERT_TRUE (nearer != nullptr && further != nullptr);
        // The second's ink lies over the first's ink under it.
        int under = nearer->box.getBottom();
        for (const auto& p : nearer->pixels)
            if (p.x >= further->box.getX() && p.x < further->box.getRight())
                under = std::min (under, p.y);
        EXPECT_LE (further->box.getBottom(), under) << "the second over the first";
        // Still at its beat: the two begin within a few pixels.
        EXPECT_LT (std::abs (further->box.getX() - nearer->box.getX()), further->box.getHeight() * 2);
    }
}

// "Med. swing" as a file may write it: words and a metronome mark as two
// direction types of one direction (with a tempo sound), words moved by an
// offset, words on the second staff of a piano, italic words in a box,
// words with a tempo sound only, and words with a tempo sound beside a
// metronome mark of its own direction at the same point. Every measure
// prints its words clear of the other marks, the first one its half note
// = 80 too.
TEST_F (MusicXmlTempoWordsTest, MedSwingPrintsInEveryForm)
{
    const auto marks = ImportAndPaint ("med-swing-forms.musicxml");
    ASSERT_NE (m_score, nullptr);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-med-swing.png");
    EXPECT_EQ (Overprints (marks), juce::String());
    for (int bar = 0; bar < 6; ++bar)
        EXPECT_NE (Find (marks, bar, "Med. swing"), nullptr) << "measure " << bar + 1;
    CItemArray* items = m_score->GetBar (0)->GetItems();
    ASSERT_NE (items, nullptr);
    int metronomes = 0;
    for (CBarItem* item : items->GetLiveRecords())
        if (item->m_type == TEMPO_OBJ && static_cast<CTempo&> (*item).HasFlag1 (CTempo::SHOW_METRO))
        {
            ++metronomes;
            EXPECT_EQ (static_cast<CTempo&> (*item).m_displayedValue, 8000);
            EXPECT_EQ (static_cast<CTempo&> (*item).GetNoteHead(), 2) << "a half note";
        }
    EXPECT_EQ (metronomes, 1);
}

// "cresc." with dashes to a stop in the next measure (one direction of two
// types), "dim." and dashes as two directions at one point with their stop
// after the next measure's last note, and a "cresc." without dashes: each
// words hairpin prints its words at its beat, in the file's italic, and
// the first two draw their dashes on to their stops (the dim. playing as a
// diminuendo); the last draws no dashes.
TEST_F (MusicXmlTempoWordsTest, WordsWithDashesRunToTheirStop)
{
    const juce::File file = TempoWordsCase ("cresc-with-dashes.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_EQ (Import (file), 0);
    CScore& score = *m_score;
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (score), "real-cresc-dashes.png");

    const struct
    {
        int bar;
        const char* words;
        bool decrescendo;
        int endBar;         // the measure of the stop, -1 for no dashes
        int endClock;
    } cases[] = {
        { 0, "cresc.", false, 1, 960 },
        { 2, "dim.", true, 3, 1920 },
        { 4, "cresc.", false, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.words + juce::String (" of measure ") + juce::String (c.bar + 1));
        CTrkBar& trkBar = *score.GetTrkBar (0, c.bar);
        const auto hairpins = MusicXmlFixture::Items (trkBar, HAIRPIN_OBJ);
        ASSERT_EQ (hairpins.size(), 1u);
        auto& hairpin = static_cast<CHairpin&> (*hairpins.front());
        EXPECT_EQ (hairpin.GetText(), c.words);
        EXPECT_TRUE (hairpin.IsText());
        EXPECT_EQ (hairpin.IsDecrescendo(), c.decrescendo);
        EXPECT_EQ (hairpin.m_font.m_style & 2, 2) << "italic";
        EXPECT_TRUE (MusicXmlFixture::Items (trkBar, TEXT_OBJ).empty()) << "the words only once";

        // Drawn: the words, then dashes up to the stop's note (or none).
        gScore = &score;
        score.m_zoom = 100;
        score.GetPage (0)->Relayout();
        CRecordingArtist artist;
        {
            const CArtistSwap recording (artist);
            trkBar.LinkChain();
            hairpin.Draw();
        }
        const auto words = artist.Named ("TextLeft");
        ASSERT_EQ (words.size(), 1u) << artist.Dump();
        EXPECT_EQ (words.front().m_text, c.words);
        const auto dashes = artist.Named ("DrawThickLine");
        if (c.endBar < 0)
        {
            EXPECT_TRUE (dashes.empty()) << artist.Dump();
            gScore = nullptr;
            continue;
        }
        ASSERT_GT (dashes.size(), 3u) << artist.Dump();
        CTrkBar& endTrkBar = *score.GetTrkBar (0, c.endBar);
        endTrkBar.LinkChain();
        const int stopX = ChainSlotToX (endTrkBar.ClockToSlot (c.endClock));
        const double lastDash = dashes.back().m_args[2];
        const double space = score.GetLine (0)->GetStaff (0)->GetSpaceSize (0);
        EXPECT_GT (lastDash, stopX - 3 * space) << "the dashes reach the stop";
        EXPECT_LT (lastDash, stopX + space);
        gScore = nullptr;
    }
}
