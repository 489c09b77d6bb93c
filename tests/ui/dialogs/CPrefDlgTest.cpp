// The preferences dialog: its size and pages, controls that write their
// field at once, the menus, and "Cancel" putting the whole record back;
// the sync output chosen from the engine's ports through the program's
// own links.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/CPrefsDocument.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "support/FakeAudioSystem.h"
#include "support/LoopUntil.h"
#include "support/TestAudioEngine.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CColorPicker.h"
#include "ui/dialogs/CPrefDlg.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
    class CPrefDlgTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("prefdlg"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            gPrefs.InitResourcePaths();
            gPrefs.SetThemeColours();
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The item texts of a menu, in order.
        static juce::StringArray ItemTexts (const juce::PopupMenu& menu)
        {
            juce::StringArray texts;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                texts.add (it.getItem().text);
            return texts;
        }

        // The ticked item's id, 0 when none.
        static int TickedId (const juce::PopupMenu& menu)
        {
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().isTicked)
                    return it.getItem().itemID;
            return 0;
        }
    };
}

// 740 x 450, centred on the display's usable area; four tabs in order; the
// remembered tab opens; every control starts inside its page and no row
// is cut off at the bottom.
TEST_F (CPrefDlgTest, SizeTabsAndPages)
{
    gPrefsTab = 2;
    CPrefDlg dialog;
    EXPECT_EQ (dialog.m_frame.getWidth(), 740 + 20);    // the frame's border round the 740 x 450 content
    EXPECT_EQ (dialog.m_frame.getHeight(), 450 + 50);
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_EQ (dialog.m_frame.getBounds().getCentre().x, area.getCentreX());
    EXPECT_EQ (dialog.m_pTabs->getTabNames(), juce::StringArray ({ "General", "Playback", "Record", "Colors" }));
    EXPECT_EQ (dialog.m_pTabs->getCurrentTabIndex(), 2);
    EXPECT_EQ (dialog.m_pTabs->getBounds(), juce::Rectangle<int> (16, 10, 600, 430));

    for (auto* page : { static_cast<juce::Component*> (&dialog.m_general), static_cast<juce::Component*> (&dialog.m_playback),
                        static_cast<juce::Component*> (&dialog.m_record), static_cast<juce::Component*> (&dialog.m_colors) })
        for (auto* child : page->getChildren())
            EXPECT_TRUE (child->getX() < page->getWidth() && child->getBottom() <= page->getHeight())
                << child->getName() << " " << child->getBounds().toString() << " in " << page->getLocalBounds().toString();

    EXPECT_EQ (dialog.m_generalChecks[0].getBounds(), juce::Rectangle<int> (16, 106, 270, 16));
    EXPECT_EQ (dialog.m_generalChecks[17].getBounds(), juce::Rectangle<int> (350, 266, 350, 16));
    EXPECT_EQ (dialog.m_filterKinds[6].getButtonText(), "Mod Wheel (1)");
    EXPECT_EQ (dialog.m_filterKinds[13].getButtonText(), "Portamento Pedal (65)");
}

// Check boxes, radio rows, numbers and the opacity write gPrefs at once;
// "Cancel" puts the record back whole, theme colours included.
TEST_F (CPrefDlgTest, ControlsWriteAtOnceAndCancelRestores)
{
    gPrefs.m_themeIndex = 3;
    gPrefs.SetThemeColours();
    const TPrefs before = gPrefs;
    int repaints = 0;
    gPrefDialogLinks.repaintMainWindow = [&] { ++repaints; };

    CPrefDlg dialog;
    EXPECT_FALSE (dialog.m_themes[0].getToggleState());
    EXPECT_FALSE (dialog.m_themes[1].getToggleState());

    dialog.m_themes[0].triggerClick();
    dialog.m_generalChecks[0].triggerClick();       // "Drag notes chromatically"
    dialog.m_middleC[2].triggerClick();
    dialog.m_filterType[1].triggerClick();
    dialog.m_filterKinds[2].triggerClick();          // "Pitch Bends"
    dialog.m_saveMinutes.setText ("12", juce::sendNotificationSync);
    dialog.m_opacity.setValue (1.0, juce::sendNotificationSync);
    ASSERT_TRUE (LoopUntil::MessagesDelivered());

    EXPECT_EQ (gPrefs.m_themeIndex, 0);
    EXPECT_TRUE (dialog.m_themes[0].getToggleState());
    EXPECT_EQ (gPrefs.m_theme.accentC, 0xff30abd3u);
    EXPECT_EQ (gPrefs.m_theme.dlgBackC, 0xff505a6bu);
    EXPECT_TRUE (gPrefs.m_dragChromatic);
    EXPECT_EQ (gPrefs.m_middleC, 2);
    EXPECT_FALSE (dialog.m_middleC[1].getToggleState());
    EXPECT_EQ (gPrefs.m_filterType, 1);
    EXPECT_TRUE (gPrefs.m_filterPitchBend);
    EXPECT_EQ (gPrefs.m_saveMinutes, 12);
    EXPECT_GT (repaints, 0);

    dialog.m_cancel.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (gPrefs.m_themeIndex, 3);
    EXPECT_EQ (std::memcmp (&gPrefs.m_theme, &before.m_theme, sizeof (TTheme)), 0);
    EXPECT_FALSE (gPrefs.m_dragChromatic);
    EXPECT_EQ (gPrefs.m_middleC, before.m_middleC);
    EXPECT_EQ (gPrefs.m_saveMinutes, before.m_saveMinutes);
    EXPECT_EQ (gPrefs.m_dialogOpacity, before.m_dialogOpacity);
    EXPECT_EQ (gPrefs.m_musicFolder, before.m_musicFolder);
    TPrefs restored = gPrefs, original = before;
    EXPECT_EQ (CPrefsDocument::Write (restored)->toString(), CPrefsDocument::Write (original)->toString());
}

// The note-name menu offers the three kinds; the language menu English and
// the languages found in the folder's order (a name that begins with a
// language counts); a choice changes the button, not the language in use.
TEST_F (CPrefDlgTest, NoteTypeAndLanguageMenus)
{
    const auto folder = GetSharedDataFolder ("Resources/Languages");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    for (const char* name : { "Chinese-Simplified.txt", "Japanese.txt", "French (Canada).txt", "Klingon.txt", "German.doc" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("language: x\n"));

    CPrefDlg dialog;
    EXPECT_EQ (ItemTexts (dialog.NoteTypeMenu()), juce::StringArray ({ "Standard", "B=H", "Solfege" }));
    EXPECT_EQ (TickedId (dialog.NoteTypeMenu()), 1);
    dialog.ChooseNoteType (2);
    EXPECT_EQ (gPrefs.m_noteNameType, 1);
    EXPECT_EQ (dialog.m_noteType.getButtonText(), "B=H");
    EXPECT_EQ (TickedId (dialog.NoteTypeMenu()), 2);

    juce::StringArray expected { "English" };
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.txt"))
    {
        const auto name = file.getFileNameWithoutExtension();
        if (name != "Klingon")
            expected.add (name.startsWith ("French") ? "French" : name);
    }
    EXPECT_EQ (ItemTexts (dialog.LanguageMenu()), expected);
    EXPECT_EQ (TickedId (dialog.LanguageMenu()), 1);

    dialog.ChooseLanguage (5);
    EXPECT_EQ (gPrefs.m_language, 4);
    EXPECT_EQ (dialog.m_language.getButtonText(), "Japanese");
    EXPECT_EQ (gLanguage, 0);
    EXPECT_EQ (TickedId (dialog.LanguageMenu()), 5);
}

// The sync menu: "None" clears the output, a port sets it by name, no
// answer keeps it; "Browse" sets a folder only when one is chosen; "Done"
// lays out and remembers the tab.
TEST_F (CPrefDlgTest, SyncFoldersAndDone)
{
    int answer = 3;
    juce::File chosen;
    int layouts = 0;
    gPrefDialogLinks.showPortMenu = [&] (juce::Component&) { return answer; };
    gPrefDialogLinks.portName = [] (int port) { return "Port " + juce::String (port); };
    gPrefDialogLinks.chooseFolder = [&] (const juce::String&, const juce::File&) { return chosen; };
    gPrefDialogLinks.applyLayout = [&] { ++layouts; };

    CPrefDlg dialog;
    EXPECT_EQ (dialog.m_syncPort.getButtonText(), "None");
    dialog.m_syncPort.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (gPrefs.m_syncPort, 3);
    EXPECT_EQ (gPrefs.m_syncDevice, "Port 3");
    EXPECT_EQ (dialog.m_syncPort.getButtonText(), "Port 3");
    dialog.ChooseSyncPort (-1);
    EXPECT_EQ (gPrefs.m_syncPort, 3);
    dialog.ChooseSyncPort (10000);
    EXPECT_EQ (gPrefs.m_syncPort, -1);
    EXPECT_TRUE (gPrefs.m_syncDevice.isEmpty());
    EXPECT_EQ (dialog.m_syncPort.getButtonText(), "None");

    const auto folder = gPrefs.m_autoSaveFolder;
    dialog.m_browseAutoSave.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (gPrefs.m_autoSaveFolder, folder);
    chosen = juce::File ("/tmp/saves");
    dialog.m_browseAutoSave.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (gPrefs.m_autoSaveFolder, "/tmp/saves");
    EXPECT_EQ (dialog.m_autoSaveFolder.getText(), "/tmp/saves");

    dialog.m_pTabs->setCurrentTabIndex (3);
    dialog.m_done.triggerClick();
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (layouts, 1);
    EXPECT_EQ (gPrefsTab, 3);
    EXPECT_EQ (gPrefs.m_autoSaveFolder, "/tmp/saves");
}

namespace
{
    // Presses a menu item of the pop-up menu shown modally, found by its
    // text through the menu's accessibility, as a screen reader would;
    // dismisses the menu when the item never shows.
    class CMenuItemPresser : public juce::Timer
    {
    public:
        explicit CMenuItemPresser (const juce::String& text) : m_text (text) { startTimer (50); }

        void timerCallback() override
        {
            // Fifty seconds, by the clock: a loaded machine fires fewer
            // ticks, and a cold one of two cores is slow to show the menu.
            if (juce::Time::getMillisecondCounter() - m_started > 50000)
            {
                stopTimer();
                juce::PopupMenu::dismissAllActiveMenus();
                return;
            }
            auto* menu = juce::Component::getCurrentlyModalComponent();
            auto* handler = menu != nullptr ? menu->getAccessibilityHandler() : nullptr;
            if (handler == nullptr)
                return;
            for (auto* item : handler->getChildren())
                if (item->getTitle() == m_text && item->getActions().invoke (juce::AccessibilityActionType::press))
                {
                    pressed = true;
                    stopTimer();
                    return;
                }
        }

        bool pressed = false;

    private:
        juce::String m_text;
        juce::uint32 m_started = juce::Time::getMillisecondCounter();
    };
}

// As the program installs them, the sync button's menu lists the MIDI
// outputs and the chosen one's name becomes the sync device; a page built
// later names the stored port by the engine's port name.
TEST_F (CPrefDlgTest, SyncPortFromTheEnginesOutputs)
{
    FakeAudioSystem system (juce::StringArray ({ "Desk Synth", "Out B" }));
    TestAudioEngine::Start (system, "prefdlg-ports", false);
    gPrefs.InitResourcePaths();
    gPrefs.SetThemeColours();
    constexpr int OUT_B = 3;
    ASSERT_EQ (gAudioEngine->GetPortNames()[OUT_B], "Out B");

    CPrefDlg dialog;
    dialog.m_frame.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    dialog.m_frame.setVisible (true);
    dialog.m_frame.toFront (true);
    // A menu closes itself while its program holds no window of the input
    // focus; the window takes it once the server has mapped it, which a
    // loaded machine does late (a person would click into it first).
    LoopUntil::Holds ([&dialog] {
        auto* peer = dialog.m_frame.getPeer();
        if (peer != nullptr && ! peer->isFocused())
            peer->grabFocus();
        return peer != nullptr && peer->isFocused();
    });
    ASSERT_TRUE (dialog.m_frame.getPeer() != nullptr && dialog.m_frame.getPeer()->isFocused());
    CMenuItemPresser presser ("Out B");
    // The click arrives as a message and the menu shows modally; a loaded
    // machine may take longer than one short round for either, and a menu
    // that closed itself unanswered (the window lost the input focus a
    // moment) is opened again, as a person would click again.
    for (int attempt = 0; attempt < 4 && ! presser.pressed && presser.isTimerRunning(); ++attempt)
    {
        dialog.m_syncPort.triggerClick();
        bool seen = false;
        LoopUntil::Holds ([&presser, &seen] {
            const bool open = juce::Component::getCurrentlyModalComponent() != nullptr;
            const bool closed = seen && ! open;
            seen = seen || open;
            return presser.pressed || closed || ! presser.isTimerRunning();
        });
    }
    EXPECT_TRUE (presser.pressed);
    EXPECT_EQ (gPrefs.m_syncPort, OUT_B);
    EXPECT_EQ (gPrefs.m_syncDevice, "Out B");
    EXPECT_EQ (dialog.m_syncPort.getButtonText(), "Out B");
    dialog.m_frame.removeFromDesktop();

    gPrefs.m_syncDevice.clear();
    CPrefDlg again;
    EXPECT_EQ (again.m_syncPort.getButtonText(), "Out B");
}

// A click on a voice swatch opens "Set Color" below it: a colour chosen
// there becomes the voice's colour; Escape or Cancel leaves it; a click
// between the swatches opens nothing.
TEST_F (CPrefDlgTest, VoiceSwatchOpensThePickerBelowIt)
{
    juce::Component window;
    window.setBounds (100, 100, 400, 300);
    window.addToDesktop (0);
    window.setVisible (true);
    CPrefDlg::CColorPane pane;
    window.addAndMakeVisible (pane);
    pane.setBounds (10, 10, 280, 180);
    (void) pane.createComponentSnapshot (pane.getLocalBounds());   // the swatches are placed by painting

    gPrefs.m_voiceColors[5] = 3;
    struct TCase { const char* what; std::function<void (CColorPicker&, juce::Component&)> answer; int expected; };
    const TCase cases[] = {
        { "a colour chosen", [] (CColorPicker& picker, juce::Component&) { picker.m_selected = 17; picker.buttonClicked (&picker.m_done); }, 17 },
        { "Cancel", [] (CColorPicker& picker, juce::Component&) { picker.m_selected = 40; picker.buttonClicked (&picker.m_cancel); }, 17 },
        { "Escape", [] (CColorPicker& picker, juce::Component& box) { picker.m_selected = 40; box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, 17 },
    };
    for (const auto& c : cases)
    {
        juce::String title;
        juce::Timer::callAfterDelay (60, [&c, &title] {
            auto* modal = juce::Component::getCurrentlyModalComponent();
            for (int i = 0; modal != nullptr && i < modal->getNumChildComponents(); ++i)
                if (auto* picker = dynamic_cast<CColorPicker*> (modal->getChildComponent (i)))
                {
                    title = picker->getName();
                    c.answer (*picker, *modal);
                    return;
                }
            if (modal != nullptr)
                modal->exitModalState (0);
            ADD_FAILURE() << "no picker";
        });
        // Swatch 5 is the second of the lower row: (70, 100, 60, 60).
        const juce::Point<float> at (100.0f, 130.0f);
        pane.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                        &pane, &pane, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false));
        EXPECT_EQ (title, "Set Color") << c.what;
        EXPECT_EQ (gPrefs.m_voiceColors[5], c.expected) << c.what;
    }
    EXPECT_EQ (pane.m_swatches[5], juce::Rectangle<int> (70, 100, 60, 60));
}
