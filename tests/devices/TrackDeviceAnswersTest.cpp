// A track's questions to its voice's device definition and the context
// menus it builds from the answers: patch names, the velocity curve,
// legato, sustain, volume and portamento controllers, controller switches,
// patch articulations and drum-note names.

#include "DeviceLookupFixture.h"
#include "model/items/CTrack.h"
#include "model/items/TPlayback.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class TrackDeviceAnswersTest : public DeviceLookupFixture
    {
    protected:
        void SetUp() override
        {
            DeviceLookupFixture::SetUp();
            m_track.SetDefaults (nullptr);
        }

        // The track's voices on a device, voice 0 playing the named patch.
        void PutOn (int device, const char* patch)
        {
            for (auto& voice : m_track.m_voices)
                voice.deviceId = device;
            std::strncpy (m_track.m_voiceNames[0], patch, CTrack::NAME_SIZE - 1);
        }

        struct TItem
        {
            int id;
            juce::String text;
            bool enabled;
            bool ticked;
            bool operator== (const TItem& other) const
            {
                return id == other.id && text == other.text && enabled == other.enabled && ticked == other.ticked;
            }
        };

        // The menu's items in order, separators as id 0 and text "-".
        static std::vector<TItem> Items (const juce::PopupMenu& menu)
        {
            std::vector<TItem> items;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                items.push_back (item.isSeparator ? TItem { 0, "-", false, false }
                                                  : TItem { item.itemID, item.text, item.isEnabled, item.isTicked });
            }
            return items;
        }

        CTrack m_track;
    };

    const char* const kOrchestra =
        "<ControllerNames><Controller name=\"Mod\" cc=\"1\"/><Controller name=\"Legato\" cc=\"68\" on=\"100\" off=\"5\"/></ControllerNames>"
        "<ControllerSwitchList name=\"Bow\"><Controller name=\"Sul pont\" cc=\"20\" value=\"64\"/></ControllerSwitchList>"
        "<KeySwitchList name=\"Arts\" keySwitchRoot=\"0\"><KeySwitch name=\"Sustain\" key=\"35\"/><KeySwitch name=\"spicc\" key=\"26\"/>"
        "</KeySwitchList>"
        "<NoteNameList name=\"Kit\"><NoteName name=\"Kick\" pitch=\"36\" menuBreak=\"1\"/><NoteName name=\"Snare\" pitch=\"38\"/></NoteNameList>"
        "<Instruments>"
        "<Instrument name=\"Violin\" legato=\"on\" ctrlSwitchList=\"Bow\" keySwitchList=\"Arts\" volumeCtrl=\"11\"/>"
        "<Instrument name=\"Drums\" clef=\"percussion\" noteNameList=\"Kit\"/>"
        "</Instruments>";
}

// The definition of voice 0's device answers for every voice; the track's
// own volume controller wins over the device's, and the sample player's
// curve applies only on its port.
TEST_F (TrackDeviceAnswersTest, QuestionsGoToTheVoicesDefinition)
{
    Define ("orchestra", "SampleTank 3", kOrchestra, "usesPatchNames=\"yes\"");
    Define ("plain", "Out B", "<Instruments><Instrument name=\"Flute\"/></Instruments>");
    PutOn (kSampleTank, "Violin");

    EXPECT_TRUE (m_track.UsesPatchNames());
    EXPECT_EQ (m_track.MapVelocity (0, 64), 100);
    EXPECT_EQ (m_track.MapVelocity (-1, 127), 127);
    EXPECT_EQ (m_track.GetVoiceLegato (0), 1);
    EXPECT_EQ (m_track.GetSustainController (0), 35);
    // Voice 3 plays no patch of the device.
    EXPECT_EQ (m_track.GetVoiceLegato (3), 0);
    EXPECT_EQ (m_track.GetSustainController (3), -1);

    m_track.m_volumeController = 11;
    EXPECT_EQ (m_track.GetVolumeController (2), 11);

    PutOn (kOutB, "Flute");
    EXPECT_FALSE (m_track.UsesPatchNames());
    EXPECT_EQ (m_track.MapVelocity (0, 64), 64);
}

// Articulation 61 naming a controller gives the portamento switch;
// otherwise the definition's "Legato" controller does, and a device
// without any definition answers 0.
TEST_F (TrackDeviceAnswersTest, PortamentoFromTheLegatoArticulationOrTheDevice)
{
    Define ("orchestra", "SampleTank 3", kOrchestra);
    PutOn (kSampleTank, "Violin");
    EXPECT_EQ (m_track.GetPortamento (0, 0), 68);
    EXPECT_EQ (m_track.GetPortamento (0, 1), 100);
    EXPECT_EQ (m_track.GetPortamento (0, 2), 5);

    TPlayback legato {};
    legato.m_ctrlNum[0] = 66;
    legato.m_ctrlValue[0] = 90;
    legato.m_ctrlValue[1] = 3;
    m_track.m_articulationMap.m_entries[61] = legato;
    EXPECT_EQ (m_track.GetPortamento (0, 0), 65);
    EXPECT_EQ (m_track.GetPortamento (0, 1), 90);
    EXPECT_EQ (m_track.GetPortamento (0, 2), 3);

    ClearDeviceTable();
    m_track.m_articulationMap.m_entries[61] = TPlayback {};
    EXPECT_EQ (m_track.GetPortamento (0, 0), 0);
}

// Controller switches number from 1000 and are disabled without a value;
// patch articulations number from 2000; device note names from 3000 +
// pitch, ticked at the current pitch, a separator where one is asked for.
TEST_F (TrackDeviceAnswersTest, DeviceMenus)
{
    Define ("orchestra", "SampleTank 3", kOrchestra);
    PutOn (kSampleTank, "Violin");

    juce::PopupMenu controllers;
    EXPECT_EQ (m_track.AddControllerItems (0, controllers), 3);
    const auto items = Items (controllers);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].id, 1000);
    EXPECT_EQ (items[0].text, "Mod");
    EXPECT_EQ (items[2].id, 1002);
    EXPECT_EQ (items[2].text, "Sul pont");
    EXPECT_TRUE (items[2].enabled);

    juce::PopupMenu articulations;
    EXPECT_EQ (m_track.AddArticulationItems (0, articulations), 2);
    EXPECT_EQ (Items (articulations), (std::vector<TItem> { { 2000, "Sustain", true, false }, { 2001, "spicc", true, false } }));

    PutOn (kSampleTank, "Drums");
    juce::PopupMenu notes;
    EXPECT_EQ (m_track.AddNoteNameItems (0, notes, 38), 2);
    EXPECT_EQ (Items (notes), (std::vector<TItem> { { 3036, "Kick", true, false }, { 0, "-", false, false }, { 3038, "Snare", true, true } }));
}

// Without note names of the device the drum map's 48 pitches fill the
// menu in rows of twelve.
TEST_F (TrackDeviceAnswersTest, NoteNamesFromTheDrumMapWithoutDeviceNames)
{
    PutOn (kOutB, "Nothing");
    for (int i = 0; i < CTrack::NUM_DRUM_PARTS; ++i)
        m_track.m_drumMap[i].pitch = static_cast<std::int16_t> (30 + i);

    juce::PopupMenu menu;
    EXPECT_EQ (m_track.AddNoteNameItems (0, menu, 31), CTrack::NUM_DRUM_PARTS);
    const auto items = Items (menu);
    ASSERT_EQ (items.size(), 51u);
    EXPECT_EQ (items[0].id, 3030);
    EXPECT_EQ (items[0].text, "F#1");
    EXPECT_TRUE (items[1].ticked);
    for (const size_t separator : { 12u, 25u, 38u })
        EXPECT_EQ (items[separator].text, "-") << separator;
    EXPECT_EQ (items[13].id, 3042);
    EXPECT_EQ (items.back().id, 3077);
}
