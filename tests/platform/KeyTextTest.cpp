// Key presses written as text, read back and compared the same way under
// every locale: only A to Z change case.

#include "platform/KeyText.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace
{
    using M = juce::ModifierKeys;

    constexpr juce::juce_wchar DOTTED_CAPITAL_I = 0x130;
    constexpr juce::juce_wchar DOTLESS_SMALL_I = 0x131;

    const char* const kLocales[] = { "C", ScopedLocale::DECIMAL_COMMA, ScopedLocale::DOTLESS_I };

    constexpr int INSPECTOR = 1;
    constexpr int OCTAVE_UP = 2;
    constexpr int SAVE = 3;

    // Three commands with default keys "I", "O" and "ctrl + S", written in
    // small letters as a command table may write them.
    class CThreeCommands : public juce::ApplicationCommandTarget
    {
    public:
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }

        void getAllCommands (juce::Array<juce::CommandID>& ids) override { ids.addArray ({ INSPECTOR, OCTAVE_UP, SAVE }); }

        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo (juce::String (id), {}, "Test", 0);
            if (id == INSPECTOR)
                info.addDefaultKeypress ('I', M());
            else if (id == OCTAVE_UP)
                info.addDefaultKeypress ('O', M());
            else
                info.addDefaultKeypress ('S', M (M::ctrlModifier));
        }

        bool perform (const InvocationInfo&) override { return true; }
    };

    // A command manager holding the three commands at their defaults.
    struct TCommands
    {
        CThreeCommands target;
        juce::ApplicationCommandManager manager;

        TCommands()
        {
            manager.registerAllCommandsForTarget (&target);
            manager.getKeyMappings()->resetToDefaultMappings();
        }

        juce::KeyPressMappingSet& Mappings() { return *manager.getKeyMappings(); }
    };

    // The key codes of the command's keys, in order.
    juce::Array<int> KeyCodes (juce::KeyPressMappingSet& mappings, int id)
    {
        juce::Array<int> codes;
        for (const auto& press : mappings.getKeyPressesAssignedToCommand (id))
            codes.add (press.getKeyCode());
        return codes;
    }
}

// Descriptions keep the framework's words and raise only A to Z; reading
// them gives the same key, and the dotted and dotless I the framework
// wrote for "i" under a Turkish locale are read as "I".
TEST (KeyTextTest, DescribesAndReadsKeysAlikeUnderEveryLocale)
{
    struct TCase
    {
        juce::KeyPress press;
        const char* text;
    };
    const TCase cases[] = {
        { juce::KeyPress ('i', M(), 'i'), "I" },
        { juce::KeyPress ('I', M (M::ctrlModifier), 0), "ctrl + I" },
        { juce::KeyPress ('a', M (M::ctrlModifier | M::shiftModifier), 0), "ctrl + shift + A" },
        { juce::KeyPress ('1', M (M::altModifier), 0), "alt + 1" },
        { juce::KeyPress ('[', M(), '['), "[" },
        { juce::KeyPress (juce::KeyPress::F5Key), "F5" },
        { juce::KeyPress (juce::KeyPress::spaceKey), "spacebar" },
        { juce::KeyPress (juce::KeyPress::leftKey, M (M::shiftModifier), 0), "shift + cursor left" },
        { juce::KeyPress (juce::KeyPress::insertKey), "insert" },
    };
    struct TOldText
    {
        juce::String text;
        juce::KeyPress press;
    };
    const TOldText oldTexts[] = {
        { juce::String::charToString (DOTTED_CAPITAL_I), juce::KeyPress ('I') },
        { "ctrl + " + juce::String::charToString (DOTTED_CAPITAL_I), juce::KeyPress ('I', M (M::ctrlModifier), 0) },
        { "shift + " + juce::String::charToString (DOTLESS_SMALL_I), juce::KeyPress ('I', M (M::shiftModifier), 0) },
        { "ctrl + i", juce::KeyPress ('I', M (M::ctrlModifier), 0) },
    };

    for (const char* name : kLocales)
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue; // not installed here; the "C" pass still runs

        for (const auto& c : cases)
        {
            EXPECT_EQ (KeyText::Describe (c.press), c.text) << name;
            const auto read = KeyText::Read (c.text);
            EXPECT_TRUE (KeyText::Same (read, c.press)) << name << ' ' << c.text << " read as " << read.getKeyCode();
            EXPECT_FALSE (read.getKeyCode() >= 'a' && read.getKeyCode() <= 'z') << name << ' ' << c.text;
        }

        for (const auto& old : oldTexts)
        {
            const auto read = KeyText::Read (old.text);
            EXPECT_EQ (read.getKeyCode(), old.press.getKeyCode()) << name << ' ' << old.text;
            EXPECT_EQ (read.getModifiers(), old.press.getModifiers()) << name << ' ' << old.text;
        }

        EXPECT_TRUE (KeyText::Same (juce::KeyPress ('i'), juce::KeyPress ('I'))) << name;
        EXPECT_FALSE (KeyText::Same (juce::KeyPress ('I'), juce::KeyPress (static_cast<int> (DOTTED_CAPITAL_I)))) << name;
        EXPECT_FALSE (KeyText::Same (juce::KeyPress ('i'), juce::KeyPress ('I', M (M::ctrlModifier), 0))) << name;
        EXPECT_FALSE (KeyText::Same (juce::KeyPress ('i'), juce::KeyPress ('j'))) << name;
    }
}

// A person's keys, as a key editor adds them (a small "i"), are stored
// under one locale and read back under every other one as the same keys,
// whole or as differences from the defaults; a set stored before with the
// dotted capital is read as "I".
TEST (KeyTextTest, StoredKeysSurviveAChangeOfLocale)
{
    for (const char* writing : kLocales)
        for (const char* reading : kLocales)
            for (const bool differences : { false, true })
            {
                const juce::String what = juce::String (writing) + " to " + reading + (differences ? ", differences" : ", whole");
                std::unique_ptr<juce::XmlElement> stored;
                {
                    const ScopedLocale locale (writing);
                    if (! locale.IsActive())
                        continue;
                    TCommands commands;
                    auto& mappings = commands.Mappings();
                    mappings.removeKeyPress (INSPECTOR, 0);
                    mappings.addKeyPress (OCTAVE_UP, juce::KeyPress ('i', M(), 'i'));
                    stored = KeyText::WriteMappings (mappings, differences);
                    ASSERT_NE (stored, nullptr);
                    EXPECT_FALSE (stored->toString().containsChar (DOTTED_CAPITAL_I)) << what;
                }

                const ScopedLocale locale (reading);
                if (! locale.IsActive())
                    continue;
                TCommands commands;
                auto& mappings = commands.Mappings();
                ASSERT_TRUE (KeyText::ReadMappings (mappings, *stored)) << what;
                EXPECT_EQ (KeyCodes (mappings, INSPECTOR), juce::Array<int>()) << what;
                EXPECT_EQ (KeyCodes (mappings, OCTAVE_UP), juce::Array<int> ({ 'O', 'I' })) << what;
                EXPECT_EQ (KeyCodes (mappings, SAVE), juce::Array<int> ({ 'S' })) << what;
                EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('I', M(), 'i')), OCTAVE_UP) << what;
                EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('S', M (M::ctrlModifier), 0)), SAVE) << what;
            }

    for (const char* name : kLocales)
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue;
        const auto old = juce::parseXML ("<KEYMAPPINGS basedOnDefaults=\"1\"><UNMAPPING commandId=\"2\" key=\"O\"/>"
                                         "<MAPPING commandId=\"2\" key=\"ctrl + &#304;\"/></KEYMAPPINGS>");
        ASSERT_NE (old, nullptr);
        TCommands commands;
        ASSERT_TRUE (KeyText::ReadMappings (commands.Mappings(), *old)) << name;
        EXPECT_TRUE (commands.Mappings().containsMapping (OCTAVE_UP, juce::KeyPress ('I', M (M::ctrlModifier), 0))) << name;
        EXPECT_EQ (KeyCodes (commands.Mappings(), OCTAVE_UP), juce::Array<int> ({ 'I' })) << name;
    }
}

// Raising a set's letters keeps each command's keys in order without
// repeats, and a small letter assigned to a second command takes the key
// from the first, as the editor's own reassignment does.
TEST (KeyTextTest, RaisedSetKeepsOneCommandPerKey)
{
    for (const char* name : kLocales)
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue;
        TCommands commands;
        auto& mappings = commands.Mappings();
        mappings.addKeyPress (SAVE, juce::KeyPress ('i', M(), 'i'));
        mappings.addKeyPress (SAVE, juce::KeyPress ('s', M (M::ctrlModifier), 0));
        KeyText::MakeCanonical (mappings);
        EXPECT_EQ (KeyCodes (mappings, SAVE), juce::Array<int> ({ 'S', 'I' })) << name;
        EXPECT_EQ (KeyCodes (mappings, INSPECTOR), juce::Array<int>()) << name;
        EXPECT_EQ (KeyCodes (mappings, OCTAVE_UP), juce::Array<int> ({ 'O' })) << name;
    }
}
