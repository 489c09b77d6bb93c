// The engraver panel's undo step: filed before the change, applied after,
// undone and redone exactly with the settings, gEngraver and the spacing
// slider's position; the slider gesture's task pointer never outlives its
// task.

#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CEngraverTask.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class EngraverTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 2, 6, { { 0, 0, 0, 3, 72 }, { 0, 1, 0, 4, 74 }, { 1, 2, 480, 5, 67 } });
            gSliderTask = nullptr;
        }

        CScore m_score;
    };
}

// A layout change and a note-spacing change each undo and redo byte for
// byte, under their own names; the layout change brings gEngraver along.
TEST_F (EngraverTaskTest, ChangesUndoAndRedoExactly)
{
    TEngraverSettings settings;
    m_score.GetEngraverSettings (settings);
    ASSERT_EQ (settings.staffSpace, 700);
    settings.staffSpace = 800;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        (new CEngraverTask (false, nullptr, 6))->ApplyEngraverLayout (settings, false);
    });
    EXPECT_EQ (m_score.m_engraver.staffSpace, 800);
    EXPECT_EQ (gEngraver.staffSpace, 800);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Engraver Settings");
    m_score.Undo();
    EXPECT_EQ (m_score.m_engraver.staffSpace, 700);
    EXPECT_EQ (gEngraver.staffSpace, 700);
    m_score.Redo();
    EXPECT_EQ (gEngraver.staffSpace, 800);

    // The spacing's own layout first: its undo lays the score out from
    // the beat charts again, as the program always has.
    m_score.RebuildBeatCharts();
    TNoteSpacing wide;
    m_score.GetNoteSpacingTable (wide);
    SetNoteSpacingPreset (wide, 1.30f, 0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] { (new CEngraverTask (true, nullptr, 6))->ApplyNoteSpacing (wide); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Note Spacing Settings");
}

// The undo puts the slider back where the task found it, the redo where
// the drag left it, without telling its listeners.
TEST_F (EngraverTaskTest, UndoAndRedoMoveTheSpacingSlider)
{
    struct TCount : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override { ++changes; }
        int changes = 0;
    } count;
    juce::Slider slider;
    slider.setRange (0, 12, 1);
    slider.setValue (6, juce::dontSendNotification);
    slider.addListener (&count);

    auto* task = new CEngraverTask (true, &slider, 6);
    TNoteSpacing spacing;
    SetNoteSpacingPreset (spacing, 0.70f + 0.05f * 9, 0);
    slider.setValue (9, juce::dontSendNotification);
    task->ApplyNoteSpacing (spacing);

    m_score.Undo();
    EXPECT_EQ (slider.getValue(), 6);
    m_score.Redo();
    EXPECT_EQ (slider.getValue(), 9);
    EXPECT_EQ (count.changes, 0);
    slider.removeListener (&count);
}

// The layout work is done in page view; a linear view stays linear.
TEST_F (EngraverTaskTest, LinearViewIsKept)
{
    m_score.SetLinearView (true, false);
    ASSERT_TRUE (m_score.IsLinearView());
    TEngraverSettings settings;
    m_score.GetEngraverSettings (settings);
    settings.clefToNote = 300;
    (new CEngraverTask (false, nullptr, 6))->ApplyEngraverLayout (settings, true);
    EXPECT_TRUE (m_score.IsLinearView());
    EXPECT_EQ (m_score.m_engraver.clefToNote, 300);
    TNoteSpacing spacing;
    m_score.GetNoteSpacingTable (spacing);
    (new CEngraverTask (true, nullptr, 6))->ApplyNoteSpacing (spacing);
    EXPECT_TRUE (m_score.IsLinearView());
    m_score.Undo();
    m_score.Undo();
    EXPECT_TRUE (m_score.IsLinearView());
    EXPECT_EQ (m_score.m_engraver.clefToNote, 200);
}

// The gesture's task pointer: cleared when its task is dropped or
// cleared away, and not current once any other entry follows it or it is
// undone.
TEST_F (EngraverTaskTest, SliderTaskPointerNeverOutlivesItsTask)
{
    gSliderTask = new CEngraverTask (true, nullptr, 6);
    EXPECT_TRUE (IsSliderTaskCurrent (m_score));
    m_score.DropLastTask();
    EXPECT_EQ (gSliderTask, nullptr);
    EXPECT_FALSE (IsSliderTaskCurrent (m_score));

    gSliderTask = new CEngraverTask (true, nullptr, 6);
    new CEngraverTask (false, nullptr, 6);
    EXPECT_FALSE (IsSliderTaskCurrent (m_score)) << "no longer the newest";
    m_score.Undo();
    EXPECT_FALSE (IsSliderTaskCurrent (m_score)) << "a redo tail follows it";
    m_score.Undo();
    EXPECT_FALSE (IsSliderTaskCurrent (m_score)) << "undone";
    m_score.ClearUndoList();
    EXPECT_EQ (gSliderTask, nullptr);
}
