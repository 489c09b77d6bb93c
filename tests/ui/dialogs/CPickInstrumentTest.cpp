// The instrument picker and its browser under Xvfb on a fake studio (named
// ports and definition files written by the test): where a request starts,
// the voice form, the output and library menus (answered through their
// links), the options handed back, the keys; the browser's columns, their
// cascade and widths, a patch chosen at a level, a double click, a group
// longer than any fixed column, and a picture of three columns.

#include "audio/PluginMenus.h"
#include "devices/DeviceLookupFixture.h"
#include "devices/DevicePatchLookups.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "ui/dialogs/CPickInstrument.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CLibraryPanel.h"

namespace
{
    // A definition of two menus and a top-level patch: "Strings" holds a
    // patch of its own and the submenus "Solo" (a section "Bowed" with a
    // group "Violins" of two patches) and "Tutti" (one patch); "Winds"
    // holds only "Flute".
    const char* const kOrchestra =
        "<Instruments>"
        "<Instrument name=\"Top Patch\" soundID=\"keyboard.piano\"/>"
        "<Menu name=\"Strings\"><Instrument name=\"Loose\" soundID=\"strings.loose\"/>"
        "<SubMenu name=\"Solo\"><Section name=\"Bowed\"><Group name=\"Violins\">"
        "<Instrument name=\"Violin\" soundID=\"strings.violin\"/><Instrument name=\"Viola\" soundID=\"strings.viola\"/>"
        "</Group></Section></SubMenu>"
        "<SubMenu name=\"Tutti\"><Instrument name=\"Strings Tutti\" soundID=\"strings.tutti\"/></SubMenu></Menu>"
        "<Menu name=\"Winds\"><Instrument name=\"Flute\" soundID=\"wind.flutes.flute\"/></Menu>"
        "</Instruments>";

    class CPickInstrumentTest : public DeviceLookupFixture
    {
    protected:
        void SetUp() override
        {
            DeviceLookupFixture::SetUp();
            ResetPickInstrumentGlobals();
        }

        void TearDown() override
        {
            ResetPickInstrumentGlobals();
            DeviceLookupFixture::TearDown();
        }

        // A request for the whole track on a port.
        static TPickInstrumentInfo Request (int port, int voice = -1)
        {
            TPickInstrumentInfo request;
            request.m_device = port;
            request.m_voice = voice;
            return request;
        }

        // The texts of a browser column's rows.
        static juce::StringArray Texts (const CBrowsePane& browser, int column)
        {
            juce::StringArray texts;
            for (const auto& row : browser.m_columns[static_cast<size_t> (column)].rows)
                texts.add (row.text);
            return texts;
        }

        // The user selects a row of a column's list.
        static void Choose (CPickInstrument& picker, int column, int row)
        {
            picker.m_browser.m_lists[static_cast<size_t> (column)].selectRow (row);
        }

        CFontTestSetup m_fonts;
    };
}

// Where requests start and what the picker shows before anything is chosen.
TEST_F (CPickInstrumentTest, StartStates)
{
    Define ("orchestra", "Out B", kOrchestra);

    // No port, no previous run, no sampler plug-in: port -1, "None" in
    // italic, no library, the browser's empty-state message.
    {
        CPickInstrument picker (Request (-1), {}, false);
        EXPECT_EQ (gPickInstrument, &picker);
        EXPECT_EQ (picker.m_port, -1);
        EXPECT_EQ (picker.m_deviceIndex, -1);
        EXPECT_EQ (picker.m_deviceText.m_text, "None");
        EXPECT_EQ (picker.m_deviceText.m_fontStyle, 2);
        EXPECT_EQ (picker.m_libraryButton.getButtonText(), "None");
        EXPECT_EQ (picker.m_browser.m_columnCount, 0);
        EXPECT_EQ (CBrowsePane::EmptyMessage(), "There was no definition file found!");
        EXPECT_EQ (picker.m_kind, CPickInstrument::KIND_MIDI);
        EXPECT_EQ (picker.m_frame.getHeight(), 488 + 50);
        EXPECT_EQ (picker.m_frame.getWidth(), 876);
    }
    EXPECT_EQ (gPickInstrument, nullptr) << "the pointer does not outlive the picker";
    EXPECT_EQ (gLastPickerPort, -1);

    // A port: its name plain, its definition as the library, the kind of
    // its range; the next request without a port starts on it.
    {
        CPickInstrument picker (Request (kOutB), {}, true);
        EXPECT_EQ (picker.m_deviceText.m_text, "Out B");
        EXPECT_EQ (picker.m_deviceText.m_fontStyle, 0);
        EXPECT_EQ (picker.m_libraryButton.getButtonText(), "orchestra");
        EXPECT_EQ (picker.m_frame.getHeight(), 508 + 50);
        EXPECT_EQ (picker.m_browser.getY(), 150);
        EXPECT_TRUE (picker.m_insertBelow.isVisible());
        EXPECT_FALSE (picker.m_loadInstrument.isEnabled()) << "loading is for software instruments";
        EXPECT_TRUE (picker.m_outputButtons[0].getToggleState());
    }
    EXPECT_EQ (gLastPickerPort, kOutB);
    CPickInstrument again (Request (-1), {}, false);
    EXPECT_EQ (again.m_port, kOutB);
    EXPECT_EQ (again.m_browser.getY(), 130);

    CPickInstrument software (Request (kKontakt), {}, false);
    EXPECT_EQ (software.m_kind, CPickInstrument::KIND_SOFTWARE);
    EXPECT_TRUE (software.m_loadInstrument.isEnabled());
    EXPECT_TRUE (software.m_outputButtons[2].getToggleState());
    EXPECT_FALSE (software.m_outputButtons[0].getToggleState());
}

// A request for a voice shows only the title line and the browser, is 32
// pixels lower, and hands back all four options off.
TEST_F (CPickInstrumentTest, AVoiceRequestShowsOnlyTheTitleAndTheBrowser)
{
    Define ("orchestra", "Out B", kOrchestra);
    gInsertBelowTrack = true;
    auto request = Request (kOutB, 2);
    int result = -1;
    juce::String title;
    int frameHeight = 0;
    bool anyControl = true;
    juce::Timer::callAfterDelay (30, [&] {
        ASSERT_NE (gPickInstrument, nullptr);
        CPickInstrument& picker = *gPickInstrument;
        title = picker.m_titleLabel.getText();
        frameHeight = picker.m_frame.getHeight();
        anyControl = picker.m_optionsBox.isVisible() || picker.m_outputButtons[0].isVisible() || picker.m_libraryButton.isVisible()
                  || picker.m_deviceText.isVisible() || picker.m_useDefinition.isVisible();
        EXPECT_EQ (picker.m_browser.getBounds(), juce::Rectangle<int> (4, 70, 850, 360));
        picker.buttonClicked (&picker.m_done);
    });
    result = RunPickInstrument (request, {}, "Choose Instrument", std::nullopt);
    EXPECT_EQ (result, 1);
    EXPECT_EQ (title, "Choose instrument for Out B-Voice 3");
    EXPECT_EQ (frameHeight, 456 + 50);
    EXPECT_FALSE (anyControl);
    EXPECT_EQ (request.m_device, kOutB);
    EXPECT_EQ (request.m_changed, 0);
    EXPECT_EQ (request.m_changeDevice, 0);
    EXPECT_EQ (request.m_loadFlags, 0);
    EXPECT_EQ (request.m_insertAfter, 0);
    EXPECT_FALSE (gInsertBelowTrack) << "Done without the insert option stores false";
}

// The output menus: a choice becomes the port with its remembered library;
// "None" gives port and library -1 and a load flag of false although the
// box is ticked; a dismissed menu puts the previous button back.
TEST_F (CPickInstrumentTest, OutputMenus)
{
    Define ("orchestra", "Out B", kOrchestra);
    Define ("second", "Out B", "<Instruments><Instrument name=\"Other\"/></Instruments>");
    Define ("aria", "ARIA Player", "");
    CLibraryPanel library;
    library.SetRememberedLibrary (kOutB, 1);

    CPickInstrument picker (Request (kKontakt), {}, true);
    ASSERT_EQ (picker.m_kind, CPickInstrument::KIND_SOFTWARE);

    struct TCase
    {
        const char* what;
        int button;
        int menuId;
        int port;
        int library;
        int kind;
        bool loadEnabled;
    };
    const TCase cases[] = {
        { "a MIDI port takes its remembered library", 0, kOutB + 1, kOutB, 1, 0, false },
        { "a dismissed menu keeps port and button", 2, 0, kOutB, 1, 0, false },
        { "a sampler plug-in enables loading", 2, 2004 + 1, 2004, 0, 2, true },
        { "ARIA keeps loading enabled whatever the kind", 0, 2004 + 1, 2004, 0, 0, true },
        { "Vienna's host disables loading", 2, kVienna + 1, kVienna, 0, 2, false },
        { "None", 0, 10001, -1, -1, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The menu answers with an id: port + 1, 10001 "None", 0 dismissed.
        gPluginMenuLinks.showMenu = [&c] (const juce::PopupMenu&, juce::Component*) { return c.menuId; };
        picker.m_loadInstrument.setToggleState (true, juce::dontSendNotification);
        picker.buttonClicked (&picker.m_outputButtons[c.button]);
        EXPECT_EQ (picker.m_port, c.port);
        EXPECT_EQ (picker.m_deviceIndex, c.library);
        EXPECT_EQ (picker.m_kind, c.kind);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (picker.m_outputButtons[i].getToggleState(), i == c.kind);
        EXPECT_EQ (picker.m_loadInstrument.isEnabled(), c.loadEnabled);
        TPickInstrumentInfo result;
        picker.GetResult (result);
        EXPECT_EQ (result.m_device, c.port);
        EXPECT_EQ (result.m_libraryIndex, c.library);
        EXPECT_EQ (result.m_loadFlags != 0, c.loadEnabled);
        EXPECT_EQ (result.m_changed, 1);
        EXPECT_EQ (result.m_changeDevice, 1);
    }
    EXPECT_EQ (picker.m_deviceText.m_text, "None");
    EXPECT_EQ (picker.m_deviceText.m_fontStyle, 2);
}

// The library menu: "None" (10000) and the port's definitions from 1; a
// choice is remembered for the port, a dismissal changes nothing.
TEST_F (CPickInstrumentTest, LibraryMenu)
{
    Define ("orchestra", "Out B", kOrchestra);
    Define ("second", "Out B", "<Instruments><Instrument name=\"Other\"/></Instruments>");
    CLibraryPanel library;
    CPickInstrument picker (Request (kOutB), {}, false);
    juce::StringArray items;
    int answer = 3;
    gToolMenuLinks.showMenu = [&] (const juce::PopupMenu& menu) {
        items.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text + "=" + juce::String (it.getItem().itemID));
        return answer;
    };
    const juce::String second = GetDeviceDefName (kOutB, 1);

    answer = 2;
    picker.buttonClicked (&picker.m_libraryButton);
    EXPECT_EQ (items, (juce::StringArray { "None=10000", "-", GetDeviceDefName (kOutB, 0) + "=1", second + "=2" }));
    EXPECT_EQ (picker.m_deviceIndex, 1);
    EXPECT_EQ (picker.m_libraryButton.getButtonText(), second);
    EXPECT_EQ (library.GetRememberedLibrary (kOutB), 1);

    answer = 0;
    picker.buttonClicked (&picker.m_libraryButton);
    EXPECT_EQ (picker.m_deviceIndex, 1);

    answer = 10000;
    picker.buttonClicked (&picker.m_libraryButton);
    EXPECT_EQ (picker.m_libraryButton.getButtonText(), "None");
    EXPECT_EQ (picker.m_libraryButton.m_fontStyle, juce::Font::italic);
    EXPECT_EQ (picker.m_deviceIndex, -1);
    EXPECT_EQ (library.GetRememberedLibrary (kOutB), -1);
    EXPECT_EQ (picker.m_browser.m_columnCount, 0);
}

// Done stores the insert option; Return ends with 1 and Escape with 0
// without that bookkeeping; Cancel hands nothing back.
TEST_F (CPickInstrumentTest, EndingThePicker)
{
    Define ("orchestra", "Out B", kOrchestra);
    struct TCase
    {
        const char* what;
        std::function<void (CPickInstrument&)> end;
        int result;
        bool storedInsert;
    };
    const TCase cases[] = {
        { "Done", [] (CPickInstrument& p) { p.buttonClicked (&p.m_done); }, 1, true },
        { "Return", [] (CPickInstrument& p) { p.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }, 1, false },
        { "Escape", [] (CPickInstrument& p) { p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, 0, false },
        { "Cancel", [] (CPickInstrument& p) { p.buttonClicked (&p.m_cancel); }, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        gInsertBelowTrack = false;
        auto request = Request (kOutB);
        request.m_instrument = 77;
        bool shiftReturnTaken = false;
        juce::Timer::callAfterDelay (30, [&] {
            ASSERT_NE (gPickInstrument, nullptr);
            CPickInstrument& picker = *gPickInstrument;
            picker.m_insertBelow.setToggleState (true, juce::dontSendNotification);
            shiftReturnTaken = picker.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0));
            c.end (picker);
        });
        EXPECT_EQ (RunPickInstrument (request, {}, "Insert Instrument", juce::Point<int> (300, 300)), c.result);
        EXPECT_TRUE (shiftReturnTaken);
        EXPECT_EQ (gInsertBelowTrack, c.storedInsert);
        EXPECT_EQ (request.m_instrument, c.result == 1 ? -1 : 77);
        EXPECT_EQ (request.m_insertAfter, c.result == 1 ? 1 : 0);
    }
}

// The library for a port without a remembered one: the Kontakt library on
// "Kontakt 5" whatever its 64-bit marks, the Vienna library on a Vienna
// port, none on anything else.
TEST_F (CPickInstrumentTest, DefaultDeviceForPort)
{
    // The sampler's plain name carries blanks around it; its descriptive
    // name, under which its definitions are filed, does not.
    gDevicePortLinks.getInstrumentPluginName = [] (int index, bool descriptive) -> juce::String {
        if (index == 0)
            return descriptive ? "Kontakt 5 VST_x64" : " Kontakt 5 VST_x64 ";
        if (index == 1)
            return "Vienna Ensemble";
        if (index == 2)
            return "Kontakt 6";
        return {};
    };
    Define ("Kontakt Factory Library", "Kontakt 5 VST_x64", "");
    Define ("Vienna Instruments", "Vienna Ensemble", "");
    const int kontakt = DefaultDeviceForPort (kFirstPluginPort);
    ASSERT_GE (kontakt, 0);
    EXPECT_EQ (GetDeviceDefName (kFirstPluginPort, kontakt), "Kontakt Factory Library");
    const int vienna = DefaultDeviceForPort (kFirstPluginPort + 1);
    ASSERT_GE (vienna, 0);
    EXPECT_EQ (GetDeviceDefName (kFirstPluginPort + 1, vienna), "Vienna Instruments");
    EXPECT_EQ (DefaultDeviceForPort (kFirstPluginPort + 2), -1);
    EXPECT_EQ (DefaultDeviceForPort (kOutB), -1);
    EXPECT_EQ (DefaultDeviceForPort (-1), -1);
}

// The browser's columns on a nested definition: the first rebuild's
// selection of the menu cascades to the first submenu, section and group;
// a menu without submenus shows only its patches; three columns share the
// inner width; a patch chosen in column 1 clears the submenu.
TEST_F (CPickInstrumentTest, BrowserColumns)
{
    Define ("orchestra", "Out B", kOrchestra);
    CPickInstrument picker (Request (kOutB), {}, false);
    CBrowsePane& browser = picker.m_browser;
    ASSERT_EQ (browser.m_columnCount, 5);
    EXPECT_EQ (Texts (browser, 0), (juce::StringArray { "Strings", "Winds", "Top Patch" }));
    EXPECT_EQ (Texts (browser, 1), (juce::StringArray { "Solo", "Tutti", "Loose" }));
    EXPECT_EQ (Texts (browser, 2), (juce::StringArray { "Bowed" }));
    EXPECT_EQ (Texts (browser, 3), (juce::StringArray { "Violins" }));
    EXPECT_EQ (Texts (browser, 4), (juce::StringArray { "Violin", "Viola" }));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ (browser.m_columns[static_cast<size_t> (c)].selectedRow, 0) << c;
    EXPECT_EQ (browser.m_columns[4].selectedRow, -1) << "the group does not hold the picker's patch";
    EXPECT_EQ (browser.m_lists[0].m_tags, (std::vector<int> { -1, -1, 0 }));

    // While a selection is being applied, a list's own selection is not a
    // new choice.
    gBrowseSelecting = true;
    Choose (picker, 0, 1);
    gBrowseSelecting = false;
    EXPECT_EQ (picker.m_menu, 0);
    EXPECT_EQ (browser.m_columnCount, 5);
    browser.m_lists[0].selectRow (0);

    Choose (picker, 0, 1);   // "Winds": no submenus
    EXPECT_EQ (browser.m_columnCount, 2);
    EXPECT_EQ (Texts (browser, 1), (juce::StringArray { "Flute" }));
    EXPECT_EQ (picker.m_subMenu, -1);
    EXPECT_FALSE (browser.m_lists[2].isVisible());

    Choose (picker, 0, 0);   // "Strings" again
    Choose (picker, 1, 1);   // "Tutti": three columns
    ASSERT_EQ (browser.m_columnCount, 3);
    EXPECT_EQ (Texts (browser, 2), (juce::StringArray { "Strings Tutti" }));
    const int share = (850 - 6) / 3;
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ (browser.ColumnRect (c), juce::Rectangle<int> (3 + c * share, 3, share - 1, 360 - 6)) << c;
        EXPECT_EQ (browser.m_lists[static_cast<size_t> (c)].getBounds(), browser.ColumnRect (c).reduced (4)) << c;
    }

    Choose (picker, 1, 2);   // the patch "Loose" at the menu's level
    EXPECT_EQ (picker.m_patch, 1);
    EXPECT_EQ (picker.m_subMenu, -1);
    EXPECT_EQ (browser.m_columnCount, 3) << "the columns to the right stay until the next rebuild";

    Choose (picker, 2, 0);   // a patch row of column 2
    EXPECT_EQ (picker.m_patch, 4);
}

// Without menus the patches fill one column; a port without a definition
// shows the empty-state message.
TEST_F (CPickInstrumentTest, FlatDefinitionAndNoDefinition)
{
    Define ("flat", "Out B", "<Instruments><Instrument name=\"A\"/><Instrument name=\"B\"/></Instruments>");
    {
        CPickInstrument picker (Request (kOutB), "B", false);
        ASSERT_EQ (picker.m_browser.m_columnCount, 1);
        EXPECT_EQ (Texts (picker.m_browser, 0), (juce::StringArray { "A", "B" }));
        EXPECT_EQ (picker.m_menu, -1);
        Choose (picker, 0, 1);
        EXPECT_EQ (picker.m_patch, 1);
    }
    ASSERT_EQ (CountDevicesForPort (kLonely), 0);
    CPickInstrument picker (Request (kLonely), {}, false);
    EXPECT_EQ (picker.m_browser.m_columnCount, 0);
    EXPECT_FALSE (picker.m_browser.m_lists[0].isVisible());
}

// Opening on a patch in the second submenu of its menu: the first
// rebuild's menu selection acts as a click, so the first submenu shows
// while the patch stays the picker's and is handed back.
TEST_F (CPickInstrumentTest, OpeningOnAPatchInALaterSubmenu)
{
    Define ("orchestra", "Out B", kOrchestra);
    CPickInstrument picker (Request (kOutB), "Strings Tutti", false);
    EXPECT_EQ (picker.m_patch, 4);
    EXPECT_EQ (picker.m_subMenu, 0);
    EXPECT_EQ (Texts (picker.m_browser, 2), (juce::StringArray { "Bowed" }));
    TPickInstrumentInfo result;
    picker.GetResult (result);
    EXPECT_EQ (result.m_instrument, 4);
}

// A double click on a patch row chooses it and ends the picker with 1.
TEST_F (CPickInstrumentTest, DoubleClickEndsWithThePatch)
{
    Define ("orchestra", "Out B", kOrchestra);
    auto request = Request (kOutB);
    juce::Timer::callAfterDelay (30, [] {
        ASSERT_NE (gPickInstrument, nullptr);
        CPanelListBox& list = gPickInstrument->m_browser.m_lists[4];
        list.selectRow (1);
        list.listBoxItemDoubleClicked (1, MouseEvents::At (list, { 10, 20 }, {}, 2));
    });
    EXPECT_EQ (RunPickInstrument (request, {}, "Choose Instrument", std::nullopt), 1);
    EXPECT_EQ (request.m_instrument, 3);
    EXPECT_EQ (request.m_device, kOutB);
}

// A group of 300 patches and a menu of 300 entries are listed whole; the
// picker's patch far down is the selected row.
TEST_F (CPickInstrumentTest, LongLevelsAreListedWhole)
{
    std::string body = "<Instruments><Menu name=\"Big\"><SubMenu name=\"S\"><Section name=\"C\"><Group name=\"G\">";
    for (int i = 0; i < 300; ++i)
        body += "<Instrument name=\"P" + std::to_string (i) + "\" soundID=\"big.p" + std::to_string (i) + "\"/>";
    body += "</Group></Section></SubMenu></Menu>";
    for (int i = 0; i < 300; ++i)
        body += "<Menu name=\"M" + std::to_string (i) + "\"><Instrument name=\"Q" + std::to_string (i) + "\"/></Menu>";
    body += "</Instruments>";
    Define ("big", "Out B", body);

    CPickInstrument picker (Request (kOutB), "P299", false);
    CBrowsePane& browser = picker.m_browser;
    ASSERT_EQ (browser.m_columnCount, 5);
    EXPECT_EQ (browser.m_columns[0].RowCount(), 301);
    EXPECT_EQ (browser.m_lists[0].getNumRows(), 301);
    EXPECT_EQ (Texts (browser, 0)[300], "M299");
    EXPECT_EQ (browser.m_columns[4].RowCount(), 300);
    EXPECT_EQ (browser.m_instrumentCount, 300);
    EXPECT_EQ (Texts (browser, 4)[299], "P299");
    EXPECT_EQ (browser.m_columns[4].selectedRow, 299);
    EXPECT_TRUE (browser.m_lists[4].isRowSelected (299));

    Choose (picker, 0, 300);   // the last menu
    EXPECT_EQ (picker.m_menu, 300);
    EXPECT_EQ (Texts (browser, 1), (juce::StringArray { "Q299" }));
    Choose (picker, 1, 0);
    EXPECT_EQ (picker.m_patch, 599) << "the last patch of the list";
}

// The list box's Clear empties both lists, also when they are empty.
TEST_F (CPickInstrumentTest, ListBoxClear)
{
    CListBox list;
    list.Clear();
    EXPECT_EQ (list.getNumRows(), 0);
    list.m_rows.add ("a");
    list.m_extra.add ("b");
    list.Clear();
    EXPECT_TRUE (list.m_rows.isEmpty());
    EXPECT_TRUE (list.m_extra.isEmpty());
}

// A picture of the picker with three browser columns, written beside the
// test program as "PickInstrument.png": the options, the output buttons
// with "MIDI Device" down, "Out B" and its library, and the columns
// "Strings", "Tutti" and its patch, the chosen rows light.
TEST_F (CPickInstrumentTest, PictureOfThreeColumns)
{
    Define ("orchestra", "Out B", kOrchestra);
    CPickInstrument picker (Request (kOutB), "Strings Tutti", true);
    Choose (picker, 1, 1);
    ASSERT_EQ (picker.m_browser.m_columnCount, 3);
    const auto picture = picker.m_frame.createComponentSnapshot (picker.m_frame.getLocalBounds());
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("PickInstrument.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));

    // The selected row of the first column is drawn light.
    const auto column = picker.m_browser.ColumnRect (0).reduced (4) + picker.m_browser.getPosition() + picker.getPosition();
    EXPECT_EQ (picture.getPixelAt (column.getX() + 30, column.getY() + 1 + 7).getARGB(), 0xffeeeeeeu);
}
