/*
 * Checks what a track keeps when it is written to a "Track" XML element and read back, and how the
 * reader treats older layouts, presets, previews and values out of range. Most tests build a track
 * with FullTrack or NewTrack, turn it into an element with Write, or feed short texts to Read.
 * Reading goes over a track that already has its defaults, so a value missing from the text shows
 * whether the reader leaves, clears or refills the field. gFileVersion and gPreviewOpen change the
 * outcome of a read and must be set before it.
 */
#include "app/ProgramGlobals.h"
#include "model/items/TemplatePreview.h"
#include "model/items/FileVersion.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrackXml.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // The preview test leaves gPreviewOpen switched on, and the resets here are the only cleanup
    // around it.
    class TrackXmlTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A track with the defaults of a score.
    std::unique_ptr<CTrack> NewTrack()
    {
        auto track = std::make_unique<CTrack>();
        track->SetDefaults (nullptr);
        return track;
    }

    // The track's "Track" element.
    std::unique_ptr<juce::XmlElement> Write (const CTrack& track)
    {
        juce::XmlElement tracks ("Tracks");
        CTrackXml::WriteXml (track, tracks);
        // The writer adds its element to a parent, and the parent deletes its children when it
        // goes out of scope. The child is therefore copied in full before the function returns.
        return std::make_unique<juce::XmlElement> (*tracks.getChildElement (0));
    }


    // Reads an element text into a fresh track.
    std::unique_ptr<CTrack> Read (const juce::String& text, bool isPreset = false)
    {
        auto track = NewTrack();
        auto element = XmlText::Parse (text);
        // A text that does not parse leaves the track at its defaults, so the caller's checks fail
        // instead of a null element being used.
        if (element != nullptr)
            CTrackXml::ReadTrackXml (*track, *element, isPreset);
        return track;
    }

    // A track with a value in every field the element carries.
    std::unique_ptr<CTrack> FullTrack()
    {
        auto t = NewTrack();
        t->m_number = 2;
        CTrackNames::SetName (*t, juce::String::fromUTF8 ("Fl\xc3\xb6te"));
        CTrackNames::SetAbbr (*t, "Fl.");
        CTrackNames::SetShortName (*t, "F");
        t->m_uniqueId = 17;
        t->m_trackType = 3;
        for (int i = 0; i < 8; ++i)
            t->m_voiceSounds[0].values[i] = static_cast<std::int16_t> (i * 3 - 4);
        t->m_imageIndex = 12;
        t->m_color = 40;
        t->m_viewFlags |= CTrack::SHOW_PART_NAME | CTrack::HIDE_KEY_SIGS | CTrack::HIDE_GUITAR_FRAMES;
        t->m_nameHOffset = -30;
        t->m_nameVOffset = 40;
        t->m_abbrHOffset = 5;
        t->m_abbrVOffset = -6;
        // Assigned, not added, so the default flags are gone; the view flags above keep theirs.
        t->m_flags = CTrack::SHOW_ABBR | CTrack::SHOW_VOICES | CTrack::MUTE;
        t->m_sourceBus = 3;
        t->m_groupBus = 2;
        t->m_ksEnharmonic = 2;
        t->m_transposeSteps = -3;
        t->m_rangeHigh = 90;
        t->m_rangeLow = 40;
        t->m_clef = 1;
        t->m_transposeClef = 2;
        t->m_key = -3;
        t->m_staffSize = 20;
        t->m_tablatureSize = 18;
        t->m_staffFlags = 0xA5;
        t->m_staffFlags2 = 0x1B;
        t->m_capo = 2;
        t->m_numStrings = 6;
        t->m_lineMap = 0x3C0;
        for (int i = 0; i < 8; ++i)
        {
            t->m_tunings[i] = static_cast<std::uint8_t> (40 + i * 5);
            t->m_channels[i] = i - 1;
        }
        // Only voices 0 to 2 are filled below, in step with this count.
        t->m_numVoices = 3;
        for (int v = 0; v < 3; ++v)
        {
            TTrackVoice& voice = t->m_voices[v];
            voice.deviceId = 0;
            voice.port = v + 1;
            voice.libraryIndex = v;
            voice.channel = static_cast<std::uint8_t> (v + 9);
            voice.volume = static_cast<std::int8_t> (100 - v);
            voice.pitch = static_cast<std::int8_t> (-v);
            // Voice 0 gets the default pan of 64 and voice 1 a reverb of -1, which the writer
            // treats differently: the first is left out, the second is written.
            voice.pan = static_cast<std::int8_t> (v == 0 ? 64 : 10 * v);
            voice.reverb = static_cast<std::int8_t> (v == 1 ? -1 : 20);
            voice.chorus = 7;
            voice.expression = 8;
            voice.modulation = 9;
            voice.patchId = 0x05030010 + v;
            voice.voiceSoloMute = static_cast<std::uint8_t> (v);
            t->m_stemDirection[v] = v;
            CTrackNames::SetVoiceName (*t, v, "Voice " + juce::String (v));
        }
        // The pitches run from 35 up to 35 + 47 = 82, so the last slot can be recognised after
        // reading.
        for (int i = 0; i < CTrack::NUM_DRUM_PARTS; ++i)
            t->m_drumMap[i] = { static_cast<std::int16_t> (35 + i), 1, static_cast<std::int16_t> (i - 6), 0, 9 };
        t->m_articulationMap.m_entries[9].m_durValue = 50;
        t->m_articulationMap.m_entries[40].m_velValue = 10;
        TPlayback pizz {};
        pizz.m_keySwitch[0] = 24;
        pizz.m_durValue = 80;
        t->SetExpressionEvent (3, pizz);
        t->m_techniqueFonts[3] = { 0, 12, 1, 0 };
        // A technique without a duration change is read back with 99 percent.
        t->m_expressionMap.m_entries[4].m_durValue = 90;
        // Slots 4 and 5 carry durations of their own, so the reader finds no gap here to fill with
        // 99 and the second writing can match the first.
        t->m_expressionMap.m_entries[5].m_durValue = 95;
        CTrackNames::SetTechniqueName (*t, 8, "tremolo");
        for (int i = 0; i < 16; ++i)
            t->m_dynamicValues[i] = 10 * i;
        t->m_volumeController = 7;
        return t;
    }
}

// A track written and read back into a fresh track writes the same element.
TEST_F (TrackXmlTest, RoundTrip)
{
    auto track = FullTrack();
    const auto written = Write (*track);
    auto back = NewTrack();
    CTrackXml::ReadTrackXml (*back, *written, false);
    // Comparing the two written forms covers everything the writer puts out. A field lost by
    // writer and reader alike would still match, which is why single fields are checked against
    // known values below.
    EXPECT_EQ (XmlText::Line (*Write (*back)), XmlText::Line (*written));

    EXPECT_EQ (CTrackNames::GetName (*back, true), juce::String::fromUTF8 ("Fl\xc3\xb6te"));
    EXPECT_EQ (back->m_number, 2);
    // The engine index is not set in FullTrack; reading a score's track sets it to the track
    // number, here 2.
    EXPECT_EQ (back->m_engineTrackIndex, 2);
    EXPECT_EQ (back->m_key, -3);
    EXPECT_EQ (back->m_numVoices, 3);
    EXPECT_EQ (back->m_voices[2].patchId, 0x05030012);
    EXPECT_EQ (back->m_drumMap[47].pitch, 82);
    EXPECT_EQ (back->m_expressionMap.m_entries[3].m_keySwitch[0], 24);
    EXPECT_EQ (back->m_techniqueFonts[3].m_size, 12);
    EXPECT_EQ (CTrackNames::GetTechniqueName (*back, 8), "tremolo");
    EXPECT_EQ (back->m_viewFlags & CTrack::HIDE_GUITAR_FRAMES, CTrack::HIDE_GUITAR_FRAMES);
    // Eight values of 16 bits each make the 16 bytes compared.
    EXPECT_EQ (std::memcmp (back->m_voiceSounds[0].values, track->m_voiceSounds[0].values, 16), 0);
    // Never saved: armed recording is cleared when "Settings" is read.
    EXPECT_EQ (back->m_flags & CTrack::RECORD_ARMED, 0);
}

// The writer's order and its optional attributes.
TEST_F (TrackXmlTest, WriterLeavesOutDefaults)
{
    auto track = FullTrack();
    const auto element = Write (*track);
    const char* order[] = { "number", "name", "abbr", "shortName", "deviceId", "uniqueId", "trackType",
                            "soundId", "imageIndex", "color", "showPartName" };
    // The loop below fetches attributes by position, in the order the writer set them, so the
    // count has to be right first.
    ASSERT_EQ (element->getNumAttributes(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (element->getAttributeName (i), order[i]);
    const char* children[] = { "Settings", "Staff", "Voices", "DrumParts", "Articulations", "Expressions", "Dynamics" };
    // This track has something for all seven children. The plain track at the end of the test gets
    // neither Articulations nor DrumParts.
    ASSERT_EQ (element->getNumChildElements(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (element->getChildElement (i)->getTagName(), children[i]);

    track->m_voices[2].reverb = 0;
    const auto rewritten = Write (*track);
    const auto* voices = rewritten->getChildByName ("Voices");
    EXPECT_FALSE (voices->getChildElement (0)->hasAttribute ("pan"));       // 64
    EXPECT_FALSE (voices->getChildElement (2)->hasAttribute ("reverb"));    // 0
    // The reverb that is left out is 0, not the track's default of -1, so -1 has to be written
    // out.
    EXPECT_EQ (voices->getChildElement (1)->getStringAttribute ("reverb"), "-1");

    // Only articulations with data: trills 40 and 41 follow code 35.
    for (auto& entry : track->m_articulationMap.m_entries)
        entry = TPlayback {};
    // The default table already holds data, such as the end offset of -10 in entry 5, so it was
    // cleared above to leave just these two entries to write.
    track->m_articulationMap.m_entries[9].m_durValue = 50;
    track->m_articulationMap.m_entries[40].m_velValue = 10;
    const auto written = Write (*track);
    const auto* articulations = written->getChildByName ("Articulations");
    ASSERT_EQ (articulations->getNumChildElements(), 2);
    // The whole element is compared, which also proves that fields at zero add no attributes.
    EXPECT_EQ (XmlText::Line (*articulations->getChildElement (0)), "<Playback name=\"Staccato\" index=\"9\" durValue=\"50\"/>");
    EXPECT_EQ (articulations->getChildElement (1)->getStringAttribute ("name"), "Major Trill");
    // "number" counts the children written, not the highest index or the size of the table.
    EXPECT_EQ (articulations->getStringAttribute ("number"), "2");

    // An unnamed track writes empty names, though it shows "Track 5".
    auto plain = NewTrack();
    // The shown name counts from one, so id 4 appears as "Track 5".
    plain->m_uniqueId = 4;
    for (int slot = 0; slot < 6; ++slot)
        CTrackNames::SetTechniqueName (*plain, slot, "custom " + juce::String (slot));
    for (auto& entry : plain->m_articulationMap.m_entries)
        entry = TPlayback {};
    const auto empty = Write (*plain);
    EXPECT_EQ (empty->getStringAttribute ("name"), "");
    EXPECT_EQ (CTrackNames::GetName (*plain, false), "Track 5");
    EXPECT_EQ (empty->getChildByName ("Articulations"), nullptr);
    ASSERT_NE (empty->getChildByName ("Expressions"), nullptr);
    // Articulations is dropped when it has no entries, but Expressions is written all the same,
    // with a count of 0.
    EXPECT_EQ (empty->getChildByName ("Expressions")->getStringAttribute ("number"), "0");
    EXPECT_EQ (empty->getChildByName ("DrumParts"), nullptr);
}

// Older files: the staff type beside the track type, and name offsets.
TEST_F (TrackXmlTest, OlderLayouts)
{
    // A staff type other than 0 wins. With staff type 0, track types 1 and 2 become 3 and 4, and 0
    // stays 0. Without a staff type the track type is taken as it stands, so a plain 2 stays 2.
    struct { const char* attributes; int trackType; } types[] = {
        { "staffType=\"2\" trackType=\"0\"", 2 },
        { "staffType=\"0\" trackType=\"2\"", 4 },
        { "staffType=\"0\" trackType=\"1\"", 3 },
        { "staffType=\"0\" trackType=\"0\"", 0 },
        { "trackType=\"2\"", 2 },
    };
    for (const auto& c : types)
        EXPECT_EQ (Read (juce::String ("<Track ") + c.attributes + "/>")->m_trackType, c.trackType) << c.attributes;

    // In version 1295 the stored 100 and 200 both give way to 125; from 1296 on they are used as
    // read. Version 0 is not treated as old, though it is the lowest number.
    struct { int version; int h; int v; } versions[] = { { 1295, 125, 125 }, { 1296, 100, 200 }, { 0, 100, 200 } };
    for (const auto& c : versions)
    {
        gFileVersion = c.version;
        auto t = Read ("<Track><Settings nameHOffset=\"100\" nameVOffset=\"200\" abbrHOffset=\"100\" abbrVOffset=\"200\"/></Track>");
        EXPECT_EQ (t->m_nameHOffset, c.h) << c.version;
        EXPECT_EQ (t->m_abbrHOffset, c.h) << c.version;
        EXPECT_EQ (t->m_nameVOffset, c.v) << c.version;
        EXPECT_EQ (t->m_abbrVOffset, c.v) << c.version;
    }
    gFileVersion = 0;
    // With both attributes present, the interval of -3 wins over the 5 steps.
    EXPECT_EQ (Read ("<Track><Settings transposeSteps=\"5\" transposeInterval=\"-3\"/></Track>")->m_transposeSteps, -3);
}

// Reader rules for staff lists, voices, drum parts and tablature size,
// including counts that would run past the track's arrays.
TEST_F (TrackXmlTest, ReaderRulesAndBounds)
{
    auto track = NewTrack();
    for (auto& t : track->m_tunings)
        t = 50;
    track->m_channels[3] = 7;
    // All tunings start at 50, so each one the reader touches shows. The empty middle field
    // becomes 0, and so do the strings after the end of the list.
    auto element = juce::parseXML ("<Track><Staff clef=\"2\" tunings=\"40,,45\"/></Track>");
    CTrackXml::ReadTrackXml (*track, *element, false);
    EXPECT_EQ (track->m_tunings[0], 40);
    EXPECT_EQ (track->m_tunings[1], 0);
    EXPECT_EQ (track->m_tunings[2], 45);
    EXPECT_EQ (track->m_tunings[7], 0);
    EXPECT_EQ (track->m_channels[3], 7);   // no "channels": unchanged

    EXPECT_EQ (Read ("<Track><Staff/></Track>")->m_tunings[0], 0);
    EXPECT_EQ (Read ("<Track><Staff numStrings=\"200\"/></Track>")->m_numStrings, 8);

    auto voices = Read ("<Track><Voices><Voice channel=\"20\" libraryIndex=\"-4\" transpose=\"5\" pitch=\"2\"/></Voices></Track>");
    // The element has one voice and no "number", and the track ends up with eight voices, not one.
    EXPECT_EQ (voices->m_numVoices, 8);
    // Channel 20 and library -4 are out of range and become 0; they are not moved to the nearest
    // limit.
    EXPECT_EQ (voices->m_voices[0].channel, 0);
    EXPECT_EQ (voices->m_voices[0].libraryIndex, 0);
    // "transpose" takes precedence over "pitch" when a voice has both.
    EXPECT_EQ (voices->m_voices[0].pitch, 5);
    EXPECT_EQ (Read ("<Track><Voices number=\"12\"/></Track>")->m_numVoices, 8);

    juce::String drums = "<Track trackType=\"3\"><DrumParts number=\"60\">";
    for (int i = 0; i < 60; ++i)
        drums << "<Part pitch=\"" << (100 + i) << "\"/>";
    drums << "</DrumParts></Track>";
    auto drum = Read (drums);
    // Sixty parts are offered for 48 slots. The last one kept is 100 + 47 = 147, and the other
    // twelve must not be written past the array.
    EXPECT_EQ (drum->m_drumMap[47].pitch, 147);
    auto notDrum = NewTrack();
    const int before = notDrum->m_drumMap[0].pitch;
    // The same text with track type 0 leaves the drum map at its defaults, so the parts count only
    // for type 3.
    EXPECT_EQ (Read (drums.replace ("trackType=\"3\"", "trackType=\"0\""))->m_drumMap[0].pitch, before);

    // For track type 4 the staff size in the file goes into the tablature size.
    EXPECT_EQ (Read ("<Track trackType=\"4\"><Staff staffSize=\"21\"/></Track>")->m_tablatureSize, 21);
}

// Technique children are placed by their index, not their position; a
// preset keeps the track's number, devices and play switches.
TEST_F (TrackXmlTest, ExpressionsAndPresets)
{
    // The child with index 99 fits no slot and is passed over without stopping the read: the next
    // one still reaches slot 3, although it is second in the list. Its negative key switch becomes
    // 0.
    auto t = Read ("<Track><Expressions number=\"2\">"
                   "<Playback index=\"99\" name=\"bad\"/>"
                   "<Playback index=\"3\" name=\"Flutter\" font=\"Arial,14,1\" keySwitch1=\"-5\"/>"
                   "</Expressions></Track>");
    EXPECT_EQ (CTrackNames::GetTechniqueName (*t, 3), "Flutter");
    EXPECT_EQ (t->m_techniqueFonts[3].m_size, 14);
    EXPECT_EQ (t->m_expressionMap.m_entries[3].m_keySwitch[0], 0);
    EXPECT_EQ (t->m_expressionMap.m_entries[4].m_durValue, 99);   // refilled
    EXPECT_EQ (t->m_expressionMap.m_entries[4].m_flags, 2);

    auto preset = NewTrack();
    preset->m_number = 6;
    preset->m_voices[0].deviceId = 1;
    preset->m_flags |= CTrack::PLAY;
    // Number, device, play and mute all differ from the track's own state, so each one that a
    // preset read wrongly took over would show.
    auto element = juce::parseXML ("<Track number=\"2\" deviceId=\"2005\" name=\"Oboe\"><Settings play=\"0\" mute=\"1\"/></Track>");
    CTrackXml::ReadTrackXml (*preset, *element, true);
    EXPECT_EQ (preset->m_number, 6);
    EXPECT_EQ (preset->m_voices[0].deviceId, 1);
    EXPECT_EQ (preset->m_flags & (CTrack::PLAY | CTrack::MUTE), CTrack::PLAY);
    // The name is not among the things a preset leaves alone; it is replaced.
    EXPECT_EQ (CTrackNames::GetName (*preset, true), "Oboe");

    auto score = NewTrack();
    // The same element read as part of a score: now the device and both switches are taken over.
    CTrackXml::ReadTrackXml (*score, *element, false);
    // The track's single device id reaches voice 3 too, and 2005 also gives that voice plug-in
    // index 5.
    EXPECT_EQ (score->m_voices[3].deviceId, 2005);
    EXPECT_EQ (score->m_voices[3].pluginIndex, 5);
    EXPECT_EQ (score->m_flags & (CTrack::PLAY | CTrack::MUTE), CTrack::MUTE);

    // A preview read leaves the devices and the engine entry alone.
    gPreviewOpen = true;
    auto previewed = NewTrack();
    // 9 differs from the number 2 in the element, which an ordinary read would store here.
    previewed->m_engineTrackIndex = 9;
    CTrackXml::ReadTrackXml (*previewed, *element, false);
    EXPECT_EQ (previewed->m_voices[0].deviceId, 0);
    EXPECT_EQ (previewed->m_engineTrackIndex, 9);
}

// Custom techniques after the six built-in ones keep their numbers through
// a file: slot 6 named by the user comes back by its name, the empty slots
// around it read "custom 2" and "custom 3" again and are found by those
// names, number and name agreeing in both directions.
TEST_F (TrackXmlTest, CustomTechniquesKeepTheirNumbersThroughAFile)
{
    auto written = NewTrack();
    CTrackNames::SetTechniqueName (*written, 6, "Flutter");
    written->m_expressionMap.m_entries[6].m_velValue = 12;
    // Goes through real text, so the names are also written out and parsed again, as with a file.
    auto reopened = Read (Write (*written)->toString());

    // A free slot reads as "custom" and its number minus 5: slot 7 gives 2 and slot 15 gives 10.
    struct { int slot; const char* name; } cases[] = {
        { 6, "Flutter" }, { 7, "custom 2" }, { 8, "custom 3" }, { 15, "custom 10" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (CTrackNames::GetTechniqueName (*reopened, c.slot), juce::String (c.name)) << c.slot;
        EXPECT_EQ (CTrackNames::FindTechnique (*reopened, c.name), c.slot) << c.name;
    }
    EXPECT_EQ (reopened->m_expressionMap.m_entries[6].m_velValue, 12);
    EXPECT_EQ (CTrackNames::FindTechnique (*reopened, "custom 1"), -1) << "slot 6 is named";
    // By the same count 0 would be slot 5, a built-in technique, and 11 would be slot 16, one past
    // the last.
    EXPECT_EQ (CTrackNames::FindTechnique (*reopened, "custom 0"), -1);
    EXPECT_EQ (CTrackNames::FindTechnique (*reopened, "custom 11"), -1);
}

// Articulation tables of the older layout (arpeggio at 15 with an attack,
// tremolos at 16-19) move to the newer codes; newer tables stay.
TEST_F (TrackXmlTest, OlderArticulationLayout)
{
    const juce::String older = "<Track><Articulations number=\"3\">"
                               "<Playback index=\"15\" attackFromValue=\"-20\" velValue=\"5\"/>"
                               "<Playback index=\"19\" tremolo=\"4\" durValue=\"70\"/>"
                               "<Playback index=\"16\" tremolo=\"1\" flags=\"3\" velValue=\"9\"/>"
                               "</Articulations></Track>";
    auto t = Read (older);
    // Points into the track owned by t, so it is valid only as long as t is.
    const TPlayback* e = t->m_articulationMap.m_entries;
    // The old entry 15 moves to 23 with its attack and velocity. Slot 15 then gets flags 2,
    // duration 25 and no attack.
    EXPECT_EQ (e[23].m_attackFromValue, -20);
    EXPECT_EQ (e[23].m_velValue, 5);
    EXPECT_EQ (e[15].m_flags, 2);
    EXPECT_EQ (e[15].m_durValue, 25);
    EXPECT_EQ (e[15].m_attackFromValue, 0);
    EXPECT_EQ (e[15].m_velValue, 5);          // its other bytes stay
    // Tremolos move up by three, so 19 goes to 22 and 16 to 19. Since 19 is both a source and a
    // target, its old content has to leave before 16 arrives.
    EXPECT_EQ (e[22].m_tremolo, 4);
    EXPECT_EQ (e[22].m_durValue, 70);
    EXPECT_EQ (e[19].m_tremolo, 1);           // the old 16
    EXPECT_EQ (e[16].m_tremolo, 0);
    EXPECT_EQ (e[16].m_flags, 0);
    // Clearing the old slot 16 removes the tremolo and the flags but leaves the velocity.
    EXPECT_EQ (e[16].m_velValue, 9);

    // Only the tremolo in entry 19 changes, from 4 to 5, and that is enough for the table to count
    // as newer, so nothing moves.
    auto newer = Read (older.replace ("tremolo=\"4\"", "tremolo=\"5\""));
    EXPECT_EQ (newer->m_articulationMap.m_entries[15].m_attackFromValue, -20);
    EXPECT_EQ (newer->m_articulationMap.m_entries[19].m_tremolo, 5);
}

// A track reached as a plain score item writes and reads its "Track" element
// through the class table, as the score's generic writers reach it.
TEST_F (TrackXmlTest, ElementIsReachedThroughTheClassTable)
{
    const auto track = FullTrack();
    const CScoreItem& item = *track;
    juce::XmlElement tracks ("Tracks");
    // Called through the base type, so the call has to find the track's own writer; the "Track"
    // tag below shows that it did.
    item.WriteXml (tracks);
    ASSERT_EQ (tracks.getNumChildElements(), 1);
    EXPECT_TRUE (tracks.getChildElement (0)->hasTagName ("Track"));

    auto back = NewTrack();
    static_cast<CScoreItem&> (*back).ReadXml (*tracks.getChildElement (0));
    // Passing false makes the order of attributes count in the comparison.
    EXPECT_TRUE (Write (*back)->isEquivalentTo (Write (*track).get(), false));
}
