#include "prefs/PaletteKeyMaps.h"
#include "platform/AsciiCase.h"
#include "platform/KeyText.h"

juce::Array<juce::KeyPress> gDynamicsKeys;
juce::Array<juce::KeyPress> gExpressionKeys;
juce::Array<juce::KeyPress> gArticulationKeys;
juce::Array<juce::KeyPress> gOrnamentKeys;

namespace
{
    // A group of the "MetaKeys" element with its map.
    struct TKeyGroup
    {
        const char* name;
        juce::Array<juce::KeyPress>* map;
    };

    const TKeyGroup kKeyGroups[] = {
        { "Dynamics", &gDynamicsKeys },
        { "Expressions", &gExpressionKeys },
        { "Articulations", &gArticulationKeys },
        { "Ornaments", &gOrnamentKeys },
    };

    // A plain character key, ctrl added when asked.
    juce::KeyPress CharacterKey (char c, bool ctrl)
    {
        return juce::KeyPress (c, ctrl ? juce::ModifierKeys::ctrlModifier : 0, static_cast<juce::juce_wchar> (c));
    }

    // A map of n unassigned slots.
    void MakeSlots (juce::Array<juce::KeyPress>& map, int count)
    {
        map.clearQuick();
        map.insertMultiple (0, juce::KeyPress(), count);
    }

    // Slots first .. first + 9 take the digits 1 to 9, then 0.
    void SetDigitRow (juce::Array<juce::KeyPress>& map, int first, bool ctrl)
    {
        for (int i = 0; i < 10; ++i)
            SetKeySlot (map, first + i, CharacterKey (static_cast<char> ('0' + (i + 1) % 10), ctrl));
    }

    // The dynamics letters h, g, s, z, f of slots 10 to 14.
    void SetDynamicsLetters (juce::Array<juce::KeyPress>& map)
    {
        const char letters[] = { 'h', 'g', 's', 'z', 'f' };
        for (int i = 0; i < 5; ++i)
            SetKeySlot (map, 10 + i, CharacterKey (letters[i], false));
    }
}

// Both maps of a kind from a preset; the storage of the old ones goes.
void SetKeyPreset (int preset, int kind)
{
    auto& first = kind == 0 ? gDynamicsKeys : gArticulationKeys;
    auto& second = kind == 0 ? gExpressionKeys : gOrnamentKeys;
    first.clear();
    second.clear();

    if (kind == 0 && preset == KEY_PRESET_DEFAULT)
    {
        MakeSlots (first, NUM_DYNAMICS_SLOTS);
        SetDigitRow (first, 0, false);
        SetDynamicsLetters (first);
        MakeSlots (second, NUM_EXPRESSION_SLOTS);
        for (int i = 0; i < 9; ++i)
            SetKeySlot (second, i, CharacterKey (static_cast<char> ('1' + i), true));
    }
    else if (kind == 0 && preset == KEY_PRESET_FINALE)
    {
        MakeSlots (first, NUM_DYNAMICS_SLOTS);
        SetKeySlot (first, 0, CharacterKey ('0', false));
        for (int i = 1; i <= 9; ++i)
            SetKeySlot (first, i, CharacterKey (static_cast<char> ('0' + 10 - i), false));
        SetDynamicsLetters (first);
    }
    else if (kind == 1 && preset == KEY_PRESET_DEFAULT)
    {
        MakeSlots (first, NUM_ARTICULATION_SLOTS);
        SetDigitRow (first, 0, false);
        // The ctrl+digit row belongs on the first ten ornaments; slots past
        // the sixteen would block those keys without inserting anything.
        MakeSlots (second, NUM_ORNAMENT_SLOTS);
        SetDigitRow (second, 0, true);
    }
}

// Replaces or appends one slot.
void SetKeySlot (juce::Array<juce::KeyPress>& map, int slot, const juce::KeyPress& key)
{
    if (slot < 0)
        return;

    if (slot >= map.size())
        map.add (key);
    else
        map.set (slot, key);
}

// The matching rule shared by key insertion and the editor's conflict test.
bool KeyMatches (const juce::KeyPress& stored, const juce::KeyPress& pressed)
{
    return KeyText::Same (stored, pressed);
}

// Slot by slot, the first match.
int FindKeySlot (const juce::Array<juce::KeyPress>& map, const juce::KeyPress& pressed)
{
    for (int i = 0; i < map.size(); ++i)
        if (KeyMatches (map.getReference (i), pressed))
            return i;

    return -1;
}

// One "MAPPING" per slot with its index and the key's description.
void WriteMetaKeys (juce::XmlElement& parent)
{
    auto* metaKeys = parent.createNewChildElement ("MetaKeys");

    for (const auto& group : kKeyGroups)
    {
        auto* element = metaKeys->createNewChildElement (group.name);
        for (int i = 0; i < group.map->size(); ++i)
        {
            auto* mapping = element->createNewChildElement ("MAPPING");
            mapping->setAttribute ("index", i);
            mapping->setAttribute ("description", KeyText::Describe (group.map->getReference (i)));
        }
        group.map->clear();
    }
}

// Presets first, then every stored slot of the groups named exactly.
void ReadMetaKeys (const juce::XmlElement& parent)
{
    SetKeyPreset (KEY_PRESET_DEFAULT, 0);
    SetKeyPreset (KEY_PRESET_DEFAULT, 1);

    const juce::XmlElement* metaKeys = nullptr;
    for (auto* child : parent.getChildIterator())
        if (AsciiCase::Equal (child->getTagName(), "MetaKeys"))
        {
            metaKeys = child;
            break;
        }

    if (metaKeys == nullptr)
        return;

    for (auto* element : metaKeys->getChildIterator())
        for (const auto& group : kKeyGroups)
            if (element->getTagName() == group.name)
                for (auto* mapping : element->getChildIterator())
                {
                    const auto description = mapping->getStringAttribute ("description");
                    const auto key = description.isEmpty() ? juce::KeyPress() : KeyText::Read (description);
                    SetKeySlot (*group.map, mapping->getStringAttribute ("index").getIntValue(), key);
                }
}

// No keys until the preferences are read.
void ResetPaletteKeyMaps()
{
    for (const auto& group : kKeyGroups)
        group.map->clear();
}
