// Rhythms at the edges of what a measure holds, read from MusicXML: a full
// measure ending in a tuplet group that does not start on the group grid
// (double-note tremolos written as 2:1 ratios) gets no filling rest, an
// unmetered measure holds its notes and no rests, and values shorter than the
// shortest note value keep their time.

#include "model/items/CBarItem.h"
#include "model/score/CPage.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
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

    // The meter glyphs (digits, common and cut time) a page draws, by code.
    std::vector<int> MeterGlyphsDrawn (CScore& score)
    {
        CRecordingArtist artist;
        artist.RecordPage (score, 0);
        std::vector<int> codes;
        for (const auto& call : artist.Named ("DrawGlyph"))
            if (const int code = static_cast<int> (call.m_args.at (2)); code >= 0xE080 && code <= 0xE08B)
                codes.push_back (code);
        return codes;
    }

    // A pitched note of voice 1 at octave 4: step, duration, type and extra
    // children (dots, time modification, notations).
    juce::String StepNote (const char* step, int duration, const char* type, const juce::String& extra = {})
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
          StepNote ("A", 12, "half", twoToOne + tremolo) + StepNote ("C", 12, "half", twoToOne)
              + StepNote ("F", 9, "quarter", "<dot/>" + twoToOne + tremolo) + StepNote ("C", 9, "quarter", "<dot/>" + twoToOne),
          "n@0/2~2:1 n@480/2~2:1 n@960/3.~2:1 n@1320/3.~2:1" },
        { 3, 4, StepNote ("G", 12, "quarter") + StepNote ("A", 12, "half", twoToOne + tremolo) + StepNote ("C", 12, "half", twoToOne),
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

// Measures under a "senza-misura" time hold their notes and nothing more:
// each bar is as long as its content and shows no signature, the rule
// holds over the measures after it until a time with numbers comes back,
// which is shown again.
TEST_F (MusicXmlImportRhythmEdgesTest, UnmeteredMeasuresHoldTheirNotesWithoutRestsOrSignature)
{
    const juce::String eighth = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><voice>1</voice><type>eighth</type></note>";
    const juce::String secondVoice = "<backup><duration>4</duration></backup>"
                                     "<note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration><voice>2</voice><type>half</type></note>";
    const juce::String measures =
        "<measure number=\"1\"><attributes><divisions>2</divisions><time><senza-misura/></time><clef><sign>G</sign><line>2</line></clef></attributes>"
        + eighth + eighth + eighth + "</measure>"
        "<measure number=\"2\"><note><rest measure=\"yes\"/><duration>6</duration><voice>1</voice></note></measure>"
        "<measure number=\"3\"><attributes><time><senza-misura>X</senza-misura></time></attributes>" + eighth + eighth + eighth + eighth
        + secondVoice + "</measure>"
        "<measure number=\"4\">" + eighth + "</measure>"
        "<measure number=\"5\"><attributes><time><beats>2</beats><beat-type>4</beat-type></time></attributes>" + eighth + "</measure>";
    ASSERT_EQ (ImportMeasures (measures), 0);
    ASSERT_EQ (m_score->GetNumBars(), 5);
    struct TExpected
    {
        int barClocks;
        bool shown;
        const char* heads;
    };
    const TExpected expected[] = {
        { 720, false, "n@0/4 n@240/4 n@480/4" },
        { 1440, false, "r@0/1" },
        { 960, false, "n@0/2 n@0/4 n@240/4 n@480/4 n@720/4" },
        { 240, false, "n@0/4" },
        { 960, true, "n@0/4 r@240/4 r@480/3" },
    };
    for (int m = 0; m < 5; ++m)
    {
        SCOPED_TRACE (m + 1);
        const CBar& bar = *m_score->GetBar (m);
        const TExpected& e = expected[m];
        EXPECT_EQ (bar.m_meter.m_barClocks, e.barClocks);
        EXPECT_EQ (bar.m_meter.IsShowMain() || bar.m_meter.IsShowComp(), e.shown);
        EXPECT_FALSE (bar.IsPickup());
        EXPECT_EQ (HeadsText (*m_score->GetTrkBar (0, m)), e.heads);
    }
    // The page draws the 2/4 alone, not the 4/4 of a bar without a meter.
    EXPECT_EQ (MeterGlyphsDrawn (*m_score), (std::vector<int> { 0xE082, 0xE084 }));
}

// Types beyond the value table (breve to 128th) keep the nearest value and
// take a ratio that gives them their time: a long and a maxima are breves
// at 1:2 and 1:4, a 256th, 512th and 1024th are 128ths at 2:1, 4:1 and 8:1.
// Each note starts where the file's durations put it and the measure is
// full, with no rest filled in.
TEST_F (MusicXmlImportRhythmEdgesTest, ValuesBeyondTheTableKeepTheirTime)
{
    const auto note = [] (int duration, const char* type, int dots = 0) {
        return StepNote ("C", duration, type, juce::String::repeatedString ("<dot/>", dots));
    };
    struct TCase
    {
        int beats, beatType;
        juce::String notes;
        const char* heads;
    };
    const TCase cases[] = {
        { 2, 4,
          note (1024, "quarter") + note (512, "eighth") + note (256, "16th") + note (128, "32nd") + note (64, "64th") + note (32, "128th")
              + note (16, "256th") + note (8, "512th") + note (4, "1024th") + note (4, "1024th"),
          "n@0/3 n@480/4 n@720/5 n@840/6 n@900/7 n@930/8 n@945/8~2:1 n@952/8~4:1 n@956/8~8:1 n@958/8~8:1" },
        { 1, 8, note (384, "16th", 1) + note (48, "128th", 1) + note (24, "256th", 1) + note (24, "256th", 1) + note (24, "256th", 1)
              + note (8, "512th"),
          "n@0/5. n@180/8. n@202/8.~2:1 n@213/8.~2:1 n@225/8.~2:1 n@236/8~4:1" },
        { 8, 2, note (16384, "long"), "n@0/0~1:2" },
        { 16, 2, note (32768, "maxima"), "n@0/0~1:4" },
        { 12, 2, note (24576, "long", 1), "n@0/0.~1:2" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.heads);
        const juce::String measure = "<measure number=\"1\"><attributes><divisions>1024</divisions><time><beats>" + juce::String (c.beats)
                                     + "</beats><beat-type>" + juce::String (c.beatType) + "</beat-type></time>"
                                       "<clef><sign>G</sign><line>2</line></clef></attributes>" + c.notes + "</measure>";
        ASSERT_EQ (ImportMeasures (measure), 0);
        EXPECT_EQ (HeadsText (*m_score->GetTrkBar (0, 0)), c.heads);
    }
}
