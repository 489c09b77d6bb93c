// The voice table of the inspector's Playback page on a small score: its
// columns, a quick click that edits a cell and a held press that offers the
// values instead, Ctrl that reaches every later voice, the Instrument
// column's right-button menu, and a volume sent to the voice's channel.

#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "support/CCaptureMidi.h"
#include "support/LoopUntil.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "devices/DeviceMenus.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class CVoicePanelTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 1, 1, { { .track = 0, .value = QUARTER_NOTE_INDEX } });
            m_score.m_context.m_track = 0;
            Track().m_numVoices = 8;
            for (int v = 0; v < 8; ++v)
            {
                Track().m_voices[v].channel = static_cast<std::uint8_t> (v);
                Track().m_voices[v].volume = static_cast<std::int8_t> (100 + v);
                Track().m_voices[v].pan = 64;
            }
            m_page = std::make_unique<CTrackInfoPanel>();
            m_page->setSize (300, 640);
            m_page->UpdateFromTrack();
            // On the screen, as a panel that takes clicks is: its cell
            // editor takes the keyboard focus.
            m_page->addToDesktop (0);
            m_page->setVisible (true);
        }

        void TearDown() override
        {
            gToolMenuLinks.showMenu = nullptr;
            m_page.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        CTrack& Track() { return *m_score.GetTrack (0); }
        CVoicePanel& Table() { return m_page->m_voicePanel; }

        // A point inside a column's cell of a voice.
        static juce::Point<int> Cell (int column, int voice)
        {
            return { CVoicePanel::ColumnLeft (column) + 5, CVoicePanel::HEADER_HEIGHT + voice * CVoicePanel::ROW_HEIGHT + 5 };
        }

        void Press (int column, int voice, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            Table().mouseDown (MouseEvents::At (Table(), Cell (column, voice), mods));
        }

        void Release (int column, int voice)
        {
            Table().mouseUp (MouseEvents::At (Table(), Cell (column, voice)));
        }

        CScore m_score;
        std::unique_ptr<CTrackInfoPanel> m_page;
    };
}

// 612 pixels; the columns by x.
TEST_F (CVoicePanelTest, Columns)
{
    EXPECT_EQ (CVoicePanel::TableWidth(), 612);
    for (const auto& [x, column] : { std::pair { 0, 0 }, std::pair { 17, 0 }, std::pair { 18, 1 }, std::pair { 54, 3 },
                                     std::pair { 253, 5 }, std::pair { 470, 8 }, std::pair { 471, 9 }, std::pair { 610, 9 }, std::pair { 611, -1 } })
        EXPECT_EQ (CVoicePanel::ColumnAt (x), column) << "x " << x;
}

// A quick click on "Vol" of voice 2 opens the editor with its volume, and a
// value typed there is stored; held 250 ms the value menu opens instead.
TEST_F (CVoicePanelTest, QuickClickEditsHoldingOffersTheValues)
{
    Press (CVoicePanel::VOL, 1);
    Release (CVoicePanel::VOL, 1);
    ASSERT_TRUE (Table().m_editor.isVisible());
    EXPECT_EQ (Table().m_editor.GetValue(), 101);
    Table().m_editor.setText ("77", juce::sendNotificationSync);
    EXPECT_EQ (Track().m_voices[1].volume, 77);
    EXPECT_EQ (Track().m_voices[2].volume, 102);

    int items = 0;
    gToolMenuLinks.showMenu = [&items] (const juce::PopupMenu& menu) {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ++items;
        return 0;
    };
    Press (CVoicePanel::VOL, 1);
    ASSERT_TRUE (LoopUntil::Holds ([&items] { return items > 0; })) << "the held press opens the menu";
    Release (CVoicePanel::VOL, 1);
    EXPECT_EQ (items, 128) << "the menu of 0-127";
    EXPECT_FALSE (Table().m_editor.isVisible());
    EXPECT_EQ (Track().m_voices[1].volume, 77) << "dismissed: nothing changes";
}

// Ctrl with a value from the "Pan" menu: the pressed voice and every later
// one.
TEST_F (CVoicePanelTest, CtrlPanMenuReachesEveryLaterVoice)
{
    int menus = 0;
    gToolMenuLinks.showMenu = [&menus] (const juce::PopupMenu&) {
        ++menus;
        return 10 + 64 + 1;
    };
    Press (CVoicePanel::PAN, 2, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
    ASSERT_TRUE (LoopUntil::Holds ([&menus] { return menus > 0; })) << "the held press opens the menu";
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (Track().m_voices[v].pan, v < 2 ? 64 : 74) << "voice " << v;
}

// The right button on "Instrument" offers "None" alone, which clears the
// voice's name.
TEST_F (CVoicePanelTest, InstrumentRightClickOffersOnlyNone)
{
    std::strcpy (Track().m_voiceNames[3], "Harp");
    juce::StringArray texts;
    gToolMenuLinks.showMenu = [&texts] (const juce::PopupMenu& menu) {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().text);
        return 1;
    };
    Press (CVoicePanel::INSTRUMENT, 3, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (texts.joinIntoString ("|"), "None");
    EXPECT_EQ (Track().m_voiceNames[3][0], 0);
}

// A volume stored through the editor is sent as controller 7 on the voice's
// channel.
TEST_F (CVoicePanelTest, VolumeIsSentOnTheVoiceChannel)
{
    CCaptureMidi capture;
    Press (CVoicePanel::VOL, 4);
    Release (CVoicePanel::VOL, 4);
    Table().m_editor.setText ("64", juce::sendNotificationSync);
    const auto sent = capture.WithStatus (0xB4);
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.back().bytes.at (1), 7);
    EXPECT_EQ (sent.back().bytes.at (2), 64);
}

// The value menus' columns: "Vol" and "Pan" (128 values) in eight columns,
// "Pitch" (49 values) in three, "Chan" in one; every value still offered
// once, in order.
TEST_F (CVoicePanelTest, ValueMenusColumns)
{
    struct TCase { int column; int items; int columns; };
    for (const TCase c : { TCase { CVoicePanel::VOL, 128, 8 }, TCase { CVoicePanel::PAN, 128, 8 },
                           TCase { CVoicePanel::PITCH, 49, 3 }, TCase { CVoicePanel::CHAN, 16, 1 } })
    {
        const juce::PopupMenu menu = Table().MakeValueMenu (c.column, 0);
        int items = 0;
        int columns = 1;
        int lastId = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            ++items;
            EXPECT_EQ (it.getItem().itemID, lastId + 1) << "column " << c.column;
            lastId = it.getItem().itemID;
            if (it.getItem().shouldBreakAfter)
                ++columns;
        }
        EXPECT_EQ (items, c.items) << "column " << c.column;
        EXPECT_EQ (columns, c.columns) << "column " << c.column;
    }
}

// "Bank" offers the device's banks for the pressed voice (a damaged
// instrument index read as 0 first) and stores the choice on that voice
// alone; "Patch" stores the chosen program on the pressed voice and, with
// Ctrl, on every later voice; a dismissed menu changes nothing.
TEST_F (CVoicePanelTest, BankAndPatchMenus)
{
    for (int v = 0; v < 8; ++v)
        Track().m_voices[v].patchId = 0;
    Track().m_voices[2].libraryIndex = 5000;
    static juce::StringArray firstItems;
    static int answer;
    firstItems.clear();
    gDeviceMenuChooser = [] (const juce::PopupMenu& menu, int) {
        juce::PopupMenu::MenuItemIterator it (menu);
        firstItems.add (it.next() ? it.getItem().text : juce::String());
        return answer;
    };

    answer = 0;
    Press (CVoicePanel::BANK, 2);
    Press (CVoicePanel::PATCH, 2);
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (Track().m_voices[v].patchId, 0) << "dismissed, voice " << v;
    EXPECT_EQ (Track().m_voices[2].libraryIndex, 0);
    EXPECT_EQ (firstItems.joinIntoString ("|"), "None|None");

    answer = 1;   // "None": no bank
    Press (CVoicePanel::BANK, 2);
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ (Track().m_voices[v].patchId >> 8, v == 2 ? -1 : 0) << "bank, voice " << v;

    struct TCase { bool ctrl; int voice; int program; };
    for (const TCase c : { TCase { false, 4, 6 }, TCase { true, 5, 9 } })
    {
        answer = c.program + 1;
        const int before[] = { Track().m_voices[3].patchId & 0xFF, Track().m_voices[4].patchId & 0xFF };
        Press (CVoicePanel::PATCH, c.voice, c.ctrl ? juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier
                                                   : juce::ModifierKeys::leftButtonModifier);
        for (int v = 0; v < 8; ++v)
        {
            const bool reached = v == c.voice || (c.ctrl && v > c.voice);
            if (reached)
            {
                EXPECT_EQ (Track().m_voices[v].patchId & 0xFF, c.program) << "ctrl " << c.ctrl << " voice " << v;
            }
        }
        EXPECT_EQ (Track().m_voices[3].patchId & 0xFF, before[0]) << "an earlier voice keeps its program";
        if (c.ctrl)
        {
            EXPECT_EQ (Track().m_voices[4].patchId & 0xFF, before[1]) << "an earlier voice keeps its program";
        }
    }
    gDeviceMenuChooser = nullptr;
}
