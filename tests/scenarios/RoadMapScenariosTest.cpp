// Real files' road maps, pedals and tempo changes brought in through
// File > Import as a person does: the score the program then holds plays a
// written-out ritardando beat by beat and keeps every pedal bracket.

#include "app/CommandIds.h"
#include "items/CPedal.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "render/CMeasureGraphics.h"
#include "model/score/CScore.h"
#include "support/MusicXmlFixture.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    class RoadMapScenariosTest : public ProgramFixture
    {
    protected:
        // File > Import of a real-file case copied beside the test; true
        // when the imported score is the current one.
        bool ImportCase (const juce::String& name)
        {
            const auto source = m_root.getChildFile (name);
            if (! TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases").getChildFile (name).copyFileTo (source))
                return false;
            AnswerFileChooser (source);
            if (! Perform (CMD_IMPORT))
                return false;
            RunLoopUntil ([] { return Score() != nullptr; });
            return Score() != nullptr;
        }
    };
}

// The written-out ritardando plays at 64, 60, 56, 52 and 50 from its five
// beats, and the five pedal brackets of the piano file all reach their
// stops. The window is kept beside the program as import-ritardando.png.
TEST_F (RoadMapScenariosTest, ImportedRitardandoAndPedalsKeepEveryMark)
{
    ASSERT_TRUE (ImportCase ("written-out-ritardando.musicxml"));
    RunLoop (200);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-ritardando.png");
    std::vector<std::pair<int, int>> changes;
    for (const TTempoEntry& entry : Score()->m_tempoMap.m_entries)
        if (entry.bar == 0)
            changes.emplace_back (entry.clock, entry.quarterTempo);
    const std::vector<std::pair<int, int>> expected { { 0, 6400 }, { 480, 6000 }, { 960, 5600 }, { 1440, 5200 }, { 1920, 5000 } };
    EXPECT_EQ (changes, expected);

    ASSERT_TRUE (ImportCase ("pedal-lines-every-bar.musicxml"));
    CScore& score = *Score();
    int brackets = 0;
    for (int b = 0; b < score.GetNumBars(); ++b)
        for (CBarItem* item : MusicXmlFixture::Items (*score.GetTrkBar (0, b), PEDAL_OBJ))
            brackets += static_cast<CPedal&> (*item).m_kind == CPedal::NOTCHED && static_cast<CPedal&> (*item).m_endSlot > item->m_slot + 512 ? 1 : 0;
    EXPECT_EQ (brackets, 5);
}

// A "rit." whose direction names no side but whose height lies under the
// staff, brought in through File > Import and printed: the printed "rit."
// stands under the staff (under the instrument name, which is centred on
// the staff), the "a tempo" written over the staff over it. The printed
// page is kept beside the program as import-words-side.png.
TEST_F (RoadMapScenariosTest, RitardandoWrittenUnderTheStaffPrintsUnderIt)
{
    ASSERT_TRUE (ImportCase ("words-side-by-height.musicxml"));
    const auto pdf = m_root.getChildFile ("words-side.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto picture = PdfTools::PagePicture (pdf, 1, 100);
    if (picture.isValid())
        TestEnvironment::WritePictureBesideProgram (picture, "import-words-side.png");
    const auto name = PdfTools::WordBounds (pdf, 1, "Trumpet");
    const auto rit = PdfTools::WordBounds (pdf, 1, "rit.");
    const auto tempo = PdfTools::WordBounds (pdf, 1, "tempo");
    ASSERT_FALSE (name.isEmpty() || rit.isEmpty() || tempo.isEmpty()) << PdfTools::PageText (pdf, 1);
    EXPECT_GT (rit.getY(), name.getBottom()) << "rit. at " << rit.getY() << ", the staff's name at " << name.getY();
    EXPECT_LT (tempo.getBottom(), name.getY());
}

// A lead sheet whose segno, coda and road-map words stand at the spots of
// its chord symbols, brought in through File > Import: in each measure the
// boxes of the words and signs, as the page measures them, keep off the
// chord symbol's box. The window is kept beside the program as
// import-chord-row.png.
TEST_F (RoadMapScenariosTest, ImportedSignsAndWordsStandOverTheChordRow)
{
    ASSERT_TRUE (ImportCase ("chord-row-road-map.musicxml"));
    RunLoop (200);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-chord-row.png");
    CScore& score = *Score();
    const CMeasureGraphics::Scope measuring;
    int chords = 0;
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        SCOPED_TRACE ("measure " + juce::String (b + 1));
        CTrkBar& trkBar = *score.GetTrkBar (0, b);
        trkBar.LinkChain();
        std::vector<juce::Rectangle<int>> chordBoxes, marks;
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        {
            juce::Rectangle<int> box;
            item->GetBounds (box);
            if (item->m_type == GUITARFRAME_OBJ)
                chordBoxes.push_back (box);
            else if (item->m_type == TEXT_OBJ)
                marks.push_back (box);
        }
        if (CItemArray* items = score.GetBar (b)->GetItems())
            for (CBarItem* item : items->GetLiveRecords())
                if (item->m_type == TEXTJUMPER_OBJ)
                {
                    juce::Rectangle<int> box;
                    item->GetBounds (box);
                    marks.push_back (box);
                }
        ASSERT_EQ (chordBoxes.size(), 1u);
        ++chords;
        EXPECT_FALSE (marks.empty());
        for (const auto& mark : marks)
            EXPECT_FALSE (mark.intersects (chordBoxes.front())) << mark.toString() << " over the chord symbol at " << chordBoxes.front().toString();
    }
    EXPECT_EQ (chords, 4);
}

// A one-staff piano part whose directions come after a backup and some of
// the second voice's notes, brought in through File > Import: the words
// stand on the beat where the file writes them (after voice 2's first
// quarter, not at the end of voice 1's whole note), as do the pedal lines,
// dynamics and hairpin. The window is kept beside the program as
// import-second-voice-directions.png.
TEST_F (RoadMapScenariosTest, DirectionsAfterASecondVoiceStandOnTheirBeats)
{
    ASSERT_TRUE (ImportCase ("pedal-after-second-voice.musicxml"));
    RunLoop (200);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "import-second-voice-directions.png");
    CScore& score = *Score();
    struct TCase
    {
        const char* what;
        int measure;
        TItemType type;
        std::vector<int> clocks;
    };
    const TCase cases[] = {
        { "a pedal started after two quarters of voice 2", 0, PEDAL_OBJ, { 960 } },
        { "a pedal started before voice 2 with an offset of a quarter", 2, PEDAL_OBJ, { 480 } },
        { "words after a quarter of voice 2", 3, TEXT_OBJ, { 480 } },
        { "p after two quarters, f after three", 3, DYNAMIC_OBJ, { 960, 1440 } },
        { "a crescendo from the p", 3, HAIRPIN_OBJ, { 960 } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<int> clocks;
        for (CBarItem* item : MusicXmlFixture::Items (*score.GetTrkBar (0, c.measure), c.type))
            clocks.push_back (item->GetClock());
        std::sort (clocks.begin(), clocks.end());
        EXPECT_EQ (clocks, c.clocks);
    }
}
