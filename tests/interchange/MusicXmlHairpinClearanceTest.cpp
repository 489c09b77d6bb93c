// Imported hairpins and dynamics drawn clear of each other and of the
// notes: each item of the page is painted alone at twice the size, and no
// dynamic or hairpin shares ink with another item. A hairpin that begins
// where a dynamic stands starts right of the dynamic's ink on the dynamic's
// row; one that ends where the next dynamic stands stops short of it.

#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/PageViewGlobals.h"
#include "support/CItemInk.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
    using MusicXmlFixture::Items;

    // Pixels two inks may share where antialiased edges touch.
    constexpr int TOUCHING_PIXELS = 4;
    // The pixel index's row length; wider than any page.
    constexpr int PAGE_ROW = 1 << 15;

    class MusicXmlHairpinClearanceTest : public MusicXmlFixture::Test
    {
    protected:
        // One drawn item: what it is and the page pixels its ink covers.
        struct TInk
        {
            juce::String what;
            bool mark;
            std::vector<int> pixels;   // y * PAGE_ROW + x, ascending
        };

        // The first page laid out at twice the size; each live item of its
        // systems' measures of every track painted alone, within the band
        // of its system (the staves and the rows of marks a few spaces above
        // and below them).
        std::vector<TInk> InkOfFirstPage()
        {
            CScore& score = *m_score;
            const CPage& page = MusicXmlFixture::DrawFirstPageOnce (score, 200);
            std::vector<TInk> inks;
            for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines; ++l)
            {
                CLine& line = *score.GetLine (l);
                line.LinkChain();
                const CStaff& top = *line.GetStaff (0);
                const CStaff& bottom = *line.GetStaff (line.m_numStaves - 1);
                const int reach = static_cast<int> (8.0f * top.GetSpaceSize (0));
                const int y0 = std::max (0, top.GetTop (0) - reach);
                const int y1 = bottom.GetBottomLineY (-1) + reach;
                CItemInk painter ({ 0, y0, score.GetPageWidth() * 2, y1 - y0 });
                for (int t = 0; t < score.GetNumTracks(); ++t)
                    for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars; ++b)
                    {
                        CTrkBar* trkBar = score.GetTrkBar (t, b);
                        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                            continue;
                        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                        {
                            TInk ink { juce::String (item->GetTypeName()) + " of track " + juce::String (t + 1) + " measure "
                                           + juce::String (b + 1) + " at slot " + juce::String (item->m_slot),
                                       item->m_type == DYNAMIC_OBJ || item->m_type == HAIRPIN_OBJ, {} };
                            for (const auto pixel : painter.Paint (*trkBar, *item))
                                ink.pixels.push_back (pixel.y * PAGE_ROW + pixel.x);
                            if (! ink.pixels.empty())
                                inks.push_back (std::move (ink));
                        }
                    }
            }
            gScore = nullptr;
            return inks;
        }

        // How many dynamics and hairpins left ink.
        static int Marks (const std::vector<TInk>& inks)
        {
            return static_cast<int> (std::count_if (inks.begin(), inks.end(), [] (const TInk& ink) { return ink.mark; }));
        }

        // The pairs of a mark and another item that share ink, one a line.
        static juce::String Collisions (const std::vector<TInk>& inks)
        {
            juce::String found;
            for (std::size_t i = 0; i < inks.size(); ++i)
                for (std::size_t k = i + 1; k < inks.size(); ++k)
                {
                    if (! inks[i].mark && ! inks[k].mark)
                        continue;
                    std::vector<int> common;
                    std::set_intersection (inks[i].pixels.begin(), inks[i].pixels.end(), inks[k].pixels.begin(), inks[k].pixels.end(),
                                           std::back_inserter (common));
                    if (static_cast<int> (common.size()) > TOUCHING_PIXELS)
                        found << inks[i].what << " prints through " << inks[k].what << " (" << static_cast<int> (common.size()) << ")\n";
                }
            return found;
        }

        // The box of a measure's dynamic and the geometry of its hairpin,
        // with the measure current.
        struct TPair
        {
            juce::Rectangle<int> dynamic;
            CHairpin::TGeometry hairpin;
        };
        TPair MarksOf (int bar)
        {
            CTrkBar& trkBar = *m_score->GetTrkBar (0, bar);
            const auto dynamics = Items (trkBar, DYNAMIC_OBJ);
            const auto hairpins = Items (trkBar, HAIRPIN_OBJ);
            TPair pair;
            if (dynamics.empty() || hairpins.size() != 1)
            {
                ADD_FAILURE() << "measure " << bar + 1 << " has " << dynamics.size() << " dynamics and " << hairpins.size() << " hairpins";
                return pair;
            }
            gScore = m_score.get();
            trkBar.LinkChain();
            dynamics.front()->GetBounds (pair.dynamic);
            pair.hairpin = static_cast<CHairpin&> (*hairpins.front()).GetGeometry();
            gScore = nullptr;
            return pair;
        }
    };
}

// The case file (mf and a crescendo under a stems-down beamed group, the
// crescendo ending where an f stands; p and a diminuendo under tenuto
// marks; pp and a diminuendo under notes on ledger lines), valid against
// the schema: nothing on its page shares ink with a dynamic or a hairpin;
// each hairpin begins right of its dynamic, within a space of it, its
// centre line within the dynamic's height; the crescendo of measure 1
// stops left of the f at its end.
TEST_F (MusicXmlHairpinClearanceTest, HairpinsBeginAfterTheirDynamicsAndKeepOffTheNotes)
{
    ASSERT_NO_FATAL_FAILURE (ImportCase ("hairpins-at-dynamics.musicxml"));
    const std::vector<TInk> inks = InkOfFirstPage();
    EXPECT_EQ (Marks (inks), 4 + 3);
    const juce::String collisions = Collisions (inks);
    EXPECT_EQ (collisions, juce::String());
    if (collisions.isNotEmpty())
        TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "musicxml-hairpins-at-dynamics.png");

    gScore = m_score.get();
    m_score->GetLine (0)->LinkChain();
    const float space = m_score->GetLine (0)->GetStaff (0)->GetSpaceSize (0);
    gScore = nullptr;
    for (int bar = 0; bar < 3; ++bar)
    {
        SCOPED_TRACE ("measure " + juce::String (bar + 1));
        const TPair pair = MarksOf (bar);
        EXPECT_GT (pair.hairpin.startX, pair.dynamic.getRight());
        EXPECT_LE (pair.hairpin.startX - pair.dynamic.getRight(), space);
        EXPECT_GT (pair.hairpin.centreY, pair.dynamic.getY());
        EXPECT_LT (pair.hairpin.centreY, pair.dynamic.getBottom());
    }

    // The f that ends the crescendo of measure 1 stands after it.
    CTrkBar& first = *m_score->GetTrkBar (0, 0);
    const auto dynamics = Items (first, DYNAMIC_OBJ);
    ASSERT_EQ (dynamics.size(), 2u);
    gScore = m_score.get();
    first.LinkChain();
    juce::Rectangle<int> f;
    (dynamics[0]->m_slot > dynamics[1]->m_slot ? dynamics[0] : dynamics[1])->GetBounds (f);
    const CHairpin::TGeometry crescendo = static_cast<CHairpin&> (*Items (first, HAIRPIN_OBJ).front()).GetGeometry();
    gScore = nullptr;
    EXPECT_LT (crescendo.endX, f.getX());
}

// The suite's files with dynamics and wedges (directions of every kind,
// spanners, dynamics of grace notes and of a grand staff): no dynamic or
// hairpin prints through another item on the first page.
TEST_F (MusicXmlHairpinClearanceTest, SuiteMarksKeepClear)
{
    for (const char* name : { "31a-Directions.xml", "33a-Spanners.xml", "24g-GraceNote-Dynamics.xml",
                              "43e-Multistaff-ClefDynamics.xml" })
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (Import (SuiteFile (name)), 0);
        const std::vector<TInk> inks = InkOfFirstPage();
        EXPECT_GT (Marks (inks), 0);
        const juce::String collisions = Collisions (inks);
        EXPECT_EQ (collisions, juce::String());
        if (collisions.isNotEmpty())
            TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score),
                                                        "musicxml-marks-" + juce::String (name).upToFirstOccurrenceOf (".", false, false) + ".png");
    }
}
