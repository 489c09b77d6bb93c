// The inspector's "Expressions" page over a two-track score, as a person
// uses it: right-clicks and double-clicks on technique buttons, "Remove"
// and a library entry put into a custom slot (one undoable step each),
// dynamics typed with and without Ctrl, the volume controller, the check
// boxes and fields stored into the track, "Apply" over the track's
// expressions, the copy to every track, and what a technique button drags.

#include "app/ProgramGlobals.h"
#include "items/CExpression.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CDragExprFrame.h"
#include "ui/panels/CExpressionPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    class CExpressionPanelTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_fonts = std::make_unique<CFontTestSetup>();
            TaskFixture::Build (m_score, 2, 2, { { 0, 0, 0, 3, 72 }, { 0, 1, 0, 3, 74 } });
            gToolMenuLinks.showMenu = [this] (const juce::PopupMenu&) {
                ++m_menuCount;
                return m_answer;
            };
            m_panel = std::make_unique<CExpressionPanel>();
            m_panel->UpdateFromTrack();
        }
        void TearDown() override
        {
            m_panel.reset();
            gScore = gMainScore = nullptr;
            m_fonts.reset();
            ResetProgramGlobals();
        }

        CExpressionPanel& Panel() { return *m_panel; }
        CTrack& Track (int t) { return *m_score.GetTrack (t); }
        TPlayback Technique (int t, int slot)
        {
            TPlayback out {};
            Track (t).GetExpressionEvent (slot, out);
            return out;
        }

        // A technique button's click with the press's modifiers and click
        // count, as the button keeps them.
        void Press (CExprRadioBtn& button, juce::ModifierKeys mods, int clicks = 1)
        {
            button.m_pressMods = mods.getRawFlags();
            button.m_pressClicks = clicks;
            button.m_pressX = 5;
            button.m_pressY = 5;
            Panel().buttonClicked (&button);
        }
        // A check box clicked: it toggles first.
        void Click (juce::Button& button)
        {
            if (button.getClickingTogglesState())
                button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            Panel().buttonClicked (&button);
        }
        static void Type (CNumeric& field, const juce::String& text, bool ctrl = false)
        {
            field.m_pressMods = ctrl ? juce::ModifierKeys::commandModifier : 0;
            field.setText (text, juce::sendNotificationSync);
        }

        // An expression with a text at a clock of a track-bar.
        CExpression& AddExpression (int track, int bar, int clock, const juce::String& text)
        {
            const int bytes = static_cast<int> (text.getNumBytesAsUTF8());
            return static_cast<CExpression&> (NoteItemEditing::Insert (
                m_score, track, bar, EXPRESSION_OBJ, CExpression::LengthForText (bytes), clock, 0, [&text] (CBarItem& made) {
                    auto& e = static_cast<CExpression&> (made);
                    e.m_font = gFallbackFont;
                    e.m_playback.Init();
                    e.SetFlag (CExpression::HAS_TEXT, true);
                    e.SetText (text);
                }));
        }
        std::vector<CExpression*> Expressions (int track, int bar)
        {
            std::vector<CExpression*> out;
            for (CBarItem* item : NoteItemEditing::ItemsOf (m_score, track, bar, EXPRESSION_OBJ))
                out.push_back (static_cast<CExpression*> (item));
            return out;
        }

        static TExpressionDef Entry (const juce::String& name)
        {
            TExpressionDef entry;
            entry.Init();
            entry.SetName (name);
            return entry;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
        std::unique_ptr<CExpressionPanel> m_panel;
        int m_menuCount = 0;
        int m_answer = 0;
    };
}

// A right-click or double-click selects the slot and opens the expression
// choices only on a custom slot (6-15); Ctrl alone opens nothing.
TEST_F (CExpressionPanelTest, RightAndDoubleClicksOpenTheChoicesOnlyOnCustomSlots)
{
    struct TCase
    {
        int slot;
        juce::ModifierKeys mods;
        int clicks;
        bool menu;
    };
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const TCase cases[] = {
        { 2, right, 1, false }, { 6, right, 1, true }, { 15, right, 1, true },
        { 5, left, 2, false },  { 7, left, 2, true },  { 8, left, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        const int before = m_menuCount;
        Press (Panel().m_techniqueBtns[static_cast<std::size_t> (c.slot)], c.mods, c.clicks);
        EXPECT_EQ (Panel().GetCurrentSlot(), c.slot);
        EXPECT_TRUE (Panel().m_techniqueBtns[static_cast<std::size_t> (c.slot)].getToggleState());
        EXPECT_EQ (m_menuCount - before, c.menu ? 1 : 0);
    }
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0) << "a dismissed menu files nothing";
}

// "Remove" on slot 7 empties it: its button reads "custom 2" again, as one
// "Copy expression" step that Undo takes back exactly; a library entry
// chosen for slot 8 brings its name and playback, its velocity amount
// signed. The built-in names are offered disabled.
TEST_F (CExpressionPanelTest, RemoveAndLibraryEntriesFillACustomSlot)
{
    CTrackNames::SetTechniqueName (Track (0), 7, "flutter");
    TPlayback flutter {};
    flutter.m_flags = TPlayback::DURATION_FLAG;
    flutter.m_durValue = 60;
    Track (0).SetExpressionEvent (7, flutter);
    Panel().UpdateFromTrack();
    ASSERT_EQ (Panel().m_techniqueBtns[7].getButtonText(), "flutter");

    m_answer = CExpressionPanel::MENU_REMOVE;
    TaskFixture::ExpectUndoRedoExact (m_score, [this] {
        Press (Panel().m_techniqueBtns[7], juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Copy expression");
    EXPECT_EQ (CTrackNames::GetTechniqueName (Track (0), 7), "custom 2");
    EXPECT_EQ (Panel().m_techniqueBtns[7].getButtonText(), "custom 2");
    EXPECT_EQ (Technique (0, 7).m_flags, 0);

    TExpressionDef arco = Entry ("arco");
    ::AddExpression (arco);
    TExpressionDef soft = Entry ("sul tasto");
    soft.m_playback.m_velType = 1;
    soft.m_playback.SetVelocityAmount (-20);
    soft.m_playback.m_ksPitch = 25;
    ::AddExpression (soft);
    const int index = FindExpressionByName ("sul tasto");
    ASSERT_GE (index, 0);
    m_answer = CExpressionPanel::MENU_FIRST_ENTRY + index;
    Press (Panel().m_techniqueBtns[8], juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 2);
    EXPECT_EQ (Panel().m_techniqueBtns[8].getButtonText(), "sul tasto");
    EXPECT_EQ (Technique (0, 8).m_velValue, -20);
    EXPECT_EQ (Technique (0, 8).m_keySwitch[0], 25);
    EXPECT_EQ (Panel().m_velocity.GetValue(), -20);

    const juce::PopupMenu menu = CExpressionPanel::MakeSlotMenu();
    std::vector<std::pair<juce::String, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.emplace_back (it.getItem().text, it.getItem().isEnabled);
    const std::vector<std::pair<juce::String, bool>> expected = { { "Remove", true }, { "arco", false },
                                                                  { "sul tasto", true } };
    EXPECT_EQ (items, expected);
}

// Typing into a dynamics field sets that dynamic of the current track, of
// every track when Ctrl was held at the field's press; values are clamped
// to 1-127.
TEST_F (CExpressionPanelTest, DynamicsFieldsWithAndWithoutCtrl)
{
    struct TCase
    {
        const char* typed;
        bool ctrl;
        int first, second;
    };
    Track (1).m_dynamicValues[0] = 33;
    for (const TCase c : { TCase { "70", false, 70, 33 }, TCase { "90", true, 90, 90 }, TCase { "300", false, 127, 90 } })
    {
        SCOPED_TRACE (c.typed);
        Type (Panel().m_dynamicFields[0], c.typed, c.ctrl);
        EXPECT_EQ (Track (0).m_dynamicValues[0], c.first);
        EXPECT_EQ (Track (1).m_dynamicValues[0], c.second);
        EXPECT_EQ (Panel().m_dynamicFields[0].GetValue(), c.first);
    }
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0) << "changed at once, without undo";
}

// "Volume controller": "Default" stores -1, controller 7 stores 7, shown
// again after a refresh.
TEST_F (CExpressionPanelTest, VolumeControllerDefaultIsMinusOne)
{
    Panel().m_volumeList.setSelectedId (9, juce::sendNotificationSync);
    EXPECT_EQ (Track (0).GetVolumeControllerNumber(), 7);
    EXPECT_EQ (Track (1).GetVolumeControllerNumber(), -1);
    Panel().m_volumeList.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (Track (0).GetVolumeControllerNumber(), -1);
    Track (0).SetVolumeControllerNumber (11);
    Panel().UpdateFromTrack();
    EXPECT_EQ (Panel().m_volumeList.getSelectedId(), 13);
}

// The check boxes, radios, fields and lists of a technique go into the
// current track's slot at once: "Velocity with" off resets the mode, typed
// numbers are clamped, a key switch of "Unison Off" keeps its byte.
TEST_F (CExpressionPanelTest, ControlsStoreTheTechniqueIntoTheTrack)
{
    Press (Panel().m_techniqueBtns[3], juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    Click (Panel().m_velocityBox);
    Click (Panel().m_velocityModes[2]);
    EXPECT_EQ (Technique (0, 3).m_flags, TPlayback::VELOCITY_FLAG);
    EXPECT_EQ (Technique (0, 3).m_velocityType, 2);
    Click (Panel().m_velocityBox);
    EXPECT_EQ (Technique (0, 3).m_velocityType, 0) << "\"Velocity with\" off is \"Add to velocity\"";
    EXPECT_TRUE (Panel().m_velocityModes[0].getToggleState());

    Click (Panel().m_durationBox);
    Type (Panel().m_duration, "300");
    Type (Panel().m_velocity, "-200");
    Type (Panel().m_offset, "-5");
    Type (Panel().m_ctrlValue, "64");
    const TPlayback stored = Technique (0, 3);
    EXPECT_EQ (stored.m_flags, TPlayback::DURATION_FLAG);
    EXPECT_EQ (stored.m_durValue, 200);
    EXPECT_EQ (Panel().m_duration.getText(), "200");
    EXPECT_EQ (stored.m_velValue, -127);
    EXPECT_EQ (stored.m_offsetClock[0], -5);
    EXPECT_EQ (stored.m_ctrlValue[0], 64);

    Panel().m_channelList.setSelectedId (4, juce::sendNotificationSync);
    const int unisonOff = Panel().m_keySwitchList.getItemId (Panel().m_keySwitchList.getNumItems() - 1);
    Panel().m_keySwitchList.setSelectedId (unisonOff, juce::sendNotificationSync);
    EXPECT_EQ (Technique (0, 3).m_channel, 3);
    EXPECT_EQ (Technique (0, 3).m_keySwitch[0], unisonOff - 1);
    Press (Panel().m_techniqueBtns[0], juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    Press (Panel().m_techniqueBtns[3], juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (Panel().m_keySwitchList.getSelectedId(), unisonOff) << "shown again as chosen";
    EXPECT_EQ (Technique (1, 3).m_channel, 0) << "the other track keeps its own";
}

// "Apply" rewrites every expression of the track whose text names a
// technique ("pizz." and "Pizz" both name slot 3 "pizz"), as one "Add Mark"
// step that Undo and Redo take back and give again; other texts and other
// tracks stay. The velocity amount keeps its sign.
TEST_F (CExpressionPanelTest, ApplyRewritesTheExpressionsNamedLikeATechnique)
{
    CTrackNames::SetTechniqueName (Track (0), 3, "pizz");
    TPlayback pizz {};
    pizz.m_flags = TPlayback::VELOCITY_FLAG | TPlayback::DURATION_FLAG;
    pizz.m_velocityType = 0;
    pizz.m_velValue = -20;
    pizz.m_durValue = 40;
    pizz.m_keySwitch[0] = 37;
    Track (0).SetExpressionEvent (3, pizz);
    AddExpression (0, 0, 0, "pizz.");
    AddExpression (0, 1, 0, "Pizz");
    AddExpression (0, 1, 480, "dolce");
    AddExpression (1, 0, 0, "pizz");
    Panel().UpdateFromTrack();

    TaskFixture::ExpectUndoRedoExact (m_score, [this] { Panel().buttonClicked (&Panel().m_applyBtn); });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Add Mark");
    for (CExpression* e : { Expressions (0, 0).at (0), Expressions (0, 1).at (0) })
    {
        SCOPED_TRACE (e->GetText());
        EXPECT_EQ (e->GetExprKind(), CExpression::PLAYBACK_EVENT);
        EXPECT_EQ (e->m_playback.m_ksPitch, 37);
        EXPECT_EQ (e->m_playback.m_velType, 1);
        EXPECT_EQ (e->m_playback.GetVelocityAmount(), -20);
        EXPECT_EQ (e->m_playback.m_durType, 1);
        EXPECT_EQ (e->m_playback.m_durValue, 40);
    }
    EXPECT_EQ (Expressions (0, 1).at (1)->m_playback.m_ksPitch, 0) << "\"dolce\" names no technique";
    EXPECT_EQ (Expressions (0, 1).at (1)->GetExprKind(), CExpression::NO_PLAYBACK);
    EXPECT_EQ (Expressions (1, 0).at (0)->m_playback.m_ksPitch, 0) << "another track";

    // Nothing to rewrite: nothing filed.
    const int tasks = m_score.GetNumUndoTasks();
    Press (Panel().m_techniqueBtns[3], juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    Click (Panel().m_velocityBox);
    Click (Panel().m_durationBox);
    Panel().m_keySwitchList.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (Panel().ApplyToExpressions());
    EXPECT_EQ (m_score.GetNumUndoTasks(), tasks);

    // A technique that only changes the velocity still makes the
    // expression play.
    CTrackNames::SetTechniqueName (Track (0), 4, "dolce");
    TPlayback dolce {};
    dolce.m_flags = TPlayback::VELOCITY_FLAG;
    dolce.m_velValue = -30;
    Track (0).SetExpressionEvent (4, dolce);
    Panel().UpdateFromTrack();
    EXPECT_TRUE (Panel().ApplyToExpressions());
    EXPECT_EQ (Expressions (0, 1).at (1)->GetExprKind(), CExpression::PLAYBACK_EVENT);
    EXPECT_EQ (Expressions (0, 1).at (1)->m_playback.GetVelocityAmount(), -30);
}

// The context menu copies the dynamics and volume controller, or the
// technique records, into every track as one undoable step; it is offered
// only to the right button.
TEST_F (CExpressionPanelTest, ContextMenuCopiesToAllTracks)
{
    Type (Panel().m_dynamicFields[5], "101");
    Panel().m_volumeList.setSelectedId (13, juce::sendNotificationSync);
    Panel().mouseDown (MouseEvents::At (Panel(), { 150, 600 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (m_menuCount, 0);

    m_answer = CExpressionPanel::MENU_COPY_DYNAMICS;
    TaskFixture::ExpectUndoRedoExact (m_score, [this] {
        Panel().mouseDown (MouseEvents::At (Panel(), { 150, 600 }, juce::ModifierKeys::rightButtonModifier));
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Copy settings to all tracks");
    EXPECT_EQ (Track (1).m_dynamicValues[5], 101);
    EXPECT_EQ (Track (1).GetVolumeControllerNumber(), 11);

    Press (Panel().m_techniqueBtns[4], juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    Type (Panel().m_velocity, "12");
    ASSERT_NE (Technique (1, 4).m_velValue, 12);
    m_answer = CExpressionPanel::MENU_COPY_TECHNIQUES;
    Panel().mouseDown (MouseEvents::At (Panel(), { 150, 600 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (Technique (1, 4).m_velValue, 12);
    ASSERT_TRUE (m_score.Undo());
    EXPECT_NE (Technique (1, 4).m_velValue, 12);
}

// Without tracks the page is disabled and its records read zero.
TEST_F (CExpressionPanelTest, WithoutTracksEverythingIsOffAndZero)
{
    CScore empty;
    gScore = &empty;
    Panel().UpdateFromTrack();
    EXPECT_FALSE (Panel().m_editSection.isEnabled());
    EXPECT_FALSE (Panel().m_applyBtn.isEnabled());
    for (int slot = 0; slot < CExpressionPanel::NUM_SLOTS; ++slot)
    {
        const TPlayback& r = Panel().GetRecord (slot);
        const TPlayback zero {};
        EXPECT_EQ (std::memcmp (&r, &zero, sizeof (TPlayback)), 0) << slot;
    }
    gScore = &m_score;
}

// A technique button drags the library's entry of its name (or its name
// alone, printed in the default text font) with the slot's playback; only
// the drag pane carries it to the page.
TEST_F (CExpressionPanelTest, WhatATechniqueButtonDrags)
{
    TExpressionDef arco = Entry ("arco");
    arco.m_font.m_size = 20;
    arco.m_playback.m_bank = 3;
    ::AddExpression (arco);
    TPlayback technique {};
    technique.m_flags = TPlayback::VELOCITY_FLAG;
    technique.m_velocityType = 1;
    technique.m_velValue = -20;
    technique.m_prgSwitch[0] = 12;
    technique.m_channel = 2;
    Track (0).SetExpressionEvent (2, technique);
    Track (0).SetExpressionEvent (9, technique);

    TExpressionDef dragged;
    CExprRadioBtn::FillDragRecord (Track (0), 2, dragged);
    EXPECT_EQ (dragged.GetName(), "arco");
    EXPECT_EQ (dragged.m_font.m_size, 20);
    EXPECT_EQ (dragged.m_playback.m_bank, 3) << "the bank stays the library's";
    EXPECT_EQ (dragged.m_playback.m_prgChg, 12);
    EXPECT_EQ (dragged.m_playback.m_channelNum, 2);
    EXPECT_EQ (dragged.m_playback.m_velType, 2);
    EXPECT_EQ (dragged.m_playback.GetVelocityAmount(), -20);

    CExprRadioBtn::FillDragRecord (Track (0), 9, dragged);
    EXPECT_EQ (dragged.GetName(), "custom 4");
    EXPECT_EQ (dragged.m_hasText, 1);
    EXPECT_EQ (dragged.m_printText, 1);
    EXPECT_EQ (dragged.m_font.m_id, gTextFont.m_id);
    EXPECT_EQ (dragged.m_playback.m_bank, 0);

    // The button's font: the library's, at most 12 points.
    EXPECT_EQ (Panel().m_techniqueBtns[2].GetFont(), MakeFont ({ arco.m_font.m_id, 12, arco.m_font.m_style, 0 }));

    MakeDragExprFrame();
    gExprDrag = dragged;
    EXPECT_FALSE (DraggedExpression (&Panel()).has_value());
    const auto record = DraggedExpression (gDragExprFrame.get());
    ASSERT_TRUE (record.has_value());
    EXPECT_STREQ (record->text, "custom 4");
    EXPECT_EQ (record->playback.GetVelocityAmount(), -20);
}
