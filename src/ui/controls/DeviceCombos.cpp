#include "ui/controls/DeviceCombos.h"

#include "music/NoteNames.h"
#include "ui/controls/CComboBox.h"

namespace
{
    constexpr int SEMITONE_NONE_ID = 32767;
    constexpr int PLUGIN_PORT_BASE = 2000;

    // An entry put straight into the list's menu: the box's own adding
    // looks through every entry before it for a repeated id in a debug
    // build, which made filling a list of 128 grow with its square (and
    // the lists are filled again whenever the shown track changes). Each
    // list here numbers its entries itself, so no id repeats.
    void AddEntry (CComboBox& combo, const juce::String& text, int id)
    {
        if (text.isNotEmpty() && id != 0)
            combo.getRootMenu()->addItem (id, text);
    }

    // Cleared silently, with its value table; "None" (1) first.
    void StartDeviceList (CComboBox& combo)
    {
        combo.clear (juce::dontSendNotification);
        combo.m_values.clear();
        AddEntry (combo, TRANS ("None"), 1);
    }
}

// Sixteen channels.
void FillChannelCombo (CComboBox& combo)
{
    StartDeviceList (combo);
    for (int n = 1; n <= 16; ++n)
        AddEntry (combo, TRANS ("Channel") + " " + juce::String (n), n + 1);
}

// The banks found, their values beside them.
void FillBankCombo (CComboBox& combo, int port, int device)
{
    StartDeviceList (combo);
    int id = 2;

    for (int number = 0; number < 128; ++number)
    {
        int value = 0;
        juce::String name;
        if (GetProgramPatch (port, device, number, value, name))
        {
            AddEntry (combo, name, id++);
            combo.m_values.push_back (value);
        }
    }
}

// Key switches of a patch list, plug-in programs or a bank's patches.
void FillPatchCombo (CComboBox& combo, int port, int device, int channel, int bankValue, const TPatchContext& patch,
                     bool showAll)
{
    StartDeviceList (combo);

    std::vector<TNumberedName> switches;
    if (GetDeviceKeySwitches (port, device, patch, switches))
    {
        for (int i = 0; i < 128; ++i)
        {
            const auto found = std::find_if (switches.begin(), switches.end(),
                                             [i] (const TNumberedName& entry) { return entry.number == i; });
            if (found != switches.end())
                AddEntry (combo, juce::String (i) + " - " + found->name, i + 2);
            else if (showAll)
                AddEntry (combo, juce::String (i), i + 2);
        }
        return;
    }

    if (port >= PLUGIN_PORT_BASE)
    {
        int bankEntry = 0;
        juce::String bankName;
        GetProgramPatch (port, device, bankValue, bankEntry, bankName);

        for (int i = 0; i < 128; ++i)
        {
            juce::String name, numberText;
            if (! GetPatchName (port, device, channel, bankEntry, i, name, numberText) || name.isEmpty())
                name = juce::String (i + 1) + ". " + gGMPatchNames[static_cast<size_t> (i)];
            AddEntry (combo, name, i + 2);
        }
        return;
    }

    int count = CountBankPatches (port, device, channel, bankValue);
    if (count == 0)
        count = 128;

    for (int i = 0; i < count; ++i)
    {
        juce::String name, numberText;
        if (! GetPatchName (port, device, channel, bankValue, i, name, numberText))
            name = TRANS ("None");
        AddEntry (combo, name, i + 2);
    }
}

// Pitch names, marked with the articulation on their key.
void FillKeySwitchCombo (CComboBox& combo, int port, int device, const TPatchContext& patch, bool showAll)
{
    StartDeviceList (combo);

    std::vector<TNumberedName> articulations;
    const bool hasArticulations = GetPatchArticulations (port, device, patch, articulations);

    for (int i = 0; i < 126; ++i)
    {
        juce::String text = GetPitchName (i, 0, 0, MIDDLE_C_IS_C4);
        bool matched = false;

        if (hasArticulations)
            for (const auto& entry : articulations)
                if (entry.number == i)
                {
                    text = GetPitchName (i, 0, 0, MIDDLE_C_IS_C4) + " - " + "[ " + entry.name + " ]";
                    matched = true;
                }

        if (! hasArticulations || showAll || matched)
            AddEntry (combo, text, i + 2);
    }

    AddEntry (combo, TRANS ("Unison On"), 128);
    AddEntry (combo, TRANS ("Unison Off"), 129);
}

// Three-digit labels with the device's names (standard names when all are
// shown).
void FillControllerCombo (CComboBox& combo, int port, int device, const TPatchContext& patch, bool showAll,
                          const juce::String& firstEntry)
{
    combo.clear (juce::dontSendNotification);
    combo.m_values.clear();

    int base = 1;
    if (firstEntry.isNotEmpty())
    {
        AddEntry (combo, firstEntry, 1);
        base = 2;
    }

    TControllerNames names;
    if (! GetDeviceControllers (port, device, patch, names))
    {
        TControllerNames fallback;
        if (GetDeviceControllers (0, 0, {}, fallback) && fallback.count > 0)
            names = fallback;
        else
            names = {};
    }

    for (int k = 0; k < 128; ++k)
    {
        const juce::String& own = names.names[static_cast<size_t> (k)];
        juce::String name = own;
        if (showAll && name.isEmpty())
            name = gControllerNames[static_cast<size_t> (k)];

        if (showAll || own.isNotEmpty())
            AddEntry (combo, juce::String (k).paddedLeft ('0', 3) + " - " + name, k + base);
    }
}

// Twelve down, twelve up, "None" between by id.
void FillSemitoneCombo (CComboBox& combo)
{
    combo.clear (juce::dontSendNotification);
    combo.m_values.clear();
    AddEntry (combo, TRANS ("None"), SEMITONE_NONE_ID);
    for (int n = -12; n <= 12; ++n)
        if (n != 0)
            AddEntry (combo, juce::String (n), n);
}

// The entry of value + 1, or none.
void SelectComboValue (CComboBox& combo, int value)
{
    const int id = value + 1;
    combo.setSelectedId (combo.indexOfItemId (id) >= 0 ? id : 0, juce::dontSendNotification);
}

// 0 is "None".
void SelectSemitoneValue (CComboBox& combo, int value)
{
    const int id = value == 0 ? SEMITONE_NONE_ID : value;
    combo.setSelectedId (combo.indexOfItemId (id) >= 0 ? id : 0, juce::dontSendNotification);
}

// The id, "None" as 0.
int GetSemitoneValue (const CComboBox& combo)
{
    const int id = combo.getSelectedId();
    return id == SEMITONE_NONE_ID ? 0 : id;
}
