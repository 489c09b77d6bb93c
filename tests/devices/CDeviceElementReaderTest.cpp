// The device element reader over small definition texts: lists, key
// switches, note names, menu levels and inheritance, patch attributes and
// the middle-C convention.

#include "devices/CDeviceElementReader.h"
#include "prefs/TPrefs.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Feeds short device definition texts to CDeviceElementReader and checks the TDeviceDef that
    // comes back. Most tests go through Read, which fills a fresh definition per text, so nothing
    // carries over from one text to the next. What the tests do share is the global gPrefs, whose
    // middle-C setting one of them changes, so it is reset around every test. Clef names and sound
    // identifier hashes are also checked by calling the reader's static helpers directly. Many
    // texts leave out the Device element, as the reader also accepts lists and instruments on
    // their own.
    class CDeviceElementReaderTest : public testing::Test
    {
    protected:
        // Pitch names such as "C1" are expected as fixed numbers further down, so each test has to
        // start from the default preferences.
        void SetUp() override { ResetPrefs(); }
        void TearDown() override { ResetPrefs(); }

        // The definition read from text.
        static TDeviceDef Read (const std::string& text)
        {
            TDeviceDef entry;
            CDeviceElementReader::ReadDeviceElement (text.c_str(), entry);
            return entry;
        }
    };

    // "ksoctave" counts from the device's middle C; the user's own
    // convention is back afterwards.
    TEST_F (CDeviceElementReaderTest, KeySwitchOctaveFollowsMiddleC)
    {
        // This value is compared again after each read, so a reader that switches the preference
        // to the device's convention while parsing must put it back.
        gPrefs.m_middleC = 2;
        // A higher middle-C octave in the device lowers the stored octave: for ksoctave 0, C3
        // gives 2 and C5 gives 0. Without the attribute the result is 1, the step between them,
        // and the user's own setting does not enter into it.
        for (const auto& [device, expected] : { std::pair { "<Device>", 1 }, { "<Device middleC=\"C3\">", 2 },
                                                { "<Device middleC=\"C5\">", 0 } })
        {
            const auto entry = Read (std::string (device) + "<Instruments><Instrument name=\"A\" ksoctave=\"0\"/></Instruments>");
            // The size is asserted, not just expected, because the next line indexes the vector
            // and would read past its end if no patch was stored.
            ASSERT_EQ (entry.patches.size(), 1u) << device;
            EXPECT_EQ (entry.patches[0].ksOctave, expected) << device;
            EXPECT_EQ (gPrefs.m_middleC, 2) << device;
        }
    }

    // File programs and channels count from 1, stored from 0.
    TEST_F (CDeviceElementReaderTest, ProgramsCountFromOne)
    {
        // Both the switch-on and switch-off programs of an articulation are shifted, as are an
        // instrument's program and channel: 1 becomes 0, 3 becomes 2 and channel 10 becomes 9.
        const auto entry = Read ("<Device><ArticulationSwitchList name=\"L\"><Articulation name=\"a\" prgChg=\"1\" prgChgOff=\"3\"/>"
                                 "</ArticulationSwitchList><Instruments><Instrument name=\"A\" prgChg=\"1\" channel=\"10\"/></Instruments>");
        ASSERT_EQ (entry.patches.size(), 1u);
        EXPECT_EQ (entry.patches[0].program, 0);
        EXPECT_EQ (entry.patches[0].channel, 9);
        ASSERT_EQ (entry.articulationLists.size(), 1u);
        ASSERT_EQ (entry.articulationLists[0].Count(), 1);
        EXPECT_EQ (entry.articulationLists[0].entries[0].prgChg, 0);
        EXPECT_EQ (entry.articulationLists[0].entries[0].prgChgOff, 2);
    }

    // An instrument without "channel" gives none (-1), outside a Menu as
    // inside one: loading it leaves the voices on their channels.
    TEST_F (CDeviceElementReaderTest, NoChannelWithoutTheAttribute)
    {
        // The value for "none" has to be -1, because 0 is already a real channel: it is what
        // channel 1 in a file is stored as.
        for (const char* instruments : { "<Instruments><Instrument name=\"A\"/></Instruments>",
                                         "<Instruments><Menu name=\"M\"><Instrument name=\"A\"/></Menu></Instruments>" })
        {
            const auto entry = Read (std::string ("<Device>") + instruments);
            ASSERT_EQ (entry.patches.size(), 1u) << instruments;
            EXPECT_EQ (entry.patches[0].channel, -1) << instruments;
        }
    }

    // Articulation defaults and flags, the list's off key and the velocity
    // attribute that comes first.
    TEST_F (CDeviceElementReaderTest, ArticulationFieldsAndFlags)
    {
        // The list's off key is written as a note name and the entry's key as a number; both forms
        // are accepted and both come out as 24 here.
        const auto entry = Read ("<ArticulationSwitchList name=\"L\" keySwitchOff=\"C1\">"
                                 "<Articulation name=\"short\" keySwitch=\"24\" durationPct=\"50\" velocitySet=\"90\" velocityAdd=\"5\" ctrlNum=\"20\"/>"
                                 "<Articulation name=\"long\" attackFrom=\"3\" pause=\"2\"/></ArticulationSwitchList>");
        ASSERT_EQ (entry.articulationLists.size(), 1u);
        const auto& list = entry.articulationLists[0];
        // With the default preferences a note name is 12 * (octave + 1) plus the step of its
        // letter, so C1 is 12 * 2 + 0 = 24.
        EXPECT_EQ (list.keySwitchOff, 24);
        ASSERT_EQ (list.Count(), 2);
        const auto& a = list.entries[0];
        // Flags are gathered per entry from its own attributes. The two entries have no bit in
        // common (6 here, 0x21 below), so a flag left over from the previous entry would show.
        EXPECT_EQ (a.flags, 2 | 4);
        // Both velocity attributes are given, but there is one mode and one amount to hold them.
        // The amount kept is the 5 of velocityAdd, not the 90 of velocitySet, although velocitySet
        // is written first in the text.
        EXPECT_EQ (a.velocityMode, 0);
        EXPECT_EQ (a.velocityAmount, 5);
        EXPECT_EQ (a.ctrlNum, 20);
        // No off controller is given, so the entry's own ctrlNum stands in for it.
        EXPECT_EQ (a.ctrlOffNum, 20);
        // The entry names no off key of its own and takes the 24 of the enclosing list.
        EXPECT_EQ (a.keySwitchOff, 24);
        EXPECT_EQ (a.ksIndex, -1);
        const auto& b = list.entries[1];
        EXPECT_EQ (b.flags, 1 | 0x20);
        // An articulation without a key switch gets -1 and does not repeat the 24 of the entry
        // before it, unlike the entries of a KeySwitchList.
        EXPECT_EQ (b.keySwitch, -1);
        EXPECT_EQ (b.prgChg, -1);
    }

    // A key switch without "key" repeats the list's previous key; a
    // "Legato" key switch name gives the device its legato keys.
    TEST_F (CDeviceElementReaderTest, KeySwitchesRepeatThePreviousKey)
    {
        // The third key switch has an index but no key, which shows that the key is repeated even
        // when other attributes are present.
        const auto entry = Read ("<KeySwitchList name=\"K\"><KeySwitch name=\"a\" key=\"C1\"/><KeySwitch name=\"b\"/>"
                                 "<KeySwitch name=\"c\" ksIndex=\"4\"/></KeySwitchList>"
                                 "<KeySwitchNames><KeySwitch name=\"legato\" key=\"30\" on=\"31\" off=\"32\"/></KeySwitchNames>");
        ASSERT_EQ (entry.keySwitchLists.size(), 1u);
        const auto& list = entry.keySwitchLists[0];
        ASSERT_EQ (list.Count(), 3);
        for (const auto& keySwitch : list.entries)
            EXPECT_EQ (keySwitch.key, 24);
        EXPECT_EQ (list.entries[1].ksIndex, -1);
        EXPECT_EQ (list.entries[2].ksIndex, 4);
        ASSERT_EQ (entry.keySwitchNames.size(), 1u);
        EXPECT_EQ (entry.keySwitchNames[0].Count(), 1);
        // The lower-case "legato" is recognised, and the device takes the "on" and "off" values 31
        // and 32, not the "key" value 30. The entry still counts in its own list.
        EXPECT_EQ (entry.legatoKeySwitchOn, 31);
        EXPECT_EQ (entry.legatoKeySwitchOff, 32);
    }

    // Up to 16 pitched note names are all shown by default; 17 keep the
    // file's own marks.
    TEST_F (CDeviceElementReaderTest, ShortNoteNameListsAreDefault)
    {
        // The two counts sit on either side of the limit, so a comparison that is off by one fails
        // in one of the runs.
        for (const int count : { 16, 17 })
        {
            std::string text = "<NoteNameList name=\"Kit\">";
            for (int n = 0; n < count; ++n)
                text += "<NoteName name=\"n" + std::to_string (n) + "\" pitch=\"" + std::to_string (35 + n) + "\"/>";
            // The entry with pitch -1 is not counted towards the limit: with 16 pitched names the
            // list holds 17 entries and is still treated as short. It does not get the default
            // mark itself in either run.
            text += "<NoteName name=\"rest\" pitch=\"-1\"/></NoteNameList>";
            const auto entry = Read (text);
            ASSERT_EQ (entry.noteNameLists.size(), 1u);
            const auto& list = entry.noteNameLists[0];
            ASSERT_EQ (list.Count(), count + 1);
            for (int n = 0; n < count; ++n)
                EXPECT_EQ (list.entries[static_cast<std::size_t> (n)].isDefault, count == 16 ? 1 : 0) << count;
            EXPECT_EQ (list.entries.back().isDefault, 0);
        }
    }

    // Directly inside "Instruments" an instrument is at level 3 and takes a
    // Controller as its own; inside a Menu it is at level 1 and the
    // Controller joins the device's names.
    TEST_F (CDeviceElementReaderTest, InstrumentLevelDecidesWhereAControllerGoes)
    {
        const auto direct = Read ("<Instruments><Instrument name=\"A\"><Controller name=\"Mod\" cc=\"1\"/></Instrument>"
                                  "<Instrument name=\"B\"/></Instruments>");
        ASSERT_EQ (direct.patches.size(), 2u);
        EXPECT_EQ (direct.patches[0].controller.number, 1);
        // The second instrument starts without a controller, so the one given to "A" must not
        // remain set when the next instrument begins.
        EXPECT_EQ (direct.patches[1].controller.number, -1);
        EXPECT_TRUE (direct.controllerNames.empty());

        // The same Instrument element is used inside ControllerNames. It still yields a patch, but
        // its Controller lands in the list being built around it.
        const auto inMenu = Read ("<ControllerNames><Menu name=\"M\"><Instrument name=\"A\"><Controller name=\"Mod\" cc=\"1\"/>"
                                  "</Instrument></Menu></ControllerNames>");
        ASSERT_EQ (inMenu.patches.size(), 1u);
        EXPECT_EQ (inMenu.patches[0].controller.number, -1);
        ASSERT_EQ (inMenu.controllerNames.size(), 1u);
        ASSERT_EQ (inMenu.controllerNames[0].Count(), 1);
        EXPECT_EQ (inMenu.controllerNames[0].entries[0].number, 1);
    }

    // Instruments inherit the enclosing levels' values and list names; a
    // separator, "*" default and path indexes are recorded.
    TEST_F (CDeviceElementReaderTest, MenusGiveTheirValuesToInstruments)
    {
        // Values are spread over every level on purpose: bank and key switches on the Menu, clef
        // and low note on the SubMenu, channel on the Group. Each patch has to combine what its
        // own ancestors set.
        const auto entry = Read (
            "<Device usesPatchNames=\"on\" firstPatchNumber=\"0\" type=\"midi\">"
            "<KeySwitchList name=\"Bows\"><KeySwitch name=\"arco\" key=\"24\"/></KeySwitchList>"
            "<NoteNameList name=\"Kit\"><NoteName name=\"Kick\" pitch=\"36\"/></NoteNameList>"
            "<Instruments><Menu name=\"Strings\" keySwitchList=\"Bows\" bankHigh=\"1\">"
            "<SubMenu name=\"Solo\" clef=\"alto\" lownote=\"C3\"><Section name=\"Sec\"><Group name=\"G\" channel=\"2\">"
            "<Separator name=\"Bowed\"/><Instrument name=\"*Viola\"/><Instrument/></Group></Section></SubMenu>"
            "<SubMenu name=\"Drums\" noteNameList=\"Kit\"><Instrument name=\"Set\"/></SubMenu></Menu></Instruments>");

        EXPECT_EQ (entry.usesPatchNames, 1);
        EXPECT_EQ (entry.firstPatchNumber, 0);
        EXPECT_EQ (entry.isMidiDevice, 1);
        EXPECT_EQ (entry.hasBanks, 1);
        ASSERT_EQ (entry.menus.size(), 1u);
        ASSERT_EQ (entry.subMenus.size(), 2u);
        ASSERT_EQ (entry.patches.size(), 3u);

        const auto& viola = entry.patches[0];
        // The leading "*" only marks the default instrument; it is removed from both the name and
        // the title.
        EXPECT_EQ (viola.name.View(), "Viola");
        EXPECT_EQ (viola.title.View(), "Viola");
        EXPECT_EQ (viola.isDefault, 1);
        // The separator belongs to the instrument that follows it and is then used up, so the next
        // patch has an empty menuBreak.
        EXPECT_EQ (viola.menuBreak.View(), "Bowed");
        EXPECT_EQ (viola.clef, 2);
        EXPECT_EQ (viola.lowNote, 48);
        EXPECT_EQ (viola.channel, 1);
        EXPECT_EQ (viola.legato, 1);
        // The bank is packed into bytes, with bankHigh in the top one. Bytes that no attribute
        // sets stay 0xFF, so bankHigh 1 alone gives 0x01FFFFFF.
        EXPECT_EQ (viola.bank, static_cast<std::int32_t> (0x01FFFFFF));
        // List names are resolved to positions in the definition's own vectors: "Bows" is the
        // first key switch list, hence 0, while -1 means that no list was named.
        EXPECT_EQ (viola.keySwitchListIndex, 0);
        EXPECT_EQ (viola.noteNameListIndex, -1);
        EXPECT_EQ (viola.menuIndex, 0);
        EXPECT_EQ (viola.subMenuIndex, 0);
        EXPECT_EQ (viola.sectionIndex, 0);
        EXPECT_EQ (viola.groupIndex, 0);
        EXPECT_EQ (viola.patchIndex, 0);

        const auto& unnamed = entry.patches[1];
        // An instrument without a name takes that of the level around it, here the Group "G".
        EXPECT_EQ (unnamed.name.View(), "G");
        EXPECT_TRUE (unnamed.menuBreak.IsEmpty());
        EXPECT_EQ (unnamed.patchIndex, 1);

        const auto& set = entry.patches[2];
        EXPECT_EQ (set.noteNameListIndex, 0);
        EXPECT_EQ (set.keySwitchListIndex, 0);
        EXPECT_EQ (set.subMenuIndex, 1);
        // The alto clef was set on the sibling SubMenu "Solo". Leaving a level must drop its
        // values, while those of the outer Menu, such as the key switch list above, stay in force.
        EXPECT_EQ (set.clef, 0);
    }

    // The remaining patch attributes: sound identifiers, clefs, staff and
    // the articulation names.
    TEST_F (CDeviceElementReaderTest, PatchAttributes)
    {
        const auto entry = Read (
            "<ArticulationNames><Articulation name=\"pizz\"/><Articulation name=\"arco\"/><Articulation name=\"PIZZ\"/></ArticulationNames>"
            "<Instruments>"
            "<Instrument name=\"Harp\" soundID=\"Pluck.Stringed.Harp\" clef=\"bass\" transposeClef=\"treble\" numLines=\"1\""
            " pitch=\"3\" pitchOffset=\"12\" transpose=\"-2\" portamento=\"Yes\" velocity=\"no\" Articulation=\"arco, pizz,none\"/>"
            "<Instrument name=\"Piano\" soundID=\"keyboard.piano\" clef=\"grandStaff\" staffPitch=\"D2\"/>"
            "<Instrument name=\"Kit\" clef=\"percussion\" transposeClef=\"odd\" bankLow=\"2\" bank100=\"3\"/>"
            "</Instruments>");
        ASSERT_EQ (entry.patches.size(), 3u);
        const auto& harp = entry.patches[0];
        // The Harp gets a grand staff although its clef attribute is "bass", and that clef is
        // still stored as 1 below.
        EXPECT_EQ (harp.grandStaff, 1);
        // The first word of the identifier is stored as the sum of its lower-case letters, so the
        // capital P counts as 'p' and the sum is 543.
        EXPECT_EQ (harp.soundId.values[0], 'p' + 'l' + 'u' + 'c' + 'k');
        EXPECT_EQ (harp.clef, 1);
        EXPECT_EQ (harp.transposedClef, 0);
        EXPECT_EQ (harp.numLines, 1);
        EXPECT_EQ (harp.pitchOffset, 12);
        EXPECT_EQ (harp.transpose, -2);
        EXPECT_EQ (harp.portamento, 1);
        EXPECT_EQ (harp.velocity, 0);
        // Articulations are stored as positions in ArticulationNames counted from 1, so 0 is free
        // to mean none. The space after the comma in "arco, pizz" is ignored.
        EXPECT_EQ (harp.articulations[0], 2);
        EXPECT_EQ (harp.articulations[1], 3); // the last "pizz" of the names, without case
        EXPECT_EQ (harp.articulations[2], 0);

        const auto& piano = entry.patches[1];
        EXPECT_EQ (piano.grandStaff, 1);
        // "grandStaff" is not a clef code of its own: it sets the grand staff flag and leaves the
        // clef at treble, 0.
        EXPECT_EQ (piano.clef, 0);
        EXPECT_EQ (piano.staffPitch, 38);

        const auto& kit = entry.patches[2];
        EXPECT_EQ (kit.clef, 11);
        // "odd" is not a known clef name, and the transposed clef ends up equal to the patch's own
        // clef, 11, instead of -1.
        EXPECT_EQ (kit.transposedClef, 11);
        // bankLow 2 fills the second byte and bank100 3 the third; the top and bottom bytes were
        // not given and stay 0xFF.
        EXPECT_EQ (kit.bank, static_cast<std::int32_t> (0xFF0203FF));
        EXPECT_EQ (entry.hasBanks, 1);
    }

    // Clef names match without regard to case and an unknown name gives -1. The hash keeps one sum
    // per dot-separated word, in the order of the words.
    TEST_F (CDeviceElementReaderTest, ClefNamesAndSoundIdHash)
    {
        for (const auto& [name, code] : { std::pair { "treble", 0 }, { "Bass", 1 }, { "ALTO", 2 }, { "tenor", 3 },
                                          { "percussion", 11 }, { "soprano", -1 } })
            EXPECT_EQ (CDeviceElementReader::ClefFromName (name), code) << name;

        TSoundId words {};
        // The hash adds to what is already in the words: 6 + 97 + 98 + 99 = 300. A caller that
        // wants a plain hash must therefore pass a zeroed TSoundId, as the next case does.
        words.values[0] = 6;
        CDeviceElementReader::HashSoundId ("abc", words);
        EXPECT_EQ (words.values[0], 300);

        TSoundId split {};
        CDeviceElementReader::HashSoundId ("A b-c.D.e.f.g.h.i.j.k", split);
        // The space and the hyphen are skipped without ending the word, and "A" counts as "a", so
        // "A b-c" sums to the same 294 as "abc".
        EXPECT_EQ (split.values[0], 294);
        EXPECT_EQ (split.values[1], 'd');
        EXPECT_EQ (split.values[7], 'j'); // a ninth word ends the walk
    }

    // A device's controller names with "Legato", and a named controller
    // list that takes later entries.
    TEST_F (CDeviceElementReaderTest, ControllerListsAndLegato)
    {
        // The legato values come from the entry's name in ControllerNames, while the named switch
        // list is stored separately with its own entries.
        const auto entry = Read ("<ControllerNames><Controller name=\"Legato\" cc=\"68\" on=\"100\" off=\"10\"/></ControllerNames>"
                                 "<ControllerSwitchList name=\"C\"><Controller name=\"Vol\" cc=\"7\" value=\"5\"/></ControllerSwitchList>");
        EXPECT_EQ (entry.legatoController, 68);
        EXPECT_EQ (entry.legatoOnValue, 100);
        EXPECT_EQ (entry.legatoOffValue, 10);
        ASSERT_EQ (entry.controllerLists.size(), 1u);
        ASSERT_EQ (entry.controllerLists[0].Count(), 1);
        EXPECT_EQ (entry.controllerLists[0].entries[0].value, 5);
    }

    // Lists stop at 128 entries and names at their fields, on a character
    // boundary.
    TEST_F (CDeviceElementReaderTest, CapacitiesAreKept)
    {
        std::string text = "<KeySwitchList name=\"K\">";
        // The keys wrap at 128 so that each one stays a valid MIDI note; the 72 entries beyond the
        // limit are dropped for their number, not their value.
        for (int n = 0; n < 200; ++n)
            text += "<KeySwitch name=\"k\" key=\"" + std::to_string (n % 128) + "\"/>";
        // The name is 62 + 2 = 64 bytes long and its last character does not fit whole. Keeping
        // one of its two bytes would leave invalid UTF-8, so the name ends at 62.
        text += "</KeySwitchList><Instruments><Instrument name=\"" + std::string (62, 'a') + "\xC3\xA9" + "\"/></Instruments>";
        const auto entry = Read (text);
        ASSERT_EQ (entry.keySwitchLists.size(), 1u);
        EXPECT_EQ (entry.keySwitchLists[0].Count(), 128);
        ASSERT_EQ (entry.patches.size(), 1u);
        EXPECT_EQ (entry.patches[0].name.View(), std::string (62, 'a'));
    }

    // Bytes that are not UTF-8 in a value are read inside the value: each
    // byte of a broken sequence is a replacement character, for note names
    // and sound identifiers alike.
    TEST_F (CDeviceElementReaderTest, BrokenUtf8IsReadInsideItsValue)
    {
        // The cases are a lead byte alone, a sequence cut short, an overlong form, a surrogate, a
        // code point above U+10FFFF and a stray continuation byte. A decoder that trusted a lead
        // byte's length could swallow the closing quote and run on into the markup.
        for (const auto* pitch : { "C\xF4", "C\xE2\x82", "C\xC0\xAF", "C\xED\xA0\x80", "C\xF4\x90\x80\x80", "C\x80" })
        {
            const auto entry = Read (std::string ("<NoteNameList name=\"K\"><NoteName name=\"n\xF4\" pitch=\"") + pitch
                                     + "\"/></NoteNameList>");
            ASSERT_EQ (entry.noteNameLists.size(), 1u) << pitch;
            EXPECT_EQ (entry.noteNameLists[0].entries[0].pitch, 0) << pitch; // the letter alone
            EXPECT_EQ (entry.noteNameLists[0].entries[0].name.Text(), juce::String ("n") + juce::String::charToString (0xFFFD));
        }

        const auto entry = Read ("<Instruments><Instrument name=\"A\" soundID=\"a\xF4.b\xE2\x82\"/></Instruments>");
        ASSERT_EQ (entry.patches.size(), 1u);
        TSoundId expected {};
        // The lone F4 becomes one replacement character and the two bytes E2 82 become two, each
        // written here as EF BF BD. The dot after the broken byte must survive, or the two words
        // would merge into one.
        CDeviceElementReader::HashSoundId ("a\xEF\xBF\xBD.b\xEF\xBF\xBD\xEF\xBF\xBD", expected);
        EXPECT_TRUE (SameSoundId (entry.patches[0].soundId, expected));
    }

    // Each list is stored by the closing tag of the list its opening tag
    // began: a repeated closing tag, or one that closes nothing, stores no
    // further copy.
    TEST_F (CDeviceElementReaderTest, RepeatedClosingTagsStoreOneList)
    {
        struct TCase
        {
            const char* open;
            const char* entry;
            const char* close;
            // A plain function pointer is enough because the lambdas in the table capture nothing;
            // it lets one loop check vectors of different element types.
            std::size_t (*count) (const TDeviceDef&);
        };
        const TCase cases[] {
            { "<ArticulationNames>", "<Articulation name=\"a\"/>", "</ArticulationNames>",
              [] (const TDeviceDef& d) { return d.articulationNames.size(); } },
            { "<ArticulationSwitchList name=\"L\">", "<Articulation name=\"a\"/>", "</ArticulationSwitchList>",
              [] (const TDeviceDef& d) { return d.articulationLists.size(); } },
            { "<ControllerNames>", "<Controller name=\"c\" cc=\"1\"/>", "</ControllerNames>",
              [] (const TDeviceDef& d) { return d.controllerNames.size(); } },
            { "<ControllerSwitchList name=\"L\">", "<Controller name=\"c\" cc=\"1\"/>", "</ControllerSwitchList>",
              [] (const TDeviceDef& d) { return d.controllerLists.size(); } },
            { "<KeySwitchNames>", "<KeySwitch name=\"k\" key=\"1\"/>", "</KeySwitchNames>",
              [] (const TDeviceDef& d) { return d.keySwitchNames.size(); } },
            { "<KeySwitchList name=\"L\">", "<KeySwitch name=\"k\" key=\"1\"/>", "</KeySwitchList>",
              [] (const TDeviceDef& d) { return d.keySwitchLists.size(); } },
            { "<NoteNames>", "<NoteName name=\"n\" pitch=\"36\"/>", "</NoteNames>",
              [] (const TDeviceDef& d) { return d.noteNames.size(); } },
            { "<NoteNameList name=\"L\">", "<NoteName name=\"n\" pitch=\"36\"/>", "</NoteNameList>",
              [] (const TDeviceDef& d) { return d.noteNameLists.size(); } },
        };
        for (const auto& c : cases)
        {
            std::string repeated = std::string (c.open) + c.entry;
            for (int n = 0; n < 50; ++n)
                repeated += c.close;
            EXPECT_EQ (c.count (Read (repeated)), 1u) << c.open;
            // A closing tag with no opening tag before it must not store an empty list.
            EXPECT_EQ (c.count (Read (std::string (c.close) + c.close)), 0u) << c.open;
            // Closing a list must not block the next one of its kind: two properly opened lists
            // give two, and the surplus closing tag at the end adds no third.
            const auto twice = Read (std::string (c.open) + c.entry + c.close + c.open + c.entry + c.entry + c.close + c.close);
            EXPECT_EQ (c.count (twice), 2u) << c.open;
        }
    }
}
