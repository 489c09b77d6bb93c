// Command routing: every category reaches its handler, the palette ids
// with the modifier flags cleared, the text editor closed for all but View
// commands, and the Options, Windows, Help and Tool Panels handlers of the
// shell.

#include "app/CAlert.h"
#include "app/CommandIds.h"
#include "app/CommandInfo.h"
#include "app/CommandTable.h"
#include "app/CommandRouting.h"
#include "app/FileCommandSeam.h"
#include "app/ProgramGlobals.h"
#include "app/ShellSeams.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "model/items/CTrack.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/palettes/CToolBox.h"
#include "support/RawItems.h"
#include "support/RecordingRoutes.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"
#include "support/MenuBarNames.h"

#include <gtest/gtest.h>

namespace
{
    const juce::StringArray& kRouteMenuNames = MenuBarNames();

    class CommandRoutingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            InstallRecordingRoutes();
            m_context.toolPanel = true;
            // The palette cells' commands need a symbol page's tool boxes.
            gToolBoxHost.findBox = [] (int) { return static_cast<CToolBox*> (nullptr); };
        }

        void TearDown() override
        {
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
        }

        // Describes the command as the program would and routes it; the calls
        // that reached the handlers.
        juce::StringArray Route (int id)
        {
            gRoutedCalls.clear();
            juce::ApplicationCommandInfo info (id);
            DescribeCommand (id, m_context, kRouteMenuNames, info);
            RouteCommand (info, kRouteMenuNames);
            return gRoutedCalls;
        }

        TCommandContext m_context;
    };
}

// Each category reaches its handler with the id (and -1 for the document
// layer's dispatchers); only View commands leave the text editor open.
TEST_F (CommandRoutingTest, EveryCategoryReachesItsHandler)
{
    const std::pair<int, const char*> routes[] = {
        { CMD_OPEN, "DoFileCommand 2001" },
        { CMD_UNDO, "DoEditCommand 2100 -1" },
        { 0x2200, "DoScoreCommand 2200 -1" },
        { 0x2300, "DoTracksCommand 2300 -1" },
        { 0x2400, "DoMeasuresCommand 2400 -1" },
        { 0x2500, "DoNotesCommand 2500 -1" },
        { CMD_LOCAL_ON, "SendLocalControl 1" },
        { CMD_LOCAL_OFF, "SendLocalControl 0" },
        { CMD_ALL_NOTES_OFF, "SendAllNotesOff" },
        { CMD_INCORRECT_RHYTHMS, "" },
        { CMD_EDIT_KEY_COMMANDS, "ShowKeyBindingsDialog" },
        { CMD_SAVE_TOOL_PALETTES, "StoreToolPanelLayout" },
        { CMD_PREFERENCES, "ShowPreferences" },
        { CMD_AUDIO_SETTINGS, "ShowAudioSetupDialog" },
        { CMD_MIDI_SETTINGS, "ShowMidiSettingsDialog" },
        { CMD_PLUGIN_MANAGER, "ShowPluginManager" },
        { CMD_EXPORT_AUDIO, "ExportAudio" },
        { 0x2902, "SwitchToScore 2" },
        { 0x2921, "TogglePanel 2921" },
        { CMD_VIDEO_WINDOW, "" },
        { 0x3002, "DoTransportCommand 3002" },
        { 0x3080, "DoTransportCommand 3080" },
        { 0x3708, "DoNavigationCommand 3708" },
        { 0x5001, "DoPaletteCommand 5001" },
        { 0x3601, "DoPaletteCommand 3601" },
        { CMD_STEP_INPUT, "ToggleStepInput" },
        { CMD_ADD_ARTICULATION, "ToggleStepArticulation" },
        { 0x2070, "" },
    };

    for (const auto& [id, call] : routes)
    {
        juce::StringArray expected ("CloseActiveTextEditor");
        if (juce::String (call).isNotEmpty())
            expected.add (call);
        EXPECT_EQ (Route (id).joinIntoString (", "), expected.joinIntoString (", ")) << std::hex << id;
    }

    // The view commands go to the transport bar.
    EXPECT_EQ (Route (0x2726), juce::StringArray ("DoViewCommand 2726"));
    EXPECT_EQ (Route (CMD_ALL_VOICES), juce::StringArray ("DoViewCommand 2710"));
    EXPECT_EQ (Route (CMD_PAGE_VIEW), juce::StringArray ("DoViewCommand 2700"));
}

// A palette id reaches the palettes with Shift and Ctrl cleared, even when
// they were held; MIDI Settings with a score shown refreshes the cursor.
TEST_F (CommandRoutingTest, PalettesClearTheModifiers)
{
    gShiftDown = true;
    gCtrlDown = true;
    EXPECT_EQ (Route (0x5309).joinIntoString (", "), "CloseActiveTextEditor, DoPaletteCommand 5309");
    EXPECT_FALSE (gShiftDown);
    EXPECT_FALSE (gCtrlDown);

    CScore score;
    ScoreFixture::Build (score, 1, 2, 2, 1);
    gScore = &score;
    EXPECT_EQ (Route (CMD_MIDI_SETTINGS).joinIntoString (", "),
               "CloseActiveTextEditor, ShowMidiSettingsDialog, MoveCursor 1 -1 -1 -1");
}

// With every route installed, a score shown and both floating windows
// there, every registered command has an action: none is routed nowhere.
// Quit needs the main window or the application, Quick Help its page. An
// empty route leaves the commands it answers without one.
TEST_F (CommandRoutingTest, EveryRegisteredCommandHasAnAction)
{
    CScore score;
    ScoreFixture::Build (score, 1, 2, 2, 1);
    gScore = &score;
    juce::Component keyboard, video;
    gKeyboardWindow = &keyboard;
    gVideoWindow = &video;

    auto hasAction = [this] (int id) {
        juce::ApplicationCommandInfo info (id);
        DescribeCommand (id, m_context, kRouteMenuNames, info);
        return FindCommandAction (info, kRouteMenuNames) != nullptr;
    };

    juce::StringArray unrouted;
    for (const auto& row : GetCommandRows())
        if (! hasAction (row.id))
            unrouted.add (juce::String::toHexString (row.id));
    EXPECT_EQ (unrouted.joinIntoString (" "), "2060 2941");

    gRoutes.switchToScore = nullptr;
    gRoutes.toolPanelCommand = nullptr;
    gRoutes.moveCursor = nullptr;
    for (const int id : { 0x2900, 0x2903, 0x5001, 0x5312 })
        EXPECT_FALSE (hasAction (id)) << std::hex << id;
    // The palette keys open the key dialog without the tool panel; the
    // MIDI settings only follow up with the cursor.
    for (const int id : { 0x3600, 0x3601, static_cast<int> (CMD_MIDI_SETTINGS) })
        EXPECT_TRUE (hasAction (id)) << std::hex << id;
}

// Beat Charts turns every measure's chart on when the current one shows
// none, and all off the next time; Beat Chart only the current one.
TEST_F (CommandRoutingTest, BeatChartsFollowTheCurrentMeasure)
{
    CScore score;
    ScoreFixture::Build (score, 1, 4, 2, 2);
    gScore = &score;
    (*score.m_pBars)[2].m_flags |= CBar::SHOW_BEAT_CHART;
    score.SetCurBar (0, -1);

    auto shown = [&score] {
        juce::String bits;
        for (int i = 0; i < score.GetNumBars(); ++i)
            bits << (((*score.m_pBars)[i].m_flags & CBar::SHOW_BEAT_CHART) != 0 ? "1" : "0");
        return bits;
    };

    Route (CMD_BEAT_CHARTS);
    EXPECT_EQ (shown(), "1111");
    Route (CMD_BEAT_CHARTS);
    EXPECT_EQ (shown(), "0000");
    score.SetCurBar (1, -1);
    Route (CMD_BEAT_CHART);
    EXPECT_EQ (shown(), "0100");
    EXPECT_FALSE (score.m_bModified);
}

// The score's saved view flags mark it changed, Handles does not; the
// preference switches, Hold Note Values and the play styles toggle and set.
TEST_F (CommandRoutingTest, OptionsToggleTheirSwitches)
{
    CScore score;
    ScoreFixture::Build (score, 1, 2, 2, 1);
    gScore = &score;

    Route (CMD_SHOW_HANDLES);
    EXPECT_NE (score.GetContext().m_flags[TScoreContext::FLAG_SHOW_HANDLES], 0);
    EXPECT_FALSE (score.m_bModified);

    const bool margins = score.m_settings.showMargins;
    EXPECT_EQ (Route (CMD_SHOW_MARGIN).joinIntoString (", "), "CloseActiveTextEditor, RepaintScoreView");
    EXPECT_NE (score.m_settings.showMargins, margins);
    EXPECT_TRUE (score.m_bModified);
    EXPECT_TRUE (score.m_bAutoSaveDirty);

    EXPECT_TRUE (Route (CMD_SHOW_RULERS).contains ("LayoutMainView"));
    EXPECT_TRUE (score.m_settings.showRulers);

    const bool beam = gPrefs.m_beam;
    Route (CMD_AUTO_BEAM);
    EXPECT_NE (gPrefs.m_beam, beam);
    Route (CMD_CLICK_IN_COUNT_OFF);
    EXPECT_TRUE (gPrefs.m_clickInCountoff);
    EXPECT_TRUE (Route (CMD_TRACK_VOICE_NAMES).contains ("RepaintMainView"));
    Route (CMD_HOLD_NOTE_VALUES);
    EXPECT_EQ (gHoldNoteValues, 1);
    Route (0x2641);
    EXPECT_EQ (score.m_settings.playStyle, 1);
    Route (CMD_PLAY_REPEATS);
    EXPECT_TRUE (score.m_settings.playRepeats);
    EXPECT_TRUE (Route (CMD_RANGE_ERRORS).contains ("FindNextError 1"));

    // Without a score the score switches do nothing.
    gScore = nullptr;
    EXPECT_EQ (Route (CMD_SHOW_GRID), juce::StringArray ("CloseActiveTextEditor"));
}

// As the program installs them: the open text box closes for any command
// but a View one; the error searches move the shown score's position and
// repaint on a find, and do nothing without a score.
TEST_F (CommandRoutingTest, InstalledEntriesCloseTheTextBoxAndFindErrors)
{
    InstallDesktopRoutes();
    auto* box = new CTextInputBox ({ 0, 12, 0, 0 }, true);
    gTextInputBox = box;
    Route (CMD_PAGE_VIEW);
    EXPECT_EQ (gTextInputBox, box);
    Route (CMD_SHOW_GRID);
    EXPECT_EQ (gTextInputBox, nullptr);

    // A lone quarter (a wrong rhythm) on the treble staff's B4 (71) at slot
    // 200 of measure 2 of 3.
    CScore score;
    ScoreFixture::Build (score, 1, 3, 3, 1);
    RawItems::Fill (*score.GetTrkBar (0, 2)->GetItems(), { RawItems::Note (0, 200, 3) });
    gScore = &score;

    // A search that finds nothing says so and leaves the position.
    CAlert::StartRecording();
    score.GetTrack (0)->m_rangeHigh = 71;
    EXPECT_TRUE (Route (CMD_RANGE_ERRORS).isEmpty());
    EXPECT_EQ (score.GetContext().m_measure, 0);
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].startsWith ("Range Errors: No note outside")) << CAlert::GetRecorded()[0];
    score.GetTrack (0)->m_rangeHigh = 70;
    EXPECT_EQ (Route (CMD_RANGE_ERRORS), juce::StringArray ("RepaintScoreView"));
    EXPECT_EQ (score.GetContext().m_measure, 2);
    EXPECT_EQ (score.GetContext().m_hPos, 200);
    EXPECT_EQ (Route (CMD_INCORRECT_RHYTHMS), juce::StringArray ("RepaintScoreView"));
    EXPECT_EQ (score.GetContext().m_hPos, 512);
    EXPECT_EQ (CAlert::GetRecorded().size(), 1) << "a search that finds something says nothing";

    gScore = nullptr;
    EXPECT_TRUE (Route (CMD_RANGE_ERRORS).isEmpty());
    EXPECT_EQ (CAlert::GetRecorded().size(), 1) << "no score, no search";
    CAlert::Reset();
}

// The symbol, text, chord and lyric tools pick the insert tool with their
// tab and insert mode; the entry cursor ends off.
TEST_F (CommandRoutingTest, ToolPanelsOpenTheirTabs)
{
    CScore score;
    ScoreFixture::Build (score, 1, 2, 2, 1);
    gScore = &score;
    score.GetContext().m_flags[TScoreContext::FLAG_ENTRY_CURSOR] = 1;

    EXPECT_EQ (Route (0x3201).joinIntoString (", "),
               "CloseActiveTextEditor, SetTool 1 -1, ShowToolPanelTab 1, RepaintMainView");
    EXPECT_EQ (gToolState.m_tool, 1);
    EXPECT_EQ (gToolState.m_tab, 1);
    EXPECT_EQ (gToolState.m_kind, 15);
    EXPECT_EQ (score.GetContext().m_flags[TScoreContext::FLAG_ENTRY_CURSOR], 0);

    Route (CMD_OPEN_LYRIC_TOOLS);
    EXPECT_EQ (gToolState.m_kind, 17);
    EXPECT_EQ (gToolState.m_tab, 3);
    EXPECT_FALSE (Route (CMD_OPEN_SYMBOL_TOOLS).contains ("RepaintMainView"));
    EXPECT_EQ (gToolState.m_kind, 0);
}

// The keyboard window shows and hides; the video window redraws its frame
// when shown and is left alone while it does not exist.
TEST_F (CommandRoutingTest, FloatingWindowsShowAndHide)
{
    juce::Component keyboard, video;
    gKeyboardWindow = &keyboard;
    Route (CMD_KEYBOARD_WINDOW);
    EXPECT_TRUE (keyboard.isVisible());
    Route (CMD_KEYBOARD_WINDOW);
    EXPECT_FALSE (keyboard.isVisible());

    gVideoWindow = &video;
    EXPECT_TRUE (Route (CMD_VIDEO_WINDOW).contains ("RefreshVideoFrame"));
    EXPECT_TRUE (video.isVisible());
    EXPECT_FALSE (Route (CMD_VIDEO_WINDOW).contains ("RefreshVideoFrame"));
    EXPECT_FALSE (video.isVisible());
}

// The quick help opens the page when it exists, silently not otherwise; the
// web help opens the address when either attempt answers, else nothing.
TEST_F (CommandRoutingTest, HelpOpensWhatItFinds)
{
    CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("help"));
    SetProgramNames ("Kestrelbay", "Staverly 5");

    juce::Array<juce::File> opened;
    gRoutes.openFile = [&opened] (const juce::File& file) { opened.add (file); return true; };
    juce::Array<int> probes;
    juce::StringArray launched;
    bool answer = false;
    gRoutes.probeUrl = [&] (const juce::URL&, int timeout) { probes.add (timeout); return answer && timeout > 500; };
    gRoutes.launchUrl = [&launched] (const juce::URL& url) { launched.add (url.toString (true)); };

    Route (CMD_QUICK_HELP);
    EXPECT_TRUE (opened.isEmpty());

    const auto page = GetSharedDataFolder ("Quick Help").getChildFile ("Staverly 5.html");
    ASSERT_TRUE (page.getParentDirectory().createDirectory());
    ASSERT_TRUE (page.replaceWithText ("<html/>"));
    Route (CMD_QUICK_HELP);
    EXPECT_EQ (opened, juce::Array<juce::File> { page });

    Route (CMD_CHINA_HELP);
    EXPECT_EQ (probes, juce::Array<int> ({ 500, 10000 }));
    EXPECT_TRUE (launched.isEmpty());

    answer = true;
    Route (CMD_CHINA_HELP);
    ASSERT_EQ (launched.size(), 1);
    EXPECT_TRUE (launched[0].contains ("/redirect/?product=Staverly%205&version=5&referer=quick_help")) << launched[0];
}
