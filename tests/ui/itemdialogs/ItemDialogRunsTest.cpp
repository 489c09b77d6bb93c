// The shared runs of the item dialogs under Xvfb: the call-out's target is
// the item's rectangle grown by 4, and a live item changed while its dialog
// runs is given back byte for byte by Escape and Cancel, kept by Done.

#include "commands/ScoreAccessors.h"
#include "items/CDynamic.h"
#include "model/score/CScore.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "ui/itemdialogs/ItemDialogRuns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    class ItemDialogRunsTest : public TaskFixture::TTaskTest
    {
    };

    // A live dialog's frame with the buttons ending it the usual way.
    class CLiveTestDialog : public CDialog
    {
    public:
        CLiveTestDialog() : CDialog ({})
        {
            m_frame.centreWithSize (300, 200);
            BuildControls();
        }

        void buttonClicked (juce::Button* button) override { EndDialog (button == &m_done ? 1 : 0); }
    };
}

TEST_F (ItemDialogRunsTest, LiveItemBackUnlessDone)
{
    enum class TEnd { escape, cancel, done };
    for (const TEnd end : { TEnd::escape, TEnd::cancel, TEnd::done })
    {
        SCOPED_TRACE (static_cast<int> (end));
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
        auto& dynamic = static_cast<CDynamic&> (NoteItemEditing::Insert (
            score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
                static_cast<CDynamic&> (item).m_index = 7;
                static_cast<CDynamic&> (item).m_value = 100;
            }));
        NoteItemEditing::MakeCurrent (score, 0, 0, dynamic);
        std::vector<std::uint8_t> before (CDynamic::RECORD_LENGTH);
        std::memcpy (before.data(), &dynamic, before.size());
        juce::Rectangle<int> expectedTarget;
        GetItemScreenRect (expectedTarget, dynamic);

        CLiveTestDialog dialog;
        int repaints = 0;
        juce::Rectangle<int> target;
        juce::Timer::callAfterDelay (60, [&] {
            target = dialog.m_frame.m_target;
            dynamic.m_index = 3;                 // as a live dialog changes the item
            dynamic.m_opaque = 1;
            if (end == TEnd::escape)
                dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            else
                dialog.buttonClicked (end == TEnd::done ? &dialog.m_done : &dialog.m_cancel);
        });
        const bool done = RunLiveItemDialog (dialog, "Live", dynamic, [&repaints] { ++repaints; });
        EXPECT_EQ (done, end == TEnd::done);
        EXPECT_EQ (target, expectedTarget);
        EXPECT_EQ (repaints, end == TEnd::done ? 0 : 1);
        const bool same = std::memcmp (before.data(), &dynamic, before.size()) == 0;
        EXPECT_EQ (same, end != TEnd::done);
        EXPECT_EQ (dynamic.m_index, end == TEnd::done ? 3 : 7);
    }
}
