// The engraver page of the layout panel in the main view: typed values
// read as hundredths and clamped, every edit one exact undo step with the
// panel following undo and redo, the preset slider's gestures, the cue
// sizes, the part-score path into the part's entry, and style files saved
// and loaded.

#include "app/CMainView.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/TPart.h"
#include "prefs/StyleFiles.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "support/LoopUntil.h"
#include "support/MainViewFixture.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CEngraverTask.h"
#include "ui/panels/CEngraverPanel.h"
#include "ui/panels/CLayoutPanel.h"

#include <gtest/gtest.h>

namespace
{
    using EField = CEngraverPanel::EField;

    class CEngraverPanelTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            m_view->setVisible (true);
            ASSERT_TRUE (SlidePanel (CMainView::LAYOUT_PANEL, true));
            ASSERT_NE (gLayoutPanel, nullptr);
            gLayoutPanel->SelectTab (CLayoutPanel::ENGRAVER_TAB, false);
            Panel().UpdateFromScore();
        }

        static CEngraverPanel& Panel() { return *gEngraverPanel; }

        // Typing into a field, as its editor hands the text over.
        static void Type (EField field, const juce::String& text)
        {
            Panel().m_fields[static_cast<std::size_t> (field)].setText (text, juce::sendNotificationSync);
        }

        static juce::String Shown (EField field) { return Panel().m_fields[static_cast<std::size_t> (field)].getText(); }

        // A drag of the preset slider through every position to the end.
        static void Drag (int to)
        {
            juce::Slider& slider = Panel().m_presetSlider;
            Panel().sliderDragStarted (&slider);
            const int from = static_cast<int> (slider.getValue());
            for (int p = from; p != to;)
            {
                p += to > from ? 1 : -1;
                slider.setValue (p, juce::sendNotificationSync);
            }
            Panel().sliderDragEnded (&slider);
        }
    };
}

// A panel of its own over a score with notes.
class EngraverPanelCueTest : public TaskFixture::TTaskTest
{
protected:
    void SetUp() override
    {
        TaskFixture::TTaskTest::SetUp();
        TaskFixture::Build (m_score, 1, 2, { { 0, 0, 0, 3, 72 }, { 0, 1, 0, 3, 74 } });
        m_panel.UpdateFromScore();
    }

    CScore m_score;
    CEngraverPanel m_panel;
};

// Entries read as hundredths (or whole numbers), clamped to the field's
// range; text that is no number reads as 0 and is clamped.
TEST_F (CEngraverPanelTest, TypedValuesAreReadAndClamped)
{
    struct TCase { EField field; const char* typed; int stored; const char* shown; };
    const TCase cases[] = {
        { CEngraverPanel::F_STAFF_SPACE, "40", 3200, "32.00" },
        { CEngraverPanel::F_STAFF_SPACE, "7.5", 750, "7.50" },
        { CEngraverPanel::F_STAFF_SPACE, "wide", 100, "1.00" },
        { CEngraverPanel::F_SLUR_STEM_Y, "-0.80", -80, "-0.80" },
        { CEngraverPanel::F_SLUR_STEM_Y, "-2", -100, "-1.00" },
        { CEngraverPanel::F_BARS_PER_SYSTEM, "40", 32, "32" },
    };
    for (const TCase& c : cases)
    {
        Type (c.field, c.typed);
        const std::int16_t stored = c.field == CEngraverPanel::F_STAFF_SPACE   ? gScore->m_engraver.staffSpace
                                    : c.field == CEngraverPanel::F_SLUR_STEM_Y ? gScore->m_engraver.slurStemYOffset
                                                                               : gScore->m_engraver.barsPerLine;
        EXPECT_EQ (stored, c.stored) << c.typed;
        EXPECT_EQ (Shown (c.field), c.shown) << c.typed;
    }
}

// 7.00 to 8.00: one exact undo step named for the settings; undo gives
// 7.00 back in the score, gEngraver and the panel, redo 8.00.
TEST_F (CEngraverPanelTest, FieldEditUndoesIntoScoreGlobalAndPanel)
{
    ASSERT_EQ (gScore->m_engraver.staffSpace, 700);
    TaskFixture::ExpectUndoRedoExact (*gScore, [] { Type (CEngraverPanel::F_STAFF_SPACE, "8"); });
    EXPECT_EQ (gScore->GetUndoText(), "Undo Edit Engraver Settings");
    gScore->Undo();
    EXPECT_EQ (gScore->m_engraver.staffSpace, 700);
    EXPECT_EQ (gEngraver.staffSpace, 700);
    EXPECT_EQ (Shown (CEngraverPanel::F_STAFF_SPACE), "7.00");
    gScore->Redo();
    EXPECT_EQ (gEngraver.staffSpace, 800);
    EXPECT_EQ (Shown (CEngraverPanel::F_STAFF_SPACE), "8.00");
}

// A line thickness re-spaces the systems but leaves the measures' spacing
// attributes; an element distance recomputes those too. Marks written
// into the systems' name offset and the measures' closing gap show which
// of the two was recomputed.
TEST_F (CEngraverPanelTest, LineThicknessRespacesAndElementDistanceAlsoRecomputesMeasures)
{
    constexpr int markedNameOffset = -4321;
    constexpr int markedRightGap = 4321;
    struct TCase { EField field; const char* typed; bool measuresRecomputed; };
    const TCase cases[] = {
        { CEngraverPanel::F_BAR_LINES, "0.5", false },
        { CEngraverPanel::F_CLEF_TO_NOTE, "2", true },
    };
    ASSERT_GT (gScore->GetNumLines(), 0);
    ASSERT_GT (gScore->GetNumBars(), 0);
    for (const TCase& c : cases)
    {
        for (int l = 0; l < gScore->GetNumLines(); ++l)
            gScore->GetLine (l)->m_nameOffset = markedNameOffset;
        for (int m = 0; m < gScore->GetNumBars(); ++m)
            gScore->GetBar (m)->m_rightGap = markedRightGap;

        Type (c.field, c.typed);
        for (int l = 0; l < gScore->GetNumLines(); ++l)
            EXPECT_NE (gScore->GetLine (l)->m_nameOffset, markedNameOffset) << c.typed << ": system " << l << " re-spaced";
        for (int m = 0; m < gScore->GetNumBars(); ++m)
            EXPECT_EQ (gScore->GetBar (m)->m_rightGap != markedRightGap, c.measuresRecomputed) << c.typed << ": measure " << m;
    }
}

// A press without a move leaves nothing; a drag is one step with the
// preset of the kind; a kind chosen afterwards is a second step.
TEST_F (CEngraverPanelTest, PresetSliderGestures)
{
    // The spacing's own layout first: the undo of a spacing step lays the
    // score out from its beat charts.
    gScore->RebuildBeatCharts();
    const int tasks = gScore->GetNumUndoTasks();
    Drag (6);
    EXPECT_EQ (gScore->GetNumUndoTasks(), tasks) << "a click without a move";

    Panel().m_kindRadios[0].setToggleState (false, juce::dontSendNotification);
    Panel().m_kindRadios[1].setToggleState (true, juce::dontSendNotification);
    TaskFixture::ExpectUndoRedoExact (*gScore, [] { Drag (2); });
    EXPECT_EQ (gScore->GetNumUndoTasks(), tasks + 1);
    EXPECT_EQ (gScore->GetUndoText(), "Undo Edit Note Spacing Settings");
    TNoteSpacing expected;
    SetNoteSpacingPreset (expected, 0.80f, 1);
    EXPECT_EQ (gScore->m_noteSpacing.m_widths[3][0], expected.m_widths[3][0]);

    Panel().m_kindRadios[2].triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered()) << "the click is handled";
    EXPECT_EQ (gScore->GetNumUndoTasks(), tasks + 2);
    EXPECT_EQ (Panel().GetSpacingKind(), 2);
    SetNoteSpacingPreset (expected, 0.80f, 2);
    EXPECT_EQ (gScore->m_noteSpacing.m_widths[3][0], expected.m_widths[3][0]);
}

// Undo puts the slider back on 6, redo on 9, with the fields following.
TEST_F (CEngraverPanelTest, SliderFollowsUndoAndRedo)
{
    gScore->RebuildBeatCharts();
    TaskFixture::ExpectUndoRedoExact (*gScore, [] { Drag (9); });
    gScore->Undo();
    EXPECT_EQ (Panel().m_presetSlider.getValue(), 6);
    EXPECT_EQ (Panel().m_noteFields[3][0].GetValue(), gScore->m_noteSpacing.m_widths[3][0]);
    gScore->Redo();
    EXPECT_EQ (Panel().m_presetSlider.getValue(), 9);
}

// A value change whose gesture task was dropped makes a task of its own
// instead of applying through a destroyed one.
TEST_F (CEngraverPanelTest, ValueChangeAfterTheTaskWasDroppedMakesANewTask)
{
    juce::Slider& slider = Panel().m_presetSlider;
    Panel().sliderDragStarted (&slider);
    gScore->DropLastTask();
    ASSERT_EQ (gSliderTask, nullptr);
    const int tasks = gScore->GetNumUndoTasks();
    slider.setValue (4, juce::sendNotificationSync);
    EXPECT_EQ (gScore->GetNumUndoTasks(), tasks + 1);
    EXPECT_TRUE (IsSliderTaskCurrent (*gScore));
    slider.setValue (3, juce::sendNotificationSync);
    EXPECT_EQ (gScore->GetNumUndoTasks(), tasks + 1) << "later steps go through it";
    Panel().sliderDragEnded (&slider);
}

// Muted notes at the cue size take the new one; an unmuted note at the
// same scale keeps it; one exact undo step.
TEST_F (EngraverPanelCueTest, CueSizesFollowOnlyCueNotes)
{
    CBarItem* cue = TaskFixture::HeadAt (m_score, 0, 0, 0);
    CBarItem* plain = TaskFixture::HeadAt (m_score, 0, 1, 0);
    ASSERT_NE (cue, nullptr);
    ASSERT_NE (plain, nullptr);
    cue->SetCue (true);
    ASSERT_TRUE (cue->IsCue());
    ASSERT_EQ (cue->GetScale(), 75);
    plain->SetScale (75);

    TaskFixture::ExpectUndoRedoExact (m_score, [this] {
        m_panel.m_fields[CEngraverPanel::F_CUE_NOTE].setText ("60", juce::sendNotificationSync);
    });
    EXPECT_EQ (TaskFixture::HeadAt (m_score, 0, 0, 0)->GetScale(), 60);
    EXPECT_EQ (TaskFixture::HeadAt (m_score, 0, 1, 0)->GetScale(), 75);
    EXPECT_EQ (m_score.m_engraver.cueNotePct, 60);
    EXPECT_EQ (m_score.m_engraver.cueTextPct, 75);
    EXPECT_EQ (gEngraver.cueNotePct, 60);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Engraver Settings");
}

// On a part score an edit goes into the part's entry, under a part task,
// and the part is shown again; the undo of an older task keeps it.
TEST_F (CEngraverPanelTest, PartScoreEditsGoToThePartsEntry)
{
    CScore& main = *gScore;
    Type (CEngraverPanel::F_SYSTEM_SPACE, "13");
    main.m_pParts = std::make_unique<TPartList> (1);
    main.m_pParts->at (0).tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
    main.ShowPart (0, false);
    ASSERT_TRUE (gScore->IsPartScore());
    CScore* before = gScore;
    Panel().UpdateFromScore();

    TaskFixture::ExpectUndoRedoExact (main, [] { Type (CEngraverPanel::F_BARS_PER_SYSTEM, "3"); });
    EXPECT_EQ (main.GetUndoText(), "Undo Edit Engraver Settings");
    EXPECT_EQ (main.GetPart (0)->engraver.barsPerLine, 3);
    ASSERT_TRUE (gScore->IsPartScore());
    EXPECT_NE (gScore, before) << "the part is built and shown again";
    EXPECT_EQ (gScore->m_engraver.barsPerLine, 3);
    EXPECT_EQ (Shown (CEngraverPanel::F_BARS_PER_SYSTEM), "3") << "the panel after Undo and Redo";
    EXPECT_EQ (main.m_engraver.barsPerLine, 4) << "the main score keeps its own";

    main.ShowPart (-1, false);
    ASSERT_EQ (gScore, &main);
    main.Undo();    // the part change
    EXPECT_EQ (main.GetPart (0)->engraver.barsPerLine, 4);
    main.Redo();
    EXPECT_EQ (main.GetPart (0)->engraver.barsPerLine, 3);
    main.Undo();
    main.Undo();    // the older main-score change
    main.Redo();
    EXPECT_EQ (main.GetPart (0)->engraver.barsPerLine, 4) << "still undone, not lost";
}

// A part score whose entry is missing is neither shown nor edited.
TEST_F (CEngraverPanelTest, PartWithoutItsEntryIsLeftAlone)
{
    CScore& main = *gScore;
    main.m_pParts = std::make_unique<TPartList> (1);
    main.m_pParts->at (0).tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
    main.ShowPart (0, false);
    ASSERT_TRUE (gScore->IsPartScore());
    CScore* part = gScore;
    main.m_pParts->at (0).partScore = nullptr;    // the entry no longer holds the part
    ASSERT_EQ (part->FindPart(), nullptr);

    Panel().m_engraver.staffSpace = 1234;
    Panel().UpdateFromScore();
    EXPECT_EQ (Panel().m_engraver.staffSpace, 1234) << "not refreshed";
    const int tasks = main.GetNumUndoTasks();
    Type (CEngraverPanel::F_SYSTEM_SPACE, "20");
    Drag (3);
    EXPECT_EQ (main.GetNumUndoTasks(), tasks);
    EXPECT_EQ (main.m_pParts->at (0).engraver.systemSpace, main.m_engraver.systemSpace);
    EXPECT_EQ (gScore, part);
    main.m_pParts->at (0).partScore = part;
}

// Settings saved as a style file and loaded into another score give the
// same settings; a cancelled chooser or an empty menu changes nothing.
TEST_F (CEngraverPanelTest, StyleFileRoundTrip)
{
    const juce::File folder = GetStyleFolder (STYLE_ENGRAVING);
    ASSERT_TRUE (folder.createDirectory());
    const juce::File file = folder.getChildFile ("Wide.xml");
    file.deleteFile();
    gStyleFileLinks.chooseFile = [file] (const juce::String&, const juce::File&, bool) { return file; };
    static int answer;
    answer = 0;
    static int menus;
    menus = 0;
    gStyleFileLinks.showMenu = [] (const juce::PopupMenu& menu) {
        ++menus;
        int id = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Wide")
                id = it.getItem().itemID;
        return answer == 0 ? 0 : id;
    };

    Type (CEngraverPanel::F_STAFF_SPACE, "9");
    Type (CEngraverPanel::F_SLUR_STEM_Y, "-0.3");
    TEngraverSettings saved;
    gScore->GetEngraverSettings (saved);
    Panel().m_tabs.setCurrentTabIndex (CEngraverPanel::SCORE_PAGE);
    Panel().m_saveBtn.triggerClick();
    ASSERT_TRUE (LoopUntil::Holds ([&file] { return file.existsAsFile(); }));

    SetEngraverDefaults (gScore->m_engraver);
    gEngraver = gScore->m_engraver;
    Panel().UpdateFromScore();
    const int tasks = gScore->GetNumUndoTasks();
    Panel().m_loadBtn.triggerClick();    // the menu closed without a choice
    ASSERT_TRUE (LoopUntil::Holds ([] { return menus == 1; }));
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (gScore->m_engraver.staffSpace, 700);
    EXPECT_EQ (gScore->GetNumUndoTasks(), tasks);

    answer = 1;
    Panel().m_loadBtn.triggerClick();
    ASSERT_TRUE (LoopUntil::Holds ([] { return menus == 2; }));
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    TEngraverSettings loaded;
    gScore->GetEngraverSettings (loaded);
    EXPECT_EQ (std::memcmp (&loaded, &saved, sizeof (saved)), 0);
    EXPECT_EQ (Shown (CEngraverPanel::F_STAFF_SPACE), "9.00");
    file.deleteFile();
}

// Without a score every handler does nothing.
TEST_F (CEngraverPanelTest, NothingWithoutAScore)
{
    CScore* shown = gScore;
    const TEngraverSettings before = Panel().m_engraver;
    gScore = nullptr;
    Type (CEngraverPanel::F_STAFF_SPACE, "9");
    Panel().sliderDragStarted (&Panel().m_presetSlider);
    Panel().m_presetSlider.setValue (2, juce::sendNotificationSync);
    Panel().sliderDragEnded (&Panel().m_presetSlider);
    Panel().m_kindRadios[2].triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered()) << "the click is handled";
    Panel().UpdateFromScore();
    gScore = shown;
    EXPECT_EQ (gScore->GetNumUndoTasks(), 0);
    EXPECT_EQ (gScore->m_engraver.staffSpace, 700);
    EXPECT_EQ (Panel().m_engraver.staffIndent, before.staffIndent);
}
