// The tool boxes' pop-up choosers, answered through gToolMenuLinks: the
// line options of the graphics box (stored values, the ticked item on
// reopening, the command sent for a selection), the pedal style, the grace
// count and the wave shapes; a dismissed menu (Escape) keeps every value.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "notation/ToolOptions.h"
#include "prefs/TPrefs.h"
#include "support/LoopUntil.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "ui/palettes/CGraceNotePane.h"
#include "ui/palettes/ChooseWave.h"
#include "ui/palettes/LineOptions.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

namespace
{
    // What the last menu shown offered.
    struct TChooserMenu
    {
        juce::StringArray texts;
        juce::String ticked;
        // Each grace pane's count and whether it carries the tick.
        std::vector<std::pair<int, bool>> panes;
    };

    class ToolChoosersTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gToolMenuLinks.showMenu = [this] (const juce::PopupMenu& menu) {
                Record (menu);
                return m_answer (m_shown);
            };
        }

        void TearDown() override { ResetProgramGlobals(); }

        // Lists the items of the menu, its ticked item and its grace panes.
        void Record (const juce::PopupMenu& menu)
        {
            m_shown = {};
            m_menus++;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                m_shown.texts.add (item.text);
                if (item.isTicked)
                    m_shown.ticked = item.text;
                if (auto* pane = dynamic_cast<CGraceNotePane*> (item.customComponent.get()))
                    m_shown.panes.emplace_back (pane->GetCount(), pane->IsCurrent());
            }
        }

        // The next menu is answered with the id of the item of this text.
        void AnswerItem (const juce::String& text)
        {
            m_answer = [text] (const TChooserMenu& shown) { return shown.texts.indexOf (text) + 1; };
        }
        // The next menu is answered with an id (0: dismissed, as Escape does).
        void AnswerId (int id)
        {
            m_answer = [id] (const TChooserMenu&) { return id; };
        }

        // A laid-out score with a selected note, the command layer's tasks recorded.
        void SelectANote()
        {
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, 4, 72 } });
            TaskFixture::Select (m_score, 0, 0, 0);
            InstallRecordingMakers();
        }

        std::function<int (const TChooserMenu&)> m_answer = [] (const TChooserMenu&) { return 0; };
        TChooserMenu m_shown;
        int m_menus = 0;
        CScore m_score;
    };

    // Watches, during a modal menu, for the menu's window: once it shows
    // (or after two seconds) every menu is dismissed.
    class CChooserMenuWatcher : public juce::Timer
    {
    public:
        explicit CChooserMenuWatcher (const juce::Component& host) : m_host (host) { startTimer (50); }

        void timerCallback() override
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i); window != &m_host && window->isShowing())
                    m_bSeen = true;
            if (m_bSeen || ++m_ticks > 40)
            {
                stopTimer();
                juce::PopupMenu::dismissAllActiveMenus();
            }
        }

        bool m_bSeen = false;

    private:
        const juce::Component& m_host;
        int m_ticks = 0;
    };

    // The four option globals at once, to show which one a choice changed.
    std::array<int, 4> LineOptionGlobals()
    {
        return { gLineStyle, gLineThickness, gLineOpaque, gLineArrows };
    }
}

// Without an answer installed the menu runs for real, modally at the mouse,
// and a dismissed menu answers 0 (a menu of a window without the focus may
// close at once, so the focus is taken and the menu asked for again).
TEST_F (ToolChoosersTest, MenuRunsModallyOnScreenWithoutAnAnswer)
{
    gToolMenuLinks = {};
    juce::Component host;
    host.setBounds (100, 100, 400, 300);
    host.setWantsKeyboardFocus (true);
    host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    host.setVisible (true);

    bool seen = false;
    for (int attempt = 0; attempt < 8 && ! seen; ++attempt)
    {
        LoopUntil::Holds ([&host] {
            auto* peer = host.getPeer();
            if (peer != nullptr && peer->isFocused() && host.hasKeyboardFocus (false))
                return true;
            host.toFront (true);
            host.grabKeyboardFocus();
            return false;
        });
        CChooserMenuWatcher watcher (host);
        EXPECT_EQ (RunToolMenu (MakePedalStyleMenu()), 0);
        seen = watcher.m_bSeen;
    }
    host.removeFromDesktop();
    EXPECT_TRUE (seen);
    EXPECT_EQ (gToolState.m_pedalStyle, 0);
}

// The texts of the four option menus, and each current value ticked.
TEST_F (ToolChoosersTest, LineOptionMenusListTheirChoicesWithTheCurrentTicked)
{
    struct TCase
    {
        int cell;
        juce::StringArray texts;
        juce::String ticked;
    };
    const TCase cases[] = {
        { 7, { "Solid", "Dashed", "Dotted" }, "Solid" },
        { 8, { "None", ".25 point", ".50 point", ".75 point", "1 points", "2 points", "3 points", "4 points",
               "5 points", "6 points", "7 points", "8 points" }, "1 points" },
        { 9, { "Transparent", "Opaque" }, "Transparent" },
        { 10, { "Plain line", "Arrow at start", "Arrow at end", "Arrow at Both Ends" }, "Plain line" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell);
        EXPECT_FALSE (ChooseLineOption (c.cell));
        EXPECT_EQ (m_shown.texts, c.texts);
        EXPECT_EQ (m_shown.ticked, c.ticked);
    }
}

// A thickness item stores sixteenths of a point (2 points 32, .75 point
// 12, "None" 0), and the menu opened again ticks the item chosen.
TEST_F (ToolChoosersTest, ThicknessChoiceStoresSixteenthsAndIsTickedWhenReopened)
{
    const std::pair<const char*, int> cases[] = {
        { "2 points", 32 }, { ".75 point", 12 }, { "None", 0 }, { ".25 point", 4 }, { "8 points", 128 }, { "1 points", 16 },
    };
    for (const auto& [text, thickness] : cases)
    {
        SCOPED_TRACE (text);
        AnswerItem (text);
        EXPECT_TRUE (ChooseLineOption (8));
        EXPECT_EQ (gLineThickness, thickness);

        AnswerId (0);
        EXPECT_FALSE (ChooseLineOption (8));
        EXPECT_EQ (m_shown.ticked, text);
        EXPECT_EQ (gLineThickness, thickness);
    }
}

// A thickness off the menu's steps (read from elsewhere) ticks no item.
TEST_F (ToolChoosersTest, ThicknessOffTheStepsTicksNothing)
{
    for (int thickness : { 2, 20, 144, -16 })
    {
        SCOPED_TRACE (thickness);
        gLineThickness = thickness;
        ChooseLineOption (8);
        EXPECT_TRUE (m_shown.ticked.isEmpty());
        EXPECT_EQ (LineThicknessChoice (thickness), -1);
    }
}

// Without a score, or with nothing selected, a choice changes only its own
// option and sends no command.
TEST_F (ToolChoosersTest, ChoiceWithoutSelectionOnlyStoresTheOption)
{
    AnswerItem ("Dashed");
    EXPECT_TRUE (ChooseLineOption (7));
    EXPECT_EQ (LineOptionGlobals(), (std::array<int, 4> { 1, 16, 0, 0 }));

    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, 4, 72 } });
    InstallRecordingMakers();
    AnswerItem ("Dotted");
    EXPECT_TRUE (ChooseLineOption (7));
    EXPECT_EQ (LineOptionGlobals(), (std::array<int, 4> { 2, 16, 0, 0 }));
    EXPECT_TRUE (gRecordedTasks.empty());
}

// With a selection each option's choice is stored and sent on as its
// command with parameter -1, which the command layer turns into a pen task.
TEST_F (ToolChoosersTest, ChoiceWithSelectionSendsTheOptionCommand)
{
    SelectANote();
    struct TCase
    {
        int cell;
        int choice;
        std::array<int, 4> globals;
        int command;
    };
    const TCase cases[] = {
        { 7, 2, { 2, 16, 0, 0 }, 0x3519 },
        { 8, 5, { 2, 32, 0, 0 }, 0x351F },
        { 8, 0, { 2, 0, 0, 0 }, 0x351A },
        { 9, 1, { 2, 0, 1, 0 }, 0x3527 },
        { 10, 3, { 2, 0, 1, 3 }, 0x352B },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell * 100 + c.choice);
        gRecordedTasks.clear();
        AnswerId (c.choice + 1);
        EXPECT_TRUE (ChooseLineOption (c.cell));
        EXPECT_EQ (LineOptionGlobals(), c.globals);
        EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CPenTask", "Pen Task", c.command, -1, "keep") });
    }
}

// A cell or choice outside the menus changes nothing and sends nothing: a
// fourth style would be the first thickness command.
TEST_F (ToolChoosersTest, ChoiceOutsideTheMenusIsIgnored)
{
    SelectANote();
    const std::pair<int, int> cases[] = { { 7, 3 }, { 7, -1 }, { 8, 12 }, { 9, 2 }, { 10, 4 }, { 6, 0 }, { 11, 0 } };
    for (const auto& [cell, choice] : cases)
    {
        SCOPED_TRACE (cell * 100 + choice);
        SetLineOption (cell, choice);
        EXPECT_EQ (LineOptionGlobals(), (std::array<int, 4> { 0, 16, 0, 0 }));
        EXPECT_TRUE (gRecordedTasks.empty());
    }

    AnswerId (5);
    EXPECT_FALSE (ChooseLineOption (7));
    EXPECT_FALSE (ChooseLineOption (11));
    EXPECT_EQ (m_menus, 1);
    EXPECT_TRUE (gRecordedTasks.empty());
}

// Dismissing an option menu keeps the option and sends nothing.
TEST_F (ToolChoosersTest, DismissedLineOptionKeepsTheValue)
{
    SelectANote();
    gLineArrows = 2;
    AnswerId (0);
    EXPECT_FALSE (ChooseLineOption (10));
    EXPECT_EQ (m_shown.ticked, "Arrow at end");
    EXPECT_EQ (gLineArrows, 2);
    EXPECT_TRUE (gRecordedTasks.empty());
}

// The pedal menu ticks the current style; a choice sets it, Escape keeps it.
TEST_F (ToolChoosersTest, PedalStyleMenuSetsTheStyleOrKeepsItOnEscape)
{
    struct TCase
    {
        int answer;
        bool chosen;
        int style;
    };
    const TCase cases[] = { { 0, false, 1 }, { 3, true, 2 }, { 1, true, 0 }, { 4, false, 0 } };
    gToolState.m_pedalStyle = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        const int before = gToolState.m_pedalStyle;
        AnswerId (c.answer);
        EXPECT_EQ (ChoosePedalStyle(), c.chosen);
        EXPECT_EQ (m_shown.texts, juce::StringArray ({ "Pedal", "Sostenuto", "Una Corda" }));
        EXPECT_EQ (m_shown.ticked, m_shown.texts[before]);
        EXPECT_EQ (gToolState.m_pedalStyle, c.style);
    }
}

// The grace menu: eight panes for 1-8 notes, the current count's pane
// marked; choice n sets gGraceCount to n, dismissing keeps it.
TEST_F (ToolChoosersTest, GraceMenuChoiceSetsTheCount)
{
    struct TCase
    {
        int answer;
        bool chosen;
        int count;
    };
    const TCase cases[] = { { 5, true, 5 }, { 0, false, 5 }, { 8, true, 8 }, { 1, true, 1 }, { 9, false, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        const int before = gGraceCount;
        AnswerId (c.answer);
        EXPECT_EQ (ChooseGraceCount(), c.chosen);
        EXPECT_EQ (gGraceCount, c.count);
        ASSERT_EQ (m_shown.panes.size(), 8u);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (m_shown.panes[static_cast<size_t> (i)], std::make_pair (i + 1, i + 1 == before));
    }
}

// One note is a flagged eighth, more are a beamed group of that many.
TEST_F (ToolChoosersTest, GraceCountTextIsASingleNoteOrABeamedGroup)
{
    const std::pair<int, std::vector<juce::juce_wchar>> cases[] = {
        { 1, { 0xE1D7 } }, { 2, { 0xE1F0, 0xE1F2 } }, { 4, { 0xE1F0, 0xE1F2, 0xE1F2, 0xE1F2 } },
    };
    for (const auto& [count, glyphs] : cases)
    {
        juce::String expected;
        for (auto glyph : glyphs)
            expected += juce::String::charToString (glyph);
        EXPECT_EQ (CGraceNotePane::CountText (count), expected) << count;
    }
}

// A grace pane is 200 x 40 and fills with the theme's highlight only while
// it is highlighted.
TEST_F (ToolChoosersTest, GracePaneFillsTheHighlightUnderTheMouse)
{
    CGraceNotePane pane (3, false);
    int width = 0, height = 0;
    pane.getIdealSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (200, 40));
    pane.setSize (width, height);

    const auto corner = [&pane] {
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        pane.paintEntireComponent (g, false);
        return image.getPixelAt (1, 38);
    };
    EXPECT_EQ (corner().getAlpha(), 0);
    pane.setHighlighted (true);
    EXPECT_EQ (corner(), juce::Colour (gPrefs.m_theme.accentC));
}

// The wave menu: seven items of three wave glyphs each, the current shape
// ticked; a choice stores item - 1, a dismissed menu keeps the shape.
TEST_F (ToolChoosersTest, WaveChooserStoresTheShapeOrKeepsItWhenDismissed)
{
    const juce::juce_wchar glyphs[] = { 0xEAB4, 0xEAB5, 0xEAB8, 0xEAB9, 0xEABA, 0xEABB, 0xEAAA };
    juce::StringArray texts;
    for (auto glyph : glyphs)
        texts.add (juce::String::repeatedString (juce::String::charToString (glyph), 3));

    struct TCase
    {
        int answer;
        bool chosen;
        int wave;
    };
    const TCase cases[] = { { 0, false, 6 }, { 1, true, 0 }, { 4, true, 3 }, { 8, false, 3 }, { 7, true, 6 } };
    EXPECT_EQ (gJazzWave, 6);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        const int before = gJazzWave;
        AnswerId (c.answer);
        EXPECT_EQ (ChooseWave::Choose (gJazzWave), c.chosen);
        EXPECT_EQ (m_shown.texts, texts);
        EXPECT_EQ (m_shown.ticked, texts[before]);
        EXPECT_EQ (gJazzWave, c.wave);
    }
    EXPECT_TRUE (ChooseWave::WaveText (7).isEmpty());
    EXPECT_TRUE (ChooseWave::WaveText (-1).isEmpty());
}

// The wave menu's look takes the theme's menu colours and fills its
// background with them.
TEST_F (ToolChoosersTest, WaveLookTakesTheThemeMenuColours)
{
    gPrefs.m_theme.menuBackC = 0xff102030;
    gPrefs.m_theme.accentC = 0xff405060;
    ChooseWave::CWaveLF look;
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff102030));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff405060));

    juce::Image image (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 40, 30);
        look.drawPopupMenuItem (g, { 0, 0, 40, 24 }, false, true, true, false, false, {}, {}, nullptr, nullptr);
    }
    EXPECT_EQ (image.getPixelAt (5, 28), juce::Colour (0xff102030));
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xff405060));
}
