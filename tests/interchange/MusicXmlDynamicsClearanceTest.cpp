// Imported dynamics drawn on their page apart from each other and from the
// noteheads: the pages are drawn through a recording artist that answers
// the music font's real advances, and the ink of every drawn mark is
// checked against the other marks and the heads of the same page. A mark
// that touches nothing stays where the file put it.

#include "items/CDynamic.h"
#include "model/items/CTrkBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <map>
#include <memory>

namespace
{
    using MusicXmlFixture::Items;

    // The organ part of organ-dynamics.xml: in measure 1 a chord A3-A4 of
    // the upper staff reaching two ledger lines down with fff under it, and
    // a chord F3-E4 of the lower staff reaching a ledger line up with mf
    // over it, placed by default-x and default-y as another program writes
    // them; in measure 2 a G4 with a p under it, clear of everything.
    juce::File OrganFile()
    {
        return TestEnvironment::DataFolder ("interchange").getChildFile ("organ-dynamics.xml");
    }

    class MusicXmlDynamicsClearanceTest : public MusicXmlFixture::Test
    {
    protected:
        // A page drawn as the program prints it, through an artist that
        // answers the real advances of the marks and heads; the staff space
        // of its first staff goes to m_space.
        void DrawPage (int p)
        {
            CScore& score = *m_score;
            gScore = &score;
            score.m_zoom = 100;
            CPage& page = *score.GetPage (p);
            page.Relayout();
            CLine& line = *score.GetLine (page.m_topLine);
            line.LinkChain();
            const float size = line.GetStaff (0)->GetMusicFontSize (0);
            m_space = line.GetStaff (0)->GetSpaceSize (0);
            m_artist = std::make_unique<CRecordingArtist>();
            DrawnGlyphBoxes::UseRealWidths (*m_artist, size, DrawnGlyphBoxes::DynamicsGlyphs());
            DrawnGlyphBoxes::UseRealWidths (*m_artist, size, DrawnGlyphBoxes::NoteheadGlyphs());
            CArtist* const real = gArtist;
            gArtist = m_artist.get();
            page.Draw();
            gArtist = real;
            gScore = nullptr;
        }

        // The live dynamics of a track-bar, by mark index.
        std::map<int, const CDynamic*> Marks (int track, int bar) const
        {
            std::map<int, const CDynamic*> marks;
            for (const CBarItem* item : Items (*m_score->GetTrkBar (track, bar), DYNAMIC_OBJ))
                marks[static_cast<const CDynamic&> (*item).m_index] = static_cast<const CDynamic*> (item);
            return marks;
        }

        std::unique_ptr<CRecordingArtist> m_artist;
        float m_space = 0.0f;
    };

    // Marks of the table of dynamics.
    constexpr int PPP = 1;
    constexpr int P = 3;
    constexpr int MF = 5;
    constexpr int FFF = 8;
    constexpr int FP = 14;
}

// The quartet of 56 measures: "fp" and "ppp" at the start of measure 6 of
// the second violin, "sfpp" at the start of measure 7, both narrow measures
// of one whole note. On no page does a mark touch another or a head; sfpp
// stays on its row (moving right only when the marks before it need its
// place), the two marks before it keep the places the file gave them.
TEST_F (MusicXmlDynamicsClearanceTest, QuartetMarksTouchNothing)
{
    ASSERT_EQ (Import (TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-unbroken.xml")), 0);
    for (int p = 0; p < m_score->GetNumPages(); ++p)
    {
        SCOPED_TRACE ("page " + juce::String (p + 1));
        DrawPage (p);
        ASSERT_GT (m_space, 0.0f);
        EXPECT_EQ (DrawnGlyphBoxes::MarkCollisions (*m_artist, m_space), juce::String());
    }

    const auto sixth = Marks (1, 5);
    ASSERT_EQ (sixth.count (FP), 1u);
    ASSERT_EQ (sixth.count (PPP), 1u);
    for (const int mark : { FP, PPP })
    {
        EXPECT_EQ (sixth.at (mark)->m_repelHOffset, 0) << mark;
        EXPECT_EQ (sixth.at (mark)->m_repelVOffset, 0) << mark;
    }
    const auto seventh = Items (*m_score->GetTrkBar (1, 6), DYNAMIC_OBJ);
    ASSERT_EQ (seventh.size(), 1u);
    const auto& sfpp = static_cast<const CDynamic&> (*seventh[0]);
    EXPECT_EQ (sfpp.m_clock, 0);
    EXPECT_GE (sfpp.m_repelHOffset, 0);
    EXPECT_EQ (sfpp.m_repelVOffset, 0);
}

// The organ part, with the "Collisions" preference on and off. On: fff goes
// down off the upper chord, mf up off the lower one, the lower staff moves
// down to leave room for both, and the drawn page shows no mark on a head
// or on the other mark; each stays at its chord, and the p that touches
// nothing keeps its place. Off: nothing moves.
TEST_F (MusicXmlDynamicsClearanceTest, OrganMarksClearTheChordsAcrossBothStaves)
{
    for (const bool collisions : { true, false })
    {
        SCOPED_TRACE (collisions ? "collisions on" : "collisions off");
        gPrefs.m_collisions = collisions;
        ASSERT_EQ (Import (OrganFile()), 0);
        const auto first = Marks (0, 0);
        const auto second = Marks (0, 1);
        ASSERT_EQ (first.count (FFF), 1u);
        ASSERT_EQ (first.count (MF), 1u);
        ASSERT_EQ (second.count (P), 1u);
        const CDynamic& fff = *first.at (FFF);
        const CDynamic& mf = *first.at (MF);
        const CDynamic& p = *second.at (P);
        EXPECT_EQ (fff.GetStaff(), 0);
        EXPECT_EQ (mf.GetStaff(), 1);
        for (const CDynamic* mark : { &fff, &mf, &p })
            EXPECT_EQ (mark->m_repelHOffset, 0) << mark->m_index;
        EXPECT_EQ (p.m_repelVOffset, 0);

        DrawPage (0);
        const juce::String touching = DrawnGlyphBoxes::MarkCollisions (*m_artist, m_space);
        if (! collisions)
        {
            EXPECT_EQ (fff.m_repelVOffset, 0);
            EXPECT_EQ (mf.m_repelVOffset, 0);
            EXPECT_NE (touching, juce::String());
            continue;
        }
        EXPECT_GT (fff.m_repelVOffset, 0);
        EXPECT_LT (mf.m_repelVOffset, 0);
        EXPECT_EQ (touching, juce::String());
        if (::testing::Test::HasFailure())
            TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "musicxml-organ-dynamics.png");
    }
}
