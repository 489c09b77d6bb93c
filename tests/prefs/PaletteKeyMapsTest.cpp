// The palette key maps: presets, the "MetaKeys" element both ways, and the
// rule by which a key press matches a stored key.

#include "app/ProgramGlobals.h"
#include "prefs/PaletteKeyMaps.h"

#include <gtest/gtest.h>

namespace
{
    class PaletteKeyMapsTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // The maps read from a "Prefs" holding the given "MetaKeys" text.
        static void ReadKeys (const juce::String& metaKeys)
        {
            const auto prefs = juce::parseXML ("<Prefs>" + metaKeys + "</Prefs>");
            ASSERT_NE (prefs, nullptr);
            ReadMetaKeys (*prefs);
        }
    };

    juce::KeyPress Plain (char c) { return juce::KeyPress (c, 0, c); }
    juce::KeyPress Ctrl (char c) { return juce::KeyPress (c, juce::ModifierKeys::ctrlModifier, c); }
}

// The two presets of both kinds, slot by slot where they differ; the ctrl
// digits of the articulation kind sit on the first ten ornaments.
TEST_F (PaletteKeyMapsTest, PresetsFillBothMapsOfAKind)
{
    SetKeyPreset (KEY_PRESET_DEFAULT, 0);
    ASSERT_EQ (gDynamicsKeys.size(), 21);
    EXPECT_EQ (gDynamicsKeys[0], Plain ('1'));
    EXPECT_EQ (gDynamicsKeys[9], Plain ('0'));
    EXPECT_EQ (gDynamicsKeys[14].getKeyCode(), 'f');
    EXPECT_EQ (gDynamicsKeys[15], juce::KeyPress());
    ASSERT_EQ (gExpressionKeys.size(), 64);
    EXPECT_EQ (gExpressionKeys[8], Ctrl ('9'));
    EXPECT_EQ (gExpressionKeys[9], juce::KeyPress());

    SetKeyPreset (KEY_PRESET_FINALE, 0);
    EXPECT_EQ (gDynamicsKeys[0], Plain ('0'));
    EXPECT_EQ (gDynamicsKeys[1], Plain ('9'));
    EXPECT_EQ (gDynamicsKeys[9], Plain ('1'));
    EXPECT_TRUE (gExpressionKeys.isEmpty());

    SetKeyPreset (KEY_PRESET_DEFAULT, 1);
    ASSERT_EQ (gArticulationKeys.size(), 36);
    EXPECT_EQ (gArticulationKeys[9], Plain ('0'));
    ASSERT_EQ (gOrnamentKeys.size(), 16);
    EXPECT_EQ (gOrnamentKeys[0], Ctrl ('1'));
    EXPECT_EQ (gOrnamentKeys[9], Ctrl ('0'));
    EXPECT_EQ (gOrnamentKeys[10], juce::KeyPress());

    SetKeyPreset (KEY_PRESET_FINALE, 1);
    EXPECT_TRUE (gArticulationKeys.isEmpty() && gOrnamentKeys.isEmpty());
    EXPECT_EQ (gDynamicsKeys.size(), 21);   // the other kind stays
}

// Reading: presets first, stored slots over them by the set-a-slot rule,
// groups named exactly.
TEST_F (PaletteKeyMapsTest, ReadingOverwritesThePresets)
{
    ReadKeys ("");
    EXPECT_EQ (gDynamicsKeys.size(), 21);
    EXPECT_EQ (gOrnamentKeys.size(), 16);

    ReadKeys ("<metakeys><Dynamics><MAPPING index=\"5\" description=\"ctrl + K\"/>"
              "<Other index=\"40\" description=\"Q\"/></Dynamics>"
              "<dynamics><MAPPING index=\"0\" description=\"X\"/></dynamics>"
              "<Ornaments><MAPPING index=\"20\" description=\"ctrl + 7\"/><MAPPING index=\"-1\" description=\"W\"/>"
              "<MAPPING index=\"2\" description=\"\"/></Ornaments></metakeys>");
    ASSERT_EQ (gDynamicsKeys.size(), 22);
    EXPECT_TRUE (KeyMatches (gDynamicsKeys[5], juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (gDynamicsKeys[4], Plain ('5'));
    EXPECT_EQ (gDynamicsKeys[0], Plain ('1'));         // the "dynamics" group was skipped
    EXPECT_EQ (gDynamicsKeys[21].getKeyCode(), 'Q');   // index 40 appended as slot 21
    ASSERT_EQ (gOrnamentKeys.size(), 17);              // -1 ignored, 20 appended
    EXPECT_EQ (gOrnamentKeys[2], juce::KeyPress());    // empty description: unassigned
}

// Writing gives four groups with one "MAPPING" per slot and empties the
// maps; reading the result gives the same keys back.
TEST_F (PaletteKeyMapsTest, WritingEmptiesTheMapsAndReadsBack)
{
    SetKeyPreset (KEY_PRESET_DEFAULT, 0);
    SetKeyPreset (KEY_PRESET_DEFAULT, 1);
    SetKeySlot (gExpressionKeys, 30, juce::KeyPress (juce::KeyPress::F5Key, juce::ModifierKeys::shiftModifier, 0));
    const auto before = gExpressionKeys;

    juce::XmlElement prefs ("Prefs");
    WriteMetaKeys (prefs);
    EXPECT_TRUE (gDynamicsKeys.isEmpty() && gExpressionKeys.isEmpty() && gArticulationKeys.isEmpty() && gOrnamentKeys.isEmpty());
    const auto* metaKeys = prefs.getChildByName ("MetaKeys");
    ASSERT_NE (metaKeys, nullptr);
    juce::StringArray groups;
    for (auto* group : metaKeys->getChildIterator())
        groups.add (group->getTagName());
    EXPECT_EQ (groups, juce::StringArray ({ "Dynamics", "Expressions", "Articulations", "Ornaments" }));
    const auto* dynamics = metaKeys->getChildByName ("Dynamics");
    ASSERT_EQ (dynamics->getNumChildElements(), 21);
    EXPECT_EQ (dynamics->getChildElement (20)->getStringAttribute ("index"), "20");
    EXPECT_EQ (dynamics->getChildElement (0)->getStringAttribute ("description"), "1");
    EXPECT_EQ (dynamics->getChildElement (20)->getStringAttribute ("description"), "");

    ReadMetaKeys (prefs);
    ASSERT_EQ (gExpressionKeys.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_TRUE (gExpressionKeys[i] == before[i]) << i;
}

// The matching rule: letters without case when both codes are small,
// modifiers exactly, a text character of 0 matches any.
TEST_F (PaletteKeyMapsTest, KeyMatching)
{
    const juce::KeyPress capitalH ('H', 0, 0);
    struct TCase
    {
        juce::KeyPress stored, pressed;
        bool matches;
    };
    const TCase cases[] = {
        { capitalH, Plain ('h'), true },
        { capitalH, Ctrl ('h'), false },
        { Plain ('g'), juce::KeyPress ('g', 0, 'G'), false },
        { Plain ('1'), juce::KeyPress ('1', juce::ModifierKeys::shiftModifier, '!'), false },
        { juce::KeyPress (juce::KeyPress::F5Key, 0, 0), juce::KeyPress (juce::KeyPress::F5Key, 0, 0), true },
        { juce::KeyPress (juce::KeyPress::F5Key, 0, 0), juce::KeyPress (juce::KeyPress::F6Key, 0, 0), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (KeyMatches (c.stored, c.pressed), c.matches) << c.stored.getTextDescription() << " / " << c.pressed.getTextDescription();

    SetKeyPreset (KEY_PRESET_DEFAULT, 0);
    EXPECT_EQ (FindKeySlot (gDynamicsKeys, Plain ('3')), 2);
    EXPECT_EQ (FindKeySlot (gDynamicsKeys, Ctrl ('3')), -1);
    EXPECT_EQ (FindKeySlot (gExpressionKeys, Ctrl ('3')), 2);
}
