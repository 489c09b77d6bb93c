// Real files' road maps, pedals and tempo changes brought in through
// File > Import as a person does: the score the program then holds plays a
// written-out ritardando beat by beat and keeps every pedal bracket.

#include "app/CommandIds.h"
#include "items/CPedal.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlFixture.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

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
