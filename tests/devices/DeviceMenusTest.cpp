// The instrument menu and tree of a definition, the menu-path lookups, and
// the program and bank menus picked through a test chooser.

#include "DeviceLookupFixture.h"
#include "devices/DeviceMenus.h"
#include "support/PopupMenuOnScreen.h"

namespace
{
    using DeviceMenusTest = DeviceLookupFixture;

    // The menu's items as lines: "name=id", "-" for a separator, "name>" and
    // an indented block for a sub-menu ("(off)" when disabled), "*" ticked.
    void Describe (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent = {})
    {
        // The iterator stays on one level, so nesting comes from the recursion below, which
        // indents by two more blanks.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                lines.add (indent + "-");
            else if (item.subMenu != nullptr)
            {
                lines.add (indent + item.text + ">" + (item.isEnabled ? "" : "(off)"));
                Describe (*item.subMenu, lines, indent + "  ");
            }
            else
                lines.add (indent + item.text + "=" + juce::String (item.itemID) + (item.isTicked ? "*" : ""));
        }
    }

    // Patches are numbered in document order: "Loose" is 0 and "Violin" is 1. The empty parts
    // cover each level: a group beside a filled one, a section and a sub-menu holding just an
    // empty group, and a menu with nothing in it.
    const char* const kNested =
        "<Instruments>"
        "<Menu name=\"Strings\"><Instrument name=\"Loose\"/>"
        "<SubMenu name=\"Solo\"><Section name=\"Bowed\"><Group name=\"Violins\"><Separator name=\"Old\"/><Instrument name=\"Violin\"/></Group>"
        "<Group name=\"Empty\"></Group></Section><Section name=\"Hollow\"><Group name=\"None\"></Group></Section></SubMenu>"
        "<SubMenu name=\"Gone\"><Group name=\"G\"></Group></SubMenu></Menu>"
        "<Menu name=\"Nothing\"></Menu>"
        "</Instruments>";

    // Empty levels are left out, a menu without items is disabled, an
    // instrument beside sub-menus is only in the tree, and a separator
    // shows in both.
    TEST_F (DeviceMenusTest, InstrumentMenuAndTree)
    {
        Define ("b", "Out B", kNested);
        juce::PopupMenu menu;
        // The result counts the instrument items placed, here "Violin" alone. Item ids are the
        // given base plus the patch index plus one, so "Violin" gets 100 + 1 + 1 = 102.
        EXPECT_EQ (BuildInstrumentMenu (kOutB, 0, menu, 100), 1);
        juce::StringArray lines;
        Describe (menu, lines);
        // "Hollow", "Empty" and "Gone" vanish, while the top-level menu "Nothing" stays as a
        // disabled entry.
        EXPECT_EQ (lines, (juce::StringArray { "Strings>", "  Solo>", "    Bowed>", "      Violins>", "        -", "        Violin=102",
                                               "Nothing>(off)" }));

        juce::XmlElement tree ("Tree");
        BuildInstrumentTree (kOutB, 0, tree);
        // Number is the bare patch index, without the menu's base or the added one. Sub-menus come
        // before loose instruments, so "Loose" follows "Solo" although the definition lists it
        // first.
        EXPECT_EQ (tree.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()),
                   "<Tree><Root Name=\"Strings\"><Ensemble Name=\"Solo\"><Section Name=\"Bowed\"><Group Name=\"Violins\">"
                   "<Separator Name=\"Old\"/><Instrument Name=\"Violin\" Number=\"1\"/></Group></Section></Ensemble>"
                   "<Instrument Name=\"Loose\" Number=\"0\"/></Root><Root Name=\"Nothing\"/></Tree>");

        // The path lookups see the definition as written: "Gone", "Hollow" and "Empty" are counted
        // here although the menu drops them. Positions in a path must therefore not be taken from
        // the visible menu.
        EXPECT_EQ (CountMenus (kOutB, 0), 2);
        EXPECT_EQ (CountSubMenus (kOutB, 0, 0), 2);
        EXPECT_EQ (GetSubMenuName (kOutB, 0, 0, 1), "Gone");
        EXPECT_EQ (CountSections (kOutB, 0, 0, 0), 2);
        EXPECT_EQ (GetSectionName (kOutB, 0, 0, 0, 1), "Hollow");
        EXPECT_EQ (CountGroups (kOutB, 0, 0, 0, 0), 2);
        EXPECT_EQ (GetGroupName (kOutB, 0, 0, 0, 0, 0), "Violins");
        EXPECT_EQ (CountPatchesAt (kOutB, 0, 0, 0, 0, 0), 1);
        EXPECT_EQ (GetPatchIndexAt (kOutB, 0, 0, 0, 0, 0, 0), 1);
        // -1 for sub-menu, section and group asks for the patches lying directly in the menu.
        EXPECT_EQ (GetPatchNameAt (kOutB, 0, 0, -1, -1, -1, 0), "Loose");
        // A separator is reported through the patch that follows it, by the separator's name.
        EXPECT_EQ (GetPatchMenuBreakAt (kOutB, 0, 0, 0, 0, 0, 0), "Old");
        // The group holds one patch, so position 1 is past its end and gives -1.
        EXPECT_EQ (GetPatchIndexAt (kOutB, 0, 0, 0, 0, 0, 1), -1);
        // This port has no definition, and no "Synth" or "General MIDI" one is loaded that it
        // could fall back to.
        EXPECT_EQ (CountMenus (kLonely, 0), 0);
    }

    // Instruments directly inside "Instruments" and no menus: a flat list,
    // once in the menu and once in the tree.
    TEST_F (DeviceMenusTest, FlatDefinition)
    {
        Define ("b", "Out B", "<Instruments><Instrument name=\"A\"/><Instrument name=\"B\"/></Instruments>");
        juce::PopupMenu menu;
        // With base 0 the ids still start at 1, which keeps them apart from the 0 that a JUCE menu
        // returns when it is dismissed.
        EXPECT_EQ (BuildInstrumentMenu (kOutB, 0, menu, 0), 2);
        juce::StringArray lines;
        Describe (menu, lines);
        EXPECT_EQ (lines, (juce::StringArray { "A=1", "B=2" }));
        juce::XmlElement tree ("Tree");
        BuildInstrumentTree (kOutB, 0, tree);
        EXPECT_EQ (tree.getNumChildElements(), 2);
    }

    // A bank of programs 0, 1 and 5: "None" and three numbered items; the
    // chosen program or "None" (255) is written back with the bank.
    TEST_F (DeviceMenusTest, ProgramMenu)
    {
        // prgChg counts from 1 in the file and from 0 in the program, so 1, 2 and 6 become
        // programs 0, 1 and 5. "Again" repeats program 0 and gets no item, since the first patch
        // of a program keeps it.
        Define ("b", "Out B",
                "<Instruments><Menu name=\"Bank\" bankLow=\"3\"><Instrument name=\"Piano\" prgChg=\"1\"/>"
                "<Instrument name=\"Bright\" prgChg=\"2\"/><Instrument name=\"Keys\" prgChg=\"6\"/>"
                "<Instrument name=\"Again\" prgChg=\"1\"/></Menu></Instruments>",
                "usesPatchNames=\"yes\"");
        // bankLow 3 sits in bits 16 to 23. The bank bytes the menu gives no attribute for are FF,
        // and the low byte is left 0 to take the program.
        const int bank = static_cast<int> (0xFF03FF00u);
        juce::StringArray lines;
        int columns = -1;
        int pick = 6;
        // The chooser stands in for the user. It holds the locals by reference, so changing pick
        // steers the next call.
        gDeviceMenuChooser = [&] (const juce::PopupMenu& menu, int layout) {
            Describe (menu, lines);
            columns = layout;
            return pick;
        };
        // Program 1 is current, which puts the tick on item 2, "Bright".
        int bankProgram = bank | 1;
        ASSERT_TRUE (ShowProgramMenu (kOutB, 0, 0, bankProgram));
        // Describe appends and this chooser never clears the lines, so they are compared after the
        // first call alone.
        EXPECT_EQ (lines, (juce::StringArray { "None=1000", "1-Piano=1", "2-Bright=2*", "6-Keys=6" }));
        EXPECT_EQ (columns, 1);
        // Item 6 is written back as program 5 in the low byte, with the bank bytes unchanged.
        EXPECT_EQ (bankProgram, bank | 5);

        pick = 1000;
        ASSERT_TRUE (ShowProgramMenu (kOutB, 0, 0, bankProgram));
        EXPECT_EQ (bankProgram, bank | 255);

        // A result of 0 means the menu was dismissed: the call returns false and the earlier
        // choice stays.
        pick = 0;
        EXPECT_FALSE (ShowProgramMenu (kOutB, 0, 0, bankProgram));
        EXPECT_EQ (bankProgram, bank | 255);
    }

    // "None" has id 1 and the definition's menus follow from 2 in their order, so id 3 is the
    // second menu, "Two", whose bankLow 2 gives 0xFF02FF00.
    TEST_F (DeviceMenusTest, BankMenu)
    {
        Define ("b", "Out B",
                "<Instruments><Menu name=\"One\" bankLow=\"1\"><Instrument name=\"P\"/></Menu>"
                "<Menu name=\"Two\" bankLow=\"2\"><Instrument name=\"Q\"/></Menu></Instruments>");
        juce::StringArray lines;
        int pick = 3;
        gDeviceMenuChooser = [&] (const juce::PopupMenu& menu, int) {
            // Both calls are compared in full, so the lines of the call before must go first.
            lines.clear();
            Describe (menu, lines);
            return pick;
        };
        // -1 stands for no bank, which is why "None" is ticked at first.
        int bank = -1;
        ASSERT_TRUE (ShowBankMenu (kOutB, 0, bank));
        EXPECT_EQ (lines, (juce::StringArray { "None=1*", "One=2", "Two=3" }));
        EXPECT_EQ (bank, static_cast<int> (0xFF02FF00u));

        pick = 1;
        ASSERT_TRUE (ShowBankMenu (kOutB, 0, bank));
        // The tick has moved to "Two" because the bank written by the first call is passed in
        // again; picking "None" then brings back -1.
        EXPECT_EQ (lines, (juce::StringArray { "None=1", "One=2", "Two=3*" }));
        EXPECT_EQ (bank, -1);
        pick = 0;
        EXPECT_FALSE (ShowBankMenu (kOutB, 0, bank));
    }

    // The shipped General MIDI definition as the built-in synthesizer's
    // instrument menu: sixteen families and the drum kits, every program
    // once. Its picture as it opens on screen is written beside the test
    // program ("GeneralMidiInstrumentMenu.png").
    TEST_F (DeviceMenusTest, ShippedGeneralMidiMenuOnScreen)
    {
        // This reads the shipped files from the source tree instead of the fixture's temporary
        // folder, so changes to that data can change the counts below.
        LoadDeviceDefinitionsFrom (TestEnvironment::SourceFolder().getChildFile ("data/Sound Maps"));
        juce::PopupMenu menu;
        ASSERT_EQ (BuildInstrumentMenu (kSynth, 0, menu, 0), 129);
        juce::StringArray lines;
        Describe (menu, lines);
        EXPECT_EQ (lines[0], "Piano>");
        EXPECT_EQ (lines[1], "  Acoustic Grand Piano=1");
        // The id is the patch index plus one, which for "Violin" equals its General MIDI program
        // number counted from 1.
        EXPECT_TRUE (lines.contains ("  Violin=41"));
        EXPECT_TRUE (lines.contains ("Drum Kits>"));
        // One line for each of the 17 sub-menus and one for each of the 129 instruments makes 146,
        // which leaves no room for separators or deeper levels.
        EXPECT_EQ (lines.size(), 17 + 129);

        juce::Image picture;
        // The picture is taken inside the callback, which is handed the window of the open menu.
        ASSERT_TRUE (PopupMenuOnScreen::Show (menu, { 200, 200 }, [&picture] (juce::Component& window) {
            picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
            // The snapshot is already taken, so this wait just keeps the menu on screen: half a
            // second, or four seconds when the environment variable is not empty.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (
                juce::SystemStats::getEnvironmentVariable ("STAVERLY_HOLD_MENU", "").isNotEmpty() ? 4000 : 500);
        }));
        ASSERT_TRUE (picture.isValid());
        // The open menu shows its 17 top-level rows, so the picture must be taller than 170 pixels
        // even at ten pixels a row.
        EXPECT_GT (picture.getHeight(), 17 * 10);
        EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (picture, "GeneralMidiInstrumentMenu.png"));
    }
}
