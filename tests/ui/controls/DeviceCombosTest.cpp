// The device lists over a small fake device definition: ids, texts, the
// show-all flag and the selectors.

#include "app/ProgramGlobals.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/DeviceCombos.h"

#include <gtest/gtest.h>

namespace
{
    class DeviceCombosTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A device naming controllers 1 and 7, banks 0 and 5, two patches of
    // bank 5 and one articulation on key 24.
    void InstallFakeDevice()
    {
        gDeviceLookups.getDeviceControllers = [] (int port, int, const TPatchContext&, TControllerNames& names) {
            if (port != 1)
                return false;
            names.count = 2;
            names.names[1] = "Mod";
            names.names[7] = "Level";
            return true;
        };
        gDeviceLookups.getProgramPatch = [] (int, int, int number, int& value, juce::String& name) {
            if (number != 0 && number != 5)
                return false;
            value = number << 8;
            name = "Bank " + juce::String (number);
            return true;
        };
        gDeviceLookups.countBankPatches = [] (int, int, int, int bank) { return bank == (5 << 8) ? 2 : 0; };
        gDeviceLookups.getPatchName = [] (int, int, int, int, int program, juce::String& name, juce::String&) {
            if (program > 1)
                return false;
            name = program == 0 ? "Warm" : "Bright";
            return true;
        };
        gDeviceLookups.getPatchArticulations = [] (int, int, const TPatchContext&, std::vector<TNumberedName>& list) {
            list.push_back ({ 24, "Staccato" });
            return true;
        };
    }

    // The texts of a combo box, joined.
    juce::StringArray Texts (const CComboBox& combo)
    {
        juce::StringArray texts;
        for (int i = 0; i < combo.getNumItems(); ++i)
            texts.add (combo.getItemText (i));
        return texts;
    }
}

// Seventeen channel entries; a value past them clears the selection.
TEST_F (DeviceCombosTest, ChannelListSelectsByValue)
{
    CComboBox combo;
    FillChannelCombo (combo);
    ASSERT_EQ (combo.getNumItems(), 17);
    EXPECT_EQ (combo.getItemText (16), "Channel 16");

    for (const auto& [value, id] : { std::pair { 0, 1 }, std::pair { 16, 17 }, std::pair { 17, 0 }, std::pair { -5, 0 } })
    {
        SelectComboValue (combo, value);
        EXPECT_EQ (combo.getSelectedId(), id) << value;
    }
}

// 0 is "None" (32767) both ways; the others are their own ids.
TEST_F (DeviceCombosTest, SemitoneListMapsZeroToNone)
{
    CComboBox combo;
    FillSemitoneCombo (combo);
    EXPECT_EQ (combo.getNumItems(), 25);
    SelectSemitoneValue (combo, 0);
    EXPECT_EQ (combo.getSelectedId(), 32767);
    EXPECT_EQ (combo.getText(), "None");
    EXPECT_EQ (GetSemitoneValue (combo), 0);
    SelectSemitoneValue (combo, -12);
    EXPECT_EQ (combo.getText(), "-12");
    EXPECT_EQ (GetSemitoneValue (combo), -12);
}

// Without articulations every pitch is listed, even with show-all off; with
// them only the marked key (plus "None" and the unison entries).
TEST_F (DeviceCombosTest, KeySwitchListHoldsPitchesAndUnison)
{
    CComboBox combo;
    FillKeySwitchCombo (combo, 1, 0, {}, false);
    ASSERT_EQ (combo.getNumItems(), 129);
    EXPECT_EQ (combo.getItemId (126), 127);
    EXPECT_EQ (combo.getItemText (127), "Unison On");
    EXPECT_EQ (combo.getItemId (127), 128);
    EXPECT_EQ (combo.getItemId (128), 129);

    InstallFakeDevice();
    FillKeySwitchCombo (combo, 1, 0, {}, false);
    ASSERT_EQ (combo.getNumItems(), 4);
    EXPECT_EQ (combo.getItemId (1), 26);
    EXPECT_TRUE (combo.getItemText (1).endsWith (" - [ Staccato ]")) << combo.getItemText (1);
    FillKeySwitchCombo (combo, 1, 0, {}, true);
    EXPECT_EQ (combo.getNumItems(), 129);
}

// Three-digit labels; show-all off lists the device's named controllers,
// on lists all 128 with the standard names for the unnamed ones.
TEST_F (DeviceCombosTest, ControllerListFollowsShowAll)
{
    InstallFakeDevice();
    CComboBox combo;
    FillControllerCombo (combo, 1, 0, {}, false, "Off");
    EXPECT_EQ (Texts (combo).joinIntoString ("|"), "Off|001 - Mod|007 - Level");
    EXPECT_EQ (combo.getItemId (2), 9);

    FillControllerCombo (combo, 1, 0, {}, true, {});
    ASSERT_EQ (combo.getNumItems(), 128);
    EXPECT_EQ (combo.getItemText (7), "007 - Level");
    EXPECT_EQ (combo.getItemText (0), "000 - Bank Select");
    EXPECT_EQ (combo.getItemText (3), "003 - ");
    EXPECT_EQ (combo.getItemId (0), 1);

    ResetProgramGlobals();
    FillControllerCombo (combo, 1, 0, {}, true, {});
    EXPECT_EQ (combo.getItemText (7), "007 - Volume (coarse)");
    FillControllerCombo (combo, 1, 0, {}, false, {});
    EXPECT_EQ (combo.getNumItems(), 0);
}

// A plug-in port without names lists the 128 standard programs; a MIDI port
// lists its bank's patches (128 "None" when the count is unknown).
TEST_F (DeviceCombosTest, PatchListsByPortKind)
{
    CComboBox combo;
    FillPatchCombo (combo, 2001, 0, 0, 0, {}, false);
    ASSERT_EQ (combo.getNumItems(), 129);
    EXPECT_EQ (combo.getItemText (1), "1. Acoustic Grand Piano");
    EXPECT_EQ (combo.getItemText (128), "128. Gunshot");
    EXPECT_EQ (combo.getItemId (128), 129);

    InstallFakeDevice();
    FillPatchCombo (combo, 2001, 0, 0, 5, {}, false);
    EXPECT_EQ (combo.getItemText (1), "Warm");
    EXPECT_EQ (combo.getItemText (3), "3. Electric Grand Piano");

    FillPatchCombo (combo, 1, 0, 0, 5 << 8, {}, false);
    EXPECT_EQ (Texts (combo).joinIntoString ("|"), "None|Warm|Bright");
    FillPatchCombo (combo, 1, 0, 0, 0, {}, false);
    EXPECT_EQ (combo.getNumItems(), 129);
    EXPECT_EQ (combo.getItemText (5), "None");
}

// Banks found are listed in order with their values kept.
TEST_F (DeviceCombosTest, BankListKeepsTheValues)
{
    InstallFakeDevice();
    CComboBox combo;
    FillBankCombo (combo, 1, 0);
    EXPECT_EQ (Texts (combo).joinIntoString ("|"), "None|Bank 0|Bank 5");
    EXPECT_EQ (combo.m_values, (std::vector<juce::int32> { 0, 5 << 8 }));
}
