// The right-button menus of a page: which menu a click opens, the enabled
// and ticked states of their items, and what a chosen item does to the
// score. The menus are run through the menu link, which answers the id a
// user would choose. The last tests take the running program's menu on a
// real main view with the answers its start-up installs.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "app/PageContextMenu.h"
#include "app/CAlert.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/ProgramGlobals.h"
#include "app/RoutingSeams.h"
#include "audio/CAudioEngine.h"
#include "audio/CReverbProcessor.h"
#include "commands/CommandLinks.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "model/score/TGroupName.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "items/CDynamic.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ClipboardBlock.h"
#include "support/CFontTestSetup.h"
#include "support/FakeAudioSystem.h"
#include "support/RecordingRoutes.h"
#include "support/TaskFixture.h"
#include "support/TestAudioEngine.h"
#include "support/ToolPress.h"
#include "ui/panels/CPluginWindow.h"

#include "ui/panels/CInfoPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
    using TaskFixture::TNote;

    class PageContextMenuTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pFonts = std::make_unique<CFontTestSetup>();
            InstallRecordingRoutes();
            TaskFixture::Build (m_score, 2, 2, { TNote { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, TNote { 1, 0, 0, QUARTER_NOTE_INDEX, 72 } });
            CAlert::StartRecording();
            m_pane.SetPage (0, false);
            m_pane.setSize (m_score.GetPageWidth() + 2, m_score.GetPageHeight() + 2);
            gPageMenuLinks.run = [this] (const TContextMenu& menu, juce::Point<int>) {
                m_menu = menu;
                ++m_runs;
                m_closeAllowedMeanwhile = gCloseAllowed;
                return m_choice;
            };
            gPageMenuLinks.itemMenu = [this] (TScoreContext&) {
                ++m_itemMenus;
                m_selectedAtItemMenu = CSelect::Of (m_score).HasSelection();
            };
            gPageMenuLinks.chooseDynamic = [this] (juce::Point<int>) { return m_choice == PAGE_MENU_DYNAMIC ? m_dynamic : 0; };
        }

        void TearDown() override
        {
            gPlaying = false;
            m_pFonts = nullptr;
            TaskFixture::TTaskTest::TearDown();
        }

        // A right click on an empty place of the staff of a track and
        // measure (staff position pos), answering with the choice.
        void RightClick (int choice, int track = 0, int bar = 1, int pos = 0)
        {
            m_choice = choice;
            const juce::Point<int> at = ToolPress::PressAt (m_score, bar, 600, pos, track);
            m_score.m_context.m_pItem = nullptr;
            ShowPageContextMenu (m_pane, at);
        }

        const TContextMenuEntry* Entry (int id) const { return FindMenuEntry (m_menu, id); }

        const TContextMenuEntry* SubMenuNamed (const juce::String& name) const
        {
            for (const auto& entry : m_menu)
                if (entry.text == name && ! entry.submenu.empty())
                    return &entry;
            return nullptr;
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        CPagePane m_pane;
        TContextMenu m_menu;
        int m_runs = 0;
        int m_choice = 0;
        int m_dynamic = 0;
        int m_itemMenus = 0;
        bool m_selectedAtItemMenu = false;
        bool m_closeAllowedMeanwhile = true;
    };
}

// Left of the staves only the group menu opens (main score only); the
// page menu runs with the close button held and dismissing it empties the
// selection.
TEST_F (PageContextMenuTest, WhichMenuAClickOpens)
{
    // Creating a group name takes the group-name dialog.
    gPageMenuLinks.editGroupName = [] (TGroupName&, bool, juce::Point<int>) { return false; };
    gTrackDialogLinks.runGroupNameDialog = [] (TGroupName&, bool, bool&, juce::Point<int>) { return false; };
    ToolPress::PressAt (m_score, 0, 0, 0, 0);
    m_choice = 0;
    ShowPageContextMenu (m_pane, { 2, m_score.m_context.m_point[1] });
    ASSERT_EQ (m_runs, 1);
    ASSERT_EQ (m_menu.size(), 3u);
    EXPECT_EQ (m_menu[0].text, "Edit group name");
    EXPECT_FALSE (m_menu[0].enabled);
    EXPECT_TRUE (m_menu[2].enabled) << "no group yet: only Create";
    EXPECT_EQ (Entry (0x2110), nullptr) << "nothing of the page menu";

    TaskFixture::Select (m_score, 0, 0, 0);
    ASSERT_TRUE (CSelect::Of (m_score).HasSelection());
    RightClick (0);
    EXPECT_EQ (m_runs, 2);
    EXPECT_NE (SubMenuNamed ("Edit"), nullptr);
    EXPECT_FALSE (m_closeAllowedMeanwhile);
    EXPECT_TRUE (gCloseAllowed);
    EXPECT_FALSE (CSelect::Of (m_score).HasSelection()) << "a dismissed menu empties the selection";

    CScore part;
    part.m_pParent = &m_score;
    CScore* main = gScore;
    gScore = &part;
    m_runs = 0;
    ShowGroupNameMenu (m_pane, { 2, 2 }, m_score.m_context);
    EXPECT_EQ (m_runs, 0) << "no group menu in a part score";
    gScore = main;
    part.m_pParent = nullptr;
}

// A right click on an unselected item with nothing selected selects it
// before its own menu opens; with something else selected the selection
// stays as it was.
TEST_F (PageContextMenuTest, ItemMenuSelectsTheClickedItemFirst)
{
    CBarItem* note = TaskFixture::HeadAt (m_score, 0, 0, 0);
    ASSERT_NE (note, nullptr);
    ToolPress::PressAt (m_score, 0, note->m_slot, 0, 0);
    m_score.m_context.m_pItem = note;
    ShowPageContextMenu (m_pane, { m_score.m_context.m_point[0], m_score.m_context.m_point[1] });
    EXPECT_EQ (m_itemMenus, 1);
    EXPECT_EQ (m_runs, 0);
    EXPECT_TRUE (m_selectedAtItemMenu);
    EXPECT_TRUE (note->IsSelected());

    DeselectAll();
    ASSERT_FALSE (note->IsSelected());
    ToolPress::PressAt (m_score, 0, note->m_slot, 0, 0);
    TaskFixture::Select (m_score, 1, 0, 0);
    m_score.m_context.m_pItem = note;
    ShowPageContextMenu (m_pane, { m_score.m_context.m_point[0], m_score.m_context.m_point[1] });
    EXPECT_EQ (m_itemMenus, 2);
    EXPECT_FALSE (note->IsSelected());
}

// Paste needs an empty selection and a filled clipboard; the selection
// commands need a selection. On a part only Copy is offered: the others
// would edit the part's copy of the music.
TEST_F (PageContextMenuTest, EditSubMenuStates)
{
    const std::uint8_t block[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    ASSERT_TRUE (StoreClipboardBlock (block, sizeof (block)));
    CScore part;
    TaskFixture::Build (part, 1, 2, { TNote { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    gScore = gMainScore = &m_score;   // the built part is shown only where a case says so

    struct { bool onPart; bool select; bool cut; bool copy; bool paste; } const cases[] = {
        { false, false, false, false, true },
        { false, true, true, true, false },
        { true, false, false, false, false },
        { true, true, false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.onPart ? "part" : "main") + (c.select ? ", selected" : ""));
        std::optional<TaskFixture::TShownPart> shown;
        if (c.onPart)
            shown.emplace (m_score, part);
        CScore& score = c.onPart ? part : m_score;
        CSelect::Of (score).DeselectItems();
        if (c.select)
            TaskFixture::Select (score, 0, 0, 0);
        TContextMenu edit;
        BuildEditMenu (edit);
        ASSERT_EQ (edit.size(), 9u);
        EXPECT_EQ (FindMenuEntry (edit, 0x2110)->enabled, c.cut);
        EXPECT_EQ (FindMenuEntry (edit, 0x2111)->enabled, c.copy);
        EXPECT_EQ (FindMenuEntry (edit, 0x2172)->enabled, c.cut);
        EXPECT_EQ (FindMenuEntry (edit, 0x2112)->text, "Paste");
        EXPECT_EQ (FindMenuEntry (edit, 0x2112)->enabled, c.paste);
        CSelect::Of (score).DeselectItems();
    }
    FreeClipboard();
    DeselectAll();
    TContextMenu edit;
    BuildEditMenu (edit);
    EXPECT_FALSE (FindMenuEntry (edit, 0x2112)->enabled) << "nothing to paste";
}

// On a part the page menu keeps its items in their places, and those that
// edit the music (the measure, text, dynamic and expression items) are
// disabled, in their sub-menus too; the track items stay.
TEST_F (PageContextMenuTest, OnAPartOnlyTheTrackItemsAct)
{
    CScore part;
    TaskFixture::Build (part, 1, 2, { TNote { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    const TaskFixture::TShownPart shown (m_score, part);
    const juce::Point<int> at = ToolPress::PressAt (part, 1, 600, 0, 0);
    part.m_context.m_pItem = nullptr;
    const TContextMenu menu = BuildPageMenu (part, part.m_context, at);

    for (const int id : { static_cast<int> (CMD_KEY_SIGNATURE), static_cast<int> (PAGE_MENU_LOCK_STAFF),
                          static_cast<int> (PAGE_MENU_MEASURE_TEXT), static_cast<int> (PAGE_MENU_DYNAMIC),
                          static_cast<int> (PAGE_MENU_EXPRESSION) })
    {
        const TContextMenuEntry* entry = FindMenuEntry (menu, id);
        ASSERT_NE (entry, nullptr) << id;
        EXPECT_FALSE (entry->enabled) << entry->text;
    }
    for (const TContextMenuEntry& entry : menu)
    {
        if (entry.text == "Measure" || entry.text == "Text")
        {
            EXPECT_FALSE (entry.enabled) << entry.text;
        }
    }
    ASSERT_NE (FindMenuEntry (menu, PAGE_MENU_SOLO), nullptr);
    EXPECT_TRUE (FindMenuEntry (menu, PAGE_MENU_SOLO)->enabled);
}

// While the score plays a click between the staff lines offers only the
// track items, and off the lines nothing opens.
TEST_F (PageContextMenuTest, WhilePlayingOnlyTheTrackItemsBetweenTheLines)
{
    gPlaying = true;
    RightClick (0, 0, 1, 0);
    ASSERT_EQ (m_runs, 1);
    EXPECT_EQ (SubMenuNamed ("Edit"), nullptr);
    EXPECT_EQ (Entry (PAGE_MENU_DYNAMIC), nullptr);
    EXPECT_NE (Entry (PAGE_MENU_SOLO), nullptr);
    EXPECT_EQ (Entry (PAGE_MENU_DUPLICATE_ABOVE), nullptr);
    EXPECT_EQ (Entry (PAGE_MENU_CHOOSE_INSTRUMENT), nullptr);
    for (const auto& entry : m_menu)
        EXPECT_TRUE (entry.IsSeparator() || entry.id == PAGE_MENU_SOLO || entry.id == PAGE_MENU_MUTE
                     || entry.id == PAGE_MENU_CLEAR_SOLO_MUTE || entry.id == PAGE_MENU_SHOW_INSPECTOR
                     || entry.id == PAGE_MENU_SHOW_INSTRUMENT) << entry.text;

    RightClick (0, 0, 1, 14);
    EXPECT_EQ (m_runs, 1) << "above the top line nothing opens";
}

// Without the group-name dialog (start-up installs it; its entry is emptied
// here) a group name can be deleted but neither edited nor created.
TEST_F (PageContextMenuTest, GroupNamesWaitForTheirDialog)
{
    gTrackDialogLinks.runGroupNameDialog = nullptr;
    ToolPress::PressAt (m_score, 0, 0, 0, 0);
    const juce::Point<int> left { 2, m_score.m_context.m_point[1] };
    for (const bool grouped : { false, true })
    {
        if (grouped)
        {
            TGroupName name;
            name.topTrack = 0;
            name.bottomTrack = 1;
            m_score.SetGroupNames ({ name });
        }
        ShowPageContextMenu (m_pane, left);
        ASSERT_EQ (m_menu.size(), 3u);
        EXPECT_FALSE (m_menu[0].enabled) << "Edit, grouped " << grouped;
        EXPECT_EQ (m_menu[1].enabled, grouped) << "Delete";
        EXPECT_FALSE (m_menu[2].enabled) << "Create, grouped " << grouped;
    }
}

// "Choose Track's Instrument" runs the instrument chooser for the clicked
// track at the pointer; with the chooser's entry empty it is disabled.
TEST_F (PageContextMenuTest, ChooseTrackInstrumentNeedsTheChooser)
{
    gCommandLinks.chooseInstrument = nullptr;
    RightClick (0, 1);
    const TContextMenuEntry* entry = Entry (PAGE_MENU_CHOOSE_INSTRUMENT);
    ASSERT_NE (entry, nullptr);
    EXPECT_FALSE (entry->enabled);

    static int chosenTrack;
    static juce::String title;
    chosenTrack = -2;
    title.clear();
    gCommandLinks.chooseInstrument = [] (TInstrumentChoice& choice, const juce::String&, const juce::String& shownTitle,
                                         std::optional<juce::Point<int>> at) {
        chosenTrack = choice.m_track;
        title = shownTitle;
        EXPECT_TRUE (at.has_value());
        return 0;
    };
    RightClick (0, 1);
    entry = Entry (PAGE_MENU_CHOOSE_INSTRUMENT);
    ASSERT_NE (entry, nullptr);
    EXPECT_TRUE (entry->enabled);
    RightClick (PAGE_MENU_CHOOSE_INSTRUMENT, 1);
    EXPECT_EQ (chosenTrack, 1);
    EXPECT_EQ (title, "Choose Instrument");
}

// "Hide Staff" exists only for tracks of two or three staves; it is
// disabled on a row holding notes and on the last shown row.
TEST_F (PageContextMenuTest, HideStaffStates)
{
    RightClick (0);
    EXPECT_EQ (Entry (PAGE_MENU_HIDE_STAFF), nullptr) << "one-staff track";

    CTrack& track = *m_score.GetTrack (0);
    track.m_trackType = 1;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        m_score.GetLine (l)->GetStaff (0)->m_staffType = 1;

    struct { int row; bool hideRowZero; bool enabled; } const cases[] = {
        { 1, false, true },     // an empty row with another shown
        { 0, false, false },    // the row with the note
        { 1, true, false },     // the last shown row
    };
    for (const auto& c : cases)
    {
        ToolPress::PressAt (m_score, 0, 600, 0, 0);
        CStaff* staff = m_score.m_context.GetStaff (m_score);
        staff->m_staffHidden[0] = c.hideRowZero ? 1 : 0;
        m_choice = 0;
        m_score.m_context.m_staff = c.row;
        m_score.m_context.m_pItem = nullptr;
        ShowPageContextMenu (m_pane, { m_score.m_context.m_point[0], m_score.m_context.m_point[1] });
        ASSERT_NE (Entry (PAGE_MENU_HIDE_STAFF), nullptr);
        EXPECT_EQ (Entry (PAGE_MENU_HIDE_STAFF)->enabled, c.enabled) << "row " << c.row;
        EXPECT_EQ (Entry (PAGE_MENU_SHOW_HIDDEN)->enabled, c.hideRowZero);
        staff->m_staffHidden[0] = 0;
    }
}

// "Dynamic..." with the fifth dynamic: one type-20 record of 46 bytes,
// index 4, velocity play type, controller 7, lifted above the staff when
// the click was on or above the middle line; one undo step.
TEST_F (PageContextMenuTest, DynamicChosenFromTheMenu)
{
    m_score.GetTrack (0)->m_dynamicValues[4] = 77;
    struct { int pos; int vOffset; } const cases[] = { { 0, -800 }, { 3, -800 }, { -3, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pos);
        m_dynamic = 5;
        const int undo = m_score.GetNumUndoTasks();
        RightClick (PAGE_MENU_DYNAMIC, 0, 1, c.pos);
        EXPECT_EQ (m_score.GetNumUndoTasks(), undo + 1);
        EXPECT_EQ (m_score.GetUndoTask (m_score.GetNumUndoTasks() - 1)->GetName(), "Enter Dynamic");
        CBarItem* found = nullptr;
        CBarItem* cursor = nullptr;
        while (m_score.GetTrkBar (0, 1)->GetNextItem (cursor, TItemSV { -1, -1 }))
            if (cursor->m_type == DYNAMIC_OBJ)
                found = cursor;
        ASSERT_NE (found, nullptr);
        const auto& dynamic = *static_cast<CDynamic*> (found);
        EXPECT_EQ (dynamic.m_length, 46);
        EXPECT_EQ (dynamic.m_index, 4);
        EXPECT_EQ (dynamic.m_playType, 1);
        EXPECT_EQ (dynamic.m_ctrl, 7);
        EXPECT_EQ (dynamic.m_value, 77);
        EXPECT_EQ (dynamic.m_vOffset, c.vOffset);
        found->Delete();
        m_score.GetTrkBar (0, 1)->PurgeDeletedItems();
    }
}

// The track items act: channel, lock staff and chord rows as undo steps,
// duplicating hands the add-tracks operation its request.
TEST_F (PageContextMenuTest, TrackAndStaffItemsAct)
{
    RightClick (PAGE_MENU_LOCK_STAFF);
    CStaff* staff = m_score.m_context.GetStaff (m_score);
    EXPECT_NE (staff->m_flagsA & CStaff::FLAGA_LOCKED, 0);
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetNumUndoTasks() - 1)->GetName(), "Lock Staff");
    RightClick (0);
    EXPECT_TRUE (Entry (PAGE_MENU_LOCK_STAFF)->ticked);

    gToolState.m_tool = 1;
    gToolState.m_tab = 2;
    staff->m_numChordRows = 3;
    RightClick (PAGE_MENU_ADD_CHORD_ROW);
    EXPECT_EQ (staff->m_numChordRows, 4);
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetNumUndoTasks() - 1)->GetName(), "Add Chord Row");
    RightClick (0);
    EXPECT_EQ (Entry (PAGE_MENU_ADD_CHORD_ROW), nullptr) << "at most four rows";

    std::optional<TAddTrackRequest> request;
    gPageMenuLinks.addTrack = [&] (const TAddTrackRequest& r) { request = r; return -1; };
    m_score.GetTrack (1)->m_voices[0].deviceId = 5;
    RightClick (PAGE_MENU_DUPLICATE_ABOVE, 1);
    ASSERT_TRUE (request.has_value());
    EXPECT_EQ (request->track, 1);
    EXPECT_EQ (request->device, 5);
    EXPECT_TRUE (request->above);
    RightClick (PAGE_MENU_DUPLICATE_BELOW, 1);
    EXPECT_FALSE (request->above);

    gRoutedCalls.clear();
    RightClick (PAGE_MENU_START_REPEAT);
    EXPECT_EQ (m_score.m_context.m_hPos, 0);
    RightClick (0x2420);
    ASSERT_EQ (gRoutedCalls.size(), 2);
    EXPECT_TRUE (gRoutedCalls[0].contains ("3424"));
    EXPECT_TRUE (gRoutedCalls[1].startsWith ("DoMeasuresCommand"));
}

// The staff items of a two-staff track act as undo steps: the playback
// channel of the clicked row, hiding an empty row, showing every row of
// the system again.
TEST_F (PageContextMenuTest, StaffRowItemsAct)
{
    CTrack& track = *m_score.GetTrack (0);
    track.m_trackType = 1;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        m_score.GetLine (l)->GetStaff (0)->m_staffType = 1;

    struct { int id; const char* undo; } const cases[] = {
        { PAGE_MENU_CHANNEL + 5, "Set Playback Channel" },
        { PAGE_MENU_HIDE_STAFF, "Hide Staff" },
        { PAGE_MENU_SHOW_HIDDEN, "Show Hidden Staff" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.undo);
        ToolPress::PressAt (m_score, 0, 600, 0, 0);
        m_score.m_context.m_staff = 1;
        m_score.m_context.m_pItem = nullptr;
        m_choice = c.id;
        ShowPageContextMenu (m_pane, { m_score.m_context.m_point[0], m_score.m_context.m_point[1] });
        EXPECT_EQ (m_score.GetUndoTask (m_score.GetNumUndoTasks() - 1)->GetName(), c.undo);
        CStaff* staff = m_score.GetLine (m_score.GetBar (0)->m_lineIndex)->GetStaff (0);
        if (c.id == PAGE_MENU_CHANNEL + 5)
            EXPECT_EQ (track.m_channels[1], 5);
        else if (c.id == PAGE_MENU_HIDE_STAFF)
            EXPECT_NE (staff->m_staffHidden[1], 0);
        else
            EXPECT_EQ (staff->m_staffHidden[1], 0);
    }
    for (int row : { 0, 1 })
    {
        ToolPress::PressAt (m_score, 0, 600, 0, 0);
        m_score.m_context.m_staff = row;
        m_score.m_context.m_pItem = nullptr;
        m_choice = 0;
        ShowPageContextMenu (m_pane, { m_score.m_context.m_point[0], m_score.m_context.m_point[1] });
        EXPECT_EQ (Entry (PAGE_MENU_CHANNEL + 5)->ticked, row == 1) << "row " << row;
        EXPECT_EQ (Entry (PAGE_MENU_CHANNEL)->ticked, row == 0) << "row " << row;
    }
}

// The Text items open the text editor 100 pixels above the click with the
// insert tool in the text kind of the item, and put the tool back after.
TEST_F (PageContextMenuTest, TextItemsOpenTheEditorAboveTheClick)
{
    gToolState.m_tool = 0;
    gToolState.m_code = 9;
    struct { int id; int type; } const cases[] = { { 5000, 0 }, { 5001, 1 }, { 5002, 2 }, { 5003, 3 } };
    for (const auto& c : cases)
    {
        std::optional<juce::Point<int>> asked;
        int typeAsked = -1;
        gPageMenuLinks.editText = [&] (CPagePane&, juce::Point<int> point) {
            asked = point;
            typeAsked = gToolState.m_tool == 1 && gToolState.m_tab == 1 ? gToolState.m_code : -1;
        };
        RightClick (c.id);
        const juce::Point<int> at { m_score.m_context.m_point[0], m_score.m_context.m_point[1] };
        ASSERT_TRUE (asked.has_value());
        EXPECT_EQ (*asked, at.translated (0, -100));
        EXPECT_EQ (typeAsked, c.type);
        EXPECT_EQ (gToolState.m_tool, 0);
        EXPECT_EQ (gToolState.m_code, 9);
    }
}

// Solo and mute toggle the whole track (all voices shown) and tick their
// items; "Clear Solo and Mute" clears every track.
TEST_F (PageContextMenuTest, SoloAndMuteItems)
{
    RightClick (PAGE_MENU_SOLO);
    EXPECT_TRUE (m_score.GetTrack (0)->IsSolo (-1));
    RightClick (0);
    EXPECT_TRUE (Entry (PAGE_MENU_SOLO)->ticked);
    EXPECT_FALSE (Entry (PAGE_MENU_MUTE)->ticked);
    RightClick (PAGE_MENU_MUTE, 1);
    EXPECT_TRUE (m_score.GetTrack (1)->IsMute (-1));
    RightClick (PAGE_MENU_CLEAR_SOLO_MUTE);
    for (int t = 0; t < 2; ++t)
    {
        EXPECT_FALSE (m_score.GetTrack (t)->IsSolo (-1));
        EXPECT_FALSE (m_score.GetTrack (t)->IsMute (-1));
    }
}

// A duplicated track takes the settings and the staff type of the track it
// copies: above, the new track stands at the clicked index.
TEST_F (PageContextMenuTest, DuplicatedTrackTakesTheSettings)
{
    CTrack& source = *m_score.GetTrack (1);
    source.m_transposeSteps = -2;
    source.m_trackType = 1;
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        m_score.GetLine (l)->GetStaff (1)->m_staffType = 1;

    gPageMenuLinks.addTrack = [this] (const TAddTrackRequest& request) {
        return m_score.InsertTrack (request.track, ! request.above, 0);
    };
    RightClick (PAGE_MENU_DUPLICATE_ABOVE, 1);
    ASSERT_EQ (m_score.GetNumTracks(), 3);
    const CTrack& made = *m_score.GetTrack (1);
    EXPECT_EQ (made.m_transposeSteps, -2);
    EXPECT_EQ (made.m_trackType, 1);
    EXPECT_EQ (m_score.GetLine (0)->GetStaff (1)->m_staffType, 1);
    EXPECT_EQ (m_score.GetTrack (2)->m_transposeSteps, -2) << "the source moved down";
}

namespace
{
    // The page menu of the running program: the main view on a new score,
    // the program's own links, the engine on the silent device with the
    // score's graph, a click on the first track's staff of page 0.
    class PageContextMenuProgramTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "page-menu", true);
            m_view = std::make_unique<CMainView>();
            m_view->setSize (1600, 1000);
            ASSERT_TRUE (OpenDefaultScore (gOpenScores));
            m_pane = gScoreView->GetPagePane (0);
            ASSERT_NE (m_pane, nullptr);
            gScore->SetCurPosition (0, 0, 0, -1);
        }

        void TearDown() override
        {
            CloseAllPluginWindows();
            ResetOpenScores();
            m_view = nullptr;
            ResetProgramGlobals();
        }

        // The page menu at the first track's staff of measure 0.
        TContextMenu PageMenu()
        {
            gScore->SetCurPosition (0, 0, 0, -1);
            return BuildPageMenu (*gScore, gScore->m_context, StaffPoint());
        }

        juce::Point<int> StaffPoint() const { return ToolPress::PressAt (*gScore, 0, 100, 0, 0); }

        FakeAudioSystem m_system { juce::StringArray() };
        std::unique_ptr<CMainView> m_view;
        CPagePane* m_pane = nullptr;
    };
}

// As installed, Duplicate Above and Below and Choose Track's Instrument
// (the instrument picker) and Show Track's Inspector are enabled; Show
// Track's Instrument only for a hosted plug-in. The inspector item opens the
// inspector on its Track tab.
TEST_F (PageContextMenuProgramTest, ItemsEnabledByTheirInstalledAnswers)
{
    const TContextMenu menu = PageMenu();
    struct TCase
    {
        int id;
        bool enabled;
    };
    for (const TCase c : { TCase { PAGE_MENU_DUPLICATE_ABOVE, true }, TCase { PAGE_MENU_DUPLICATE_BELOW, true },
                           TCase { PAGE_MENU_SHOW_INSPECTOR, true }, TCase { PAGE_MENU_CHOOSE_INSTRUMENT, true } })
    {
        ASSERT_NE (FindMenuEntry (menu, c.id), nullptr) << c.id;
        EXPECT_EQ (FindMenuEntry (menu, c.id)->enabled, c.enabled) << c.id;
    }
    ASSERT_NE (FindMenuEntry (menu, PAGE_MENU_SHOW_INSTRUMENT), nullptr);
    EXPECT_FALSE (FindMenuEntry (menu, PAGE_MENU_SHOW_INSTRUMENT)->enabled) << "the track plays on a built-in player";

    ASSERT_NE (gInfoPanel, nullptr);
    ASSERT_FALSE (gInfoPanel->isVisible());
    gInfoPanel->SelectTab (CInfoPanel::EXPRESSIONS_TAB, false);
    ActOnPageMenu (*m_pane, StaffPoint(), PAGE_MENU_SHOW_INSPECTOR);
    EXPECT_TRUE (gInfoPanel->isVisible());
    EXPECT_EQ (gInfoPanel->m_curTab, CInfoPanel::TRACK_TAB);
}

// Duplicating inserts a track through "Insert Track" beside the clicked
// one, which gives it its settings: above, the copy takes the clicked
// index; below, the next. Undo takes the copy away, redo brings it back.
TEST_F (PageContextMenuProgramTest, DuplicateInsertsACopyOfTheTrack)
{
    struct TCase
    {
        int id;
        int madeAt;
    };
    for (const TCase c : { TCase { PAGE_MENU_DUPLICATE_ABOVE, 0 }, TCase { PAGE_MENU_DUPLICATE_BELOW, 1 } })
    {
        SCOPED_TRACE (c.id);
        CScore& score = *gScore;
        const int tracks = score.GetNumTracks();
        score.GetTrack (0)->m_transposeSteps = -3;
        score.GetTrack (0)->m_voices[0].volume = 77;

        gScore->SetCurPosition (0, 0, 0, -1);
        ActOnPageMenu (*m_pane, StaffPoint(), c.id);

        ASSERT_EQ (score.GetNumTracks(), tracks + 1);
        EXPECT_EQ (score.GetUndoText(), "Undo Insert Track");
        const CTrack& made = *score.GetTrack (c.madeAt);
        EXPECT_EQ (made.m_transposeSteps, -3);
        EXPECT_EQ (made.m_voices[0].volume, 77);
        EXPECT_NE (made.m_uniqueId, score.GetTrack (c.madeAt == 0 ? 1 : 0)->m_uniqueId);
        EXPECT_EQ (score.GetContext().m_track, c.madeAt) << "the cursor on the copy";

        score.Undo();
        EXPECT_EQ (score.GetNumTracks(), tracks);
        score.Redo();
        ASSERT_EQ (score.GetNumTracks(), tracks + 1);
        EXPECT_EQ (score.GetTrack (c.madeAt)->m_transposeSteps, -3) << "the copy comes back with its settings";
        score.Undo();
    }
}

// A track on a hosted plug-in opens the plug-in's window titled with the
// track's name.
TEST_F (PageContextMenuProgramTest, ShowTrackInstrumentOpensThePluginWindow)
{
    const int node = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    CTrack& track = *gScore->GetTrack (0);
    track.m_voices[0].deviceId = 2000;
    track.m_voices[0].pluginIndex = node;
    CTrackNames::SetName (track, "Strings");

    const TContextMenu menu = PageMenu();
    ASSERT_NE (FindMenuEntry (menu, PAGE_MENU_SHOW_INSTRUMENT), nullptr);
    EXPECT_TRUE (FindMenuEntry (menu, PAGE_MENU_SHOW_INSTRUMENT)->enabled);

    ActOnPageMenu (*m_pane, StaffPoint(), PAGE_MENU_SHOW_INSTRUMENT);
    ASSERT_EQ (gPluginWindows.size(), 1);
    EXPECT_EQ (gPluginWindows[0]->getName(), "Strings : Reverb");
    EXPECT_TRUE (gPluginWindows[0]->isVisible());
}
