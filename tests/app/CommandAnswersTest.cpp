// The menu commands whose whole answer is a dialog or chooser installed by
// a module above the commands: disabled while the program has not
// installed that answer, enabled as soon as it is there.

#include "app/CommandInfo.h"
#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "commands/CommandLinks.h"
#include "commands/DocumentLinks.h"
#include "commands/FindCommands.h"
#include "model/score/CScoreNavigation.h"
#include "commands/MeterDialogLinks.h"
#include "support/RecordingTaskMaker.h"
#include "support/MenuBarNames.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "tasks/edit/TrackEditLinks.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    const juce::StringArray& kAnswerMenuNames = MenuBarNames();

    // A still program with an open main score of two tracks and four
    // measures, a note selected, as the menus read it.
    TCommandContext AnsweringContext()
    {
        TCommandContext context;
        context.openScores = 1;
        context.openScoreNames.add ("Sonata");
        context.hasScore = true;
        context.scoreTracks = 2;
        context.scoreBars = 4;
        context.scorePages = 2;
        context.scoreParts = 2;
        context.hasMainScore = true;
        context.mainTracks = 2;
        context.mainBars = 4;
        context.currentBar = 0;
        context.selectedItems = 1;
        context.scoreSelectedItems = 1;
        context.scoreSelectedNotes = 1;
        context.firstSelectedChannel = 0;
        context.selectedTrackCount = 1;
        context.selectionOnStaffGroup = true;
        // An overfull measure at the cursor gives Rebar its work.
        context.rebarHasWork = true;
        return context;
    }

    // With hairpinSelected, a hairpin is among the selected items.
    bool IsAnsweredAndActive (int id, bool hairpinSelected = false)
    {
        juce::ApplicationCommandInfo info (id);
        TCommandContext context = AnsweringContext();
        context.selectedHairpin = hairpinSelected;
        DescribeCommand (id, context, kAnswerMenuNames, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    class CommandAnswersTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Each command is disabled after the program's start-up, where nothing
// answers it yet, and enabled in the same state once its answer is in.
TEST_F (CommandAnswersTest, DisabledUntilTheAnswerIsInstalled)
{
    struct TCase
    {
        int id;
        const char* name;
        std::function<void()> install;
    };
    const std::vector<TCase> cases = {
        { 0x2006, "Extract Parts", [] { gDocumentLinks.runExtractDialog = [] {}; } },
        { 0x2671, "Save Tool Palettes State", [] { gToolPanelLinks.exists = [] { return true; }; } },
    };
    for (const TCase& c : cases)
    {
        ResetProgramGlobals();
        EXPECT_FALSE (IsAnsweredAndActive (c.id)) << c.name;
        c.install();
        EXPECT_TRUE (IsAnsweredAndActive (c.id)) << c.name;
    }

    // The playback edits' and the find dialogs come with start-up: without
    // their entry the commands are disabled again.
    const std::vector<TCase> installed = {
        { 0x2134, "Data Filter", [] { gFindLinks.runFindDialog = nullptr; } },
        { 0x2150, "Find Item", [] { gFindLinks.runFindDialog = nullptr; } },
        { 0x2503, "Modify...", [] { gPlaybackEditDialogLinks.runModifyDlg = nullptr; } },
        { 0x2504, "Humanize...", [] { gPlaybackEditDialogLinks.runHumanizeDlg = nullptr; } },
        { 0x2173, "Modify Controller...", [] { gPlaybackEditDialogLinks.runModifyCtrlDlg = nullptr; } },
        { 0x2505, "Quantize", [] { gPlaybackEditDialogLinks.runQuantizeDlg = nullptr; } },
        { 0x2172, "Edit Playback Time", [] { gPlaybackEditDialogLinks.runOffsetDlg = nullptr; } },
        { 0x2133, "Note Filter", [] { gFindLinks.runNoteFilterDialog = nullptr; } },
        { 0x25C2, "Notes to Tablature", [] { gTrackDialogLinks.runTabDialog = nullptr; } },
        { 0x2212, "Hide/Show Staves", [] { gTrackDialogLinks.runOptimizeDialog = nullptr; } },
        { 0x2304, "Create Track Set", [] { gTrackDialogLinks.runTrackSetDialog = nullptr; } },
        { 0x2422, "Set Tempo", [] { gPlaybackEditDialogLinks.runTempoDlg = nullptr; } },
    };
    for (const TCase& c : installed)
    {
        ResetProgramGlobals();
        EXPECT_TRUE (IsAnsweredAndActive (c.id)) << c.name;
        c.install();
        EXPECT_FALSE (IsAnsweredAndActive (c.id)) << c.name;
    }

    // Commands answered inside the commands stay as their menu says; the
    // MIDI settings and Extend Slur are answered by start-up.
    EXPECT_TRUE (IsAnsweredAndActive (0x2130)) << "Select All";
    ResetProgramGlobals();
    EXPECT_TRUE (IsAnsweredAndActive (0x2801)) << "MIDI Settings";

    // Insert Track is answered by the instrument picker from start-up on,
    // and disabled whenever the chooser's entry is empty.
    ResetProgramGlobals();
    EXPECT_TRUE (IsAnsweredAndActive (0x2300)) << "Insert Track";
    gCommandLinks.chooseInstrument = nullptr;
    EXPECT_FALSE (IsAnsweredAndActive (0x2300)) << "Insert Track";
    EXPECT_TRUE (IsAnsweredAndActive (0x2512)) << "Extend Slur";

    // Re-space Staves, Scale, Explode Track, Set Key Signature and Create
    // Multi-Measure Rest have their dialogs from start-up on, and are
    // disabled whenever the dialog's entry is empty.
    const struct
    {
        int id;
        const char* name;
        std::function<void()> remove;
    } startUp[] = {
        { 0x2220, "Re-space Staves", [] { gLayoutDialogLinks.runRespaceDlg = nullptr; } },
        { 0x2163, "Scale", [] { gLayoutDialogLinks.runPctDlg = nullptr; } },
        { 0x2303, "Explode Track", [] { gTrackDialogLinks.runExplodeDialog = nullptr; } },
        { 0x2420, "Set Key Signature", [] { gLayoutDialogLinks.runKeySigDlg = nullptr; } },
        { 0x2431, "Create Multi-Measure Rest", [] { gLayoutDialogLinks.runMultiBarDlg = nullptr; } },
    };
    for (const auto& c : startUp)
    {
        ResetProgramGlobals();
        EXPECT_TRUE (IsAnsweredAndActive (c.id)) << c.name;
        c.remove();
        EXPECT_FALSE (IsAnsweredAndActive (c.id)) << c.name;
    }
}

// A Score, Tracks or Measures item whose row names a task class without a
// maker is disabled after start-up, and enabled in the same state once the
// class's maker is registered; a class still missing keeps its item
// disabled. Items that build no task by a row, and rows of built classes,
// are enabled throughout.
TEST_F (CommandAnswersTest, ScoreMenuRowsWaitForTheirTaskMakers)
{
    const struct
    {
        int id;
        const char* name;
        bool builtAtStart;
    } cases[] = {
        { 0x2200, "Insert Page (CInsertPageTask)", true },
        { 0x2201, "Delete Page (CDeletePageTask)", true },
        { 0x2210, "Increase Systems (CWrapLineTask)", true },
        { 0x2220, "Respace Staves (CRespaceStavesTask)", true },
        { 0x2221, "Recalc Layout (CRecalcLayoutTask)", true },
        { 0x2320, "All Tracks (CApplyTrackSetTask)", true },
        { 0x2400, "Insert Measure (CInsertMeasureTask)", true },
        { 0x2401, "Insert Measure Before (CInsertMeasureTask)", true },
        { 0x2405, "Increase Measures (CWrapBarTask)", true },
        { 0x2414, "System Break (CBreaksTask)", true },
        { 0x2420, "Set Key Signature (CKeySigTask)", true },
        { 0x2422, "Set Tempo (CTempoTask)", true },
        { 0x2423, "Codas and Segnos (CEditNavigationTask)", true },
        { 0x2424, "Measure Numbers (CBarNumberTask)", true },
        { 0x2425, "Ossia (CToggleOssiaTask)", true },
        { 0x2430, "Rebar (CRebarTask)", true },
        { 0x2431, "Multi-Rest (CMultiBarTask)", true },
        { 0x2433, "Justify (CJustifyTask)", true },
        { 0x2302, "Remap Playback (CRemapSoundsTask)", true },
        { 0x2421, "Set Time Signature (CMeterTask)", true },
        { 0x2432, "Fill in Rests (CFillRestTask)", true },
        { 0x2434, "Hide Redundant Rests (CHideRedundantRestTask)", true },
        { 0x2230, "Load Score Style (no row)", true },
        { 0x2306, "Solo Track (no row)", true },
        { 0x2416, "Lock (no row)", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (IsAnsweredAndActive (c.id), c.builtAtStart) << c.name;

    InstallRecordingMakers (false, { "CKeySigTask" });
    // The rows that ask their values in a dialog have it.
    gLayoutDialogLinks.runAddBarDlg = [] (CInsertMeasureTask&) { return false; };
    gLayoutDialogLinks.runAddPageDlg = [] (CInsertPageTask&) { return false; };
    gLayoutDialogLinks.runBarNumDlg = [] (CBarNumberTask&) { return false; };
    gPlaybackEditDialogLinks.runTempoDlg = [] (CTempoTask&) { return false; };

    for (const auto& c : cases)
        EXPECT_EQ (IsAnsweredAndActive (c.id), c.id != 0x2420)
            << c.name << " with every maker but CKeySigTask's";
}

// A built task that asks its values in a dialog waits for that dialog too.
TEST_F (CommandAnswersTest, BuiltTasksWaitForTheirDialogs)
{
    EXPECT_TRUE (IsAnsweredAndActive (0x2302)) << "Remap Playback";
    EXPECT_TRUE (IsAnsweredAndActive (0x2421)) << "Set Time Signature";

    gTrackEditLinks.runRemapDialog = nullptr;
    gMeterDialogLinks.runMeterDialog = nullptr;

    EXPECT_FALSE (IsAnsweredAndActive (0x2302)) << "Remap Playback";
    EXPECT_FALSE (IsAnsweredAndActive (0x2421)) << "Set Time Signature";
}

// The measure and page commands that ask their values in a dialog wait
// for it; their fixed variants act at once.
TEST_F (CommandAnswersTest, LayoutCommandsWaitForTheirDialogs)
{
    const struct
    {
        int id;
        const char* name;
        bool withoutDialog;
    } cases[] = {
        { 0x2400, "Insert Measure(s)...", false },
        { 0x2403, "Delete Measure(s)...", false },
        { 0x2401, "Insert Measure Before", true },
        { 0x2402, "Insert Measure After", true },
    };
    // Start-up installs the dialog.
    for (const auto& c : cases)
        EXPECT_TRUE (IsAnsweredAndActive (c.id)) << c.name << " with its dialog";

    gLayoutDialogLinks.runAddBarDlg = nullptr;
    for (const auto& c : cases)
        EXPECT_EQ (IsAnsweredAndActive (c.id), c.withoutDialog) << c.name;
}

// An Edit or Notes command whose task class has no maker is disabled, and
// enabled in the same state once its class is built; the program's own
// makers leave the built rows enabled and the others disabled.
TEST_F (CommandAnswersTest, TaskRowsWaitForTheirClass)
{
    struct TCase
    {
        int id;
        const char* className;
    };
    const TCase cases[] = {
        { 0x2163, "CScaleItemTask" },  { 0x2172, "COffsetTimeTask" }, { 0x2173, "CModifyCtrlTask" },
        { 0x2175, "CModifyHairpinsTask" }, { 0x2160, "CVisibleTask" }, { 0x2504, "CHumanizeTask" },
        { 0x2573, "CAddSlurTask" },    { 0x2577, "CGlissTask" },      { 0x25A1, "CNewStaffTask" },
        { 0x25A3, "CMoveToStaffTask" }, { 0x2570, "CAddTieTask" },
    };
    // The dialogs are there: only the class is missing. "Match Hairpin
    // Values" acts on a selected hairpin.
    gLayoutDialogLinks.runPctDlg = [] { return false; };
    gPlaybackEditDialogLinks.runModifyCtrlDlg = [] { return false; };
    gPlaybackEditDialogLinks.runHumanizeDlg = [] (CHumanizeTask&) { return false; };
    gPlaybackEditDialogLinks.runOffsetDlg = [] (TOffsetSettings&) { return false; };
    for (const TCase& c : cases)
    {
        const bool hairpin = c.id == 0x2175;
        InstallRecordingMakers (false, { c.className });
        EXPECT_FALSE (IsAnsweredAndActive (c.id, hairpin)) << c.className;
        InstallRecordingMakers();
        EXPECT_TRUE (IsAnsweredAndActive (c.id, hairpin)) << c.className;
    }

    ResetProgramGlobals();
    for (const int built : { 0x2160, 0x2163, 0x2170, 0x2500, 0x2570, 0x2573, 0x25D0, 0x25A0, 0x25A3, 0x2173, 0x2505, 0x2575, 0x25C3 })
        EXPECT_TRUE (IsAnsweredAndActive (built)) << std::hex << built;

    // Ids outside the task rows are not asked about.
    InstallRecordingMakers (false, { "CVisibleTask" });
    EXPECT_TRUE (IsAnsweredAndActive (0x2130)) << "Select All";
}
