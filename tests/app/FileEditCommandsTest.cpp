// The File and Edit describers: names and enabled states from fixtures of
// the program's state, and the Undo and Redo names from a real undo list.

#include "app/CommandIds.h"
#include "app/CommandInfo.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentLinks.h"
#include "commands/DocumentSeams.h"
#include "commands/FindCommands.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/RecordingTaskMaker.h"
#include "support/ScoreFixture.h"
#include "support/MenuBarNames.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // The menu names passed to DescribeCommand for every command described here; a command's
    // category text is taken from this list, so the "File" expected in the list item checks
    // depends on it.
    const juce::StringArray& kShellMenuNames = MenuBarNames();

    // A shown and main score of two tracks and four measures, saved and
    // unchanged, nothing selected.
    TCommandContext OpenScore()
    {
        // The baseline that the cases alter. Members not set here keep the defaults of
        // TCommandContext, so a case only has to state what differs. The count in openScores and
        // the list in openScoreNames are separate members and must be kept in step by hand.
        TCommandContext context;
        context.openScores = 1;
        context.openScoreNames.add ("Sonata");
        context.recentFiles.add ("/home/user/Scores/Sonata.stvx");
        context.hasScore = true;
        context.scoreTracks = 2;
        context.scoreFilePath = "/home/user/Scores/Sonata.stvx";
        context.hasMainScore = true;
        context.mainTracks = 2;
        context.mainBars = 4;
        return context;
    }

    juce::ApplicationCommandInfo DescribeShellCommand (int id, const TCommandContext& context)
    {
        // A new info has no flags set, and DescribeCommand leaves it that way for an id the table
        // does not register.
        juce::ApplicationCommandInfo info (id);
        DescribeCommand (id, context, kShellMenuNames, info);
        return info;
    }

    bool IsEnabled (int id, const TCommandContext& context)
    {
        // Enabled means that the isDisabled bit is absent. An unregistered id therefore also reads
        // as enabled, so the ids in an enabled list must be registered ones for the check to mean
        // anything.
        return (DescribeShellCommand (id, context).flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    // A fixture, the commands it enables and those it disables.
    struct TStateCase
    {
        // Printed with the id in hexadecimal when an expectation fails, so it should tell the
        // cases apart. The two id lists are samples: a command in neither list is not checked for
        // that case.
        const char* what;
        std::function<void (TCommandContext&)> change;
        std::vector<int> enabled;
        std::vector<int> disabled;
    };
}

// Each fixture enables and disables what the File and Edit menus promise
// (with the dialogs of Extract Parts and Find Item and every task class
// there, so that the states alone decide).
TEST (FileEditCommandsTest, StatesFollowTheProgram)
{
    // The makers and the two dialog links only have to be present. The cases describe commands and
    // invoke none, so the bodies can be empty or return false.
    InstallRecordingMakers();
    gDocumentLinks.runExtractDialog = [] {};
    gFindLinks.runFindDialog = [] (TFindFilter&, EFindForm) { return false; };
    // In the select by kind cases further down, the mask counts its bits from id 0x2135: bit 0
    // stands for 0x2135, and 0x2143 - 0x2135 = 14 makes bit 14 stand for 0x2143. 0x2134 is outside
    // that scheme and stays enabled even with no bit set.
    const TStateCase cases[] = {
        { "four open scores",
          [] (TCommandContext& c) {
              // The baseline has one recent file, so CMD_RECENT_FIRST is disabled here by the four
              // open scores and not by an empty list. With two open scores, in a later case, the
              // same item is enabled.
              c.openScores = 4;
              c.openScoreNames = { "A", "B", "C", "D" };
          },
          { CMD_SAVE, CMD_CLOSE, CMD_APPEND_FIRST, CMD_APPEND_FIRST + 1, CMD_APPEND_LAST },
          { CMD_NEW, CMD_OPEN, CMD_IMPORT, CMD_RECENT_FIRST, CMD_RECENT_LAST } },
        { "a print job", [] (TCommandContext& c) { c.printing = true; },
          { CMD_CLOSE, CMD_QUIT }, { CMD_SAVE, CMD_SAVE_AS, CMD_NEW, CMD_PRINT, CMD_EXPORT_MIDI } },
        { "a never-saved changed score",
          [] (TCommandContext& c) {
              // An empty path marks a score that was never saved: Save still works, but there is
              // no file for Revert to go back to.
              c.scoreModified = true;
              c.scoreFilePath.clear();
          },
          { CMD_SAVE }, { CMD_REVERT } },
        { "a saved changed score while playing",
          [] (TCommandContext& c) {
              // The baseline path stays, so Revert has a file and is enabled even during playback,
              // while Save is disabled although the score has changes.
              c.scoreModified = true;
              c.playing = true;
          },
          { CMD_REVERT }, { CMD_SAVE, CMD_CLOSE, CMD_QUIT, CMD_UNDO, CMD_SELECT_ALL, CMD_NUDGE_LEFT } },
        { "no score and one recent file",
          [] (TCommandContext& c) {
              // Replaces the whole baseline, its recent file included, which is why one has to be
              // added again on the next line.
              c = TCommandContext {};
              c.recentFiles.add ("/home/user/Scores/Sonata.stvx");
          },
          { CMD_NEW, CMD_OPEN, CMD_IMPORT, CMD_RECENT_FIRST, CMD_QUIT },
          { CMD_CLOSE, CMD_SAVE, CMD_REVERT, CMD_EXTRACT_PARTS, CMD_APPEND_FIRST, CMD_PRINT, CMD_UNDO, CMD_SELECT_ALL } },
        { "a score without tracks", [] (TCommandContext& c) { c.scoreTracks = 0; },
          { CMD_SAVE }, { CMD_EXPORT_MIDI, CMD_EXPORT_MUSICXML, CMD_LOAD_IMAGE, CMD_SAVE_AS_IMAGE, CMD_PRINT } },
        { "a parts list with parts", [] (TCommandContext& c) { c.scoreParts = 2; }, { CMD_EXTRACT_PARTS }, {} },
        { "an empty parts list", [] (TCommandContext& c) { c.scoreParts = 0; }, {}, { CMD_EXTRACT_PARTS } },
        { "two selected items",
          [] (TCommandContext& c) {
              // The first selected item has an inspector, yet Open Inspector is disabled because
              // two items are selected; the case with a single item enables it. Paste is disabled
              // as the baseline has no clipboard data.
              c.selectedItems = 2;
              c.firstSelectedHasInspector = true;
          },
          { 0x2110, 0x2111, 0x2113, 0x2160 }, { CMD_OPEN_INSPECTOR, CMD_PASTE, CMD_REPEAT_LAST, 0x2175 } },
        { "a selected hairpin among the items",
          [] (TCommandContext& c) {
              // Again two items, now with the hairpin flag, which is what turns 0x2175 from
              // disabled in the case before to enabled.
              c.selectedItems = 2;
              c.selectedHairpin = true;
          },
          { 0x2175 }, {} },
        { "one selected item with an inspector",
          [] (TCommandContext& c) {
              // 0x2110 is disabled here although an item is selected, with the main score marked
              // as a part.
              c.selectedItems = 1;
              c.firstSelectedHasInspector = true;
              c.mainIsPart = true;
          },
          { CMD_OPEN_INSPECTOR }, { 0x2110 } },
        { "clipboard data and no selection", [] (TCommandContext& c) { c.clipboardHasData = true; },
          { CMD_PASTE, CMD_MERGE, CMD_PASTE_AS_CUE, CMD_PASTE_SPECIAL }, { 0x2110 } },
        { "a repeatable command",
          [] (TCommandContext& c) {
              // Repeat needs a remembered command as well as a selection: the earlier case with
              // two items and no lastCommand has it disabled.
              c.selectedItems = 3;
              c.lastCommand = 0x2501;
          },
          { CMD_REPEAT_LAST }, {} },
        { "a main score without measures, an item selected",
          [] (TCommandContext& c) {
              // scoreSelectedItems is a different member from selectedItems, which stays at its
              // default here. Nudge Down follows the former and is enabled even with no measures,
              // while the commands that need measures are disabled.
              c.mainBars = 0;
              c.scoreSelectedItems = 1;
          },
          { CMD_NUDGE_DOWN }, { CMD_SELECT_ALL, 0x2150, CMD_FIND_NEXT, CMD_EDIT_MIDI_DATA } },
        { "nothing selected, no note to step to", [] (TCommandContext&) {}, {},
          { CMD_NUDGE_LEFT, 0x2191, 0x2192, CMD_NUDGE_DOWN } },
        { "nothing selected, a next note and a head below to step to",
          [] (TCommandContext& c) {
              // Each direction has its own flag: noteNext enables 0x2191 and noteBelow enables
              // Nudge Down, while the opposite directions stay disabled.
              c.noteNext = true;
              c.noteBelow = true;
          },
          { 0x2191, CMD_NUDGE_DOWN }, { CMD_NUDGE_LEFT, 0x2192 } },
        { "an item selected while pitches are redone, the first note",
          [] (TCommandContext& c) {
              // While pitches are redone a selected item no longer enables the nudges, unlike in
              // the case without measures. Only a note to step to counts, so noteNext enables
              // 0x2191 alone.
              c.scoreSelectedItems = 1;
              c.redoPitches = true;
              c.noteNext = true;
          },
          { 0x2191 }, { CMD_NUDGE_LEFT, 0x2192, CMD_NUDGE_DOWN } },
        { "two open scores, the second shown, and one recent file",
          [] (TCommandContext& c) {
              // currentScore counts from zero, so 1 is "Etude", the shown score, whose own entry
              // CMD_APPEND_FIRST + 1 is disabled. The entries after it are past the two names, and
              // CMD_RECENT_FIRST + 1 is past the one recent file.
              c.openScores = 2;
              c.openScoreNames = { "Sonata", "Etude" };
              c.currentScore = 1;
          },
          { CMD_APPEND_FIRST, CMD_RECENT_FIRST },
          { CMD_APPEND_FIRST + 1, CMD_APPEND_FIRST + 2, CMD_APPEND_LAST, CMD_RECENT_FIRST + 1, CMD_RECENT_LAST } },
        { "a selection to take away", [] (TCommandContext& c) { c.selectedItems = 1; }, { 0x2132 }, {} },
        { "nothing selected", [] (TCommandContext&) {}, { CMD_SELECT_ALL }, { 0x2132 } },
        { "select by kind would change Notes and Pedal Off alone",
          [] (TCommandContext& c) { c.selectByKindEffects = 1u | (1u << (0x2143 - 0x2135)); },
          { 0x2135, 0x2143, 0x2134 }, { 0x2136, 0x2140, 0x2142 } },
        { "select by kind would change nothing", [] (TCommandContext&) {}, { 0x2134 }, { 0x2135, 0x2141 } },
        { "an automatic save", [] (TCommandContext& c) { c.autoSaving = true; },
          { CMD_SELECT_ALL },
          { CMD_CLOSE, CMD_QUIT, CMD_SAVE, CMD_NEW } },
    };

    for (const auto& entry : cases)
    {
        // Built anew for each case, so that no change carries over into the next one.
        auto context = OpenScore();
        entry.change (context);

        for (const int id : entry.enabled)
            EXPECT_TRUE (IsEnabled (id, context)) << entry.what << ": " << std::hex << id;

        for (const int id : entry.disabled)
            EXPECT_FALSE (IsEnabled (id, context)) << entry.what << ": " << std::hex << id;
    }
    // Reached even after a failed case, because the loops use EXPECT and not ASSERT.
    ResetProgramGlobals();
}

// The Append items name the open scores, the recent items the file names of
// the recent paths; items past the lists read "Recent scores" without a
// description.
TEST (FileEditCommandsTest, ListItemsNameTheirEntries)
{
    auto context = OpenScore();
    context.openScores = 2;
    context.openScoreNames = { "Sonata", "Etude" };
    // One absolute and one relative path: both must be cut down to the file name, then numbered
    // from one, giving "2 Nocturne.stvx" for the second.
    context.recentFiles = { "/home/user/Scores/Etude.stvx", "relative/Nocturne.stvx" };

    // Each id maps to its short name and its description. With two scores and two recent files,
    // CMD_APPEND_LAST and CMD_RECENT_FIRST + 2 are the entries past their lists.
    const std::map<int, std::pair<const char*, const char*>> expected = {
        { CMD_APPEND_FIRST, { "1 Sonata", "Append score" } },
        { CMD_APPEND_FIRST + 1, { "2 Etude", "Append score" } },
        { CMD_APPEND_LAST, { "Recent scores", "" } },
        { CMD_RECENT_FIRST, { "1 Etude.stvx", "Recent scores" } },
        { CMD_RECENT_FIRST + 1, { "2 Nocturne.stvx", "Recent scores" } },
        { CMD_RECENT_FIRST + 2, { "Recent scores", "" } },
        { CMD_NEW, { "New", "Create a new score" } },
    };

    for (const auto& [id, texts] : expected)
    {
        const auto info = DescribeShellCommand (id, context);
        EXPECT_EQ (info.shortName, texts.first) << std::hex << id;
        EXPECT_EQ (info.description, texts.second) << std::hex << id;
        EXPECT_EQ (info.categoryName, "File") << std::hex << id;
    }

    const auto quit = DescribeShellCommand (CMD_QUIT, context);
    ASSERT_EQ (quit.defaultKeypresses.size(), 1);
    // KeyPress equality ignores the case of letters, so the small q matches a key held as a
    // capital.
    EXPECT_EQ (quit.defaultKeypresses[0], juce::KeyPress ('q', juce::ModifierKeys::ctrlModifier, 0));
}

// Only Edit MIDI Data is ever ticked, and only while MIDI-data editing is on.
TEST (FileEditCommandsTest, OnlyEditMidiDataIsTicked)
{
    auto context = OpenScore();
    context.editMidiData = true;
    context.selectedItems = 1;

    // Walks all 512 ids of the range, registered or not; those the table does not know keep empty
    // flags and count as unticked.
    for (int id = 0x2000; id <= 0x21FF; ++id)
    {
        const bool ticked = (DescribeShellCommand (id, context).flags & juce::ApplicationCommandInfo::isTicked) != 0;
        EXPECT_EQ (ticked, id == CMD_EDIT_MIDI_DATA) << std::hex << id;
    }

    context.editMidiData = false;
    EXPECT_EQ (DescribeShellCommand (CMD_EDIT_MIDI_DATA, context).flags & juce::ApplicationCommandInfo::isTicked, 0);
}

namespace
{
    // A task that saves nothing and is filed under its name.
    class CNamedTask : public CScoreTask
    {
    public:
        // The name given to BeginTask is the text that later follows "Undo" and "Redo" in the menu
        // names.
        CNamedTask (CScore* score, const juce::String& name) { BeginTask (score, name); }
    };

    class UndoNamesTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override
        {
            // The tests point these globals at a CScore local to the test body, which is already
            // destroyed when TearDown runs. They are cleared before the reset so that neither it
            // nor a later test meets a dangling pointer.
            gOpenScores = TOpenScoreList {};
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
        }
    };
}

// After the last step is undone "Undo" stands alone and is disabled, while
// Redo names the step; playback leaves both bare and disabled.
TEST_F (UndoNamesTest, UndoAndRedoNameTheirSteps)
{
    CScore score;
    ScoreFixture::Build (score, 1, 2, 2, 1);
    gScore = &score;
    gMainScore = &score;

    score.DoTask (new CNamedTask (&score, "Transpose"));
    auto undo = DescribeShellCommand (CMD_UNDO, ReadCommandContext());
    EXPECT_EQ (undo.shortName, "Undo Transpose");
    EXPECT_EQ (undo.flags & juce::ApplicationCommandInfo::isDisabled, 0);

    ASSERT_TRUE (score.Undo());
    // The context is a snapshot, so it has to be read again after the undo; this one serves both
    // descriptions.
    const auto context = ReadCommandContext();
    undo = DescribeShellCommand (CMD_UNDO, context);
    const auto redo = DescribeShellCommand (CMD_REDO, context);
    EXPECT_EQ (undo.shortName, "Undo");
    EXPECT_NE (undo.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    EXPECT_EQ (redo.shortName, "Redo Transpose");
    EXPECT_EQ (redo.flags & juce::ApplicationCommandInfo::isDisabled, 0);

    // The undone step is still there to redo, so the bare, disabled "Redo" comes from playback
    // alone.
    gPlaying = true;
    const auto playing = DescribeShellCommand (CMD_REDO, ReadCommandContext());
    EXPECT_EQ (playing.shortName, "Redo");
    EXPECT_NE (playing.flags & juce::ApplicationCommandInfo::isDisabled, 0);
}

// The record reads the open scores, the recent files and the seams.
TEST_F (UndoNamesTest, ContextReadsTheProgram)
{
    CScore score;
    ScoreFixture::Build (score, 2, 3, 3, 1);
    score.SetDocumentName ("Etude");
    gScore = &score;
    gOpenScores.m_scores.add (&score);
    gRecentFiles.add ("/tmp/Etude.stvx");
    gClipboardSize = 12;
    gPrinting = true;
    // Reports two selected items whichever score it is asked about, so the zero expected below can
    // only mean that it was not used.
    gSelectionSummary = [] (const CScore&) { return TSelectionSummary { 2, true }; };

    const auto context = ReadCommandContext();
    EXPECT_EQ (context.openScoreNames, juce::StringArray ("Etude"));
    EXPECT_EQ (context.recentFiles, juce::StringArray ("/tmp/Etude.stvx"));
    EXPECT_EQ (context.scoreTracks, 2);
    EXPECT_TRUE (context.clipboardHasData);
    EXPECT_TRUE (context.printing);
    EXPECT_FALSE (context.hasMainScore);
    EXPECT_EQ (context.selectedItems, 0);

    // Setting the main score is the only change, and the count goes from 0 to 2: the selection is
    // read only when there is a main score, and a shown score is not enough.
    gMainScore = &score;
    EXPECT_EQ (ReadCommandContext().selectedItems, 2);
}
