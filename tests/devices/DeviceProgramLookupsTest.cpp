// Program names, program and bank counts and the bank list of definitions
// that use patch names.

#include "DeviceLookupFixture.h"
#include "devices/DeviceLookups.h"
#include "devices/DeviceProgramLookups.h"
#include "devices/TDeviceDef.h"

namespace
{
    using DeviceProgramLookupsTest = DeviceLookupFixture;

    // Programs and channels are one-based in the definition and zero-based in the calls, while the
    // number text handed back is one-based again: prgChg 1 on channel 10 is asked for as program 0
    // on channel 9.
    TEST_F (DeviceProgramLookupsTest, ProgramNamesWithoutBanks)
    {
        // Each entry is a case of its own: a digit and a blank to strip, a name that is nothing
        // but its number, a "12-" prefix that differs from its program number 6, a second patch on
        // program 1, and a patch tied to channel 10.
        Define ("b", "Out B",
                "<Instruments><Instrument name=\"1 Piano\" prgChg=\"1\"/><Instrument name=\"2\" prgChg=\"2\"/>"
                "<Instrument name=\"12-Organ\" prgChg=\"6\"/><Instrument name=\"Again\" prgChg=\"1\"/>"
                "<Instrument name=\"Kick\" prgChg=\"1\" channel=\"10\" clef=\"percussion\"/></Instruments>",
                "usesPatchNames=\"yes\"");
        juce::String name, number;
        // With no menu to give a bank, bank 0 and the "no bank" word must reach the same patch.
        // "Piano" and "Again" share program 1, and the earlier entry wins.
        for (const int bank : { 0, kNoBank })
        {
            ASSERT_TRUE (GetProgramName (kOutB, 0, 0, bank, 0, name, number));
            EXPECT_EQ (name, "Piano");
            EXPECT_EQ (number, "1");
        }
        ASSERT_TRUE (GetProgramName (kOutB, 0, 0, 0, 1, name, number));
        EXPECT_EQ (name, "2"); // a name that is only the number keeps it
        // A program without a patch still succeeds and is named by its one-based number, so 9
        // gives "10"; only -1 below gives "None".
        ASSERT_TRUE (GetProgramName (kOutB, 0, 0, 0, 9, name, number));
        EXPECT_EQ (name, "10");
        ASSERT_TRUE (GetProgramName (kOutB, 0, 9, 0, 0, name, number));
        EXPECT_EQ (name, "Kick");
        ASSERT_TRUE (GetProgramName (kOutB, 0, 0, 0, -1, name, number));
        EXPECT_EQ (name, "None");

        // Channel 0 has the distinct programs 1, 2 and 6, so the repeated program 1 isn't counted
        // twice.
        EXPECT_EQ (CountBankPrograms (kOutB, 0, 0, 0), 3);
        EXPECT_EQ (CountBankPrograms (kOutB, 0, 9, 0), 1);
        int program = -1;
        ASSERT_TRUE (GetNthProgramName (kOutB, 0, 0, 0, 2, name, program));
        EXPECT_EQ (name, "Organ");
        EXPECT_EQ (program, 5);
        // An index past the last program returns true with the name "None", so a caller can't
        // detect the end by the return value.
        ASSERT_TRUE (GetNthProgramName (kOutB, 0, 0, 0, 3, name, program));
        EXPECT_EQ (name, "None");

        // Starting at 5 shows that the call really writes the 0.
        int bankNumber = 5;
        juce::String bankName;
        ASSERT_TRUE (GetBankInfo (kOutB, 0, 0, bankNumber, bankName));
        EXPECT_EQ (bankNumber, 0);
        EXPECT_EQ (bankName, "Bank 0");
        EXPECT_FALSE (GetBankInfo (kOutB, 0, 1, bankNumber, bankName));
        EXPECT_EQ (CountBanks (kOutB, 0), 1);
        EXPECT_EQ (GetNthBankNumber (kOutB, 0, 0), 0);
        EXPECT_EQ (GetNthBankNumber (kOutB, 0, 1), kNoBank);
    }

    // A definition without patch names, or none at all, names nothing.
    TEST_F (DeviceProgramLookupsTest, NoPatchNames)
    {
        // The instrument is there, but without usesPatchNames="yes" the lookups act as if the
        // definition had no programs.
        Define ("b", "Out B", "<Instruments><Instrument name=\"Piano\" prgChg=\"1\"/></Instruments>");
        juce::String name, number;
        EXPECT_FALSE (GetProgramName (kOutB, 0, 0, 0, 0, name, number));
        EXPECT_EQ (CountBankPrograms (kOutB, 0, 0, 0), 0);
        EXPECT_EQ (CountBanks (kLonely, 0), 0);
        EXPECT_EQ (GetNthPatchBank (kLonely, 0, 0), kNoBank);
    }

    // Banks of the menus and of the patches; a stored -1 is "no bank".
    TEST_F (DeviceProgramLookupsTest, Banks)
    {
        // All three menus have a patch on prgChg 1, so only the bank can tell them apart.
        Define ("b", "Out B",
                "<Instruments><Menu name=\"Pianos\" bankHigh=\"0\" bankLow=\"1\" bank100=\"0\"><Instrument name=\"P\" prgChg=\"1\"/></Menu>"
                "<Menu name=\"Organs\" bankHigh=\"0\" bankLow=\"2\" bank100=\"0\"><Instrument name=\"O\" prgChg=\"1\"/>"
                "<Instrument name=\"O2\" prgChg=\"2\"/></Menu>"
                "<Menu name=\"Loose\"><Instrument name=\"L\" prgChg=\"1\"/></Menu></Instruments>",
                "usesPatchNames=\"yes\"");
        int bankNumber = 0;
        juce::String bankName;
        ASSERT_TRUE (GetBankInfo (kOutB, 0, 1, bankNumber, bankName));
        // bankLow sits in bits 16 and up: 2 becomes 0x20000.
        EXPECT_EQ (bankNumber, 2 << 16);
        EXPECT_EQ (bankName, "Organs");
        // The menu without bank attributes isn't listed as a bank, which leaves two.
        EXPECT_FALSE (GetBankInfo (kOutB, 0, 2, bankNumber, bankName));
        EXPECT_EQ (GetNthBankNumber (kOutB, 0, 1), 2 << 16);
        EXPECT_EQ (CountBanks (kOutB, 0), 2);
        // The patch form of a bank also has its low byte filled: 0x20000 becomes 0x200FF.
        EXPECT_EQ (GetNthPatchBank (kOutB, 0, 1), (2 << 16) | 0xFF);
        EXPECT_EQ (GetNthPatchBank (kOutB, 0, 2), kNoBank);
        // Negative indexes are distinct requests: -1 answers "no bank", -2 answers bank 0.
        EXPECT_EQ (GetNthPatchBank (kOutB, 0, -1), kNoBank);
        EXPECT_EQ (GetNthPatchBank (kOutB, 0, -2), 0);

        EXPECT_EQ (CountBankPrograms (kOutB, 0, 0, 2 << 16), 2);
        // The loose menu's patch has bank -1, found by the "no bank" word.
        juce::String name, number;
        ASSERT_TRUE (GetProgramName (kOutB, 0, 0, kNoBank, 0, name, number));
        EXPECT_EQ (name, "L");
        ASSERT_TRUE (GetProgramName (kOutB, 0, 0, 1 << 16, 0, name, number));
        EXPECT_EQ (name, "P");
    }

    // The device lists' lookups answer from the table when no test
    // installs its own.
    TEST_F (DeviceProgramLookupsTest, DeviceListsReadTheTable)
    {
        Define ("b", "Out B",
                "<ControllerNames><Controller name=\"Volume\" cc=\"9\"/></ControllerNames>"
                "<KeySwitchList name=\"K\"><KeySwitch name=\"arco\" key=\"24\"/></KeySwitchList>"
                "<Instruments><Instrument name=\"Piano\" prgChg=\"1\" keySwitchList=\"K\"/></Instruments>",
                "usesPatchNames=\"yes\"");
        juce::String name, number;
        ASSERT_TRUE (GetPatchName (kOutB, 0, 0, 0, 0, name, number));
        EXPECT_EQ (name, "Piano");
        EXPECT_EQ (CountBankPatches (kOutB, 0, 0, 0), 1);
        // A device without a definition answers -1 here, not 0.
        EXPECT_EQ (CountBankPatches (kLonely, 0, 0, 0), -1);

        int value = 0;
        // What comes back is the name of a bank, not of a patch.
        ASSERT_TRUE (GetProgramPatch (kOutB, 0, 0, value, name));
        EXPECT_EQ (name, "Bank 0");

        // The key switches hang on the patch: its name leads to "Piano", whose keySwitchList names
        // list "K".
        TPatchContext piano { "Piano", {} };
        std::vector<TNumberedName> switches;
        ASSERT_TRUE (GetDeviceKeySwitches (kOutB, 0, piano, switches));
        ASSERT_EQ (switches.size(), 1u);
        EXPECT_EQ (switches[0].number, 24);
        EXPECT_EQ (switches[0].name, "arco");

        TControllerNames controllers;
        ASSERT_TRUE (GetDeviceControllers (kOutB, 0, piano, controllers));
        EXPECT_EQ (controllers.count, 1);
        // Names are indexed by controller number, not by position, so the single entry sits at 9.
        EXPECT_EQ (controllers.names[9], "Volume");
        // The definition calls controller 9 "Volume", yet that doesn't decide the answer here.
        EXPECT_EQ (GetVolumeController (kOutB, 0), 7); // a MIDI port takes the preference
        EXPECT_EQ (GetVolumeController (kLonely, 0), -1);
    }
}
