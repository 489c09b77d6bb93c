// Two voices on one staff as imported: each note's stem as the file gives
// it, else by its voice (the staff's first voice up, the second down,
// wherever each voice's notes lie), the rests of each voice on its side,
// and the slurs and ties the file placed kept on their side, on the drawn
// page too.

#include "items/CSlur.h"
#include "items/CTie.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"

#include <vector>

namespace
{
    using MusicXmlVoicesTest = MusicXmlFixture::Test;
    using MusicXmlFixture::Items;

    // A quarter note of a voice (divisions 1), on a staff when given; more
    // goes after the type (a stem), notations inside them.
    juce::String ShareNote (const char* step, int octave, int voice, const juce::String& more = {}, const juce::String& notations = {},
                            int staff = 0)
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave) + "</octave></pitch>"
               + "<duration>1</duration><voice>" + juce::String (voice) + "</voice><type>quarter</type>" + more
               + (staff > 0 ? "<staff>" + juce::String (staff) + "</staff>" : juce::String())
               + (notations.isNotEmpty() ? "<notations>" + notations + "</notations>" : juce::String()) + "</note>";
    }

    // One 2/4 measure: the first voice's two notes, a backup, the second's.
    juce::String SharedStaffMeasure (const juce::String& first, const juce::String& second, const juce::String& attributes = {})
    {
        return "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>2</beats><beat-type>4</beat-type></time>" + attributes
               + "</attributes>" + first + "<backup><duration>2</duration></backup>" + second + "</measure>";
    }

    // The stems of the first measure's notes, "u" or "d" each, by voice then clock.
    juce::String FirstMeasureStems (CScore& score)
    {
        std::vector<std::pair<std::pair<int, int>, bool>> found;
        for (CBarItem* note : Items (*score.GetTrkBar (0, 0), NOTE_OBJ))
            found.push_back ({ { note->GetVoice() + 8 * note->GetStaff(), note->m_clock }, static_cast<CRawNote&> (*note).StemIsUp() });
        std::sort (found.begin(), found.end());
        juce::String text;
        for (const auto& [key, up] : found)
            text << (up ? "u" : "d");
        return text;
    }
}

// Cases of two voices in a staff, each as the stems by voice then clock
// and the side of its slurs or ties ("a" above, "b" below).
TEST_F (MusicXmlVoicesTest, StemsByTheFileThenByTheVoice)
{
    const struct
    {
        const char* what;
        juce::String measure;
        const char* stems;
        const char* sides;
    } cases[] = {
        { "the second voice above the first keeps its stems down",
          SharedStaffMeasure (ShareNote ("A", 4, 1) + ShareNote ("G", 4, 1), ShareNote ("G", 4, 2) + ShareNote ("C", 5, 2)), "uudd", "" },
        { "the file's stems stand against the voice rule",
          SharedStaffMeasure (ShareNote ("E", 5, 1, "<stem>down</stem>") + ShareNote ("D", 5, 1), ShareNote ("G", 4, 2, "<stem>up</stem>") + ShareNote ("F", 4, 2)),
          "duud", "" },
        { "a slur placed above on the second voice stays above",
          SharedStaffMeasure (ShareNote ("D", 5, 1) + ShareNote ("E", 5, 1),
                     ShareNote ("G", 4, 2, {}, "<slur number=\"1\" type=\"start\" placement=\"above\"/>")
                         + ShareNote ("A", 4, 2, {}, "<slur number=\"1\" type=\"stop\"/>")),
          "uudd", "a" },
        { "a slur placed below on the first voice stays below",
          SharedStaffMeasure (ShareNote ("D", 5, 1, {}, "<slur number=\"1\" type=\"start\" orientation=\"under\"/>")
                         + ShareNote ("E", 5, 1, {}, "<slur number=\"1\" type=\"stop\"/>"),
                     ShareNote ("G", 4, 2) + ShareNote ("A", 4, 2)),
          "uudd", "b" },
        { "a tie placed above on the second voice stays above",
          SharedStaffMeasure (ShareNote ("D", 5, 1) + ShareNote ("E", 5, 1),
                     ShareNote ("G", 4, 2, "<tie type=\"start\"/>", "<tied type=\"start\" placement=\"above\"/>")
                         + ShareNote ("G", 4, 2, "<tie type=\"stop\"/>", "<tied type=\"stop\"/>")),
          "uudd", "a" },
        { "a piano's lower staff, voices 5 and 6: 5 up, 6 down",
          SharedStaffMeasure (ShareNote ("C", 3, 5, {}, {}, 2) + ShareNote ("D", 3, 5, {}, {}, 2), ShareNote ("E", 3, 6, {}, {}, 2) + ShareNote ("F", 3, 6, {}, {}, 2),
                     "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef>"),
          "uudd", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (ImportMeasures (c.measure), 0);
        EXPECT_EQ (FirstMeasureStems (*m_score), juce::String (c.stems));
        juce::String sides;
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        for (CBarItem* slur : Items (trkBar, SLUR_OBJ))
            sides << (static_cast<CSlur&> (*slur).IsAbove() ? "a" : "b");
        for (CBarItem* tie : Items (trkBar, TIE_OBJ))
            sides << (static_cast<CTie&> (*tie).IsAbove() ? "a" : "b");
        EXPECT_EQ (sides, juce::String (c.sides));
    }
}

// The suite's cross-voice slur (measure 3): the lower voice, written second
// and reaching higher (G4 C5 against A4 G4), has its stems down and its
// half rest under the staff's middle, the upper voice's rest over it, and
// the slur placed below is drawn bowing down from the lower voice's G4.
TEST_F (MusicXmlVoicesTest, SuiteCrossVoiceSlurDrawnBelow)
{
    ASSERT_EQ (Import (SuiteFile ("33c-Spanners-Slurs.xml")), 0);
    CTrkBar& trkBar = *m_score->GetTrkBar (0, 2);
    std::vector<std::pair<int, bool>> stems;
    for (CBarItem* note : Items (trkBar, NOTE_OBJ))
        stems.push_back ({ note->GetVoice(), static_cast<CRawNote&> (*note).StemIsUp() });
    std::sort (stems.begin(), stems.end());
    EXPECT_EQ (stems, (std::vector<std::pair<int, bool>> { { 0, true }, { 0, true }, { 1, false }, { 1, false } }));
    for (CBarItem* rest : Items (trkBar, REST_OBJ))
        if (rest->IsVisible())
        {
            if (rest->GetVoice() == 0)
                EXPECT_GT (rest->GetStaffPos(), 0) << "the upper voice's rest";
            else
                EXPECT_LT (rest->GetStaffPos(), 0) << "the lower voice's rest";
        }

    CRecordingArtist artist;
    artist.RecordPage (*m_score, 0);
    const auto curves = artist.Named ("DrawCurve");
    ASSERT_EQ (curves.size(), 6u) << artist.Dump();
    // x0 y0 x1 y1 x2 y2 x3 y3 ...: page y grows downward.
    const auto& slur = curves.back().m_args;
    EXPECT_GT (slur[3], slur[1]);
    EXPECT_GT (slur[5], slur[7]);
}
