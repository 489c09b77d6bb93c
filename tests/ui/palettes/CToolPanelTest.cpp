// The tool panel's frame: its four tabs and pages, a tab chosen on the strip
// (the tool record's tab and the slide), what it lets go of when it slides
// out, its tab tooltips, its closing swipe and its Escape key.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "prefs/PreferencesStore.h"
#include "support/MouseEvents.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    // A picture cache that only counts the repaints asked of its component.
    class CRepaintCounter : public juce::CachedComponentImage
    {
    public:
        explicit CRepaintCounter (int& count) : m_count (count) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++m_count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++m_count; return true; }
        void releaseResources() override {}

    private:
        int& m_count;
    };

    class CToolPanelTest : public testing::Test
    {
    protected:
        static constexpr int WIDTH = 280, HEIGHT = 500;

        void SetUp() override
        {
            ResetProgramGlobals();
            m_panel = std::make_unique<CToolPanel>();
            m_panel->setSize (WIDTH, HEIGHT);
        }

        void TearDown() override
        {
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
            m_panel.reset();
            ResetProgramGlobals();
        }

        // A press in the middle of a tab of the strip.
        void PressTab (int tab)
        {
            const int tabWidth = WIDTH / 4;
            m_panel->mouseDown (MouseEvents::At (*m_panel, { tab * tabWidth + tabWidth / 2, 9 }));
        }

        // Where the animator is taking a page (its bounds when it is not moving).
        static juce::Rectangle<int> Destination (juce::Component* page)
        {
            return juce::Desktop::getInstance().getAnimator().getComponentDestination (page);
        }

        std::unique_ptr<CToolPanel> m_panel;
    };
}

// Four named tabs over four pages, the symbol page shown, the edge line on
// the right; the layout puts every page below the strip, 23 pixels short of
// the bottom.
TEST_F (CToolPanelTest, FourTabsOverFourPages)
{
    EXPECT_EQ (m_panel->m_numTabs, 4);
    EXPECT_EQ (m_panel->m_bLineRight, 1);
    EXPECT_EQ (m_panel->m_pCurPanel, &m_panel->m_symbolPage);
    EXPECT_EQ (gToolPanelPane, m_panel.get());

    const juce::Component* pages[] = { &m_panel->m_symbolPage, &m_panel->m_textPage, &m_panel->m_chordPage,
                                       &m_panel->m_lyricPage };
    const char* names[] = { "Symbols", "Text", "Chords", "Lyrics" };

    for (int tab = 0; tab < 4; ++tab)
    {
        EXPECT_EQ (m_panel->GetTabName (tab), names[tab]);
        EXPECT_EQ (m_panel->GetSubPanel (tab), pages[tab]);
        EXPECT_EQ (pages[tab]->getBounds(), juce::Rectangle<int> (0, 19, WIDTH, HEIGHT - 23)) << tab;
        EXPECT_EQ (pages[tab]->isVisible(), tab == 0) << tab;
    }

    EXPECT_EQ (m_panel->GetSubPanel (4), nullptr);
    EXPECT_EQ (m_panel->GetSubPanel (-1), nullptr);
    EXPECT_TRUE (m_panel->GetTabName (4).isEmpty());
}

// From Symbols to Chords the tool record's tab becomes 2 and the chord page
// comes in from the right while the symbol page leaves to the left; back to
// Symbols the other way round.
TEST_F (CToolPanelTest, TabPressSetsTheRecordAndSlides)
{
    const juce::Rectangle<int> home (0, 20, WIDTH, HEIGHT), right (WIDTH, 20, WIDTH, HEIGHT),
        left (-WIDTH, 20, WIDTH, HEIGHT);

    PressTab (CToolPanel::CHORDS_TAB);
    EXPECT_EQ (gToolState.m_toolPanelTab, 2);
    EXPECT_EQ (m_panel->m_curTab, 2);
    EXPECT_EQ (m_panel->m_pCurPanel, &m_panel->m_chordPage);
    EXPECT_EQ (m_panel->m_chordPage.getBounds(), right);
    EXPECT_EQ (Destination (&m_panel->m_chordPage), home);
    EXPECT_EQ (Destination (&m_panel->m_symbolPage), left);

    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    PressTab (CToolPanel::SYMBOLS_TAB);
    EXPECT_EQ (gToolState.m_toolPanelTab, 0);
    EXPECT_EQ (m_panel->m_curTab, 0);
    EXPECT_EQ (m_panel->m_pCurPanel, &m_panel->m_symbolPage);
    EXPECT_EQ (m_panel->m_symbolPage.getBounds(), left);
    EXPECT_EQ (Destination (&m_panel->m_symbolPage), home);
    EXPECT_EQ (Destination (&m_panel->m_chordPage), right);
}

// A press on the tab already current neither repaints the panel nor moves a
// page; a press on another tab repaints it.
TEST_F (CToolPanelTest, CurrentTabPressChangesNothing)
{
    int repaints = 0;
    m_panel->setVisible (true);
    m_panel->setCachedComponentImage (new CRepaintCounter (repaints));
    repaints = 0;

    PressTab (CToolPanel::SYMBOLS_TAB);
    EXPECT_EQ (repaints, 0);
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating());
    EXPECT_EQ (m_panel->m_symbolPage.getBounds(), juce::Rectangle<int> (0, 19, WIDTH, HEIGHT - 23));

    PressTab (CToolPanel::TEXT_TAB);
    EXPECT_GT (repaints, 0);
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (&m_panel->m_textPage));

    m_panel->setCachedComponentImage (nullptr);
}

// The tool record's tab may run ahead of the highlight (a command sets it
// first): choosing that tab brings the highlight in step without a slide.
TEST_F (CToolPanelTest, HighlightCatchesUpWithTheRecord)
{
    gToolState.m_toolPanelTab = CToolPanel::LYRICS_TAB;
    m_panel->SelectTab (CToolPanel::LYRICS_TAB, true);
    EXPECT_EQ (m_panel->m_curTab, 3);
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating());

    m_panel->SelectTab (7, true);
    EXPECT_EQ (m_panel->m_curTab, 3);
    EXPECT_EQ (gToolState.m_toolPanelTab, 3);
}

// Sliding out with a score open lets go of the chord-row, lyric,
// slash-chord and dynamics flags of the score's context and keeps the
// time-code flag; sliding in, or with no score, leaves them.
TEST_F (CToolPanelTest, SlidingOutClearsTheToolFlags)
{
    CScore score;
    auto& flags = score.GetContext().m_flags;
    const auto setFlags = [&flags] {
        for (int flag = TScoreContext::FLAG_CHORD_ROWS; flag <= TScoreContext::FLAG_TIME_CODE; ++flag)
            flags[flag] = 1;
    };
    const auto flagText = [&flags] {
        juce::String text;
        for (int flag = TScoreContext::FLAG_CHORD_ROWS; flag <= TScoreContext::FLAG_TIME_CODE; ++flag)
            text << int (flags[flag]);
        return text;
    };

    setFlags();
    m_panel->SlideStart (false);
    EXPECT_EQ (flagText(), "11111") << "no score open";

    gScore = &score;
    m_panel->SlideStart (true);
    EXPECT_EQ (flagText(), "11111") << "sliding in";

    m_panel->SlideStart (false);
    EXPECT_EQ (flagText(), "00001") << "sliding out";
    EXPECT_EQ (m_panel->m_slidesStarted, 3);
    gScore = nullptr;
}

// Over a tab the tooltip is the tab's command described (command 0x3200 +
// the tab); without the description nothing changes.
TEST_F (CToolPanelTest, TabTooltipDescribesItsCommand)
{
    m_panel->mouseMove (MouseEvents::At (*m_panel, { 10, 5 }));
    EXPECT_TRUE (m_panel->getTooltip().isEmpty());

    gToolPanelShellLinks.describeCommand = [] (int command) { return "command " + juce::String::toHexString (command); };
    const int tabWidth = WIDTH / 4;

    for (int tab = 0; tab < 4; ++tab)
    {
        m_panel->mouseMove (MouseEvents::At (*m_panel, { tab * tabWidth + 3, 5 }));
        EXPECT_EQ (m_panel->getTooltip(), "command " + juce::String::toHexString (0x3200 + tab)) << tab;
    }
}

// The closing swipe is mostly horizontal, to the left, and steeper to the
// left than twice its vertical amount.
TEST_F (CToolPanelTest, CloseSwipeRule)
{
    struct TCase
    {
        float dx, dy;
        bool closes;
    };

    const TCase cases[] = { { -10.0f, 0.0f, true },  { -10.0f, 4.0f, true },   { -10.0f, -4.0f, true },
                            { -10.0f, -6.0f, false }, { -10.0f, 10.0f, false }, { 10.0f, 0.0f, false },
                            { 0.0f, 0.0f, false },    { -1.0f, -0.6f, false },  { -3.0f, -1.4f, true } };

    for (const auto& c : cases)
        EXPECT_EQ (IsToolPanelCloseSwipe (c.dx, c.dy), c.closes) << c.dx << ", " << c.dy;

    int clicks = 0;
    gToolPanelShellLinks.clickPanelButton = [&clicks] { ++clicks; };
    m_panel->GesturePan (MouseEvents::At (*m_panel, { 50, 100 }), 5.0f, 0.0f);
    m_panel->GesturePan (MouseEvents::At (*m_panel, { 50, 100 }), -20.0f, 1.0f);
    EXPECT_EQ (clicks, 1);
}

// Escape without Shift, Ctrl or Alt is the panel's: the selection tool
// becomes current. With a modifier, and any other key, it is left alone.
TEST_F (CToolPanelTest, PlainEscapeChoosesTheSelectionTool)
{
    struct TCase
    {
        juce::KeyPress key;
        bool taken;
    };

    const TCase cases[] = { { juce::KeyPress (juce::KeyPress::escapeKey), true },
                            { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), false },
                            { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false },
                            { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), false },
                            { juce::KeyPress ('p'), false },
                            { juce::KeyPress (juce::KeyPress::backspaceKey), false } };

    for (const auto& c : cases)
    {
        gToolState.m_tool = 1;
        EXPECT_EQ (m_panel->HandleToolKey (c.key), c.taken) << c.key.getTextDescription();
        EXPECT_EQ (gToolState.m_tool, c.taken ? 0 : 1) << c.key.getTextDescription();
    }
}

// The palette layout when the panel is built: without one in the
// preferences the default layout is stored there; with one, it is applied
// and stays as it was. Either way the note box is current with the quarter
// note, and the panel's layout is what the preferences' writer stores.
TEST_F (CToolPanelTest, LayoutFromThePreferences)
{
    ASSERT_NE (gToolPanelLayout, nullptr) << "the fixture's panel stored the default";
    EXPECT_EQ (gToolPanelLayout->getNumChildElements(), 13);
    EXPECT_EQ (gToolPanelLayout->getChildElement (0)->getIntAttribute ("type"), 12);

    m_panel.reset();
    const char* stored = R"(<ToolPanel Version="1"><Palette type="8" open="1"/><Palette type="2" open="0"/></ToolPanel>)";
    gToolPanelLayout = juce::parseXML (juce::String (stored));
    m_panel = std::make_unique<CToolPanel>();

    EXPECT_EQ (m_panel->m_symbolPage.m_sections[0].m_kind, 8);
    EXPECT_EQ (m_panel->m_symbolPage.m_sections[1].m_kind, 2);
    EXPECT_FALSE (m_panel->m_symbolPage.m_sections[1].m_bOpen);
    EXPECT_TRUE (gToolPanelLayout->isEquivalentTo (juce::parseXML (juce::String (stored)).get(), false));

    EXPECT_EQ (m_panel->m_symbolPage.m_curKind, 0);
    EXPECT_EQ (m_panel->m_symbolPage.m_pCurBox, gPaletteNoteTools);
    EXPECT_EQ (gPaletteNoteTools->m_cell, 3);
    EXPECT_EQ (gToolState.m_noteCell, 3);
    EXPECT_EQ (gToolState.m_kind, 0);

    StoreToolPanelLayout();
    juce::XmlElement written ("ToolPanel");
    m_panel->WriteToolPanelLayout (written);
    EXPECT_TRUE (gToolPanelLayout->isEquivalentTo (&written, false));
    EXPECT_EQ (written.getChildElement (0)->getIntAttribute ("type"), 8);
}

// Leaving the symbol page for another tab with the insert tool gives the
// tool record that tab's kind (15-17); coming back, the current box
// publishes its tool again. With the selection tool the box's kind stays.
TEST_F (CToolPanelTest, TabsGiveTheRecordTheirKind)
{
    struct TCase
    {
        int tool;
        int tab;
        int kind;
    };

    const TCase cases[] = { { 1, 1, 15 }, { 1, 2, 16 }, { 1, 3, 17 }, { 0, 2, 2 } };

    m_panel->m_symbolPage.MakeBoxCurrent (2);
    for (const auto& c : cases)
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        gToolState.m_tool = c.tool;
        PressTab (c.tab);
        animator.cancelAllAnimations (true);
        EXPECT_EQ (gToolState.m_kind, c.kind) << c.tab;

        PressTab (CToolPanel::SYMBOLS_TAB);
        animator.cancelAllAnimations (true);
        EXPECT_EQ (gToolState.m_kind, 2) << c.tab;
    }
}
