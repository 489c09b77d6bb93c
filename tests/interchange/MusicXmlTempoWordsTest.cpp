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

    class MusicXmlTempoWordsTest : public MusicXmlExportFixture::Test
    {
    protected:
        // The live rehearsal marks of a measure's list, their texts.
        juce::StringArray RehearsalMarks (int bar) const
        {
            juce::StringArray marks;
            if (CItemArray* items = m_score->GetBar (bar)->GetItems())
                for (CBarItem* item : items->GetLiveRecords())
                    if (item->m_type == TEXT_OBJ && item->IsRehearsalText())
                        marks.add (static_cast<CText&> (*item).GetText());
            return marks;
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
            std::vector<TMarkInk> marks;
            ImportCase (name);
            if (HasFatalFailure())
                return marks;
            CScore& score = *m_score;
            const CPage& page = MusicXmlFixture::DrawFirstPageOnce (score, 100);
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
                {
                    for (CBarItem* item : items->GetLiveRecords())
                    {
                        if (item->m_type == TEMPO_OBJ)
                        {
                            const juce::String words = static_cast<CTempo&> (*item).GetMetroText();
                            paint (b, first, *item, words.isNotEmpty() ? words : juce::String ("="));
                        }
                        else if (item->m_type == TEXT_OBJ)
                            paint (b, first, *item, static_cast<CText&> (*item).GetText());
                    }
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
// staff, then a rehearsal mark, of two words the one the file gives first,
// and the other stands a line further up, at its beat. The rehearsal mark
// comes in as the program's own. The page is kept beside the program as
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
        { 3, "a tempo", "B" },          // a rehearsal mark, then tempo words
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

    // The rehearsal mark is the score's own: of the whole system, boxed.
    const CText* rehearsal = nullptr;
    for (CBarItem* item : m_score->GetBar (3)->GetItems()->GetLiveRecords())
        if (item->m_type == TEXT_OBJ)
            rehearsal = static_cast<const CText*> (item);
    ASSERT_NE (rehearsal, nullptr);
    EXPECT_EQ (rehearsal->m_textKind, CText::REHEARSAL_TEXT);
    EXPECT_EQ (rehearsal->m_showEnclosure, 1);
}

// "Med. swing" as a file may write it: words and a metronome mark as two
// direction types of one direction (with a tempo sound), words moved by an
// offset, words on the second staff of a piano, italic words in a box,
// words with a tempo sound only, and words with a tempo sound beside a
// metronome mark of its own direction at the same point. Every measure
// prints its words clear of the other marks, the first one its half note
// = 80 too, the boxed ones in their box, the moved ones at their beat.
TEST_F (MusicXmlTempoWordsTest, MedSwingPrintsInEveryForm)
{
    const auto marks = ImportAndPaint ("med-swing-forms.musicxml");
    ASSERT_NE (m_score, nullptr);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-med-swing.png");
    EXPECT_EQ (Overprints (marks), juce::String());
    for (int bar = 0; bar < 6; ++bar)
        EXPECT_NE (Find (marks, bar, "Med. swing"), nullptr) << "measure " << bar + 1;

    // The words an offset moves a beat into the whole note of measure 2
    // begin at the second beat, not at the bar line.
    const TMarkInk* moved = Find (marks, 1, "Med. swing");
    ASSERT_NE (moved, nullptr);
    gScore = m_score.get();
    CTrkBar& second = *m_score->GetTrkBar (0, 1);
    second.LinkChain();
    const int beat = ChainSlotToX (second.ClockToSlot (480));
    const int end = ChainSlotToX (second.ClockToSlot (1920));
    const float space = m_score->GetLine (0)->GetStaff (0)->GetSpaceSize (0);
    gScore = nullptr;
    EXPECT_LT (std::abs (moved->box.getX() - beat), 2.0f * space) << "beat 2 at " << beat << ", the bar line at " << end;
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
    // The italic words of measure 4 keep their box.
    const auto boxed = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 3), TEXT_OBJ);
    ASSERT_EQ (boxed.size(), 1u);
    EXPECT_EQ (static_cast<CText&> (*boxed.front()).m_showEnclosure, 1);
}

// "cresc." with dashes to a stop in the next measure (one direction of two
// types), "dim." and dashes as two directions at one point with their stop
// after the next measure's last note, and a "cresc." without dashes: each
// words hairpin prints its words at its beat, in the file's italic, and
// the first two draw their dashes on to their stops (the dim. playing as a
// diminuendo); the last draws no dashes.
TEST_F (MusicXmlTempoWordsTest, WordsWithDashesRunToTheirStop)
{
    ASSERT_NO_FATAL_FAILURE (ImportCase ("cresc-with-dashes.musicxml"));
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

// A rehearsal mark that both parts of a file write, and words in an oval:
// the score holds the mark once, boxed, and the words in their frame; the
// export writes the mark back once as a rehearsal, and read again it is
// the same one mark.
TEST_F (MusicXmlTempoWordsTest, RehearsalMarksComeInOnceAndGoOutAgain)
{
    const juce::String partList = "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>"
                                  "<score-part id=\"P2\"><part-name>Oboe</part-name></score-part>";
    const auto part = [] (const juce::String& id, const juce::String& more) {
        return "<part id=\"" + id + "\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
               "<clef><sign>G</sign><line>2</line></clef></attributes>"
               "<direction placement=\"above\"><direction-type><rehearsal font-weight=\"bold\">A</rehearsal></direction-type></direction>"
               + more + "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note></measure></part>";
    };
    const juce::String oval = "<direction placement=\"above\"><direction-type><words enclosure=\"oval\">solo</words></direction-type></direction>";
    ASSERT_EQ (ImportParts (partList, part ("P1", oval) + part ("P2", {})), 0);
    EXPECT_EQ (RehearsalMarks (0).joinIntoString ("|"), "A");
    const auto words = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), TEXT_OBJ);
    ASSERT_EQ (words.size(), 1u);
    EXPECT_EQ (static_cast<CText&> (*words.front()).m_showEnclosure, 1);
    EXPECT_EQ (static_cast<CText&> (*words.front()).m_enclosure.enclType, 2) << "an oval";

    const juce::String exported = ExportText();
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (exported), "");
    const auto root = juce::XmlDocument::parse (exported);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (MusicXmlExportFixture::Descendants (*root, "rehearsal").size(), 1u);
    ASSERT_EQ (Import (WriteFile ("again.musicxml", exported)), 0);
    EXPECT_EQ (RehearsalMarks (0).joinIntoString ("|"), "A");
}
