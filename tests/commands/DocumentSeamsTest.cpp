// The menus read the score's own selection and parts list through the
// look-ups the program installs at start-up: what is selected enables the
// Edit, Notes and Tracks commands, the first note's channel is ticked, the
// marked tracks decide Explode Track, and a part score or a parts list is
// seen as such.

#include "app/CommandIds.h"
#include "app/CommandInfo.h"
#include "app/TCommandContext.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int CMD_CUT = 0x2110;
    constexpr int CMD_COPY = 0x2111;
    constexpr int CMD_CLEAR = 0x2113;
    constexpr int CMD_FIRST_NOTES = 0x2500;
    constexpr int CMD_CHANNEL_3 = CMD_CHANNEL_DEFAULT + 3;

    class DocumentSeamsTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (score, 2, 3,
                                { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 },
                                  { 0, 0, 480, QUARTER_NOTE_INDEX, 74 },
                                  { 1, 1, 0, QUARTER_NOTE_INDEX, 76 } });
        }

        // The command as the menus describe it now.
        static juce::ApplicationCommandInfo Describe (int id)
        {
            juce::ApplicationCommandInfo info (id);
            DescribeCommand (id, ReadCommandContext(), {}, info);
            return info;
        }

        static bool Enabled (int id) { return (Describe (id).flags & juce::ApplicationCommandInfo::isDisabled) == 0; }
        static bool Ticked (int id) { return (Describe (id).flags & juce::ApplicationCommandInfo::isTicked) != 0; }

        CScore score;
    };
}

// Nothing selected leaves the selection commands off; one selected note
// turns on Cut, Copy, Clear, the Notes commands and Repeat Last Command
// (once there is a last command), and ticks the note's playback channel.
// Open Inspector stays off: no item answers whether it has a page yet.
TEST_F (DocumentSeamsTest, SelectedNoteEnablesTheSelectionCommands)
{
    const int selectionCommands[] = { CMD_CUT, CMD_COPY, CMD_CLEAR, CMD_FIRST_NOTES, CMD_CHANNEL_DEFAULT, CMD_FLIP_DIRECTION };

    for (int id : selectionCommands)
        EXPECT_FALSE (Enabled (id)) << juce::String::toHexString (id) << " with nothing selected";
    EXPECT_EQ (GetSelectionSummary (score).firstChannel, -1);

    TaskFixture::Select (score, 0, 0, 480);
    const TSelectionSummary summary = GetSelectionSummary (score);
    EXPECT_EQ (summary.items, 1);
    EXPECT_EQ (summary.notes, 1);
    EXPECT_EQ (summary.firstChannel, 0);

    for (int id : selectionCommands)
        EXPECT_TRUE (Enabled (id)) << juce::String::toHexString (id) << " with a note selected";
    EXPECT_TRUE (Ticked (CMD_CHANNEL_DEFAULT));
    EXPECT_FALSE (Ticked (CMD_CHANNEL_3));
    EXPECT_FALSE (Enabled (CMD_COMPOSER_TOOLS)) << "needs two notes";
    EXPECT_FALSE (Enabled (CMD_OPEN_INSPECTOR));

    EXPECT_FALSE (Enabled (CMD_REPEAT_LAST));
    gLastCommand = CMD_FIRST_NOTES;
    EXPECT_TRUE (Enabled (CMD_REPEAT_LAST));

    auto& note = reinterpret_cast<CRawNote&> (*TaskFixture::HeadAt (score, 0, 0, 480));
    note.GetPart (0)->m_channel = 3;
    EXPECT_TRUE (Ticked (CMD_CHANNEL_3));
    EXPECT_FALSE (Ticked (CMD_CHANNEL_DEFAULT));

    TaskFixture::Select (score, 0, 0, 0);
    EXPECT_EQ (GetSelectionSummary (score).notes, 2);
    EXPECT_TRUE (Enabled (CMD_COMPOSER_TOOLS));
    EXPECT_EQ (GetSelectionSummary (score).firstChannel, 0) << "the first selected note in score order";
}

// Explode Track wants the marked measures of exactly one track (its task
// stood in for by the recording maker and its dialog by an answer that
// cancels: the marks alone decide here).
TEST_F (DocumentSeamsTest, MarkedMeasuresOfOneTrackEnableExplodeTrack)
{
    InstallRecordingMakers();
    gTrackDialogLinks.runExplodeDialog = [] { return false; };
    EXPECT_FALSE (Enabled (CMD_EXPLODE_TRACK));

    CSelect::Of (score).SelectBars (1, CSelect::ALL_STAVES, 1, CSelect::ALL_STAVES, false);
    EXPECT_EQ (GetSelectionSummary (score).tracksWithSelectedBars, 1);
    EXPECT_TRUE (Enabled (CMD_EXPLODE_TRACK));

    CSelect::Of (score).SelectBars (0, CSelect::ALL_STAVES, 1, CSelect::ALL_STAVES, false);
    EXPECT_EQ (GetSelectionSummary (score).tracksWithSelectedBars, 2);
    EXPECT_FALSE (Enabled (CMD_EXPLODE_TRACK));
}

// A score without a parts list counts -1 parts and Extract Parts stays off;
// with its list it counts the parts (Extract Parts then waits only for its
// dialog); a part score shown is seen as one, so
// the note edits are off while the main score stays a main score.
TEST_F (DocumentSeamsTest, PartsListAndPartScoresReachTheMenus)
{
    EXPECT_EQ (GetPartsSummary (score).parts, -1);
    EXPECT_FALSE (GetPartsSummary (score).isPart);
    EXPECT_FALSE (Enabled (CMD_EXTRACT_PARTS));

    score.RebuildParts();
    EXPECT_EQ (GetPartsSummary (score).parts, 2);
    EXPECT_FALSE (Enabled (CMD_EXTRACT_PARTS)) << "no extract dialog to answer it yet";
    // The extract dialog is not built: an entry in its place shows that
    // the parts list is what the command then waits for.
    gDocumentLinks.runExtractDialog = [] {};
    EXPECT_TRUE (Enabled (CMD_EXTRACT_PARTS));

    CScore part;
    TaskFixture::Build (part, 1, 3, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    gScore = gMainScore = &score;
    TaskFixture::TShownPart shown (score, part);
    TaskFixture::Select (part, 0, 0, 0);
    EXPECT_TRUE (GetPartsSummary (part).isPart);
    const TCommandContext context = ReadCommandContext();
    EXPECT_TRUE (context.scoreIsPart);
    EXPECT_FALSE (context.mainIsPart);
    EXPECT_EQ (context.scoreSelectedNotes, 1);
    EXPECT_FALSE (Enabled (CMD_FIRST_NOTES)) << "no note edits in a part";
    EXPECT_FALSE (Enabled (CMD_FLIP_DIRECTION)) << "a flip, a note edit too, waits for the full score";
}
