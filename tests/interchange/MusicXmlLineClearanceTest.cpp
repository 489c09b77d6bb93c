// Octave lines and pedal marks of imported scores drawn on their side of the
// staff and clear of the notes they run over. Each page is laid out at
// twice the size and drawn once (which places the verse rows); then each
// item of a line's system is painted alone, and the line's ink must lie
// wholly beyond the staff's outer line on its side (an 8vb and a pedal mark
// under the bottom line, an 8va over the top line), beyond the ink of every
// note it runs over (heads, ledger lines, stems), and share no ink with a
// syllable or any other item.

#include "items/COttava.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtistSwap.h"
#include "render/PageViewGlobals.h"
#include "support/CItemInk.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
    // Pixels two inks may share where antialiased edges touch.
    constexpr int LINE_TOUCHING_PIXELS = 4;
    // The pixel index's row length; wider than any page.
    constexpr int LINE_PAGE_ROW = 1 << 15;

    class MusicXmlLineClearanceTest : public MusicXmlFixture::Test
    {
    protected:
        void TearDown() override
        {
            gScore = nullptr;
            MusicXmlFixture::Test::TearDown();
        }

        // One drawn item: what it is and the page pixels its ink covers.
        struct TInk
        {
            juce::String what;
            const CBarItem* item;
            int bar;
            std::vector<int> pixels;   // y * LINE_PAGE_ROW + x, ascending
        };

        // What a line of a measure does wrong on the page, one finding a
        // line: "measure 10 Ottava prints through Note of measure 10 (31)",
        // "measure 11 Pedal reaches 3 rows over the bottom line". Each
        // page is drawn once at twice the size before its items are painted.
        juce::StringArray FaultsOf (TItemType type, int bar, bool below)
        {
            CScore& score = *m_score;
            gScore = &score;
            score.m_zoom = 200;
            juce::StringArray found;
            const CBar* measure = score.GetBar (bar);
            CLine* line = measure != nullptr ? score.GetLine (measure->m_lineIndex) : nullptr;
            if (line == nullptr)
                return { "no measure " + juce::String (bar + 1) };
            for (int p = 0; p < score.GetNumPages(); ++p)
            {
                CPage& page = *score.GetPage (p);
                if (measure->m_lineIndex < page.m_topLine || measure->m_lineIndex >= page.m_topLine + page.m_numLines)
                    continue;
                page.Relayout();
                CRecordingArtist artist;
                const CArtistSwap recording (artist);
                page.Draw();
            }
            line->LinkChain();
            const CStaff& staff = *line->GetStaff (0);
            const int reach = static_cast<int> (14.0f * staff.GetSpaceSize (0));
            const int y0 = std::max (0, staff.GetTop (0) - reach);
            CItemInk painter ({ 0, y0, score.GetPageWidth() * 2, staff.GetBottomLineY (-1) + reach - y0 });
            std::vector<TInk> inks;
            const TInk* mark = nullptr;
            for (int b = line->m_firstBar; b < line->m_firstBar + line->m_numBars; ++b)
            {
                CTrkBar* trkBar = score.GetTrkBar (0, b);
                if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                    continue;
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                {
                    TInk ink { juce::String (item->GetTypeName()) + " of measure " + juce::String (b + 1), item, b, {} };
                    for (const auto pixel : painter.Paint (*trkBar, *item))
                        ink.pixels.push_back (pixel.y * LINE_PAGE_ROW + pixel.x);
                    if (! ink.pixels.empty())
                        inks.push_back (std::move (ink));
                }
            }
            for (const TInk& ink : inks)
                if (ink.item->m_type == type && ink.bar == bar)
                    mark = &ink;
            if (mark == nullptr)
                return { "no " + juce::String (type == OTTAVA_OBJ ? "ottava" : "pedal") + " drawn in measure " + juce::String (bar + 1) };
            line->LinkChain();
            const int row = mark->item->GetStaff();
            const int outerLine = below ? staff.GetBottomLineY (row) : staff.GetTopLineY (row);
            const int nearest = below ? mark->pixels.front() / LINE_PAGE_ROW : mark->pixels.back() / LINE_PAGE_ROW;
            if (below ? nearest <= outerLine : nearest >= outerLine)
                found.add (mark->what + " reaches " + juce::String (std::abs (nearest - outerLine) + 1) + " rows "
                           + (below ? "over the bottom line" : "under the top line"));
            // Its rows on the notes' side, its columns, and where it runs
            // (1024 a measure).
            const auto columns = [] (const TInk& ink) {
                std::pair<int, int> span { LINE_PAGE_ROW, -1 };
                for (const int pixel : ink.pixels)
                    span = { std::min (span.first, pixel % LINE_PAGE_ROW), std::max (span.second, pixel % LINE_PAGE_ROW) };
                return span;
            };
            const auto [left, right] = columns (*mark);
            const int markInner = below ? mark->pixels.front() / LINE_PAGE_ROW : mark->pixels.back() / LINE_PAGE_ROW;
            const int from = bar * 1024 + mark->item->m_slot;
            const int to = (bar + std::max (0, mark->item->GetBarSpan())) * 1024 + mark->item->GetEndSlot();
            for (const TInk& other : inks)
            {
                if (&other == mark)
                    continue;
                // A note the line runs over, to its end, or that its ink
                // reaches over keeps its whole ink on the staff's side of it.
                const int at = other.bar * 1024 + other.item->m_slot;
                const auto [noteLeft, noteRight] = columns (other);
                if (other.item->IsNote() && ((at >= from && at <= to) || (noteLeft <= right && noteRight >= left)))
                {
                    const int noteOuter = below ? other.pixels.back() / LINE_PAGE_ROW : other.pixels.front() / LINE_PAGE_ROW;
                    if (below ? markInner <= noteOuter : markInner >= noteOuter)
                        found.add (mark->what + " stands " + juce::String (std::abs (markInner - noteOuter) + 1) + " rows into the reach of "
                                   + other.what);
                }
                std::vector<int> common;
                std::set_intersection (mark->pixels.begin(), mark->pixels.end(), other.pixels.begin(), other.pixels.end(),
                                       std::back_inserter (common));
                if (static_cast<int> (common.size()) > LINE_TOUCHING_PIXELS)
                    found.add (mark->what + " prints through " + other.what + " (" + juce::String (static_cast<int> (common.size())) + ")");
            }
            gScore = nullptr;
            return found;
        }
    };
}

// The case file (an 8vb over A3 F3 A3 on ledger lines, an 8va under A5 C6
// E6, a pedal line that names no side under A3 F3 A3 F3, one placed below
// under stems-down half notes) and the suite's directions file (an 8vb in
// measure 10 and a pedal line in measure 11 that name no side, over C4s
// with a verse under them): each line stands on its side of the staff,
// clear of every note, stem, ledger line and syllable.
TEST_F (MusicXmlLineClearanceTest, OctaveLinesAndPedalsStandClearOfTheNotes)
{
    const struct
    {
        const char* file;
        int bar;
        TItemType type;
        bool below;
    } cases[] = {
        { "octave-lines-and-pedals-by-the-notes.musicxml", 0, OTTAVA_OBJ, true },
        { "octave-lines-and-pedals-by-the-notes.musicxml", 1, OTTAVA_OBJ, false },
        { "octave-lines-and-pedals-by-the-notes.musicxml", 2, PEDAL_OBJ, true },
        { "octave-lines-and-pedals-by-the-notes.musicxml", 3, PEDAL_OBJ, true },
        { "31a-Directions.xml", 9, OTTAVA_OBJ, true },
        { "31a-Directions.xml", 10, PEDAL_OBJ, true },
    };
    juce::String imported;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.file) + " measure " + juce::String (c.bar + 1));
        if (imported != c.file)
        {
            if (juce::String (c.file).startsWith ("31a"))
                ASSERT_EQ (Import (SuiteFile (c.file)), 0);
            else
                ImportCase (c.file);
            imported = c.file;
            TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score),
                                                        "musicxml-line-clearance-" + juce::String (c.file).upToLastOccurrenceOf (".", false, false) + ".png");
        }
        EXPECT_EQ (FaultsOf (c.type, c.bar, c.below).joinIntoString ("\n"), "");
    }
}

// A pedal takes its side from the file: the direction's placement, else the
// pedal's default-y; naming neither, it goes under the staff, where a pedal
// mark belongs (it was drawn over the staff, as words that name no side
// are). An octave line's side is its kind's.
TEST_F (MusicXmlLineClearanceTest, PedalSideFromTheFile)
{
    const struct
    {
        const char* direction;
        const char* pedal;
        bool below;
    } cases[] = {
        { "<direction>", "", true },
        { "<direction placement=\"below\">", "", true },
        { "<direction placement=\"above\">", "", false },
        { "<direction>", " default-y=\"40\"", false },
        { "<direction>", " default-y=\"-80\"", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.direction) + c.pedal);
        const juce::String measure = juce::String ("<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                                                   "<clef><sign>G</sign><line>2</line></clef></attributes>")
                                   + c.direction + "<direction-type><pedal type=\"start\" line=\"yes\"" + c.pedal + "/></direction-type></direction>"
                                   + "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>"
                                   + c.direction + "<direction-type><pedal type=\"stop\" line=\"yes\"/></direction-type></direction></measure>";
        ASSERT_EQ (ImportMeasures (measure), 0);
        EXPECT_EQ (FaultsOf (PEDAL_OBJ, 0, c.below).joinIntoString ("\n"), "");
    }
}
