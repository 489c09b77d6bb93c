// The pane of default-font buttons: a button's list opens inside the pane
// right under that button, as wide as it and 256 high; the chosen row goes
// into that button's font alone, Escape leaves it; the buttons show their
// records again when these change under them.

#include "app/ProgramGlobals.h"
#include "render/FontTable.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CFontListBox.h"
#include "ui/dialogs/CPrefFontButton.h"
#include "ui/dialogs/CPrefFontPanel.h"

#include <gtest/gtest.h>

namespace
{
    class CPrefFontPanelTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gFontNames = { "Arial", "Courier New", "Times New Roman" };
            m_panel.setBounds (100, 100, 400, 420);
            m_panel.addToDesktop (0);
            m_panel.setVisible (true);
            m_measure.m_id = 0;
            m_lyric.m_id = 1;
            m_panel.AddFontButton (m_buttons[0], m_measure, { 10, 10, 150, 20 });
            m_panel.AddFontButton (m_buttons[1], m_lyric, { 200, 40, 180, 20 });
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Clicks the button; once its list runs, notes where it stands and
        // presses the keys in it.
        juce::Rectangle<int> ClickAndType (CPrefFontButton& button, std::vector<juce::KeyPress> keys)
        {
            juce::Rectangle<int> shown;
            juce::MessageManager::callAsync ([this, &shown, keys] {
                auto* list = dynamic_cast<CFontListBox*> (juce::Component::getCurrentlyModalComponent());
                if (list == nullptr)
                    return;
                if (list->getParentComponent() == &m_panel)
                {
                    shown = list->getBounds();
                    TestEnvironment::WritePictureBesideProgram (m_panel.createComponentSnapshot (m_panel.getLocalBounds()),
                                                                "pref-font-panel-list.png");
                }
                for (const auto& key : keys)
                    if (list->isCurrentlyModal())
                        list->keyPressed (key);
            });
            button.clicked();
            return shown;
        }

        CPrefFontPanel m_panel;
        std::array<CPrefFontButton, 2> m_buttons;
        TFontInfo m_measure, m_lyric;
    };
}

TEST_F (CPrefFontPanelTest, ListOpensUnderItsButtonAndChangesOnlyItsFont)
{
    EXPECT_EQ (m_buttons[0].getButtonText(), "Arial");
    EXPECT_EQ (m_buttons[1].getButtonText(), "Courier New");

    const auto shown = ClickAndType (m_buttons[1], { juce::KeyPress ('t', {}, 't'), juce::KeyPress (juce::KeyPress::returnKey) });
    EXPECT_EQ (shown, juce::Rectangle<int> (200, 60, 180, CFontListBox::DEFAULT_HEIGHT));
    EXPECT_EQ (m_lyric.m_id, 2);
    EXPECT_EQ (m_buttons[1].getButtonText(), "Times New Roman");
    EXPECT_EQ (m_measure.m_id, 0);
    EXPECT_EQ (m_panel.getNumChildComponents(), 2) << "the list is gone again";

    ClickAndType (m_buttons[0], { juce::KeyPress ('c', {}, 'c'), juce::KeyPress (juce::KeyPress::escapeKey) });
    EXPECT_EQ (m_measure.m_id, 0);
    EXPECT_EQ (m_buttons[0].getButtonText(), "Arial");

    m_measure.m_id = 1;
    m_lyric.m_id = 0;
    m_panel.ShowFonts();
    EXPECT_EQ (m_buttons[0].getButtonText(), "Courier New");
    EXPECT_EQ (m_buttons[1].getButtonText(), "Arial");
    EXPECT_EQ (m_panel.GetButtons().size(), 2);
}
