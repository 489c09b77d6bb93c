#include "model/items/CTrack.h"
#include "model/items/TrackOutputLinks.h"

#include "model/score/ScoreLinks.h"

#include "model/items/COwnedItems.h"
#include "model/items/CTrackXml.h"
#include "model/items/CTrackBinary.h"

#include "music/FlagBits.h"
#include "music/PitchTables.h"
#include "render/FontTable.h"
#include "render/MusicNameTables.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

const int gTrackColors[12] = { 64, 66, 67, 68, 69, 70, 72, 73, 75, 76, 77, 78 };
int gTrackColorCount = 0;
const int gDrumOrder[21] = { 44, 35, 36, 41, 43, 45, 54, 38, 40, 77, 37, 47, 76, 48, 56, 50, 51, 42, 46, 49, 81 };
TStandardKitLookup gStandardKitLookup = nullptr;
TVoiceSoundLookup gVoiceSoundLookup = nullptr;
TTrackStaffLinks gTrackStaffLinks;

// Starts the colour rotation again; no links, no output links.
void ResetTrackGlobals()
{
    gTrackColorCount = 0;
    gStandardKitLookup = nullptr;
    gVoiceSoundLookup = nullptr;
    gTrackStaffLinks = TTrackStaffLinks {};
    gTrackOutputLinks = TTrackOutputLinks {};
    gArticulationChannel = -1;
}

namespace
{
    // The byte ranges around the track-bar array.
    constexpr std::size_t TRKBARS_START = 7104;
    constexpr std::size_t TRKBARS_END = 7120;

    // The pitch that drum parts no sound fills hold.
    constexpr int EMPTY_DRUM_PITCH = 60;

    // Stores a text in a 64-byte name field, never cutting a character.
    void SetNameField (char* field, const char* text)
    {
        std::memset (field, 0, CTrack::NAME_SIZE);
        std::size_t length = std::strlen (text);
        if (length > CTrack::NAME_SIZE - 1)
        {
            length = CTrack::NAME_SIZE - 1;
            // Step back over continuation bytes to the start of the cut character.
            while (length > 0 && (static_cast<unsigned char> (text[length]) & 0xC0) == 0x80)
                --length;
        }
        std::memcpy (field, text, length);
    }
}

// ---------------------------------------------------------------------------
// Construction, copy and destruction.

// Every field 0 and an empty track-bar array.
CTrack::CTrack()
{
    std::memset (GetBytes() + SCORE_ITEM_HEADER_SIZE, 0, TRKBARS_START - SCORE_ITEM_HEADER_SIZE);
    std::memset (GetBytes() + TRKBARS_END, 0, RECORD_SIZE - TRKBARS_END);
    m_type = TRACK_OBJ;
    m_length = RECORD_SIZE;
}

// Copies the fields and every track-bar with its own items.
CTrack::CTrack (const CTrack& other)
    : CArrayItem (other), m_trkBars (other.m_trkBars)
{
    CopyPlainFields (other);
}

// Copies another track over this one.
CTrack& CTrack::operator= (const CTrack& other)
{
    if (this != &other)
    {
        CArray<CTrkBar> trkBars (other.m_trkBars);
        CopyPlainFields (other);
        m_trkBars = std::move (trkBars);
    }
    return *this;
}

// Takes the fields and the track-bars of the other track.
CTrack::CTrack (CTrack&& other) noexcept
    : CArrayItem (other), m_trkBars (std::move (other.m_trkBars))
{
    CopyPlainFields (other);
}

// Takes the fields and the track-bars of the other track, freeing this one's.
CTrack& CTrack::operator= (CTrack&& other) noexcept
{
    if (this != &other)
    {
        CopyPlainFields (other);
        m_trkBars = std::move (other.m_trkBars);
    }
    return *this;
}

// Copies the bytes before and after the track-bar array.
void CTrack::CopyPlainFields (const CTrack& other)
{
    std::memcpy (GetBytes(), other.GetBytes(), TRKBARS_START);
    std::memcpy (GetBytes() + TRKBARS_END, other.GetBytes() + TRKBARS_END, RECORD_SIZE - TRKBARS_END);
}

// The fields, then as many track-bars, each a byte copy without items.
void CTrack::CopyWithoutItems (CTrack& target) const
{
    target.CopyPlainFields (*this);
    target.m_trkBars.Resize (m_trkBars.GetCount());
    for (int i = 0; i < m_trkBars.GetCount(); ++i)
        COwnedItems::CopyRecordWithoutItems (target.m_trkBars[i], m_trkBars[i]);
}

// Resets the track for a score (the track-bars and patch articulations stay).
void CTrack::SetDefaults (CScore* score)
{
    Init (TRACK_OBJ, RECORD_SIZE);
    std::memset (GetBytes() + SCORE_ITEM_HEADER_SIZE, 0, TRKBARS_START - SCORE_ITEM_HEADER_SIZE);
    m_pScore = score;

    m_uniqueId = -1;
    m_flags = SHOW_NAME | PLAY;
    m_viewFlags = SHOW_IMAGE;
    m_numVoices = 4;
    m_rangeHigh = 127;
    m_staffSize = 24;
    m_staffFlags = 0x3F;
    m_staffFlags2 = 0x06;
    m_lineMap = 0x7C0;
    m_groupBus = -1;
    m_volumeController = -1;
    for (TTrackVoice& v : m_voices)
    {
        v.pluginIndex = -1;
        v.volume = -1;
        v.pan = 64;
        v.reverb = -1;
        v.chorus = -1;
        v.expression = -1;
        v.modulation = -1;
        v.patchId = -1;
    }
    std::copy (std::begin (DEFAULT_DYNAMIC_VALUES), std::end (DEFAULT_DYNAMIC_VALUES), m_dynamicValues);

    // A score's tracks take the colours in turn; tracks of no score share
    // the program's turn.
    int turn = TakeScoreTrackColourTurn (score);
    if (turn < 0)
        turn = gTrackColorCount++;
    m_color = gTrackColors[turn % 12];

    InitDrumMap();
    m_trackListHeight = STANDARD_ROW_HEIGHT;
    ResetSoundMap (m_articulationMap, false);
    ResetSoundMap (m_expressionMap, true);

    // Technique fonts of slots 0-5 come from the expression library, which
    // lends none until it is loaded.
    constexpr int named = static_cast<int> (gTechniqueNames.size());
    for (int i = 0; i < NUM_TECHNIQUES; ++i)
    {
        SetNameField (m_techniqueNames[i], i < named ? gTechniqueNames[static_cast<std::size_t> (i)] : "");
        m_techniqueFonts[i] = i < named ? TFontInfo {} : gTextFont;
    }
}

// SetDefaults for a new track of a score.
void CTrack::Initialize (CScore* score, int number)
{
    SetDefaults (score);
    m_number = static_cast<std::int16_t> (number);
    m_imageIndex = 0;
    m_voices[0].deviceId = 0;
    SetNameField (m_name, "");
    SetNameField (m_abbr, "");
    SetNameField (m_voiceNames[0], "");
}

// Copies the bytes from one field up to (not including) another into the target.
template <typename TFirst, typename TEnd>
void CTrack::CopyRange (CTrack& target, TFirst CTrack::* first, TEnd CTrack::* end) const
{
    const auto* from = reinterpret_cast<const std::uint8_t*> (&(this->*first));
    const auto* to = reinterpret_cast<const std::uint8_t*> (&(this->*end));
    std::memcpy (&(target.*first), from, static_cast<std::size_t> (to - from));
}

// Copies the instrument's settings into the target.
void CTrack::CopySettings (CTrack& target) const
{
    target.m_trackListHeight = m_trackListHeight;
    target.m_imageIndex = m_imageIndex;
    target.m_flags = m_flags;
    const std::uint8_t copied = HIDE_KEY_SIGS | SHOW_PART_NAME | HIDE_GUITAR_FRAMES;
    target.m_viewFlags = static_cast<std::uint8_t> ((target.m_viewFlags & ~copied) | (m_viewFlags & copied));
    // The number of voices up to the spare word behind the track type.
    CopyRange (target, &CTrack::m_numVoices, &CTrack::m_transposeSteps);
    target.m_transposeSteps = m_transposeSteps;
    target.m_rangeHigh = m_rangeHigh;
    target.m_rangeLow = m_rangeLow;
    // The name offsets up to the end of the spare words behind the tab font.
    CopyRange (target, &CTrack::m_nameHOffset, &CTrack::m_color);
    target.m_color = m_color;
    target.m_groupBus = m_groupBus;
    target.m_volumeController = m_volumeController;
    target.m_savedMute = m_savedMute;
    target.m_savedSolo = m_savedSolo;
    std::memcpy (target.m_savedVoiceSoloMute, m_savedVoiceSoloMute, sizeof (m_savedVoiceSoloMute));
    std::memcpy (target.m_voiceSounds, m_voiceSounds, sizeof (m_voiceSounds));
    target.m_articulationMap = m_articulationMap;
    target.m_expressionMap = m_expressionMap;
    std::memcpy (target.m_dynamicValues, m_dynamicValues, sizeof (m_dynamicValues));
}

// Fills the drum map from the device's kit list, then puts it in staff order.
void CTrack::InitDrumMap()
{
    TDrumKitNote notes[NUM_DRUM_PARTS] {};
    int count = gStandardKitLookup != nullptr ? gStandardKitLookup (*this, notes, NUM_DRUM_PARTS) : 0;
    count = std::clamp (count, 0, NUM_DRUM_PARTS);
    for (int k = 0; k < count; ++k)
    {
        m_drumMap[k].pitch = static_cast<std::int16_t> (notes[k].pitch);
        m_drumMap[k].head = static_cast<std::int16_t> (notes[k].head);
        m_drumMap[k].staffPos = static_cast<std::int16_t> (notes[k].staffPos);
        m_drumMap[k].voice = static_cast<std::int16_t> (notes[k].voice);
    }
    SortDrumMap (count);
}

// Staff order first, then the other pitches; empty parts get pitch 60.
void CTrack::SortDrumMap (int count)
{
    count = std::clamp (count, 0, NUM_DRUM_PARTS);
    TDrumPart sorted[NUM_DRUM_PARTS] {};
    int m = 0;
    for (const int pitch : gDrumOrder)
        for (int k = 0; k < count; ++k)
            if (m_drumMap[k].pitch == pitch)
            {
                sorted[m++] = m_drumMap[k];
                break;
            }
    for (int k = 0; k < count; ++k)
        if (std::find (std::begin (gDrumOrder), std::end (gDrumOrder), m_drumMap[k].pitch) == std::end (gDrumOrder))
            sorted[m++] = m_drumMap[k];

    std::copy (sorted, sorted + m, m_drumMap);
    for (int k = m; k < NUM_DRUM_PARTS; ++k)
    {
        m_drumMap[k].pitch = EMPTY_DRUM_PITCH;
        m_drumMap[k].head = 0;
        m_drumMap[k].staffPos = 0;
        m_drumMap[k].voice = 0;
    }
}

// ---------------------------------------------------------------------------
// Track-bars.

// The track-bar at an index, null outside.
CTrkBar* CTrack::GetTrkBar (int index)
{
    return (index >= 0 && index < m_trkBars.GetCount()) ? &m_trkBars[index] : nullptr;
}

// Empty records up to the count, or fewer from the end.
void CTrack::SetNumTrkBars (int count)
{
    m_trkBars.Resize (count);
}

// An initialised track-bar at the index.
void CTrack::InsertTrkBar (int index, CScore* score)
{
    CTrkBar& trkBar = m_trkBars.Insert (index, CTrkBar());
    if (trkBar.Initialize (score) == nullptr)
        ThrowMemoryError();
    trkBar.m_track = m_number;
    trkBar.m_number = static_cast<std::int16_t> (&trkBar - m_trkBars.begin());
}

// Removes a track-bar and its items.
void CTrack::RemoveTrkBar (int index)
{
    if (CTrkBar* trkBar = GetTrkBar (index))
    {
        trkBar->ReleaseData();
        m_trkBars.Remove (index);
    }
}

// ---------------------------------------------------------------------------
// Settings.

// Staff groups have one to three staves; drum and tablature tracks one.
int CTrack::GetNumStaves() const
{
    return (m_trackType >= 0 && m_trackType <= 2) ? m_trackType + 1 : 1;
}

// The staff drawing switch of an index (see the header of the table).
bool CTrack::GetStaffFlag (int index) const
{
    switch (index)
    {
        case 0:  return (m_staffFlags & 0x10) != 0;
        case 1:  return (m_staffFlags & 0x02) != 0;
        case 2:  return (m_staffFlags & 0x01) != 0;
        case 3:  return (m_staffFlags & 0x08) != 0;
        case 4:  return (m_staffFlags & 0x04) != 0;
        case 5:  return (m_staffFlags & 0x20) != 0;
        case 6:  return (m_staffFlags & 0x40) != 0;
        case 7:  return (m_staffFlags & 0x80) == 0;
        case 8:  return (m_viewFlags & HIDE_KEY_SIGS) == 0;
        case 9:  return (m_ksEnharmonic & 0x01) != 0;
        case 10: return (m_ksEnharmonic & 0x02) != 0;
        case 11: return (m_staffFlags2 & 0x01) != 0;
        default: return false;
    }
}

// Sets the staff drawing switch of an index.
void CTrack::SetStaffFlag (int index, bool value)
{
    switch (index)
    {
        case 0:  SetBits (m_staffFlags, 0x10, value); break;
        case 1:  SetBits (m_staffFlags, 0x02, value); break;
        case 2:  SetBits (m_staffFlags, 0x01, value); break;
        case 3:  SetBits (m_staffFlags, 0x08, value); break;
        case 4:  SetBits (m_staffFlags, 0x04, value); break;
        case 5:  SetBits (m_staffFlags, 0x20, value); break;
        case 6:  SetBits (m_staffFlags, 0x40, value); break;
        case 7:  SetBits (m_staffFlags, 0x80, ! value); break;
        case 8:  SetBits (m_viewFlags, HIDE_KEY_SIGS, ! value); break;
        case 9:  SetBits (m_ksEnharmonic, 0x01, value); break;
        case 10: SetBits (m_ksEnharmonic, 0x02, value); break;
        case 11: SetBits (m_staffFlags2, 0x01, value); break;
        default: break;
    }
}

// Bit 0 or 1 of the enharmonic switches.
int CTrack::GetKeySigEnharmonic (int index) const
{
    return (index == 0 || index == 1) ? (m_ksEnharmonic >> index) & 1 : 0;
}

// Sets bit 1 of the enharmonic switches.
void CTrack::SetKeySigEnharmonicBit()
{
    m_ksEnharmonic |= 0x02;
}

// The clef while shown transposed.
int CTrack::GetTransposeClef() const
{
    return (IsDrumTrack() || IsTablature()) ? m_clef : m_transposeClef;
}

// The instrument's transposition; none for drum and tablature tracks.
int CTrack::GetTransposition() const
{
    return (IsDrumTrack() || IsTablature()) ? 0 : m_transposeSteps;
}

// Minus the transposition while the track is shown at written pitch.
int CTrack::GetDisplayTransposition() const
{
    return ((m_flags & TRANSPOSED) != 0 && ! IsDrumTrack() && ! IsTablature()) ? -m_transposeSteps : 0;
}

// Whether the written and sounding staff differ.
bool CTrack::IsTransposing() const
{
    if (IsDrumTrack() || IsTablature())
        return false;
    return m_clef != m_transposeClef || m_transposeSteps != 0;
}

// The key transposed by the instrument's transposition.
int CTrack::GetTransposedKey() const
{
    if (m_transposeSteps == 0 || IsDrumTrack() || IsTablature())
        return m_key;
    const int column = ((m_transposeSteps % 12) + 12) % 12;
    return KeyInfo (m_key).transposeKey[column];
}

// The highest pitch, transposed while shown at written pitch.
int CTrack::GetRangeHigh() const
{
    return m_rangeHigh + (((m_flags & TRANSPOSED) != 0 && ! IsDrumTrack() && ! IsTablature()) ? m_transposeSteps : 0);
}

// The lowest pitch, transposed while shown at written pitch.
int CTrack::GetRangeLow() const
{
    return m_rangeLow + (((m_flags & TRANSPOSED) != 0 && ! IsDrumTrack() && ! IsTablature()) ? m_transposeSteps : 0);
}

// The number of voices in use, 1-8.
bool CTrack::SetNumVoices (int count)
{
    m_numVoices = static_cast<std::uint8_t> (std::clamp (count, 1, NUM_VOICES));
    return true;
}

// A file's voice count: the voices a reader may fill, 0-8.
void CTrack::SetNumVoicesFromFile (int count)
{
    m_numVoices = static_cast<std::uint8_t> (std::clamp (count, 0, NUM_VOICES));
}


// The voice a getter reads.
int CTrack::GetterVoice (int voice)
{
    return (voice < 1 || voice >= NUM_VOICES) ? 0 : voice;
}

// The stem direction of a voice.
int CTrack::GetStemDir (int voice) const
{
    return m_stemDirection[GetterVoice (voice)];
}

// The stem direction of a voice or, for -1, all eight.
void CTrack::SetStemDir (int voice, int value)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_stemDirection[v] = value;
}

// Codes 0-35, 40 and 41 take a playback record.
void CTrack::SetArticulationEvent (int code, const TPlayback& record)
{
    if ((code >= 0 && code <= 35) || code == MAJOR_TRILL_ARTICULATION || code == MINOR_TRILL_ARTICULATION)
        m_articulationMap.m_entries[code] = record;
}

// Slots 0-15 take a playback record.
void CTrack::SetExpressionEvent (int slot, const TPlayback& record)
{
    if (slot >= 0 && slot < NUM_TECHNIQUES)
        m_expressionMap.m_entries[slot] = record;
}

// The playback record of a slot 0-15.
bool CTrack::GetExpressionEvent (int slot, TPlayback& out) const
{
    if (slot < 0 || slot >= NUM_TECHNIQUES)
        return false;
    out = m_expressionMap.m_entries[slot];
    return true;
}

// The font of a technique slot (the default text font outside 0-15).
TFontInfo CTrack::GetTechniqueFont (int slot) const
{
    return (slot >= 0 && slot < NUM_TECHNIQUES) ? m_techniqueFonts[slot] : gTextFont;
}

// ---------------------------------------------------------------------------
// Solo and mute.

// Keeps the solo and mute state.
void CTrack::SaveSoloMute()
{
    m_savedSolo = (m_flags & SOLO) != 0 ? 1 : 0;
    m_savedMute = (m_flags & MUTE) != 0 ? 1 : 0;
    for (int v = 0; v < NUM_VOICES; ++v)
        m_savedVoiceSoloMute[v] = m_voices[v].voiceSoloMute;
}

// Brings the kept solo and mute state back.
void CTrack::RestoreSoloMute()
{
    SetBits (m_flags, MUTE, m_savedMute != 0);
    SetBits (m_flags, SOLO, m_savedSolo != 0);
    for (int v = 0; v < NUM_VOICES; ++v)
        m_voices[v].voiceSoloMute = static_cast<std::uint8_t> (m_savedVoiceSoloMute[v]);
}

// The track's mute flag, or a voice's mute bit.
bool CTrack::IsMute (int voice) const
{
    if (voice == -1 || (m_flags & MUTE) != 0)
        return (m_flags & MUTE) != 0;
    return voice >= 0 && voice < m_numVoices && voice < NUM_VOICES && (m_voices[voice].voiceSoloMute & 0x01) != 0;
}

// The track's solo flag, or a voice's solo bit.
bool CTrack::IsSolo (int voice) const
{
    if (voice == -1 || (m_flags & SOLO) != 0)
        return (m_flags & SOLO) != 0;
    return voice >= 0 && voice < m_numVoices && voice < NUM_VOICES && (m_voices[voice].voiceSoloMute & 0x02) != 0;
}

// Mutes or unmutes, switching solo off once.
void CTrack::SetMute (int voice, bool on)
{
    ChangeSoloMute (voice, on, true, true);
}

// Solos or unsolos, switching mute off once.
void CTrack::SetSolo (int voice, bool on)
{
    ChangeSoloMute (voice, on, false, true);
}

// The mute (or solo) change. The other state it switches off does not
// switch this one back: a file may set both flags, and the two would
// otherwise answer each other for ever.
void CTrack::ChangeSoloMute (int voice, bool on, bool mute, bool exchange)
{
    const std::uint8_t trackFlag = mute ? MUTE : SOLO;
    const std::uint8_t voiceBit = mute ? 0x01 : 0x02;
    bool result = (m_flags & trackFlag) != 0;
    if (voice == -1)
    {
        SetBits (m_flags, trackFlag, on);
        for (TTrackVoice& v : m_voices)
            v.voiceSoloMute = 0;
        result = on;
    }
    else if (voice >= 0 && voice < m_numVoices && voice < NUM_VOICES)
    {
        std::uint8_t& bits = m_voices[voice].voiceSoloMute;
        const bool current = (m_flags & trackFlag) != 0 || (bits & voiceBit) != 0;
        if (current != on)
            bits ^= voiceBit;
        result = (m_flags & trackFlag) != 0 || (bits & voiceBit) != 0;
    }
    if (result && exchange)
        ChangeSoloMute (voice, false, ! mute, false);
}

// ---------------------------------------------------------------------------
// Voices.

// The port of a voice.
int CTrack::GetVoicePort (int voice) const
{
    return m_voices[GetterVoice (voice)].port;
}

// The port of all eight voices.
void CTrack::SetVoicePorts (int port)
{
    for (TTrackVoice& v : m_voices)
        v.port = port;
}

// The plug-in instance of all eight voices.
void CTrack::SetVoicePluginIndexes (int value)
{
    for (TTrackVoice& v : m_voices)
        v.pluginIndex = value;
}

// The channel of a voice or all; negative stores 0.
void CTrack::SetVoiceChannel (int voice, int channel)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_voices[v].channel = static_cast<std::uint8_t> (channel < 0 ? 0 : channel);
}

// The channel of a voice.
int CTrack::GetVoiceChannel (int voice) const
{
    return m_voices[GetterVoice (voice)].channel;
}

// The pitch offset of a voice.
int CTrack::GetVoicePitch (int voice) const
{
    return m_voices[GetterVoice (voice)].pitch;
}

// The volume of a voice; -1 not set.
int CTrack::GetVoiceVolume (int voice) const
{
    return m_voices[GetterVoice (voice)].volume;
}

// The pan of a voice.
int CTrack::GetVoicePan (int voice) const
{
    return m_voices[GetterVoice (voice)].pan;
}

// The pitch offset of a voice or all.
void CTrack::SetVoicePitch (int voice, int pitch)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_voices[v].pitch = static_cast<std::int8_t> (pitch);
}

// An effect controller of a voice.
int CTrack::GetVoiceController (int voice, int controller) const
{
    const TTrackVoice& v = m_voices[GetterVoice (voice)];
    switch (controller)
    {
        case 91: return v.reverb;
        case 93: return v.chorus;
        case 1:  return v.modulation;
        case 11: return v.expression;
        default: return 0;
    }
}

// Bank and program of a voice.
int CTrack::GetVoicePatch (int voice) const
{
    return m_voices[GetterVoice (voice)].patchId;
}

// The bank bits of a voice's patch.
int CTrack::GetVoiceBank (int voice) const
{
    return m_voices[GetterVoice (voice)].patchId & ~0xFF;
}

// The program of a voice's patch, signed.
int CTrack::GetVoiceProgram (int voice) const
{
    return static_cast<std::int8_t> (m_voices[GetterVoice (voice)].patchId & 0xFF);
}

// The sound library of a voice; a value above 1000 is repaired to 0.
int CTrack::GetVoiceLibrary (int voice)
{
    TTrackVoice& v = m_voices[GetterVoice (voice)];
    if (v.libraryIndex > 1000)
        v.libraryIndex = 0;
    return v.libraryIndex;
}

// The sound library of a voice or all; negative stores 0.
void CTrack::SetVoiceLibrary (int voice, int index)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_voices[v].libraryIndex = index < 0 ? 0 : index;
}

// The sound identification of a voice or all.
void CTrack::SetVoiceSound (int voice, const TSoundId& sound)
{
    for (int v = 0; v < NUM_VOICES; ++v)
        if (voice == -1 || voice == v)
            m_voiceSounds[v] = sound;
}

// The spare byte of a voice.
int CTrack::GetVoiceSpare (int voice) const
{
    return m_voices[GetterVoice (voice)].playFlag;
}

// Stores the spare byte of a voice (0-7; others ignored).
void CTrack::SetVoiceSpare (int voice, int value)
{
    if (voice >= 0 && voice < NUM_VOICES)
        m_voices[voice].playFlag = static_cast<std::uint8_t> (value);
}

// ---------------------------------------------------------------------------
// The track's behaviour in the class table.

// A raw copy carries no track-bars of its own: its array starts empty.
void CTrack::Ops::ReviveFields (CTrack& self)
{
    new (&self.m_trkBars) CArray<CTrkBar>();
}

// The target becomes a deep copy, keeping its number and last bit.
bool CTrack::Ops::CopyTo (const CTrack& self, CScoreItem& target)
{
    if (&target == &self)
        return true;
    // A bare element header carrying the code copies as an element.
    if (self.m_length < RECORD_SIZE)
        return CArrayItem::Ops::CopyTo (self, target);
    if (target.m_type != TRACK_OBJ || target.m_length != RECORD_SIZE)
        return false;
    auto& other = static_cast<CTrack&> (target);
    const auto number = other.m_number;
    const bool last = other.IsLastElement();
    try
    {
        other = self;
    }
    catch (const TError&)
    {
        return false;
    }
    other.m_number = number;
    other.SetLastElement (last);
    return true;
}

// The track's palette colour.
int CTrack::Ops::GetColor (const CTrack& self)
{
    return self.m_color;
}

// Stores the track's palette colour.
void CTrack::Ops::SetColor (CTrack& self, int color)
{
    self.m_color = color;
}

// Writes the track as a "Track" child of the parent element.
void CTrack::Ops::WriteXml (const CTrack& self, juce::XmlElement& element)
{
    CTrackXml::WriteXml (self, element);
}

// Reads the track's settings from its "Track" element.
void CTrack::Ops::ReadXml (CTrack& self, const juce::XmlElement& element)
{
    CTrackXml::ReadTrackXml (self, element, false);
}

// See CTrackBinary.
void CTrack::Ops::ReadMac (CTrack& self, CScore* score, CBinStream& stream, int)
{
    CTrackBinary (self).Read (score, stream);
}
