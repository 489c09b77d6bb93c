// Key presses as text, and compared, by ASCII case rules.

#include "platform/KeyText.h"

#include "platform/AsciiCase.h"

#include <algorithm>

namespace
{
    // Key codes the framework describes as the character itself, raised
    // by the C library's case rules; no named key falls in this range.
    constexpr int FIRST_CHARACTER_KEY = 33;
    constexpr int END_CHARACTER_KEY = 176;

    constexpr juce::juce_wchar DOTTED_CAPITAL_I = 0x130;
    constexpr juce::juce_wchar DOTLESS_SMALL_I = 0x131;

    // Rewrites the "key" attribute of every mapping of a stored set.
    void RewriteKeys (juce::XmlElement& stored)
    {
        for (auto* map : stored.getChildIterator())
            if (map->hasAttribute ("key"))
                map->setAttribute ("key", KeyText::Describe (KeyText::Read (map->getStringAttribute ("key"))));
    }
}

// Only a to z are raised.
juce::KeyPress KeyText::Canonical (const juce::KeyPress& press)
{
    const int code = press.getKeyCode();

    if (code < 'a' || code > 'z')
        return press;

    return juce::KeyPress (code - 'a' + 'A', press.getModifiers(), press.getTextCharacter());
}

// The modifiers' words come from the framework's text of the same
// modifiers with a digit key, whose last character is the digit.
juce::String KeyText::Describe (const juce::KeyPress& press)
{
    const int code = press.getKeyCode();
    const bool shiftedSlash = press.getTextCharacter() == '/';

    if (code < FIRST_CHARACTER_KEY || code >= END_CHARACTER_KEY || shiftedSlash)
        return press.getTextDescription();

    const auto modifiers = juce::KeyPress ('0', press.getModifiers(), 0).getTextDescription().dropLastCharacters (1);
    return modifiers + juce::String::charToString (AsciiCase::UpperLetter (static_cast<juce::juce_wchar> (code)));
}

// The key's letter is raised before the framework reads the text, whose
// own raising leaves A to Z as they are under every locale.
juce::KeyPress KeyText::Read (const juce::String& description)
{
    auto text = description;
    const int length = text.length();

    if (length > 0 && (length == 1 || text[length - 2] == ' '))
    {
        const auto last = text.getLastCharacter();
        const auto letter = last == DOTTED_CAPITAL_I || last == DOTLESS_SMALL_I ? juce::juce_wchar ('I') : AsciiCase::UpperLetter (last);
        text = text.dropLastCharacters (1) + juce::String::charToString (letter);
    }

    return Canonical (juce::KeyPress::createFromDescription (text));
}

// The framework's matching rule with ASCII case.
bool KeyText::Same (const juce::KeyPress& a, const juce::KeyPress& b)
{
    if (a.getModifiers().getRawFlags() != b.getModifiers().getRawFlags())
        return false;

    const auto c1 = a.getTextCharacter();
    const auto c2 = b.getTextCharacter();
    if (c1 != c2 && c1 != 0 && c2 != 0)
        return false;

    const int k1 = a.getKeyCode();
    const int k2 = b.getKeyCode();
    if (k1 == k2)
        return true;

    return k1 >= 0 && k1 <= 255 && k2 >= 0 && k2 <= 255
           && AsciiCase::LowerLetter (static_cast<juce::juce_wchar> (k1)) == AsciiCase::LowerLetter (static_cast<juce::juce_wchar> (k2));
}

// Command by command: a command holding a small letter gets its keys again
// in their order, raised and without repeats.
void KeyText::MakeCanonical (juce::KeyPressMappingSet& mappings)
{
    auto& manager = mappings.getCommandManager();

    for (int c = 0; c < manager.getNumCommands(); ++c)
    {
        const auto* info = manager.getCommandForIndex (c);
        if (info == nullptr)
            continue;

        const auto id = info->commandID;
        const auto presses = mappings.getKeyPressesAssignedToCommand (id);
        juce::Array<juce::KeyPress> raised;
        bool changed = false;

        for (const auto& press : presses)
        {
            const auto key = Canonical (press);
            changed = changed || key.getKeyCode() != press.getKeyCode();
            if (! std::any_of (raised.begin(), raised.end(), [&key] (const juce::KeyPress& k) { return Same (k, key); }))
                raised.add (key);
        }

        if (! changed)
            continue;

        mappings.clearAllKeyPresses (id);
        for (const auto& key : raised)
        {
            mappings.removeKeyPress (key);
            mappings.addKeyPress (id, key);
        }
    }
}

// The framework's element with its key texts rewritten.
std::unique_ptr<juce::XmlElement> KeyText::WriteMappings (const juce::KeyPressMappingSet& mappings, bool differencesFromDefaults)
{
    auto stored = mappings.createXml (differencesFromDefaults);
    if (stored != nullptr)
        RewriteKeys (*stored);
    return stored;
}

// A copy with its key texts rewritten goes to the framework.
bool KeyText::ReadMappings (juce::KeyPressMappingSet& mappings, const juce::XmlElement& stored)
{
    juce::XmlElement copy (stored);
    RewriteKeys (copy);

    if (! mappings.restoreFromXml (copy))
        return false;

    MakeCanonical (mappings);
    return true;
}
