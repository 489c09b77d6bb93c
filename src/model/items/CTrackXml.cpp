/*
 * Turns a track into a "Track" XML element and back, with child elements for settings, staff,
 * voices, drum parts, articulations, expressions and dynamics. Many fields pass through visitor
 * templates shared by the writer and the reader, so a field added or renamed there changes on both
 * sides. Reading stores straight into the track's fields, without its staff setters, and in many
 * cases a missing attribute leaves the old value. Order matters in the reader: the track type is
 * settled before the drum parts and the tablature size depend on it, and conversions for older
 * files follow the values they adjust.
 */
#include "model/items/CTrackXml.h"

#include "model/items/TemplatePreview.h"
#include "model/items/FileVersion.h"
#include "model/items/XmlListAttributes.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CXmlAttr.h"
#include "music/FlagBits.h"
#include "model/items/Utf8Field.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The 36 names of the table below plus the two trills, which have codes of their own.
    constexpr int NUM_ARTICULATION_POSITIONS = 38;
    constexpr int NUM_DYNAMICS = 16;
    // Highest index the reader accepts. It is wider than the range the writer produces, which ends
    // at code 41.
    constexpr int MAX_ARTICULATION_INDEX = 63;

    // The position in this table is the articulation code, so an entry inserted or moved renames
    // each code after it. ConvertOldArticulations relies on the same numbering: 15 is the snap
    // pizzicato, 19-22 are the tremolos and 23 is the arpeggio.
    const char* const ARTICULATION_NAMES[] = {
        "Accent", "Accent Dot", "Heavy Accent", "Marcato", "Marcato Dot", "Heavier Marcato",
        "Legato Dot", "Spiccato", "Staccatissimo", "Staccato", "Tenuto", "Up Bow", "Down Bow",
        "Up Bow Inverted", "Down Bow Inverted", "Snap Pizzicato", "Natural Harmonic",
        "Artificial Harmonic", "Plus Sign", "Tremolo Eighths", "Tremolo Sixteenths",
        "Tremolo Thirty seconds", "Tremolo Sixty Fourths", "Arpeggio",
        "Plop", "Scoop", "Lift", "Smooth Lift", "Doit", "Fall", "Smooth Fall", "Rough Fall",
        "Flip", "Smear", "Bend", "Turn",
    };

    // A flag attribute: its name, the flag byte and the bit.
    struct TFlagAttr
    {
        const char* name;
        // A pointer to member, so that one table can mix bits from different flag bytes of the
        // track.
        std::uint8_t CTrack::*flags;
        std::uint8_t bit;
    };

    // "Settings": the integer attributes before and after the flags.
    using TIntAttr = CXmlAttr::TFieldAttr<CTrack, std::int32_t>;

    const TIntAttr SETTINGS_OFFSETS[] = {
        { "nameHOffset", &CTrack::m_nameHOffset },
        { "nameVOffset", &CTrack::m_nameVOffset },
        { "abbrHOffset", &CTrack::m_abbrHOffset },
        { "abbrVOffset", &CTrack::m_abbrVOffset },
    };

    // The bits are stored directly on reading. Setting "transposed" this way does not change the
    // clef of any staff, as SetTransposeClef would.
    const TFlagAttr SETTINGS_FLAGS[] = {
        { "showName", &CTrack::m_flags, CTrack::SHOW_NAME },
        { "showAbbr", &CTrack::m_flags, CTrack::SHOW_ABBR },
        { "showVoices", &CTrack::m_flags, CTrack::SHOW_VOICES },
        { "showImage", &CTrack::m_viewFlags, CTrack::SHOW_IMAGE },
        { "transposed", &CTrack::m_flags, CTrack::TRANSPOSED },
    };

    // Play, mute and solo: not read for a preset.
    const TFlagAttr PLAY_FLAGS[] = {
        { "play", &CTrack::m_flags, CTrack::PLAY },
        { "mute", &CTrack::m_flags, CTrack::MUTE },
        { "solo", &CTrack::m_flags, CTrack::SOLO },
    };

    // "Staff": the drawing switches in writing order.
    const TFlagAttr STAFF_FLAGS[] = {
        { "drawLegers", &CTrack::m_staffFlags, 0x01 },
        { "drawClefs", &CTrack::m_staffFlags, 0x02 },
        { "drawMeters", &CTrack::m_staffFlags, 0x04 },
        { "drawKeySigs", &CTrack::m_staffFlags, 0x08 },
        { "drawBarline", &CTrack::m_staffFlags, 0x10 },
        { "drawFillRests", &CTrack::m_staffFlags, 0x20 },
        { "drawFlatBeams", &CTrack::m_staffFlags, 0x40 },
        { "drawBarNumbers", &CTrack::m_staffFlags2, 0x10 },
        { "hideSingleClefs", &CTrack::m_staffFlags, 0x80 },
        { "stemsOutsideStaff", &CTrack::m_staffFlags2, 0x01 },
        { "transparentTab", &CTrack::m_staffFlags2, 0x02 },
        { "tabRhythms", &CTrack::m_staffFlags2, 0x04 },
        { "showTuning", &CTrack::m_staffFlags2, 0x08 },
    };

    // Writes a flag as 0 or 1.
    void WriteFlag (juce::XmlElement& element, const CTrack& track, const TFlagAttr& flag)
    {
        // The bit is reduced to 0 or 1 whatever its place in the byte: "drawKeySigs" with bit 0x08
        // set is written as 1, not 8.
        CXmlAttr::SetInt (element, flag.name, (track.*flag.flags & flag.bit) != 0 ? 1 : 0);
    }

    // Reads a flag; a missing attribute keeps it.
    void ReadFlag (const juce::XmlElement& element, CTrack& track, const TFlagAttr& flag)
    {
        // The present state of the bit is passed as the default, so a missing attribute stores the
        // same value again.
        SetBits (track.*flag.flags, flag.bit, CXmlAttr::GetBool (element, flag.name, (track.*flag.flags & flag.bit) != 0));
    }

    // "Settings" after the play flags, in writing order, for the writer and
    // the reader alike.
    template <typename TTrack, typename TVisitor>
    void ForEachSettingsTailField (TTrack& track, TVisitor&& f)
    {
        // TTrack is deduced as const for the writer and non-const for the reader, which lets one
        // field list serve both directions.
        f.Int ("sourceBus", track.m_sourceBus);
        f.Int ("groupBus", track.m_groupBus);
        f.Flag ("hideKeySigs", track.m_viewFlags, CTrack::HIDE_KEY_SIGS);
        f.Int ("ksEnharmonic", track.m_ksEnharmonic);
        f.Int ("transposeSteps", track.m_transposeSteps);
        f.Int ("rangeHigh", track.m_rangeHigh);
        f.Int ("rangeLow", track.m_rangeLow);
    }

    // "Staff" up to the string count, in writing order, for the writer and
    // the reader alike.
    template <typename TTrack, typename TVisitor>
    void ForEachStaffField (TTrack& track, TVisitor&& f)
    {
        f.Int ("clef", track.m_clef);
        f.Int ("transposeClef", track.m_transposeClef);
        f.Int ("key", track.m_key);
        f.Int ("staffSize", track.m_staffSize);
        f.Int ("tablatureSize", track.m_tablatureSize);
        // The switches come from two flag bytes, and the table's order rather than the bit order
        // decides where each one is written.
        for (const TFlagAttr& flag : STAFF_FLAGS)
            f.Flag (flag.name, track.*flag.flags, flag.bit);
        f.Int ("capo", track.m_capo);
        f.Int ("numStrings", track.m_numStrings);
    }

    // One drum part, for the writer and the reader alike.
    template <typename TPart, typename TVisitor>
    void ForEachDrumPartField (TPart& part, TVisitor&& f)
    {
        f.Int ("staffPos", part.staffPos);
        f.Int ("head", part.head);
        f.Int ("pitch", part.pitch);
        f.Int ("voice", part.voice);
        f.Int ("channel", part.channel);
    }

    // Reads a name attribute into a 64-byte field; a missing one empties it.
    void ReadName (const juce::XmlElement& element, const char* name, char* field)
    {
        StoreUtf8Field (field, CTrack::NAME_SIZE, element.getStringAttribute (name));
    }

    // The articulation code of writing position i: i, then 40 and 41.
    int ArticulationCode (int position)
    {
        // Positions 0-35 map to themselves, 36 gives 40 and 37 gives 41, so the entries at 36-39
        // are never written.
        return position < 36 ? position : position + 4;
    }

    // Parses a comma-separated list the way the track reader always did:
    // eight times the text up to the next "," (an empty text gives 0).
    template <typename T>
    void ParseEight (const juce::String& list, T* values)
    {
        // Exactly eight values are stored, so the target needs room for eight, and anything after
        // the eighth is ignored. With "40,45" the first two passes give 40 and 45; the text is
        // then used up and the other six become 0.
        juce::String rest = list;
        for (int i = 0; i < 8; ++i)
        {
            const int comma = rest.indexOfChar (',');
            const juce::String head = comma >= 0 ? rest.substring (0, comma) : rest;
            values[i] = static_cast<T> (CXmlAttr::ParseInt (head));
            // Without a comma the rest becomes empty. Keeping it would repeat the last number in
            // each remaining place.
            rest = comma >= 0 ? rest.substring (comma + 1) : juce::String();
        }
    }

    // The older articulation table had the arpeggio at 15 and the four
    // tremolos at 16-19; the newer one moves them to 23 and 19-22.
    void ConvertOldArticulations (TSoundMap& map)
    {
        TPlayback* e = map.m_entries;
        // The arpeggio must be copied out before entry 15 is reset below.
        e[23] = e[15];
        // Entry 15 now stands for the snap pizzicato, so the arpeggio's attack range is cleared.
        // This also makes the reader's test for the older table fail from now on, so a converted
        // map is not converted twice.
        e[15].m_flags = 2;
        e[15].m_attackFromValue = 0;
        e[15].m_attackToValue = 0;
        e[15].m_durValue = 25;
        // The four tremolos move up by three, from the highest down. Copying 16 to 19 first would
        // overwrite the old entry 19 before it reached 22.
        e[22] = e[19];
        e[21] = e[18];
        e[20] = e[17];
        e[19] = e[16];
        // Entries 16-18 are now the two harmonics and the plus sign and must not keep a tremolo.
        // Entry 19 is left out because it has just received the tremolo from 16.
        for (int i = 16; i <= 18; ++i)
        {
            e[i].m_flags = 0;
            e[i].m_tremolo = 0;
        }
    }

    // The attributes of one voice in writing order, for the writer and the
    // reader alike; the voice's name follows them.
    template <typename TTrack, typename TVisitor>
    void ForEachVoiceField (TTrack& track, int v, TVisitor&& f)
    {
        auto& voice = track.m_voices[v];
        f.Int ("deviceId", voice.deviceId);
        f.Int ("port", voice.port);
        f.Int ("libraryIndex", voice.libraryIndex);
        f.Int ("channel", voice.channel);
        f.Int ("volume", voice.volume);
        f.Int ("pitch", voice.pitch);
        // The exceptional value travels with the field, so the writer and the reader are given the
        // same one: 64 for the pan, zero for the four fields after it.
        f.IntUnless ("pan", voice.pan, 64);
        f.IntIfNonZero ("reverb", voice.reverb);
        f.IntIfNonZero ("chorus", voice.chorus);
        f.IntIfNonZero ("expression", voice.expression);
        f.IntIfNonZero ("modulation", voice.modulation);
        f.Int ("patchId", voice.patchId);
        f.Int ("voiceSoloMute", voice.voiceSoloMute);
        // The stem direction is kept in the track, not in the voice record, but uses the same
        // voice number.
        f.Int ("stemDirection", track.m_stemDirection[v]);
    }

    // Writes one voice.
    void WriteVoice (const CTrack& track, int v, juce::XmlElement& voices)
    {
        auto* e = voices.createNewChildElement ("Voice");
        ForEachVoiceField (track, v, CXmlAttr::CFieldWriter { *e });
        e->setAttribute ("name", CTrackNames::GetVoiceNameString (track, v));
    }

    // Reads one voice (a missing device id is 0; "transpose", the older name of
    // "pitch", wins over it); the library index is at least 0 and a channel above 15 is 0.
    void ReadVoice (CTrack& track, int v, const juce::XmlElement& e)
    {
        TTrackVoice& voice = track.m_voices[v];
        // Cleared first because the field reader keeps a value whose attribute is missing.
        // Otherwise the device that ReadTrackXml gave to each voice from the "Track" element would
        // remain here.
        voice.deviceId = 0;
        ForEachVoiceField (track, v, CXmlAttr::CFieldReader { e, CXmlAttr::TMissing::KEEP });
        // Read after "pitch", so when both attributes are present this one is stored last.
        CXmlAttr::ReadInto (e, "transpose", voice.pitch);
        CTrackNames::SetVoiceName (track, v, e.getStringAttribute ("name"));
        // The limits come after the fields have been read, so they also cover values that were
        // kept.
        voice.libraryIndex = std::max (0, voice.libraryIndex);
        // The channel is reset rather than capped: 16 becomes 0, not 15.
        if (voice.channel > 15)
            voice.channel = 0;
    }
}

// The articulation's name from the palettes' symbol tables.
juce::String CTrackXml::GetArticulationName (int code)
{
    // The upper limit is the size of the name table. Codes between the table and the trills fall
    // through to the empty name.
    if (code >= 0 && code < 36)
        return ARTICULATION_NAMES[code];
    if (code == MAJOR_TRILL_ARTICULATION)
        return "Major Trill";
    if (code == MINOR_TRILL_ARTICULATION)
        return "Minor Trill";
    return {};
}

// Writes "Track" with its children in the file's order.
void CTrackXml::WriteXml (const CTrack& track, juce::XmlElement& parent)
{
    // The parent element owns the new child, so the pointer is only borrowed here; the same holds
    // for the child elements created below.
    auto* t = parent.createNewChildElement ("Track");
    if (t == nullptr)
        return;
    CXmlAttr::SetInt (*t, "number", track.m_number);
    t->setAttribute ("name", CTrackNames::GetName (track, true));
    t->setAttribute ("abbr", CTrackNames::GetAbbr (track, true));
    t->setAttribute ("shortName", CTrackNames::GetShortName (track, false));
    // The track's device is taken from its first voice. On reading, the same attribute is given to
    // all the voices.
    CXmlAttr::SetInt (*t, "deviceId", track.m_voices[0].deviceId);
    CXmlAttr::SetInt (*t, "uniqueId", track.m_uniqueId);
    CXmlAttr::SetInt (*t, "trackType", track.m_trackType);
    SetShortListAttribute (*t, "soundId", track.m_voiceSounds[0].values, 8);
    CXmlAttr::SetInt (*t, "imageIndex", track.m_imageIndex);
    CXmlAttr::SetInt (*t, "color", track.m_color);
    CXmlAttr::SetInt (*t, "showPartName", (track.m_viewFlags & CTrack::SHOW_PART_NAME) != 0 ? 1 : 0);

    auto* settings = t->createNewChildElement ("Settings");
    for (const TIntAttr& attr : SETTINGS_OFFSETS)
        CXmlAttr::SetInt (*settings, attr.name, track.*attr.field);
    for (const TFlagAttr& flag : SETTINGS_FLAGS)
        WriteFlag (*settings, track, flag);
    // The play flags have a table of their own because the reader skips them for a preset, while
    // they are written in any case.
    for (const TFlagAttr& flag : PLAY_FLAGS)
        WriteFlag (*settings, track, flag);
    ForEachSettingsTailField (track, CXmlAttr::CFieldWriter { *settings });

    auto* staff = t->createNewChildElement ("Staff");
    ForEachStaffField (track, CXmlAttr::CFieldWriter { *staff });
    // The track stores the opposite sense: a set HIDE_GUITAR_FRAMES bit is written as 0 and a
    // clear one as 1.
    CXmlAttr::SetInt (*staff, "showGuitarFrames", (track.m_viewFlags & CTrack::HIDE_GUITAR_FRAMES) != 0 ? 0 : 1);
    CXmlAttr::SetInt (*staff, "lineMap", track.m_lineMap);
    SetFontAttribute (*staff, "tabFont", track.m_tabFont);
    // All the string places are written, whatever the string count, because the reader also parses
    // a full list.
    SetByteListAttribute (*staff, "tunings", track.m_tunings, CTrack::MAX_STRINGS);
    SetIntListAttribute (*staff, "channels", track.m_channels, CTrack::NUM_VOICES);

    auto* voices = t->createNewChildElement ("Voices");
    // The count is capped before it is written, so "number" agrees with the children and the loop
    // stays inside the voice array.
    const int numVoices = std::min<int> (track.m_numVoices, CTrack::NUM_VOICES);
    CXmlAttr::SetInt (*voices, "number", numVoices);
    for (int v = 0; v < numVoices; ++v)
        WriteVoice (track, v, *voices);

    if (track.m_trackType == CTrack::TYPE_DRUM)
    {
        auto* drums = t->createNewChildElement ("DrumParts");
        CXmlAttr::SetInt (*drums, "number", CTrack::NUM_DRUM_PARTS);
        for (const TDrumPart& part : track.m_drumMap)
        {
            ForEachDrumPartField (part, CXmlAttr::CFieldWriter { *drums->createNewChildElement ("Part") });
        }
    }

    // Only articulations whose record carries more than its name and index.
    auto articulations = std::make_unique<juce::XmlElement> ("Articulations");
    // The element is built apart from the track and attached only if something remains in it, so a
    // track with plain articulations gets no empty "Articulations".
    for (int i = 0; i < NUM_ARTICULATION_POSITIONS; ++i)
    {
        const int code = ArticulationCode (i);
        // A copy, since the track is const and the index has to be set to the code before the
        // record is written.
        TPlayback record = track.m_articulationMap.m_entries[code];
        record.m_index = static_cast<std::uint8_t> (code);
        auto* e = articulations->createNewChildElement ("Playback");
        e->setAttribute ("name", GetArticulationName (code));
        record.WriteXml (*e);
        // The name is already one attribute, so a total of two means the record added nothing but
        // its index. Removing the child also deletes it, so it must not be used after this.
        if (e->getNumAttributes() <= 2)
            articulations->removeChildElement (e, true);
    }
    if (articulations->getNumChildElements() > 0)
    {
        // Set after the loop, when the dropped children are gone, and before release() empties the
        // pointer. The reader visits this many children.
        CXmlAttr::SetInt (*articulations, "number", articulations->getNumChildElements());
        t->addChildElement (articulations.release());
    }

    auto* expressions = t->createNewChildElement ("Expressions");
    for (int slot = 0; slot < CTrack::NUM_TECHNIQUES; ++slot)
    {
        const juce::String name = CTrackNames::GetTechniqueName (track, slot);
        // Techniques whose name begins with "custom" are left out, so a child's position may
        // differ from its slot. If only slots 0 and 3 are written, slot 3 is the second child and
        // is found again by its "index".
        if (name.startsWith ("custom"))
            continue;
        TPlayback record = track.m_expressionMap.m_entries[slot];
        record.m_index = static_cast<std::uint8_t> (slot);
        auto* e = expressions->createNewChildElement ("Playback");
        CXmlAttr::SetInt (*e, "index", slot);
        e->setAttribute ("name", name);
        SetFontAttribute (*e, "font", track.m_techniqueFonts[slot]);
        record.WriteXml (*e);
    }
    // Known only after the loop because slots may be skipped. Unlike "Articulations", this element
    // is written even with no children.
    CXmlAttr::SetInt (*expressions, "number", expressions->getNumChildElements());

    auto* dynamics = t->createNewChildElement ("Dynamics");
    SetIntListAttribute (*dynamics, "values", track.m_dynamicValues, NUM_DYNAMICS);
    CXmlAttr::SetInt (*dynamics, "volumeController", track.m_volumeController);
}

// Reads "Track" in the reader's order (see the header).
void CTrackXml::ReadTrackXml (CTrack& track, const juce::XmlElement& element, bool isPreset)
{
    // A preset is loaded into an existing track, which keeps its own number.
    if (! isPreset)
        CXmlAttr::ReadInto (element, "number", track.m_number);
    // The names do not follow the rule of keeping missing values: an absent attribute empties the
    // field, for a preset too.
    ReadName (element, "name", track.m_name);
    ReadName (element, "abbr", track.m_abbr);
    ReadName (element, "shortName", track.m_shortName);

    // A preset, or any read while a preview is open, leaves the track's devices and unique id as
    // they were.
    if (! isPreset && ! gPreviewOpen)
    {
        const int device = CXmlAttr::GetInt (element, "deviceId", 0);
        CXmlAttr::ReadInto (element, "uniqueId", track.m_uniqueId);
        // Every voice plays on the track's device; plug-in and audio nodes
        // are numbered from 2000 and 3000.
        for (TTrackVoice& voice : track.m_voices)
        {
            voice.deviceId = device;
            // The higher range is tested first, because 3002 is also above 2000 and would
            // otherwise give 1002 instead of 2. Device 2005 gives 5, and below 2000 the plug-in
            // index is left alone.
            if (device >= 3000)
                voice.pluginIndex = device - 3000;
            else if (device >= 2000)
                voice.pluginIndex = device - 2000;
        }
    }

    CXmlAttr::ReadInto (element, "trackType", track.m_trackType);
    if (CXmlAttr::Has (element, "staffType"))
    {
        // Older files kept the staff count apart from the track type.
        const int staffType = CXmlAttr::GetInt (element, "staffType", 0);
        // A "staffType" of 1 or 2 replaces the track type as it stands. With another value the old
        // type is translated: 1 becomes the drum type and 2 the tablature type. The else chain
        // translates a value only once, and the result must be ready before the drum parts are
        // considered.
        if (staffType == 1 || staffType == 2)
            track.m_trackType = staffType;
        else if (track.m_trackType == 1)
            track.m_trackType = CTrack::TYPE_DRUM;
        else if (track.m_trackType == 2)
            track.m_trackType = CTrack::TYPE_TABLATURE;
    }

    CXmlAttr::ReadInto (element, "imageIndex", track.m_imageIndex);
    CXmlAttr::ReadInto (element, "color", track.m_color);
    GetShortListAttribute (element, "soundId", track.m_voiceSounds[0].values, 8);
    // The default is false, so a missing attribute clears this bit, while the flags read through
    // ReadFlag keep theirs.
    SetBits (track.m_viewFlags, CTrack::SHOW_PART_NAME, CXmlAttr::GetBool (element, "showPartName", false));

    // Must follow the reading of "number". For a preset it takes the number the track already had.
    if (! gPreviewOpen)
        track.m_engineTrackIndex = track.m_number;

    if (const auto* settings = CXmlAttr::FindChild (element, "Settings"))
    {
        for (const TIntAttr& attr : SETTINGS_OFFSETS)
            CXmlAttr::ReadInto (*settings, attr.name, track.*attr.field);
        for (const TFlagAttr& flag : SETTINGS_FLAGS)
            ReadFlag (*settings, track, flag);
        // A preset leaves the track's present play, mute and solo state alone.
        if (! isPreset)
            for (const TFlagAttr& flag : PLAY_FLAGS)
                ReadFlag (*settings, track, flag);
        ForEachSettingsTailField (track, CXmlAttr::CFieldReader { *settings, CXmlAttr::TMissing::KEEP });
        // "transposeInterval", the older name of "transposeSteps", wins over it.
        CXmlAttr::ReadInto (*settings, "transposeInterval", track.m_transposeSteps);
        // None of the flag tables holds this bit, so it is not restored from the file; a track
        // that has read its settings is not armed.
        track.m_flags &= static_cast<std::uint8_t> (~CTrack::RECORD_ARMED);

        // Older files kept the names 25 units further left and 75 lower.
        // Version 0 means no file version is known: the names are current.
        if (gFileVersion > 0 && gFileVersion < NAME_OFFSET_VERSION)
        {
            // A horizontal offset of -10 becomes 15 and a vertical offset of 80 becomes 5. The
            // shift has to come after the offsets have been read.
            track.m_nameHOffset += 25;
            track.m_abbrHOffset += 25;
            track.m_nameVOffset -= 75;
            track.m_abbrVOffset -= 75;
        }
    }

    if (const auto* staff = CXmlAttr::FindChild (element, "Staff"))
    {
        ForEachStaffField (track, CXmlAttr::CFieldReader { *staff, CXmlAttr::TMissing::KEEP });
        // Tunings hold eight strings; a larger count would read past them.
        track.m_numStrings = std::min<std::uint8_t> (track.m_numStrings, CTrack::MAX_STRINGS);
        // Read only when present, so a missing attribute keeps the bit; the value is inverted back
        // to the stored sense.
        if (CXmlAttr::Has (*staff, "showGuitarFrames"))
            SetBits (track.m_viewFlags, CTrack::HIDE_GUITAR_FRAMES, ! CXmlAttr::GetBool (*staff, "showGuitarFrames", true));
        CXmlAttr::ReadInto (*staff, "lineMap", track.m_lineMap);
        track.m_aTonal = CXmlAttr::GetBool (*staff, "aTonal", false) ? 1 : 0;
        GetFontAttribute (*staff, "tabFont", track.m_tabFont);
        // A missing list sets all eight tunings to 0. SetTrackType takes a zero first tuning on a
        // tablature track as the sign to fill in the default tuning.
        ParseEight (staff->getStringAttribute ("tunings"), track.m_tunings);
        // The check is needed because ParseEight would set all the channels to 0 for a missing
        // list.
        if (CXmlAttr::Has (*staff, "channels"))
            ParseEight (staff->getStringAttribute ("channels"), track.m_channels);
    }

    if (const auto* voices = CXmlAttr::FindChild (element, "Voices"))
    {
        // A count beyond the eight voices would write past them.
        const int count = std::clamp (CXmlAttr::GetInt (*voices, "number", CTrack::NUM_VOICES), 0, CTrack::NUM_VOICES);
        track.m_numVoices = static_cast<std::uint8_t> (count);
        // Voices at or beyond the count keep their earlier contents, and a child that is not there
        // leaves its voice as it was.
        for (int v = 0; v < count; ++v)
            if (const auto* e = voices->getChildElement (v))
                ReadVoice (track, v, *e);
    }

    if (track.m_trackType == CTrack::TYPE_DRUM)
        if (const auto* drums = CXmlAttr::FindChild (element, "DrumParts"))
        {
            // Only the upper end needs a limit, since a negative count simply skips the loop.
            const int count = std::min (CXmlAttr::GetInt (*drums, "number", 0), CTrack::NUM_DRUM_PARTS);
            for (int i = 0; i < count; ++i)
                if (const auto* e = drums->getChildElement (i))
                {
                    ForEachDrumPartField (track.m_drumMap[i], CXmlAttr::CFieldReader { *e, CXmlAttr::TMissing::KEEP });
                }
        }

    if (const auto* articulations = CXmlAttr::FindChild (element, "Articulations"))
    {
        // The count needs no upper limit: the loop ends at the first missing child, and each index
        // is checked before it is used.
        const int count = CXmlAttr::GetInt (*articulations, "number", 0);
        for (int i = 0; i < count; ++i)
        {
            const auto* e = articulations->getChildElement (i);
            if (e == nullptr)
                break;
            // The position of a child says nothing about its code, because the writer drops plain
            // articulations. A child without an index therefore cannot be placed.
            if (! CXmlAttr::Has (*e, "index"))
                continue;
            const int index = CXmlAttr::GetInt (*e, "index", -1);
            if (index < 0 || index > MAX_ARTICULATION_INDEX)
                continue;
            track.m_articulationMap.m_entries[index].ReadXml (*e);
        }
        const TPlayback* entries = track.m_articulationMap.m_entries;
        // Recognises the older table by its contents: an attack range at 15, where the arpeggio
        // was, and a tremolo of 4 at 19, where the last tremolo was. It has to wait until all the
        // entries are read.
        if ((entries[15].m_attackFromValue != 0 || entries[15].m_attackToValue != 0) && entries[19].m_tremolo == 4)
            ConvertOldArticulations (track.m_articulationMap);
    }

    if (const auto* expressions = CXmlAttr::FindChild (element, "Expressions"))
    {
        const int count = std::min (CXmlAttr::GetInt (*expressions, "number", 0), CTrack::NUM_TECHNIQUES);
        for (int i = 0; i < count; ++i)
        {
            const auto* e = expressions->getChildElement (i);
            if (e == nullptr)
                break;
            if (! CXmlAttr::Has (*e, "index"))
                continue;
            const int slot = CXmlAttr::GetInt (*e, "index", -1);
            if (slot < 0 || slot >= CTrack::NUM_TECHNIQUES)
                continue;
            const juce::String name = e->getStringAttribute ("name");
            // An empty name leaves the slot's present name in place.
            if (name.isNotEmpty())
                CTrackNames::SetTechniqueName (track, slot, name);
            GetFontAttribute (*e, "font", track.m_techniqueFonts[slot]);
            TPlayback& record = track.m_expressionMap.m_entries[slot];
            record.ReadXml (*e);
        }
    }
    // The legato and slur techniques get their defaults whether or not the
    // file has "Expressions", so the first read gives what a second would.
    TPlayback* techniques = track.m_expressionMap.m_entries;
    // A zero duration value marks the entry as not set. Entry 4 is completed first because entry 5
    // may copy it.
    if (techniques[4].m_durValue == 0)
    {
        techniques[4].m_flags = 2;
        techniques[4].m_durValue = 99;
    }
    // The whole record is copied, so if entry 4 was read with a duration value of 80 and entry 5
    // has none, entry 5 gets 80 and not 99.
    if (techniques[5].m_durValue == 0)
        techniques[5] = techniques[4];

    if (const auto* dynamics = CXmlAttr::FindChild (element, "Dynamics"))
    {
        GetIntListAttribute (*dynamics, "values", track.m_dynamicValues, NUM_DYNAMICS);
        CXmlAttr::ReadInto (*dynamics, "volumeController", track.m_volumeController);
    }

    // Done last because it needs the final track type and both sizes from "Staff". A staff size of
    // 24 with a tablature size of 0 gives 24 for both.
    if (track.m_trackType == CTrack::TYPE_TABLATURE && track.m_tablatureSize == 0)
        track.m_tablatureSize = track.m_staffSize;
    track.SetLength (CTrack::RECORD_SIZE);
}
