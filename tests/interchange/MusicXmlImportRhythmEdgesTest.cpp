// Rhythms at the edges of what a measure holds, read from MusicXML: a full
// measure ending in a tuplet group that does not start on the group grid
// (double-note tremolos written as 2:1 ratios) gets no filling rest, an
// unmetered measure holds its notes and no rests, and values shorter than the
// shortest note value keep their time.

#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawHead.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlImportRhythmEdgesTest = MusicXmlFixture::Test;

    // The heads of a track-bar as "n@clock" or "r@clock", then "/value",
    // "." per dot and "~top:bottom" for a tuplet ratio, joined by spaces.
    juce::String HeadsText (CTrkBar& trkBar)
    {
        juce::StringArray texts;
        for (CBarItem* item : MusicXmlFixture::Heads (trkBar))
        {
            const auto& head = static_cast<const CRawHead&> (*item);
            juce::String text = juce::String (item->IsRest() ? "r@" : "n@") + juce::String (item->m_clock) + "/"
                                + juce::String (head.GetValueIndex()) + juce::String::repeatedString (".", head.GetNumDots());
            if (head.m_tupletTop != 0)
                text << "~" << head.m_tupletTop << ":" << head.m_tupletBot;
            texts.add (text);
        }
        return texts.joinIntoString (" ");
    }

    // A pitched note of the file: step, octave 4 or 5, duration, type and
    // extra children (dots, time modification, notations).
    juce::String Note (const char* step, int duration, const char* type, const juce::String& extra = {})
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>4</octave></pitch><duration>" + juce::String (duration)
               + "</duration><voice>1</voice><type>" + type + "</type>" + extra + "</note>";
    }
}

// Measures full to the bar line whose last tuplet group (each double-note
// tremolo pair written at 2:1) starts off the grid of its span: the group
// found for it ends before the voice does (7/8) or after the bar line (3/4),
// and neither may leave a stretch to fill with rests.
TEST_F (MusicXmlImportRhythmEdgesTest, AFullMeasureEndingInAnOffGridTupletGetsNoFillingRest)
{
    const juce::String twoToOne = "<time-modification><actual-notes>2</actual-notes><normal-notes>1</normal-notes></time-modification>";
    const juce::String tremolo = "<notations><ornaments><tremolo type=\"start\">2</tremolo></ornaments></notations>";
    struct TCase
    {
        int beats, beatType;
        juce::String notes;
        const char* heads;
    };
    const TCase cases[] = {
        { 7, 8,
          Note ("A", 12, "half", twoToOne + tremolo) + Note ("C", 12, "half", twoToOne)
              + Note ("F", 9, "quarter", "<dot/>" + twoToOne + tremolo) + Note ("C", 9, "quarter", "<dot/>" + twoToOne),
          "n@0/2~2:1 n@480/2~2:1 n@960/3.~2:1 n@1320/3.~2:1" },
        { 3, 4, Note ("G", 12, "quarter") + Note ("A", 12, "half", twoToOne + tremolo) + Note ("C", 12, "half", twoToOne),
          "n@0/3 n@480/2~2:1 n@960/2~2:1" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.heads);
        const juce::String measure = "<measure number=\"1\"><attributes><divisions>12</divisions><time><beats>" + juce::String (c.beats)
                                     + "</beats><beat-type>" + juce::String (c.beatType) + "</beat-type></time>"
                                       "<clef><sign>G</sign><line>2</line></clef></attributes>" + c.notes + "</measure>";
        ASSERT_EQ (ImportMeasures (measure), 0);
        ASSERT_EQ (m_score->GetBar (0)->m_meter.m_barClocks, c.beats * 1920 / c.beatType);
        EXPECT_EQ (HeadsText (*m_score->GetTrkBar (0, 0)), c.heads);
    }
}
