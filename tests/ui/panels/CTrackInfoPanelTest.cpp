// The inspector's track page on a small score: each edit files one "Edit
// Track" that Undo and Redo take back and give again exactly, the page
// refreshed after both; Ctrl reaches every track in one step; the tabs
// follow the staff style; the staff style changes, the show switches, the
// voices field, the tuning presets and the capo; and a missing or empty
// score, which no control edits.

#include "model/items/AlertLinks.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "prefs/PreferencesStore.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "render/ChooseFont.h"
#include "render/FontTable.h"
#include "model/score/CScoreTask.h"
#include "support/MouseEvents.h"
#include "tasks/edit/CTrackInfoTask.h"
#include "ui/controls/CDialog.h"
#include "ui/dialogs/CChooseClef.h"
#include "ui/panels/CTrackInfoPanel.h"
#include "ui/panels/TuningPresets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
    // Three tracks of two measures with a few eighths on each (beamed in
    // pairs); the page made and filled for the first track.
    class CTrackInfoPanelTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            std::vector<TaskFixture::TNote> notes;
            for (int t = 0; t < 3; ++t)
                for (int c = 0; c < 4; ++c)
                    notes.push_back ({ .track = t, .bar = 0, .clock = c * 240, .value = EIGHTH_NOTE_INDEX, .pitch = 72 });
            TaskFixture::Build (m_score, 3, 2, notes);
            m_score.m_context.m_track = 0;
            m_page = std::make_unique<CTrackInfoPanel>();
            m_page->setSize (300, 640);
            m_page->UpdateFromTrack();
        }

        void TearDown() override
        {
            m_page.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // A click as a person makes it, with or without Ctrl held at the press.
        static void Click (CButton& button, bool ctrl = false)
        {
            button.m_pressMods = ctrl ? juce::ModifierKeys::commandModifier : 0;
            button.triggerClick();
            ASSERT_TRUE (LoopUntil::MessagesDelivered());
        }

        // A typed entry committed.
        static void Type (juce::Label& field, const juce::String& text)
        {
            field.setText (text, juce::sendNotificationSync);
        }

        juce::StringArray TabNames() const { return m_page->m_pTabs->getTabNames(); }

        CTrack& Track (int t) { return *m_score.GetTrack (t); }

        CScore m_score;
        std::unique_ptr<CTrackInfoPanel> m_page;
    };
}

// A name typed into "Name" files one "Edit Track"; Undo gives the old name
// back and the field shows it again, Redo the new one.
TEST_F (CTrackInfoPanelTest, NameEditIsOneUndoableStepAndThePageFollowsUndo)
{
    const juce::String before = CTrackNames::GetName (Track (0), true);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Type (m_page->m_nameEdit, "Flute"); });
    EXPECT_EQ (CTrackNames::GetName (Track (0), true), "Flute");
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Track");

    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (CTrackNames::GetName (Track (0), true), before);
    EXPECT_NE (m_page->m_nameEdit.getText(), "Flute") << "the page shows the track again after Undo";
    ASSERT_TRUE (m_score.Redo());
    EXPECT_EQ (m_page->m_nameEdit.getText(), "Flute");
}

// A name typed while a part is shown goes to the main score's track behind
// the part's track, as one step of the main score, and the part is shown
// again; Undo gives the old name back.
TEST_F (CTrackInfoPanelTest, NameChangeWhileAPartIsShown)
{
    CScore part;
    TaskFixture::Build (part, 1, 2, {});
    part.GetTrack (0)->m_uniqueId = Track (1).m_uniqueId;
    const juce::String before = CTrackNames::GetName (Track (1), true);
    const TaskFixture::TShownPart shown (m_score, part);
    static int reshown;
    reshown = 0;
    gTaskLinks.showPart = [] (CScore&, int) { ++reshown; };
    m_page->UpdateFromTrack();
    const int tasks = m_score.GetNumUndoTasks();

    Type (m_page->m_nameEdit, "Viola");
    EXPECT_EQ (CTrackNames::GetName (Track (1), true), "Viola");
    EXPECT_NE (CTrackNames::GetName (Track (0), true), "Viola");
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks + 1);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Track");
    EXPECT_GE (reshown, 1) << "the part is shown again";

    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (CTrackNames::GetName (Track (1), true), before);
}

// The name fields show the score's track-name and abbreviation fonts at
// size 12, and follow a new choice of the name font.
TEST_F (CTrackInfoPanelTest, NameFieldsShowTheScoreNameFonts)
{
    auto expected = [this] (int slot) {
        TFontInfo info = m_score.GetActiveFont (slot);
        info.m_size = 12;
        return MakeFont (info);
    };
    EXPECT_EQ (m_page->m_nameEdit.getFont(), expected (TFontSet::TRACK_NUM));
    EXPECT_EQ (m_page->m_groupEdit.getFont(), expected (TFontSet::TRACK_NUM));
    EXPECT_EQ (m_page->m_abbrEdit.getFont(), expected (TFontSet::TRACK_ABBR));

    gFontDialogLinks.runFontDialog = [] (const juce::String&, TFontInfo& font) {
        font.m_style = font.m_style == 0 ? 1 : 0;
        font.m_size = 40;
        return true;
    };
    const juce::Font old = m_page->m_nameEdit.getFont();
    Click (m_page->m_nameFontButton);
    gFontDialogLinks.runFontDialog = nullptr;
    EXPECT_EQ (m_page->m_nameEdit.getFont(), expected (TFontSet::TRACK_NUM));
    EXPECT_NE (m_page->m_nameEdit.getFont(), old);
    EXPECT_FLOAT_EQ (m_page->m_nameEdit.getFont().getHeight(), old.getHeight()) << "still size 12";
}

// "Show name" with Ctrl reaches every track, a plain click only the current
// one; either way one task.
TEST_F (CTrackInfoPanelTest, ShowNameReachesEveryTrackOnlyWithCtrl)
{
    struct TCase { bool ctrl; bool expected[3]; };
    const TCase cases[] = { { false, { true, false, false } }, { true, { true, true, true } } };
    for (const auto& c : cases)
    {
        for (int t = 0; t < 3; ++t)
            Track (t).m_flags &= static_cast<std::uint8_t> (~CTrack::SHOW_NAME);
        m_page->UpdateFromTrack();
        const int tasks = m_score.GetNumUndoTasks();
        Click (m_page->m_showName, c.ctrl);
        EXPECT_EQ (m_score.GetNumUndoTasks(), tasks + 1) << "ctrl " << c.ctrl;
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ ((Track (t).m_flags & CTrack::SHOW_NAME) != 0, c.expected[t]) << "ctrl " << c.ctrl << " track " << t;
    }
}

// Ctrl on "Flat beams" re-beams every track in one task, and one Undo gives
// every track's beaming back.
TEST_F (CTrackInfoPanelTest, CtrlFlatBeamsIsOneStepForEveryTrack)
{
    const int tasks = m_score.GetNumUndoTasks();
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Click (*m_page->m_showSwitches[CTrackInfoPanel::FLAT_BEAMS_SWITCH], true);
    });
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks + 1);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ (Track (t).GetStaffFlag (CTrackInfoPanel::FLAT_BEAMS_SWITCH),
                   m_page->m_showSwitches[CTrackInfoPanel::FLAT_BEAMS_SWITCH]->getToggleState()) << "track " << t;
}

// A plain show switch changes the current track only.
TEST_F (CTrackInfoPanelTest, PlainShowSwitchChangesTheCurrentTrack)
{
    m_score.m_context.m_track = 1;
    m_page->UpdateFromTrack();
    const bool barLines = Track (1).GetStaffFlag (0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Click (*m_page->m_showSwitches[0]); });
    EXPECT_NE (Track (1).GetStaffFlag (0), barLines);
    EXPECT_EQ (Track (0).GetStaffFlag (0), barLines);
    EXPECT_EQ (Track (2).GetStaffFlag (0), barLines);
}

// The context menu's track items by position; "Next Track" moves the
// cursor and the page follows it.
TEST_F (CTrackInfoPanelTest, ContextMenuEnablesTheTrackStepsByPosition)
{
    struct TCase { int track; bool next; bool previous; };
    for (const TCase c : { TCase { 0, true, false }, TCase { 1, true, true }, TCase { 2, false, true } })
    {
        m_score.m_context.m_track = c.track;
        std::map<int, bool> enabled;
        const juce::PopupMenu menu = m_page->MakeContextMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            enabled[it.getItem().itemID] = it.getItem().isEnabled;
        EXPECT_TRUE (enabled[CTrackInfoPanel::MENU_HIDE_PANEL]);
        EXPECT_EQ (enabled[CTrackInfoPanel::MENU_NEXT_TRACK], c.next) << "track " << c.track;
        EXPECT_EQ (enabled[CTrackInfoPanel::MENU_PREVIOUS_TRACK], c.previous) << "track " << c.track;
    }

    m_score.m_context.m_track = 0;
    CTrackNames::SetName (Track (1), "Oboe");
    m_page->DoMenuItem (CTrackInfoPanel::MENU_NEXT_TRACK);
    EXPECT_EQ (m_score.GetContext().m_track, 1);
    EXPECT_EQ (m_page->m_nameEdit.getText(), "Oboe");
}

// The tabs by staff style; a current fourth tab that goes leaves the first
// tab current.
TEST_F (CTrackInfoPanelTest, TabsFollowTheStaffStyle)
{
    struct TCase { int style; const char* fourth; };
    for (const TCase c : { TCase { 0, "Tuning" }, TCase { 1, "" }, TCase { 2, "" }, TCase { 3, "Drum Map" },
                           TCase { 4, "Tuning" } })
    {
        Track (0).m_trackType = c.style;
        m_page->UpdateFromTrack();
        const auto names = TabNames();
        EXPECT_EQ (names.size(), juce::String (c.fourth).isEmpty() ? 3 : 4) << "style " << c.style;
        EXPECT_EQ (names[0] + names[1] + names[2], "PlaybackSettingsShow");
        EXPECT_EQ (names[3], c.fourth) << "style " << c.style;
    }

    Track (0).m_trackType = 0;
    m_page->UpdateFromTrack();
    m_page->m_pTabs->setCurrentTabIndex (CTrackInfoPanel::FOURTH_TAB);
    Track (0).m_trackType = 1;
    m_page->UpdateFromTrack();
    EXPECT_EQ (m_page->m_pTabs->getCurrentTabIndex(), 0);
}

// The staff style changes and what each sets, each one undoable step.
TEST_F (CTrackInfoPanelTest, StaffStyleChanges)
{
    // Normal to tablature on a track without a tuning (which the page's
    // own refresh would have given one: so not compared after Undo here).
    std::fill (std::begin (Track (0).m_tunings), std::end (Track (0).m_tunings), 0);
    Track (0).m_tablatureSize = 0;
    Click (m_page->m_styleRadios[4]);
    EXPECT_EQ (Track (0).m_trackType, 4);
    EXPECT_EQ (Track (0).m_lineMap, 0x7E0);
    EXPECT_EQ (Track (0).m_tablatureSize, 30);
    EXPECT_NE (Track (0).m_tunings[0], 0) << "the default tuning";
    EXPECT_TRUE (m_page->m_styleRadios[4].getToggleState());
    EXPECT_FALSE (m_page->m_styleRadios[0].getToggleState());
    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (Track (0).m_trackType, 0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Click (m_page->m_styleRadios[4]); });
    EXPECT_EQ (Track (0).m_lineMap, 0x7E0);

    // Tablature to percussive: staff size 24 and clef 11.
    Track (0).m_staffSize = 30;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Click (m_page->m_styleRadios[3]); });
    EXPECT_EQ (Track (0).m_trackType, 3);
    EXPECT_EQ (Track (0).m_staffSize, 24);
    EXPECT_EQ (Track (0).m_clef, 11);
    EXPECT_EQ (TabNames()[3], "Drum Map");

    // Organ system back to a normal staff: one staff left.
    m_score.m_context.m_track = 1;
    m_page->UpdateFromTrack();
    Click (m_page->m_styleRadios[2]);
    ASSERT_EQ (Track (1).GetNumStaves(), 3);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Click (m_page->m_styleRadios[0]); });
    EXPECT_EQ (Track (1).m_trackType, 0);
    EXPECT_EQ (Track (1).GetNumStaves(), 1);
    EXPECT_EQ (Track (1).m_lineMap, 0x7C0);
}

// A point size equal to the staff size files nothing; another files one
// step.
TEST_F (CTrackInfoPanelTest, PointSizeFilesOnlyAChange)
{
    const int tasks = m_score.GetNumUndoTasks();
    Type (m_page->m_pointSize, juce::String (Track (0).m_staffSize));
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Type (m_page->m_pointSize, "20"); });
    EXPECT_EQ (Track (0).m_staffSize, 20);
}

// Ctrl counts as it was at the press on the field, not at the commit: held
// at the press the size reaches every track, though released by the time
// the number is entered; pressed without it, only the current track.
TEST_F (CTrackInfoPanelTest, PointSizeCtrlIsReadAtThePress)
{
    struct TCase { bool ctrlAtPress; bool ctrlAtCommit; int size; bool all; };
    for (const TCase c : { TCase { true, false, 20, true }, TCase { false, true, 18, false } })
    {
        for (int t = 0; t < 3; ++t)
            ASSERT_EQ (Track (t).m_staffSize, 24);
        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier;
        if (c.ctrlAtPress)
            mods = mods.withFlags (juce::ModifierKeys::commandModifier);
        m_page->m_pointSize.mouseDown (MouseEvents::At (m_page->m_pointSize, { 5, 5 }, mods));
        juce::ModifierKeys::currentModifiers = c.ctrlAtCommit ? juce::ModifierKeys::commandModifier : 0;
        TaskFixture::ExpectUndoRedoExact (m_score, [&] { Type (m_page->m_pointSize, juce::String (c.size)); });
        juce::ModifierKeys::currentModifiers = 0;
        EXPECT_EQ (Track (0).m_staffSize, c.size);
        for (int t = 1; t < 3; ++t)
            EXPECT_EQ (Track (t).m_staffSize, c.all ? c.size : 24) << "ctrl at press " << c.ctrlAtPress << " track " << t;
        ASSERT_TRUE (m_score.Undo());
    }
}

// The Show page's right column by interface language.
TEST_F (CTrackInfoPanelTest, ShowPageRightColumnByLanguage)
{
    for (const auto& [language, x] : { std::pair { 8, 146 }, std::pair { 9, 151 }, std::pair { 0, 166 }, std::pair { 1, 166 } })
        EXPECT_EQ (CTrackInfoPanel::ShowRightColumnX (language), x) << "language " << language;
    EXPECT_EQ (m_page->m_showSwitches[1]->getX(), 166) << "\"Clefs\" in the right column";
}

// The voices in use are kept to 1-8; "Show Voices" files nothing.
TEST_F (CTrackInfoPanelTest, VoicesFieldAndShowVoices)
{
    for (const auto& [typed, stored] : { std::pair { "12", 8 }, std::pair { "0", 1 }, std::pair { "3", 3 } })
    {
        Type (m_page->m_voicesField, typed);
        EXPECT_EQ (Track (0).m_numVoices, stored) << typed;
    }
    const int tasks = m_score.GetNumUndoTasks();
    ASSERT_TRUE (m_page->m_voicePort.isVisible());
    const int groupHeight = m_page->m_outputGroup.getHeight();
    Click (m_page->m_showVoices);
    EXPECT_FALSE (m_page->m_showVoices.getToggleState());
    EXPECT_FALSE (m_page->m_voicePort.isVisible());
    EXPECT_LT (m_page->m_outputGroup.getHeight(), groupHeight) << "the group shrinks";
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
}

// The plug-in editor button from device 2000 up; a damaged instrument index
// (above 1000 or negative) reads 0 once shown.
TEST_F (CTrackInfoPanelTest, OutputDeviceRefresh)
{
    for (const auto& [device, enabled] : { std::pair { 0, false }, std::pair { 1999, false }, std::pair { 2000, true } })
    {
        Track (0).m_voices[0].deviceId = device;
        m_page->UpdateFromTrack();
        EXPECT_EQ (m_page->m_pluginButton.isEnabled(), enabled) << "device " << device;
    }
    Track (0).m_voices[0].deviceId = 0;
    for (const auto& [index, shown] : { std::pair { 1001, 0 }, std::pair { -5, 0 }, std::pair { 1000, 1000 } })
    {
        Track (0).m_voices[0].libraryIndex = index;
        m_page->UpdateFromTrack();
        EXPECT_EQ (Track (0).m_voices[0].libraryIndex, shown) << "index " << index;
    }
}

// A preset sets the strings and their pitches; fewer strings hide rows.
TEST_F (CTrackInfoPanelTest, TuningPresets)
{
    ASSERT_EQ (Track (0).GetNumStrings(), 6);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { m_page->m_presetList.setSelectedId (18 + 1, juce::sendNotificationSync); });
    const std::uint8_t dropD[] = { 76, 71, 67, 62, 57, 50 };
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ (Track (0).m_tunings[s], dropD[s]) << "string " << s;

    m_page->m_presetList.setSelectedId (25 + 1, juce::sendNotificationSync);   // "Mandolin", four strings
    EXPECT_EQ (Track (0).GetNumStrings(), 4);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ (m_page->m_stringPitches[static_cast<std::size_t> (row)].isVisible(), row < 4) << "row " << row;

    // Strings that match no preset leave the list as it was.
    Track (0).m_tunings[0] = 1;
    m_page->UpdateFromTrack();
    EXPECT_EQ (m_page->m_presetList.getSelectedId(), 25 + 1);
}

// The capo of a normal staff is refused with the alert; the lowest fret
// files nothing; the spacing field shows on tablature only.
TEST_F (CTrackInfoPanelTest, CapoLowestFretAndSpacing)
{
    static int alerts;
    alerts = 0;
    gAlertLinks.playSound = [] { ++alerts; };
    const int tasks = m_score.GetNumUndoTasks();
    Track (0).m_capo = 2;
    m_page->UpdateFromTrack();
    Type (m_page->m_capo, "5");
    EXPECT_EQ (alerts, 1);
    EXPECT_EQ (Track (0).m_capo, 2);
    EXPECT_EQ (m_page->m_capo.GetValue(), 2);

    Type (m_page->m_lowestFret, "3");
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
    EXPECT_FALSE (m_page->m_spacing.isVisible());

    Click (m_page->m_styleRadios[4]);
    EXPECT_TRUE (m_page->m_spacing.isVisible());
    EXPECT_EQ (m_page->m_spacing.GetValue(), 30);
}

// Without a score nothing is edited; a score without tracks disables every
// control.
TEST_F (CTrackInfoPanelTest, NoScoreAndEmptyScore)
{
    gScore = nullptr;
    gMainScore = nullptr;
    m_page->UpdateFromTrack();
    Type (m_page->m_nameEdit, "Nothing");
    Click (m_page->m_showName);
    EXPECT_EQ (CTrackInfoPanel::BeginTrackEdit (true), nullptr);

    CScore empty;
    gScore = gMainScore = &empty;
    m_page->UpdateFromTrack();
    EXPECT_FALSE (m_page->m_nameBox.isEnabled());
    EXPECT_FALSE (m_page->m_pTabs->isEnabled());
    EXPECT_EQ (m_page->m_pTabs->getCurrentTabIndex(), 0);
    gScore = gMainScore = &m_score;
}

// The tablature clef chosen in the written-clef box of a normal track makes
// it a tablature track with the style's own steps, as one step.
TEST_F (CTrackInfoPanelTest, TablatureClefMakesATablatureTrack)
{
    ASSERT_TRUE (m_page->m_writtenClef.isEnabled());
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        juce::Timer::callAfterDelay (50, [] {
            ASSERT_NE (gCurDlgFrame, nullptr);
            auto* chooser = static_cast<CChooseClef*> (gCurDlgFrame->m_pOwner);
            chooser->m_clef = 13;
            chooser->buttonClicked (&chooser->m_done);
        });
        m_page->ClickClef (true);
    });
    EXPECT_EQ (Track (0).m_trackType, 4);
    EXPECT_EQ (Track (0).m_clef, 13);
    EXPECT_EQ (Track (0).m_lineMap, 0x7E0);
    EXPECT_EQ (Track (0).m_tablatureSize, 30);
    EXPECT_FALSE (m_page->m_writtenClef.isEnabled()) << "the written clef is not chosen on tablature";
}

// The stem cells by position; a press sets the voice's direction as one
// step.
TEST_F (CTrackInfoPanelTest, StemChooser)
{
    using TCell = std::pair<int, int>;
    for (const auto& [at, cell] : { std::pair { juce::Point<int> (51, 8), TCell { 0, 0 } },
                                    std::pair { juce::Point<int> (74, 30), TCell { 0, 1 } },
                                    std::pair { juce::Point<int> (117, 120), TCell { 3, 2 } },
                                    std::pair { juce::Point<int> (181, 41), TCell { 5, 0 } },
                                    std::pair { juce::Point<int> (49, 8), TCell { -1, -1 } },
                                    std::pair { juce::Point<int> (60, 32), TCell { -1, -1 } } })
        EXPECT_EQ (CStemPanel::HitTest (at), cell) << at.toString();

    TaskFixture::ExpectUndoRedoExact (m_score, [&] { m_page->ClickStemPanel ({ 50 + 23 * 2 + 5, 24 + 1 }); });
    EXPECT_EQ (Track (0).GetStemDir (0), 2);
}

// A press on a line marker switches that line at once, with no step.
TEST_F (CTrackInfoPanelTest, StaffBoxMarkersSwitchLines)
{
    CTPStaffBox& box = m_page->m_staffBox;
    const int tasks = m_score.GetNumUndoTasks();
    const int before = Track (0).m_lineMap;
    box.mouseDown (MouseEvents::At (box, box.Marker (0).getCentre()));
    EXPECT_EQ (Track (0).m_lineMap, before ^ 0x8000);
    box.mouseDown (MouseEvents::At (box, { 5, 5 }));
    EXPECT_EQ (Track (0).m_lineMap, before ^ 0x8000);
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);
}

// The Show page's preview draws what each of its switches shows: turning
// one switch off changes the picture, whichever it is.
TEST_F (CTrackInfoPanelTest, StaffPreviewFollowsEachSwitch)
{
    CTPStaffBox& box = m_page->m_staffBox;
    auto picture = [&box] { return box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f); };
    auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    for (int k = 0; k <= CTPStaffBox::SHOW_FLAT_BEAMS; ++k)
        Track (0).SetStaffFlag (k, true);
    const juce::Image all = picture();
    for (const int k : { CTPStaffBox::SHOW_BAR_LINES, CTPStaffBox::SHOW_CLEFS, CTPStaffBox::SHOW_LEDGER_LINES,
                         CTPStaffBox::SHOW_KEY_SIGNATURE, CTPStaffBox::SHOW_TIME_SIGNATURE,
                         CTPStaffBox::SHOW_FILLED_RESTS, CTPStaffBox::SHOW_FLAT_BEAMS })
    {
        Track (0).SetStaffFlag (k, false);
        EXPECT_FALSE (same (all, picture())) << "switch " << k;
        Track (0).SetStaffFlag (k, true);
    }
    EXPECT_TRUE (same (all, picture()));
}

// The tablature staff draws one line per string of the track, 24 pixels
// apart, and none for strings the track has not.
TEST_F (CTrackInfoPanelTest, TablatureStaffLinesFollowTheStrings)
{
    CTabStaff& staff = m_page->m_tabStaff;
    ASSERT_EQ (staff.getHeight(), 192);
    for (const int strings : { 4, 6 })
    {
        Track (0).SetNumStrings (strings);
        const juce::Image image = staff.createComponentSnapshot (staff.getLocalBounds(), true, 1.0f);
        const int x = staff.getWidth() - 3;   // right of the clef
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ (image.getPixelAt (x, CTabStaff::STRING_GAP * j).getAlpha() > 0, j < strings)
                << strings << " strings, line " << j;
    }
}

// The name section's font: a confirmed choice is one step on the score's
// track-name font, a cancelled one files nothing; the tablature font is
// the track's own and files nothing.
TEST_F (CTrackInfoPanelTest, NameAndTablatureFonts)
{
    static bool confirm;
    gFontDialogLinks.runFontDialog = [] (const juce::String&, TFontInfo& font) {
        font.m_size = 31;
        return confirm;
    };
    confirm = false;
    const int tasks = m_score.GetNumUndoTasks();
    Click (m_page->m_nameFontButton);
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);

    // The names are shown, so the systems' name margin follows the font:
    // Undo must lay them out with the old font again, byte for byte.
    confirm = true;
    for (int t = 0; t < 3; ++t)
        Track (t).m_flags |= CTrack::SHOW_NAME;
    m_score.RespaceLines();
    const int size = m_score.GetActiveFont (TFontSet::TRACK_NUM).m_size;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Click (m_page->m_nameFontButton); });
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks + 1);
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::TRACK_NUM).m_size, 31);
    ASSERT_TRUE (m_score.Undo());
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::TRACK_NUM).m_size, size);
    ASSERT_TRUE (m_score.Redo());
    EXPECT_EQ (m_score.GetActiveFont (TFontSet::TRACK_NUM).m_size, 31);

    const int after = m_score.GetNumUndoTasks();
    Click (m_page->m_tabFontButton);
    EXPECT_EQ (Track (0).m_tabFont.m_size, 31);
    EXPECT_EQ (m_score.GetNumUndoTasks(), after);
    gFontDialogLinks.runFontDialog = nullptr;
}
