// The instrument picker as the program's commands open it (its start-up
// link, no stand-in), answered from a timer as a person would answer it:
// "Insert Track" with the General MIDI flute chosen in the browser is one
// "Insert Track" step, undone and redone exactly; "Choose Instrument" on
// track 2 changes that track's device and instrument and nothing else.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "commands/TrackMixerOps.h"
#include "devices/DeviceDefinitionLoader.h"
#include "devices/DevicePatchLookups.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPickInstrument.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    class PickInstrumentCommandsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            LoadDeviceDefinitionsFrom (TestEnvironment::SourceFolder().getChildFile ("data/Sound Maps"));
            std::vector<TaskFixture::TNote> notes;
            for (int t = 0; t < 3; ++t)
                notes.push_back ({ t, 0, 0, QUARTER_NOTE_INDEX, 60 + 2 * t });
            TaskFixture::Build (m_score, 3, 2, notes);
            TDevicePatch flute;
            ASSERT_TRUE (GetPatchByName (0, 0, "Flute", flute));
            m_flute = flute.patchIndex;
        }

        // The next picker that opens gets "Flute" chosen in its browser
        // ("Pipe", then the patch) and is ended with Done; what it showed
        // is kept.
        void AnswerWithTheFlute()
        {
            juce::Timer::callAfterDelay (30, [this] {
                if (gPickInstrument == nullptr)
                {
                    ADD_FAILURE() << "no picker is open";
                    return;
                }
                CPickInstrument& picker = *gPickInstrument;
                m_title = picker.m_frame.getName();
                m_insertShown = picker.m_insertBelow.isVisible();
                CBrowsePane& browser = picker.m_browser;
                const int pipe = browser.m_columns[0].rows.size() > 0 ? RowOf (browser, 0, "Pipe") : -1;
                EXPECT_GE (pipe, 0);
                browser.m_lists[0].selectRow (pipe);
                const int flute = RowOf (browser, 1, "Flute");
                EXPECT_GE (flute, 0);
                browser.m_lists[1].selectRow (flute);
                picker.buttonClicked (&picker.m_done);
            });
        }

        // The row of a column with a text; -1 none.
        static int RowOf (const CBrowsePane& browser, int column, const juce::String& text)
        {
            const auto& rows = browser.m_columns[static_cast<size_t> (column)].rows;
            for (size_t r = 0; r < rows.size(); ++r)
                if (rows[r].text == text)
                    return static_cast<int> (r);
            return -1;
        }

        CScore m_score;
        int m_flute = -1;
        juce::String m_title;
        bool m_insertShown = false;
    };
}

// Insert Track: the picker titled "Insert Instrument" with its insert
// option; the flute chosen; one exact step that inserts a flute track.
TEST_F (PickInstrumentCommandsTest, InsertTrackWithTheFlute)
{
    m_score.SetCurPosition (1, 0, 0, -1);
    ASSERT_TRUE (static_cast<bool> (gCommandLinks.chooseInstrument));
    AnswerWithTheFlute();
    TaskFixture::ExpectUndoRedoExact (m_score, [] { DoCommand (gOpenScores, 0x2300, -1); });
    EXPECT_EQ (m_title, "Insert Instrument");
    EXPECT_TRUE (m_insertShown);
    ASSERT_EQ (m_score.GetNumTracks(), 4);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Track");
    int flutes = 0;
    for (int t = 0; t < 4; ++t)
        if (CTrackNames::GetName (*m_score.GetTrack (t), true) == "Flute")
            ++flutes;
    EXPECT_EQ (flutes, 1);
    EXPECT_EQ (gPickInstrument, nullptr);
    // Every system counts exactly the staves it holds, one more than before.
    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        const CLine& line = *m_score.GetLine (l);
        ASSERT_NE (line.GetStaves(), nullptr);
        EXPECT_EQ (line.m_numStaves, line.GetStaves()->GetCount()) << "system " << l;
        EXPECT_EQ (line.m_numStaves, 4) << "system " << l;
    }
}

// Choose Instrument on track 2: the flute reaches track 2 (its name and
// program); tracks 0 and 1 keep every voice and their names.
TEST_F (PickInstrumentCommandsTest, ChooseInstrumentChangesOnlyThatTrack)
{
    std::vector<std::vector<std::uint8_t>> voicesBefore;
    juce::StringArray namesBefore;
    for (int t = 0; t < 2; ++t)
    {
        const CTrack& track = *m_score.GetTrack (t);
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (track.m_voices);
        voicesBefore.emplace_back (bytes, bytes + sizeof (track.m_voices));
        namesBefore.add (CTrackNames::GetName (track, true));
    }
    AnswerWithTheFlute();
    ASSERT_TRUE (ChooseTrackInstrument (2, -1, std::nullopt));
    EXPECT_EQ (m_title, "Choose Instrument");
    EXPECT_FALSE (m_insertShown);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Track's Instrument");
    const CTrack& changed = *m_score.GetTrack (2);
    EXPECT_EQ (CTrackNames::GetName (changed, true), "Flute");
    EXPECT_EQ (changed.m_voices[0].patchId & 0xff, 73) << "General MIDI's flute";
    for (int t = 0; t < 2; ++t)
    {
        const CTrack& track = *m_score.GetTrack (t);
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (track.m_voices);
        EXPECT_EQ (std::vector<std::uint8_t> (bytes, bytes + sizeof (track.m_voices)), voicesBefore[static_cast<size_t> (t)]) << t;
        EXPECT_EQ (CTrackNames::GetName (track, true), namesBefore[t]) << t;
    }
}
