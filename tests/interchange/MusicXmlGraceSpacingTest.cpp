// Runs of grace notes read from MusicXML are set apart on the page: each
// grace note stands at least its own head's width and a gap right of the
// one before, and the main note as far right of the last one; drawn, every
// grace note has its own stem, and a beam runs from the first stem to the
// last.

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarEntry.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A grace note of voice 1 (divisions 4) with its beam marks, "" for none.
    juce::String Grace (const char* step, int alter, const char* type, const char* beam, int levels)
    {
        juce::String text = "<note><grace/><pitch><step>" + juce::String (step) + "</step>"
                            + (alter != 0 ? "<alter>" + juce::String (alter) + "</alter>" : juce::String())
                            + "<octave>5</octave></pitch><voice>1</voice><type>" + type + "</type>";
        if (alter != 0)
            text << "<accidental>" << (alter > 0 ? "sharp" : "flat") << "</accidental>";
        for (int level = 1; *beam != 0 && level <= levels; ++level)
            text << "<beam number=\"" << level << "\">" << beam << "</beam>";
        return text + "</note>";
    }

    juce::String Main (const char* step, const char* type, int duration)
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>4</octave></pitch><duration>" + juce::String (duration)
               + "</duration><voice>1</voice><type>" + type + "</type></note>";
    }

    class MusicXmlGraceSpacingTest : public MusicXmlFixture::Test
    {
    protected:
        // Imports one 4/4 measure, lays the page out and draws it through
        // the recording artist.
        void ImportAndDraw (const juce::String& notes)
        {
            ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>4</divisions><time><beats>4</beats>"
                                       "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
                                       + notes + "</measure>"),
                       0);
            gScore = m_score.get();
            m_score->m_zoom = 100;
            CPage& page = *m_score->GetPage (0);
            page.Relayout();
            gArtist = &m_artist;
            m_artist.Clear();
            page.Draw();
            gScore = nullptr;
        }

        CRecordingArtist m_artist;
    };
}

// Before the measure's second quarter (or its first): beamed sixteenths
// and eighths, three in a run, with sharps, and two flagged eighths. Each
// grace head stands at least its width (a head of 1.18 spaces at the grace
// size) and a clear gap (an eighth of a space) right of the one before,
// and the main note as far right of the last; each grace note is drawn
// with its own stem up, and the run's beams reach from its first stem to
// its last without standing on end.
TEST_F (MusicXmlGraceSpacingTest, GraceNotesOfARunStandApartWithStemsOfTheirOwn)
{
    struct TCase
    {
        const char* what;
        juce::String graces;
        bool atStart;
        int beams;   // the drawn beam pieces of the run
    };
    const TCase cases[] = {
        { "two beamed sixteenths", Grace ("D", 0, "16th", "begin", 2) + Grace ("E", 0, "16th", "end", 2), false, 2 },
        { "three beamed sixteenths",
          Grace ("D", 0, "16th", "begin", 2) + Grace ("E", 0, "16th", "continue", 2) + Grace ("F", 0, "16th", "end", 2), false, 2 },
        { "three beamed eighths",
          Grace ("F", 0, "eighth", "begin", 1) + Grace ("E", 0, "eighth", "continue", 1) + Grace ("D", 0, "eighth", "end", 1), false, 1 },
        { "beamed sixteenths with sharp and flat",
          Grace ("F", 1, "16th", "begin", 2) + Grace ("G", 1, "16th", "continue", 2) + Grace ("A", -1, "16th", "end", 2), false, 2 },
        { "beamed sixteenths at the measure's start", Grace ("D", 0, "16th", "begin", 2) + Grace ("E", 0, "16th", "end", 2), true, 2 },
        { "two flagged eighths", Grace ("D", 0, "eighth", "", 0) + Grace ("E", 0, "eighth", "", 0), false, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        ImportAndDraw (c.atStart ? c.graces + Main ("B", "whole", 16) : Main ("B", "quarter", 4) + c.graces + Main ("B", "half", 12).replace ("<type>half</type>", "<type>half</type><dot/>"));

        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        CBar& bar = *m_score->GetBar (0);
        const float space = trkBar.GetStaff()->GetSpaceSize (0);
        std::vector<double> graceX;
        std::vector<double> mainHeads;
        double mainX = 0.0;
        double headWidth = 0.0;
        for (CBarItem* item : MusicXmlFixture::Heads (trkBar))
        {
            if (! item->IsGrace())
            {
                mainHeads.push_back (bar.PosToX (item->m_slot));
                if (item->GetClock() == (c.atStart ? 0 : 480))
                    mainX = mainHeads.back();
                continue;
            }
            const auto& note = static_cast<const CRawNote&> (*item);
            headWidth = CTrkBarEntry::HEAD_WIDTH_IN_SPACES * space * (note.m_scalePct != 0 ? note.m_scalePct : 100) / 100.0;
            graceX.push_back (bar.PosToX (item->m_slot));
        }
        ASSERT_GE (graceX.size(), 2u);
        ASSERT_GT (headWidth, 0.0);
        graceX.push_back (mainX);
        for (std::size_t k = 1; k < graceX.size(); ++k)
            EXPECT_GE (graceX[k] - graceX[k - 1], headWidth + space / 8.0) << "head " << k << " of " << graceX.size();

        // The drawn stems: the grace notes' point up, one for each, as far
        // apart as their heads.
        // The artist measures every head m_defaultCharWidth wide: a stem
        // up stands that far right of its head, one down at the head's x.
        const double drawnHead = m_artist.m_defaultCharWidth;
        const auto ofMainNote = [&] (double x) {
            return std::any_of (mainHeads.begin(), mainHeads.end(),
                                [&] (double head) { return std::abs (x - head) <= 1.0 || std::abs (x - head - drawnHead) <= 1.0; });
        };
        std::vector<CRecordingArtist::TCall> graceStems;
        for (const CRecordingArtist::TCall& call : m_artist.TopLevel())
            if (call.m_name == "DrawStem" && ! ofMainNote (call.m_args[0]) && call.m_args[0] >= graceX.front() - 1.0
                && call.m_args[0] <= graceX[graceX.size() - 2] + drawnHead + 1.0)
                graceStems.push_back (call);
        ASSERT_EQ (graceStems.size(), graceX.size() - 1) << m_artist.Dump();
        for (std::size_t k = 0; k < graceStems.size(); ++k)
        {
            EXPECT_EQ (graceStems[k].m_args[3], 1.0) << "stem " << k << " points up";
            if (k > 0)
            {
                EXPECT_GE (graceStems[k].m_args[0] - graceStems[k - 1].m_args[0], headWidth + space / 8.0) << "stem " << k;
            }
        }
        std::vector<CRecordingArtist::TCall> beams;
        for (const CRecordingArtist::TCall& call : m_artist.TopLevel())
            if (call.m_name == "DrawBeam" && call.m_args[0] >= graceX.front() - 1.0 && call.m_args[0] < mainX)
                beams.push_back (call);
        ASSERT_EQ (static_cast<int> (beams.size()), c.beams) << m_artist.Dump();
        for (const CRecordingArtist::TCall& beam : beams)
        {
            EXPECT_NEAR (beam.m_args[0], graceStems.front().m_args[0], 1.0) << beam.ToString();
            EXPECT_NEAR (beam.m_args[2], graceStems.back().m_args[0], 1.0) << beam.ToString();
            EXPECT_LE (std::abs (beam.m_args[3] - beam.m_args[1]), 2.0 * space) << beam.ToString();
        }
    }
}
