// The theme-colour button: its text in the colour contrasting with its
// fill, the colour selector it opens in a call-out, what a change in the
// selector does to the edited colour and who is told, and a button gone
// while its selector still stands. The font button's list is checked with
// the font list's own tests; here only what it stores.

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/dialogs/CColorButton.h"
#include "ui/dialogs/CPrefFontButton.h"
#include "ui/controls/CFontListBox.h"

#include <functional>
#include <memory>
#include <tuple>

#include "support/LoopUntil.h"
#include "support/OpenColourSelector.h"

#include <gtest/gtest.h>

namespace
{
    class CColorButtonTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gThemeLinks.applyToMainWindow = [this] { ++m_windowApplied; };
            gThemeLinks.applyToMainView = [this] { ++m_viewApplied; };
        }
        void TearDown() override
        {
            CloseCallOuts();
            ResetProgramGlobals();
        }

        // The colour selector of the open call-out, or null.
        static juce::ColourSelector* OpenSelector() { return FindOpenColourSelector(); }

        static void CloseCallOuts()
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
                    box->dismiss();
            EXPECT_TRUE (LoopUntil::Holds ([&desktop] {
                for (int i = desktop.getNumComponents(); --i >= 0;)
                    if (dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)) != nullptr)
                        return false;
                return true;
            })) << "the call-outs go";
        }

        int m_windowApplied = 0;
        int m_viewApplied = 0;
    };

    // The share of the pixels inside the outline that are near black and near white.
    std::pair<int, int> DarkAndLight (const juce::Image& image)
    {
        int dark = 0, light = 0;
        for (int y = 1; y < image.getHeight() - 1; ++y)
            for (int x = 1; x < image.getWidth() - 1; ++x)
            {
                const float b = image.getPixelAt (x, y).getBrightness();
                dark += b < 0.2f ? 1 : 0;
                light += b > 0.8f ? 1 : 0;
            }
        return { dark, light };
    }
}

// Over white the text is black, over black white, over a mid grey the
// contrasting colour too; the outline is black.
TEST_F (CColorButtonTest, TextContrastsWithTheFill)
{
    struct TCase { juce::uint32 fill; bool darkText; };
    const TCase cases[] = { { 0xffffffff, true }, { 0xff000000, false }, { 0xffffff00, true }, { 0xff202080, false } };
    for (const auto& c : cases)
    {
        juce::uint32 colour = c.fill;
        CColorButton button;
        button.m_pColor = &colour;
        button.setButtonText ("Panel Text");
        button.setSize (100, 20);
        const auto image = button.createComponentSnapshot (button.getLocalBounds());
        const auto [dark, light] = DarkAndLight (image);
        const int text = c.darkText ? dark : light;
        EXPECT_GT (text, 15) << juce::String::toHexString ((int) c.fill);
        EXPECT_LT (text, 98 * 18 / 2) << "the fill is not the text colour";
        EXPECT_EQ (image.getPixelAt (0, 10), juce::Colours::black);
        EXPECT_EQ (image.getPixelAt (50, 0), juce::Colours::black);
    }
}

// The click opens "background", 300 x 400, on the button's colour; a colour
// chosen there is stored at once and the main window and view take the
// theme again; a change from anything but a selector is ignored.
TEST_F (CColorButtonTest, SelectorChangesTheColourAtOnce)
{
    juce::uint32 colour = 0xff30abd3;
    juce::Component parent;
    parent.setBounds (100, 100, 300, 200);
    parent.addToDesktop (0);
    parent.setVisible (true);
    CColorButton button;
    button.m_pColor = &colour;
    parent.addAndMakeVisible (button);
    button.setBounds (10, 10, 100, 20);

    button.triggerClick();
    LoopUntil::Holds ([] { return OpenSelector() != nullptr; });
    auto* selector = OpenSelector();
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getName(), "background");
    EXPECT_EQ (selector->getWidth(), 300);
    EXPECT_EQ (selector->getHeight(), 400);
    EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xff30abd3));
    EXPECT_EQ (selector->findColour (juce::ColourSelector::backgroundColourId), juce::Colour (gPrefs.m_theme.dlgBackC));

    selector->setCurrentColour (juce::Colour (0xff804020));
    LoopUntil::Holds ([&colour] { return colour == 0xff804020u; });
    EXPECT_EQ (colour, 0xff804020u);
    EXPECT_GE (m_windowApplied, 1);
    EXPECT_GE (m_viewApplied, 1);

    juce::ChangeBroadcaster other;
    m_windowApplied = 0;
    button.changeListenerCallback (&other);
    EXPECT_EQ (colour, 0xff804020u);
    EXPECT_EQ (m_windowApplied, 0);
}

// A button destroyed while its selector stands leaves the selector
// harmless: a later change goes nowhere.
TEST_F (CColorButtonTest, SelectorOutlivingItsButtonChangesNothing)
{
    juce::uint32 colour = 0xff000000;
    juce::Component parent;
    parent.setBounds (100, 100, 300, 200);
    parent.addToDesktop (0);
    {
        CColorButton button;
        button.m_pColor = &colour;
        parent.addAndMakeVisible (button);
        button.setBounds (10, 10, 100, 20);
        button.triggerClick();
        LoopUntil::Holds ([] { return OpenSelector() != nullptr; });
    }
    auto* selector = OpenSelector();
    ASSERT_NE (selector, nullptr);
    selector->setCurrentColour (juce::Colours::red);
    ASSERT_TRUE (LoopUntil::MessagesDelivered()) << "the selector's change message is delivered";
    EXPECT_EQ (colour, 0xff000000u);
    EXPECT_EQ (m_windowApplied, 0);
}

// The font button shows its font's name; a row chosen in its list becomes
// the font's id and name; Escape leaves both.
TEST_F (CColorButtonTest, FontButtonStoresTheChosenTypeface)
{
    gFontNames = { "Arial", "Courier New", "Times New Roman" };
    TFontInfo font;
    font.m_id = 1;
    juce::Component parent;
    parent.setBounds (100, 100, 300, 400);
    parent.addToDesktop (0);
    parent.setVisible (true);
    CPrefFontButton button;
    parent.addAndMakeVisible (button);
    button.setBounds (10, 10, 150, 20);
    button.SetFont (&font);
    EXPECT_EQ (button.getButtonText(), "Courier New");

    for (const auto& [key, id, name] : { std::tuple { juce::KeyPress ('t', {}, 't'), 2, "Times New Roman" },
                                         std::tuple { juce::KeyPress (juce::KeyPress::escapeKey), 2, "Times New Roman" } })
    {
        juce::Timer::callAfterDelay (50, [pressed = key] {
            if (auto* list = dynamic_cast<CFontListBox*> (juce::Component::getCurrentlyModalComponent()))
            {
                list->keyPressed (pressed);
                if (list->isCurrentlyModal())
                    list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            }
        });
        button.clicked();
        EXPECT_EQ (font.m_id, id);
        EXPECT_EQ (button.getButtonText(), juce::String (name));
        EXPECT_EQ (parent.getNumChildComponents(), 1) << "the list is gone again";
    }
}
