// The tool panel's frame: its four tabs and pages, a tab chosen on the strip
// (the tool record's tab and the slide), what it lets go of when it slides
// out, its tab tooltips, its closing swipe, its keys (the pages', Escape,
// the quick symbols, the typed pitch and the transposed note) and what its
// timer serves.

#include "app/ProgramGlobals.h"
#include "ui/palettes/StepInput.h"
#include "commands/CommandLinks.h"
#include "commands/CurrentScore.h"
#include "commands/EditKeys.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/CCaptureMidi.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CNoteTools.h"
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
    EXPECT_EQ (gToolState.m_tab, 2);
    EXPECT_EQ (m_panel->m_curTab, 2);
    EXPECT_EQ (m_panel->m_pCurPanel, &m_panel->m_chordPage);
    EXPECT_EQ (m_panel->m_chordPage.getBounds(), right);
    EXPECT_EQ (Destination (&m_panel->m_chordPage), home);
    EXPECT_EQ (Destination (&m_panel->m_symbolPage), left);

    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    PressTab (CToolPanel::SYMBOLS_TAB);
    EXPECT_EQ (gToolState.m_tab, 0);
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
    gToolState.m_tab = CToolPanel::LYRICS_TAB;
    m_panel->SelectTab (CToolPanel::LYRICS_TAB, true);
    EXPECT_EQ (m_panel->m_curTab, 3);
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating());

    m_panel->SelectTab (7, true);
    EXPECT_EQ (m_panel->m_curTab, 3);
    EXPECT_EQ (gToolState.m_tab, 3);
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
// becomes current. "P" without a modifier asks for the quick symbols
// (command 0x6000) while the program can show them. Other keys, with the
// selection tool, are left alone.
TEST_F (CToolPanelTest, EscapeAndTheQuickSymbolsKey)
{
    struct TCase
    {
        juce::KeyPress key;
        bool taken;
        int tool;           // the tool after the key
        int quickSymbols;   // the quick symbols shown
    };

    const auto shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;
    const TCase cases[] = { { juce::KeyPress (juce::KeyPress::escapeKey), true, 0, 0 },
                            { juce::KeyPress (juce::KeyPress::escapeKey, shift, 0), false, 1, 0 },
                            { juce::KeyPress (juce::KeyPress::escapeKey, ctrl, 0), false, 1, 0 },
                            { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), false, 1, 0 },
                            { juce::KeyPress ('P', {}, 'p'), true, 1, 1 },
                            { juce::KeyPress ('P', {}, 'P'), true, 1, 1 },
                            { juce::KeyPress ('P', shift, 'P'), false, 1, 0 },
                            { juce::KeyPress ('P', ctrl, 'p'), false, 1, 0 },
                            { juce::KeyPress (juce::KeyPress::backspaceKey), false, 1, 0 } };

    int shown = 0;
    gCommandLinks.showQuickSymbols = [&shown] { ++shown; };

    for (const auto& c : cases)
    {
        gToolState.m_tool = 1;
        gToolState.m_kind = 2;
        shown = 0;
        EXPECT_EQ (m_panel->HandleToolKey (c.key), c.taken) << c.key.getTextDescription();
        EXPECT_EQ (gToolState.m_tool, c.tool) << c.key.getTextDescription();
        EXPECT_EQ (shown, c.quickSymbols) << c.key.getTextDescription();
    }

    gCommandLinks.showQuickSymbols = nullptr;
    EXPECT_FALSE (m_panel->HandleToolKey (juce::KeyPress ('P', {}, 'p'))) << "nothing to show";
}

// With the insert tool on the Chords, Text and Lyrics tabs the panel takes
// the keys that must not reach the score while its page is typed into:
// plain Backspace, and on the Lyrics tab the space too. With a modifier, on
// the Symbols tab or with the selection tool they go on.
TEST_F (CToolPanelTest, PagesSwallowTheirTypingKeys)
{
    struct TCase
    {
        int tab, tool;
        juce::KeyPress key;
        bool taken;
    };

    const juce::KeyPress backspace (juce::KeyPress::backspaceKey), space (juce::KeyPress::spaceKey, {}, ' ');
    const juce::KeyPress shiftBackspace (juce::KeyPress::backspaceKey, juce::ModifierKeys::shiftModifier, 0);
    const TCase cases[] = { { 2, 1, backspace, true },       { 2, 1, space, false },     { 2, 1, shiftBackspace, false },
                            { 1, 1, backspace, true },       { 1, 1, space, false },     { 3, 1, backspace, true },
                            { 3, 1, space, true },           { 3, 1, shiftBackspace, false }, { 0, 1, backspace, false },
                            { 3, 0, space, false },          { 2, 0, backspace, false } };

    for (const auto& c : cases)
    {
        gToolState.m_tab = c.tab;
        gToolState.m_tool = c.tool;
        EXPECT_EQ (m_panel->HandleToolKey (c.key), c.taken) << "tab " << c.tab << ", tool " << c.tool << ", "
                                                           << c.key.getTextDescription();
    }
}

// "+" and "-" move the typed pitch, within 0-127, only while step entry is
// ready: the insert tool on the note box of the Symbols tab, step input on
// and playback stopped. Otherwise the key is not used and the pitch stays.
TEST_F (CToolPanelTest, PlusAndMinusMoveTheTypedPitchWhenStepEntryIsReady)
{
    struct TCase
    {
        const char* what;
        int tool, kind;
        bool stepInput, playing;
        int pitch;
        juce::juce_wchar typed;
        bool taken;
        int after;
    };

    const TCase cases[] = { { "ready", 1, 0, true, false, 60, '+', true, 61 },
                            { "ready, down", 1, 0, true, false, 60, '-', true, 59 },
                            { "at the top", 1, 0, true, false, 127, '+', true, 127 },
                            { "at the bottom", 1, 0, true, false, 0, '-', true, 0 },
                            { "step input off", 1, 0, false, false, 60, '+', false, 60 },
                            { "playing", 1, 0, true, true, 60, '+', false, 60 },
                            { "another box", 1, 2, true, false, 60, '+', false, 60 },
                            { "selection tool", 0, 0, true, false, 60, '+', false, 60 } };

    for (const auto& c : cases)
    {
        gToolState.m_tool = c.tool;
        gToolState.m_kind = c.kind;
        gToolState.m_stepPitch = c.pitch;
        gStepInputOn = c.stepInput;
        gPlaying = c.playing;
        EXPECT_EQ (IsStepEntryReady(), c.taken) << c.what;
        EXPECT_EQ (m_panel->HandleToolKey (juce::KeyPress (c.typed, {}, c.typed)), c.taken) << c.what;
        EXPECT_EQ (gToolState.m_stepPitch, c.after) << c.what;
    }

    gPlaying = false;
}

// The panel runs no timer, with step input on or off: the MIDI input wakes
// it after each message it queues.
TEST_F (CToolPanelTest, NoTimerRunsWithStepInputOnOrOff)
{
    EXPECT_FALSE (m_panel->isTimerRunning());
    ToggleStepInput();
    ASSERT_TRUE (gStepInputOn);
    EXPECT_FALSE (m_panel->isTimerRunning());
    ToggleStepInput();
    EXPECT_FALSE (m_panel->isTimerRunning());
}

// The timer serves the chord page's MIDI input on the Chords tab, and step
// input while the insert tool is on a note value or the double whole rest
// (code 9) of the note box; on the whole rest (code 10) and everywhere
// else it does nothing.
TEST (ToolPanelTick, ChordAndStepInputByTheTool)
{
    struct TCase
    {
        int tab, tool, kind, code;
        EToolTick tick;
    };

    const TCase cases[] = { { 2, 0, 16, 0, EToolTick::CHORD_INPUT }, { 2, 1, 0, 3, EToolTick::CHORD_INPUT },
                            { 0, 1, 0, 3, EToolTick::STEP_INPUT },   { 0, 1, 0, 9, EToolTick::STEP_INPUT },
                            { 0, 1, 0, 10, EToolTick::NOTHING },     { 0, 0, 0, 3, EToolTick::NOTHING },
                            { 0, 1, 8, 3, EToolTick::NOTHING },      { 1, 1, 0, 3, EToolTick::NOTHING },
                            { 3, 1, 0, 3, EToolTick::NOTHING } };

    for (const auto& c : cases)
    {
        TToolState tool;
        tool.m_tab = c.tab;
        tool.m_tool = c.tool;
        tool.m_kind = c.kind;
        tool.m_code = c.code;
        EXPECT_EQ (ToolPanelTickFor (tool), c.tick) << c.tab << " " << c.tool << " " << c.kind << " " << c.code;
    }
}

namespace
{
    // The panel's keys on a laid-out score: one track of two measures with
    // a B (71) on the first beat of each, the cursor in the first measure,
    // the note of the second selected, and step entry ready on the note
    // box.
    class CToolPanelScoreKeysTest : public TaskFixture::TTaskTest
    {
    protected:
        static constexpr int FIRST_PITCH = 71;

        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 2, { { .bar = 0, .value = QUARTER_NOTE_INDEX }, { .bar = 1, .value = QUARTER_NOTE_INDEX } });
            m_panel = std::make_unique<CToolPanel>();
            TaskFixture::Select (m_score, 0, 1, 0);
            m_score.m_context.m_measure = 0;
            gToolState.m_tool = 1;
            gToolState.m_kind = 0;
            gToolState.m_stepPitch = 60;
            gStepInputOn = true;
            gPrefs.m_stepEnterTypedPitch = true;
        }

        void TearDown() override
        {
            m_panel.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The pitch of the first head of the note on the first beat of a
        // measure.
        int PitchIn (int bar)
        {
            auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, bar, 0));
            return note != nullptr ? note->GetPart (0)->m_pitch : -1;
        }

        CScore m_score;
        std::unique_ptr<CToolPanel> m_panel;
    };
}

// With "StepEnterTypedPitch" on, "+" raises the selected note of the second
// measure a semitone as the undo step "Transpose", though the cursor stands
// in the first: Undo gives the note its pitch back and Redo raises it again
// (undo and redo let go of the selection, as they always do). The one
// selected note is played at its new pitch; the typed pitch stays.
TEST_F (CToolPanelScoreKeysTest, PlusTransposesTheSelectedNoteWithItsOwnUndo)
{
    CCaptureMidi capture;

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [this] {
        EXPECT_TRUE (m_panel->HandleToolKey (juce::KeyPress ('+', {}, '+')));
    });

    EXPECT_EQ (PitchIn (1), FIRST_PITCH + 1);
    EXPECT_EQ (PitchIn (0), FIRST_PITCH);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Transpose");
    EXPECT_EQ (gToolState.m_stepPitch, 60);

    const auto noteOns = capture.WithStatus (0x90, true);
    ASSERT_FALSE (noteOns.empty());
    EXPECT_EQ (noteOns[0].bytes[1], FIRST_PITCH + 1);
}

// With the preference off, or nothing selected, "-" moves the typed pitch
// and the score keeps its notes; with a selection the plain editing keys
// are the main view's even while step entry is ready.
TEST_F (CToolPanelScoreKeysTest, TypedPitchAndEditingKeysBesideASelection)
{
    gPrefs.m_stepEnterTypedPitch = false;
    EXPECT_TRUE (m_panel->HandleToolKey (juce::KeyPress ('-', {}, '-')));
    EXPECT_EQ (gToolState.m_stepPitch, 59);
    EXPECT_EQ (PitchIn (1), FIRST_PITCH);

    for (const int code : { juce::KeyPress::backspaceKey, juce::KeyPress::deleteKey, juce::KeyPress::leftKey,
                            juce::KeyPress::rightKey, juce::KeyPress::upKey, juce::KeyPress::downKey })
        EXPECT_FALSE (m_panel->HandleToolKey (juce::KeyPress (code))) << code;

    gPrefs.m_stepEnterTypedPitch = true;
    DeselectAll();
    EXPECT_TRUE (m_panel->HandleToolKey (juce::KeyPress ('-', {}, '-')));
    EXPECT_EQ (gToolState.m_stepPitch, 58);
    EXPECT_EQ (PitchIn (1), FIRST_PITCH);
}

// Escape with the insert tool gives the selection tool back and empties
// the selection, though step entry is not possible (step input off).
TEST_F (CToolPanelScoreKeysTest, EscapeEmptiesTheSelection)
{
    gStepInputOn = false;
    ASSERT_GT (CSelect::Of (m_score).m_numSelected, 0);

    EXPECT_TRUE (m_panel->HandleToolKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (gToolState.m_tool, 0);
    EXPECT_EQ (CSelect::Of (m_score).m_numSelected, 0);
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
// publishes its tool again. The chord and lyric pages make the insert tool
// current themselves, so they publish their kinds with the selection tool
// too.
TEST_F (CToolPanelTest, TabsGiveTheRecordTheirKind)
{
    struct TCase
    {
        int tool;
        int tab;
        int kind;
    };

    const TCase cases[] = { { 1, 1, 15 }, { 1, 2, 16 }, { 1, 3, 17 }, { 0, 3, 17 }, { 0, 2, 16 } };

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
