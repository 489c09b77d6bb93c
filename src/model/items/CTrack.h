#pragma once

// One instrument track of a score (type code 3, 11488 bytes): its names and
// how they are shown, its staff kind (one to three staves, drum or
// tablature), clef, key, transposition, strings and tunings, the drum map,
// eight playback voices, the articulation and technique playback tables,
// dynamic levels, buses, and one track-bar per measure of the score.
//
// Unlike the item records the track record is naturally aligned (the field
// positions below are those of the record format). The track owns its
// track-bar array and through it every track-bar's items: copying a track
// copies all of them, moving it moves them, destroying it frees them.
//
// Voice arguments: 0-7; -1 means all eight voices for setters and voice 0
// for getters unless said otherwise. Byte settings of -1 mean "not set".

#include "model/items/CArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TSoundMap.h"
#include "model/score/CArrayItem.h"
#include "render/TFontInfo.h"

class CScore;
class CInsert;
struct CTrack;
struct TVoiceDevice;
struct TTrackPatch;
namespace juce { class Component; class Image; class PopupMenu; }

// The channel (0-15) the last articulation switch chose, -1 none; notes
// played while editing use it until the effect controllers are sent.
extern int gArticulationChannel;

// A playback voice of a track (32 bytes).
struct TTrackVoice
{
    std::int32_t deviceId;          // output device (0, 1 players; 2-253 MIDI ports; 2000+ plug-ins)
    std::int32_t pluginIndex;       // -1 none
    std::int32_t port;
    std::int32_t libraryIndex;      // sound library on the device; never below 0
    std::uint8_t voiceSoloMute;     // bit 0 muted, bit 1 soloed
    std::uint8_t channel;           // MIDI channel 0-15
    std::uint8_t playFlag;          // the byte after the channel; not saved
    std::int8_t pitch;              // pitch offset in semitones
    std::int8_t volume;             // -1 not set
    std::int8_t pan;                // 64 centre
    std::int8_t reverb;             // controller 91; -1 not set
    std::int8_t chorus;             // controller 93; -1 not set
    std::int8_t expression;         // controller 11; -1 not set
    std::int8_t modulation;         // controller 1; -1 not set
    std::int32_t patchId;           // low byte program, bits above the bank; -1 none
};
static_assert (sizeof (TTrackVoice) == 32);

// One drum map entry (10 bytes): how a drum pitch is written.
struct TDrumPart
{
    std::int16_t pitch;             // MIDI key of the drum sound
    std::int16_t head;              // notehead code
    std::int16_t staffPos;          // staff position it is written on
    std::int16_t voice;
    std::int16_t channel;           // playback channel
};
static_assert (sizeof (TDrumPart) == 10);

// Identifies a sound in a device's library: eight int16 values.
struct TSoundId
{
    std::int16_t values[8];
};
static_assert (sizeof (TSoundId) == 16);

// One articulation name of a loaded patch with its value (68 bytes).
struct TPatchArticulation
{
    char name[64];
    std::int32_t value;
};
static_assert (sizeof (TPatchArticulation) == 68);

// A note entry of a device's drum kit list.
struct TDrumKitNote
{
    int pitch;
    int head;
    int staffPos;
    int voice;
};

// What a key of a drum track is entered as: the sound's name (from a device
// note list only), the key, its head code, staff position and voice.
struct TDrumNoteInfo
{
    juce::String name;
    int key = 0;
    int head = 0;
    int staffPos = 0;
    int voice = 0;
};

// The device definitions' "Standard Kit" list of a track's device: fills at
// most max entries and answers their count. Installed by the device module;
// without it every kit is empty.
using TStandardKitLookup = int (*) (const CTrack& track, TDrumKitNote* out, int max);
extern TStandardKitLookup gStandardKitLookup;

// The sound of the patch a voice names, found by that name in the device
// definition (library index) of the voice's port: true with out filled.
// Installed by the device module; without it no voice is found.
using TVoiceSoundLookup = bool (*) (int port, int library, const juce::String& name, TSoundId& out);
extern TVoiceSoundLookup gVoiceSoundLookup;

// What rewriting a track's notes for a new clef asks of the notation
// modules; a missing entry skips its step.
struct TTrackStaffLinks
{
    // Rewrites the notes of a staff from a slot on, through the following
    // measures, so that they keep their pitches under the clef now in
    // effect where they were written for oldClef.
    void (*applyClefChange) (CTrkBar& trkBar, int slot, int staff, int oldClef) = nullptr;
    // Places a rest vertically clear of the other voice.
    void (*positionRest) (CTrkBar& trkBar, CBarItem& rest) = nullptr;
    // Writes the track's notes again by its drum map (the notation engine's).
    void (*renotateTrack) (CTrack& track) = nullptr;
    // Moves the notes of a drum-map entry's pitch into a voice as an
    // undoable "Change Voice" (the voice task's).
    void (*changeDrumVoice) (CTrack& track, int index, int voice) = nullptr;
};
extern TTrackStaffLinks gTrackStaffLinks;

// The palette colours new tracks take in turn, and the turn of tracks that
// belong to no score (a score counts its own turns).
extern const int gTrackColors[12];
extern int gTrackColorCount;
// The drum pitches in staff order.
extern const int gDrumOrder[21];

// Brings gTrackColorCount back to 0 and removes the kit look-up, the
// staff links and the output links.
void ResetTrackGlobals();

struct CTrack : CArrayItem
{
    static constexpr int RECORD_SIZE = 11488;
    static constexpr int NUM_VOICES = 8;
    static constexpr int NUM_DRUM_PARTS = 48;
    static constexpr int NUM_TECHNIQUES = 16;
    static constexpr int MAX_STRINGS = 8;
    static constexpr int NAME_SIZE = 64;
    // The track list's standard row height, pixels.
    static constexpr int STANDARD_ROW_HEIGHT = 44;
    // The volume a voice whose volume is not set (-1) is sent at.
    static constexpr int DEFAULT_SEND_VOLUME = 100;
    // The levels a new track gives the sixteen dynamic marks (pppp to ffff,
    // sf, fz, sfz, sffz, fp, sfp). Volume and velocity both play on a curve
    // of 40 log10 (value / 127) dB, so the soft end needs the smaller steps
    // of value: pp sounds about 19 dB under ff, p about 12 dB under f (an
    // even 10 a mark gave 12 and 7 dB).
    static constexpr std::int32_t DEFAULT_DYNAMIC_VALUES[16] = { 16, 24, 36, 48, 64, 80, 96, 108,
                                                                 118, 127, 112, 112, 112, 120, 96, 100 };

    // Display and playback flags (m_flags).
    static constexpr std::uint8_t SHOW_NAME = 0x01;
    static constexpr std::uint8_t SHOW_ABBR = 0x02;
    static constexpr std::uint8_t SHOW_VOICES = 0x04;
    static constexpr std::uint8_t TRANSPOSED = 0x08;   // shown at written pitch
    static constexpr std::uint8_t PLAY = 0x10;
    static constexpr std::uint8_t MUTE = 0x20;
    static constexpr std::uint8_t SOLO = 0x40;
    static constexpr std::uint8_t RECORD_ARMED = 0x80; // never saved
    // Staff and view flags (m_viewFlags).
    static constexpr std::uint8_t HIDE_KEY_SIGS = 0x01;
    static constexpr std::uint8_t SHOW_PART_NAME = 0x02;
    static constexpr std::uint8_t HIDE_GUITAR_FRAMES = 0x04;
    static constexpr std::uint8_t HIDDEN = 0x08;       // not saved with the track
    static constexpr std::uint8_t SHOW_IMAGE = 0x10;
    // Bits of the second staff flags (m_staffFlags2).
    static constexpr std::uint8_t SHOW_TUNING = 0x08;  // tablature: the tuning label on the first system
    static constexpr std::uint8_t DRAW_BAR_NUMBERS = 0x10;
    // Indexes of GetStaffFlag: the track draws key signatures.
    static constexpr int STAFF_FLAG_DRAW_KEY_SIGS = 3;
    // Track types.
    static constexpr int TYPE_DRUM = 3;
    static constexpr int TYPE_TABLATURE = 4;

    std::int32_t m_trackListHeight;            // 16: pixels
    std::int32_t m_imageIndex;                 // 20: negative: no picture
    std::int32_t m_uniqueId;                   // 24
    std::uint8_t m_flags;                      // 28
    std::uint8_t m_viewFlags;                  // 29
    std::uint8_t m_numVoices;                  // 30: 1-8 (0 from a file: none)
    std::uint8_t m_ksEnharmonic;               // 31: bits 0 and 1
    std::uint8_t m_spare32[2];                 // 32
    std::int32_t m_trackType;                  // 36: 0-2 one to three staves, 3 drum, 4 tablature
    std::int32_t m_spare40;                    // 40
    std::int32_t m_transposeSteps;             // 44: semitones
    std::int32_t m_rangeHigh;                  // 48: MIDI note
    std::int32_t m_rangeLow;                   // 52
    std::int32_t m_engineTrackIndex;           // 56
    std::int32_t m_nameHOffset;                // 60
    std::int32_t m_nameVOffset;                // 64
    std::int32_t m_abbrHOffset;                // 68
    std::int32_t m_abbrVOffset;                // 72
    std::int32_t m_partNameHOffset;            // 76: the name's offsets on a part of this track
    std::int32_t m_partNameVOffset;            // 80
    char m_name[NAME_SIZE];                    // 84: UTF-8, NUL-terminated
    char m_abbr[NAME_SIZE];                    // 148
    char m_shortName[NAME_SIZE];               // 212
    TTrackVoice m_voices[NUM_VOICES];          // 276
    char m_voiceNames[NUM_VOICES][NAME_SIZE];  // 532
    TDrumPart m_drumMap[NUM_DRUM_PARTS];       // 1044
    std::int32_t m_stemDirection[NUM_VOICES];  // 1524: 0 automatic, 1 up, 2 down
    std::uint8_t m_clef;                       // 1556
    std::uint8_t m_transposeClef;              // 1557
    std::int8_t m_key;                         // 1558: key code (0 C major)
    std::uint8_t m_staffSize;                  // 1559
    std::uint8_t m_staffFlags;                 // 1560
    std::uint8_t m_staffFlags2;                // 1561
    std::uint8_t m_capo;                       // 1562
    std::uint8_t m_numStrings;                 // 1563: 0-8
    std::uint16_t m_lineMap;                   // 1564: 0x7C0 the five lines
    std::uint8_t m_tunings[MAX_STRINGS];       // 1566: open-string pitches
    TFontInfo m_tabFont;                       // 1574: size 0 = the score's tablature font
    std::int32_t m_imported;                   // 1580: 1 when the MIDI file import made the track (not saved)
    std::int32_t m_spare1584;                  // 1584
    std::int32_t m_color;                      // 1588: palette colour number
    std::int32_t m_sourceBus;                  // 1592
    std::int32_t m_groupBus;                   // 1596: -1 none
    std::int32_t m_volumeController;           // 1600: -1 the device's
    std::int32_t m_tablatureSize;              // 1604: 0 the staff size
    std::uint8_t m_savedMute;                  // 1608
    std::uint8_t m_savedSolo;                  // 1609
    std::uint8_t m_aTonal;                     // 1610
    std::int32_t m_savedVoiceSoloMute[NUM_VOICES]; // 1612
    TSoundId m_voiceSounds[NUM_VOICES];        // 1644
    std::int32_t m_channels[NUM_VOICES];       // 1772
    CScore* m_pScore;                          // 1808: not owned
    TSoundMap m_articulationMap;               // 1816: by articulation code
    TSoundMap m_expressionMap;                 // 3866: by technique slot
    std::int32_t m_dynamicValues[16];          // 5916
    char m_techniqueNames[NUM_TECHNIQUES][NAME_SIZE]; // 5980
    TFontInfo m_techniqueFonts[NUM_TECHNIQUES]; // 7004
    CArray<CTrkBar> m_trkBars;                 // 7104: one per measure
    std::uint8_t m_arraySlotRest[16];          // 7120: the rest of the record's array slot
    TPatchArticulation m_patchArticulations[64]; // 7136: not saved

    // Type 3, length 11488, every field 0, no track-bars; SetDefaults or
    // Initialize before use.
    CTrack();
    // Copies every field and every track-bar with its own items; throws
    // TError 2 when memory runs out.
    CTrack (const CTrack& other);
    CTrack& operator= (const CTrack& other);
    // Takes the other track's fields and track-bars.
    CTrack (CTrack&& other) noexcept;
    CTrack& operator= (CTrack&& other) noexcept;
    ~CTrack() = default;

    // Resets every field but the track-bars and patch articulations to the
    // defaults for a score; takes the next track colour.
    void SetDefaults (CScore* score);
    // SetDefaults, then the number, picture 0, device 0 and empty names.
    void Initialize (CScore* score, int number);
    // Copies the settings of the instrument (not its identity, techniques or
    // track-bars) into another track.
    void CopySettings (CTrack& target) const;
    // Makes the target (a track without track-bars) a copy of this track
    // whose track-bars are byte copies without item buffers. Throws TError 2
    // when memory runs out.
    void CopyWithoutItems (CTrack& target) const;
    // The drum map from the device's "Standard Kit".
    void InitDrumMap();
    // Puts drum parts 0..n-1 into staff order (gDrumOrder first, then the
    // others in map order; later duplicates of an ordered pitch dropped) and
    // fills the rest with pitch 60.
    void SortDrumMap (int count);

    // --- The drum map (CTrackDrumMap.cpp). Entries are searched from 0 to
    // 47, the first match wins; indexes outside 0-47 read 0 (or -1) and
    // store nothing.
    int FindDrumPart (int staffPos, int voice) const;
    int FindDrumPartByPitch (int pitch) const;
    int FindDrumPartByPitchVoice (int pitch, int voice) const;
    int GetDrumHeadAt (int staffPos, int voice) const;
    int GetDrumVoiceForPitch (int pitch) const;
    int GetVoiceAtStaffPos (int staffPos) const;
    // The pitch written at a staff position: on the current track that
    // voice's entry, else the first entry there of voices 0 to 7; 0 when none.
    static int GetCurDrumPitch (int staffPos, int voice);
    int GetDrumPartPitch (int index) const;
    int GetDrumPartHead (int index) const;
    int GetDrumPartStaffPos (int index) const;
    int GetDrumPartVoice (int index) const;
    bool GetDrumPart (int index, TDrumPart& out) const;
    void SetDrumPart (int index, const TDrumPart& entry);
    // Different head pitches of the notes and raw notes of the track, at most 48.
    int CountDrumPitches();
    // Those pitches in ascending order.
    std::vector<int> GetDrumPitches();
    // The staff position of a pitch: the drum map's on drum tracks, the
    // line of the string (the first argument) on tablature, else the
    // clef's and key's.
    int MapPitchToStaff (int pitch, int voice, int clef, int key) const;
    // The head code of a pitch: the drum map's on drum tracks, the fret
    // head (32-58) of the string on tablature (strings outside 0-7 read a
    // tuning of 0), else 0.
    int GetDrumHead (int pitch, int voice, int string) const;
    // The pitch of a staff position: the drum map's, the string's fret
    // (clefOrFret) on tablature, else the clef's and key's within 0-127.
    int MapStaffToPitch (int staffPos, int voice, int clefOrFret, int key);
    // Changes of a drum part that rewrite the track's notes of the part's pitch.
    // The staff position: heads move there with their ties, beams are redone.
    void SetDrumStaffPos (int index, int staffPos);
    // The head code of every head of the part's pitch.
    void SetDrumHead (int index, int head);
    // A new pitch for the part, then the track notated again; nothing when
    // the part already has that pitch.
    void SetDrumPitch (int index, int pitch);
    // The drum map applied again to the written notes (gTrackStaffLinks).
    void RenotateTrack();
    // Gives a drum-map entry another voice and moves the notes of its pitch
    // there as one undoable edit (only the entry changes while the voice
    // task is not installed).
    void ChangeDrumVoice (int index, int voice);
    // After a MIDI import into a drum track: each raw note takes the voice of
    // its first mapped pitch; a track of one pitch gets a one-line staff
    // with that pitch on its line.
    void ApplyDrumMap();
    // How a key is entered in a voice of a drum track: the entry for the key
    // in the device's note list named like the voice (left cleared when the
    // list lacks the key); without such a list, the drum map's staff
    // position and head of the key's part for that voice (else of the
    // first part of the key in voices 0 to 7, else the clef's position and
    // no head) with the voice of the key's first part. Cleared on other
    // tracks.
    void GetDrumNoteInfo (int key, int voice, TDrumNoteInfo& out);

    // --- Track-bars ---
    int GetNumTrkBars() const { return m_trkBars.GetCount(); }
    // Null outside the array.
    CTrkBar* GetTrkBar (int index);
    // Appends empty records (no buffer) or removes from the end.
    void SetNumTrkBars (int count);
    // Inserts an initialised track-bar (only the end-of-bar item) at the index.
    void InsertTrkBar (int index, CScore* score);
    // Removes the track-bar at the index with its items.
    void RemoveTrkBar (int index);

    // --- Settings ---
    // Staves of the track: one to three for staff groups, one for drum and tablature.
    int GetNumStaves() const;
    bool IsDrumTrack() const { return m_trackType == TYPE_DRUM; }
    bool IsTablature() const { return m_trackType == TYPE_TABLATURE; }
    bool GetStaffFlag (int index) const;
    void SetStaffFlag (int index, bool value);
    int GetKeySigEnharmonic (int index) const;
    void SetKeySigEnharmonicBit();
    int GetNameHOffset (bool full) const { return full ? m_nameHOffset : m_abbrHOffset; }
    int GetNameVOffset (bool full) const { return full ? m_nameVOffset : m_abbrVOffset; }
    void ResetNameHOffset (bool full) { (full ? m_nameHOffset : m_abbrHOffset) = 0; }
    void ResetNameVOffset (bool full) { (full ? m_nameVOffset : m_abbrVOffset) = 0; }
    int GetClef() const { return m_clef; }
    int GetKey() const { return m_key; }
    void SetKey (int key) { m_key = static_cast<std::int8_t> (key); }
    int GetTransposeClef() const;
    int GetTransposition() const;
    int GetDisplayTransposition() const;
    bool IsTransposing() const;
    int GetTransposedKey() const;
    int GetRangeHigh() const;
    int GetRangeLow() const;
    // Clamped to 1-8.
    bool SetNumVoices (int count);
    // The voice count a file gives, clamped to 0-8 (0: no voices in use).
    void SetNumVoicesFromFile (int count);
    // The number of strings, clamped to 0-8 (the tunings hold eight); a
    // tablature track takes the line map of that many strings (every staff).
    void SetNumStrings (int count);
    // The number of strings, never more than the tunings hold.
    int GetNumStrings() const { return m_numStrings < MAX_STRINGS ? m_numStrings : MAX_STRINGS; }
    // --- Staff settings (CTrackStaff.cpp) ---
    // The clef; with apply, and unless the track is shown transposed, every
    // system's staff of the track gets it too.
    void SetClef (int clef, bool apply);
    // The transposing clef; the staves get it while the track is shown transposed.
    void SetTransposeClef (int clef);
    // With apply, every system's staff of the track gets the staff type.
    void SetStaffType (int type, bool apply);
    void SetLineMap (int map, bool apply);
    // The staff size; with apply, the staves' point, space and font sizes.
    void SetStaffSize (int size, bool apply);
    // The display switches and line map that follow from the clef
    // (tablature clefs 11 and 12, the six-line clef 13, the others).
    void SetupStaffForClef();
    // Type, staff type, clef, transposing clef and the switches that follow;
    // tablature gets a default tuning when it has none and six lines.
    void SetTrackType (int type, int clef, int transposeClef, bool apply);
    // The staff positions of the drawn lines from the top (at most 8) into
    // out; answers their number, which becomes the string count.
    int GetLinePositions (std::int8_t out[MAX_STRINGS]);
    // The number (from the top) of the drawn line at a staff position; 0
    // when none lies there.
    int GetStringStaffPos (int staffPos);
    // Tunings for the string count the lines (tablature) or the clef give.
    void SetDefaultTuning();
    // Strings 0-7; others read 0 and store nothing.
    int GetTuning (int string) const;
    void SetTuning (int string, int pitch);
    int GetOpenStringPitch (int string) const;
    // Whether every fretted head finds a string under a new capo.
    bool CanSetCapo (int newCapo);
    // Moves the fretted heads for a new capo (with refret, on tablature):
    // all of them when every one finds a string, else none and the capo
    // stays. Answers whether the capo was set.
    bool SetCapo (int newCapo, bool refret);
    // Clears the head code of every head part of every note of the track.
    void ClearHeadCodes();
    // Rewrites the notes after an instrument change gave the track a new
    // clef or pitch offset (semitones): with another clef the notes keep
    // their pitches under the new one (the track already holds it); with
    // another offset the notes of a track that is neither drum nor
    // tablature move by the difference, the rests are placed again and the
    // marked items laid out. Nothing in a score without measures.
    void RewriteForStaffChange (int newClef, int oldClef, int newOffset, int oldOffset);

    int GetStemDir (int voice) const;
    bool IsStemAuto (int voice) const { return GetStemDir (voice) == 0; }
    void SetStemDir (int voice, int value);
    void SetVolumeControllerNumber (int value) { m_volumeController = value; }
    int GetVolumeControllerNumber() const { return m_volumeController; }
    void GetArticulationMap (TSoundMap& out) const { out = m_articulationMap; }
    void SetArticulationMap (const TSoundMap& map) { m_articulationMap = map; }
    // Stores only codes 0-35, 40 and 41.
    void SetArticulationEvent (int code, const TPlayback& record);
    // Slots 0-15 only; Get answers false for others.
    void SetExpressionEvent (int slot, const TPlayback& record);
    bool GetExpressionEvent (int slot, TPlayback& out) const;
    TFontInfo GetTechniqueFont (int slot) const;

    // --- Solo and mute ---
    void SaveSoloMute();
    void RestoreSoloMute();
    bool IsMute (int voice) const;
    bool IsSolo (int voice) const;
    // Mutes or unmutes the track (-1) or a voice; muting switches solo off
    // for the same track or voice.
    void SetMute (int voice, bool on);
    // Solos or unsolos; soloing switches mute off.
    void SetSolo (int voice, bool on);

    // --- Output ---
    // The track's mixer insert in the current graph (m_engineTrackIndex);
    // null without a graph or insert.
    CInsert* GetInsert() const;
    // Every voice on one device id; for a built-in player (0, 1) the
    // insert, when there is one, is fed by that player alone.
    void SetVoiceDevices (int id);
    // A new insert for the track in the current graph (m_engineTrackIndex
    // and m_groupBus -1 first); null when none could be made.
    CInsert* AllocateInstance();
    // Puts the track onto a device: -1 (or no insert to be had) leaves
    // every voice on channel 0 and library 0 with source bus 0 and the
    // insert unconnected; a plug-in that cannot be connected falls back to
    // built-in player 0. Channel and library -1 keep the voices' own.
    void SetupPlayer (int id, int libraryIndex, int channel, int voice);
    // The insert takes source channels 2 bus and 2 bus + 1.
    void SetSourceBus (int bus);
    // The mixer group bus the track feeds (-1 none); its row in the track
    // list is repainted when asked (the row shows nothing of the bus
    // itself, its output button reads the track's device).
    void SetGroupBus (int bus, bool repaint);
    // Voice 0's device below 2000; otherwise 2000 + the insert's first
    // source node, -1 without an insert or source.
    int GetDeviceId() const;
    // Switches the insert's source at a position on or off (nothing
    // without an insert).
    void SetInsertSourceEnabled (int position, bool enabled);
    // The track's row in the track view's track list; null when the list
    // shows no row of this track.
    juce::Component* GetTrackPanel() const;
    // Voice 0's device name (flag: the port's user name), or for a plug-in
    // the node's name with the Vienna hosts shortened to "VE PRO" and "VI
    // PRO"; a node without a name loses its connections. Also written to out.
    juce::String GetSoundName (juce::String& out, bool flag);
    // Opens or brings forward the editor of voice 0's plug-in node, titled
    // with the track's name.
    void ShowInstrumentWindow();
    // The MIDI input buses of the plug-in feeding the insert; 0 without one.
    int GetPluginMidiBusCount() const;
    // The name of the plug-in's bus voice 0's port names; empty without buses.
    juce::String GetPluginMidiBusName() const;
    // The programs of voice 0's plug-in instance: their number (0 without
    // an instance), the current one's index (-1 without), the name of a
    // program (-1: the current one; empty without or outside the count),
    // and a program made current (nothing outside the count).
    int GetPluginProgramCount() const;
    int GetPluginProgram() const;
    juce::String GetPluginProgramName (int index = -1) const;
    void SetPluginProgram (int index);
    // The instrument picture of the built-in instrument table's entry
    // m_imageIndex; a null image for a negative index or one past the table.
    juce::Image GetImage() const;

    // --- Questions to the voice's device definition (voice 0-7, negative:
    // voice 0), looked up by voice 0's device and the voice's library ---
    bool UsesPatchNames();
    // The velocity the device is sent for a value (only a SampleTank curve
    // changes it).
    int MapVelocity (int voice, int value);
    // The legato byte of the voice's patch; 0 without one.
    int GetVoiceLegato (int voice);
    // The key that means sustain for the voice's patch; -1 none.
    int GetSustainController (int voice);
    // The track's own volume controller, else the device's for the voice's
    // name and voice 0's sound (-1: velocity carries the volume).
    int GetVolumeController (int voice);
    // what 0: the portamento controller, 1 its on value, 2 its off value;
    // from articulation 61's record when it names a controller, else from
    // the device; 0 without a definition.
    int GetPortamento (int voice, int what);
    // Menu builders of the page's context menus; each answers the number of
    // items added. Controllers: ids 1000 + index; patch articulations: ids
    // 2000 + index; note names: ids 3000 + pitch (from the drum map's 48
    // entries when the device names none), ticked at the current pitch.
    int AddControllerItems (int voice, juce::PopupMenu& menu);
    int AddArticulationItems (int voice, juce::PopupMenu& menu);
    int AddNoteNameItems (int voice, juce::PopupMenu& menu, int currentPitch);

    // --- Sending (CTrackSending.cpp): every message goes to GetDeviceId()
    // and the port of the voice concerned through the MIDI hub ---
    // Every voice's program (once per channel and patch) and controllers;
    // the insert takes voice 0's effect values.
    void SendVoiceSetup();
    // One voice's program with its bank, volume, pan and the effect
    // controllers that are set: what another track sharing the voice's
    // device and channel has just given it. Nothing for a voice past 0-7.
    void SendVoiceSettings (int voice);
    // A controller on the voice's channel; nothing for -1 in either. Volume
    // (7) passes through the device's velocity curve.
    void SendController (int voice, int controller, int value);
    // Voice 0's reverb, chorus, modulation and expression, where set; ends
    // the articulation channel.
    void SendEffectControllers();
    // status + voice 0's channel, to voice 0's port.
    void SendShortMessage (int status, int data1, int data2);
    // Plays a pitch (the voice's offset added, the display transposition
    // taken off); with noteOff the note ends 200 ms later.
    void PlayNote (int pitch, int velocity, int voice, bool noteOff);
    // The articulation's channel, bank, program, key and controller
    // switches of a technique slot (or of the given record).
    void SendArticulationSwitches (int slot, const TPlayback* record);
    // The playback record of an articulation code (codes 1000 + slot: the
    // technique slots); false when the track keeps none for it.
    bool GetArticulationEvent (int code, TPlayback& out);
    // --- Instruments (CTrackInstrument.cpp) ---
    // Loads a device's instrument onto the track: patchIndex -1 the one
    // named like voice 0, else the definition's patch at the index (past
    // them only the voices' bank changes). loadProgram has a plug-in load
    // the patch's program; applySettings gives the track the patch's staff
    // and playback settings.
    void LoadInstrument (int deviceId, int voice, int patchIndex, bool loadProgram, bool applySettings);
    // The patch's names, range, clef, staff kind, lines, transposition,
    // pitch offset, channel and program; keepClefs false keeps the track's
    // clefs. The notes are rewritten once for the new clef and offset.
    void ApplyPatch (int voice, const TTrackPatch& patch, bool keepClefs);
    // The articulation and technique playback and the patch's articulation
    // names from voice 0's device.
    void LoadPatchArticulations();
    // The three parts of the question offering a voice as an articulation.
    static juce::String GetArticulationPromptText (int part);
    // Setters that send when asked (voice -1: all eight voices).
    void SetVoicePatchId (int voice, int patchId, bool send);
    void SetVoiceBank (int voice, int patchId, bool send);
    void SetVoiceProgram (int voice, int program, bool send);
    void SetVoiceVolume (int voice, int value, bool send);
    void SetVoicePan (int voice, int value, bool send);
    // 91 reverb, 93 chorus, 1 modulation, 11 expression; others set nothing.
    void SetVoiceController (int voice, int controller, int value, bool send);

    // --- Voices ---
    int GetVoicePort (int voice) const;
    void SetVoicePorts (int port);
    int GetVoicePluginIndex() const { return m_voices[0].pluginIndex; }
    void SetVoicePluginIndexes (int value);
    // Negative channels store 0.
    void SetVoiceChannel (int voice, int channel);
    int GetVoiceChannel (int voice) const;
    int GetVoicePitch (int voice) const;
    int GetVoiceVolume (int voice) const;
    int GetVoicePan (int voice) const;
    void SetVoicePitch (int voice, int pitch);
    // 91 reverb, 93 chorus, 1 modulation, 11 expression; others 0.
    int GetVoiceController (int voice, int controller) const;
    int GetVoicePatch (int voice) const;
    int GetVoiceBank (int voice) const;
    int GetVoiceProgram (int voice) const;
    // Replaces a stored value above 1000 by 0 (and keeps the 0).
    int GetVoiceLibrary (int voice);
    // Negative values store 0.
    void SetVoiceLibrary (int voice, int index);
    void SetVoiceSound (int voice, const TSoundId& sound);
    int GetVoiceSpare (int voice) const;
    void SetVoiceSpare (int voice, int value);

    struct Ops : CArrayItem::Ops
    {
        static void ReviveFields (CTrack& self);
        // The target becomes a copy with its own item buffers; it keeps its
        // number and last bit.
        static bool CopyTo (const CTrack& self, CScoreItem& target);
        static int GetColor (const CTrack& self);
        static void SetColor (CTrack& self, int color);
        // Adds the "Track" element to the parent (CTrackXml).
        static void WriteXml (const CTrack& self, juce::XmlElement& element);
        // Reads a "Track" element into the track (CTrackXml).
        static void ReadXml (CTrack& self, const juce::XmlElement& element);
        // Reads the track record of the binary score files (CTrackBinary).
        static void ReadMac (CTrack& self, CScore* score, CBinStream& stream, int capacity);
    };

private:
    // Copies the bytes of this track from one field up to another into the target.
    template <typename TFirst, typename TEnd>
    void CopyRange (CTrack& target, TFirst CTrack::* first, TEnd CTrack::* end) const;
    // Copies the plain fields (everything but the track-bar array).
    void CopyPlainFields (const CTrack& other);
    // The voice a getter reads: below 1 (and -1) voice 0.
    static int GetterVoice (int voice);
    // What the device questions name: voice 0's device, the voice's library
    // and name, and its sound (voice 0's with voiceZeroSound).
    TVoiceDevice GetVoiceDevice (int voice, bool voiceZeroSound);
    // LoadInstrument's steps: the bank alone for a patch index past the
    // definition; the question offering a voice for the patch's
    // articulations; the drum map from the device's note names; the staff
    // settings of the main voice's patch.
    void LoadBankOnly (int deviceId, int library);
    void OfferVoiceForArticulations (int voice, const TTrackPatch& patch);
    void RebuildDrumMap (int deviceId, int library, const juce::String& patchName);
    void ApplyPatchToStaff (int voice, TTrackPatch& patch, bool keepClefs);
    // SetMute (mute) and SetSolo; with exchange, the other state is
    // switched off once.
    void ChangeSoloMute (int voice, bool on, bool mute, bool exchange);
    // Calls apply with each system and the index of this track's staff in
    // it: the embedded system in the linear view, else every system of the
    // score; systems without the staff are skipped.
    void ForEachTrackStaff (const std::function<void (CLine& line, int staff)>& apply);
    // Walks the fretted heads of every note for a new capo: whether each
    // keeps its string or finds one; with apply the heads are re-fretted.
    bool RefretHeads (int newCapo, bool apply);
    // Visits every live note of the track's track-bars in bar order; false
    // as soon as a visit answers false.
    bool ForEachNote (const std::function<bool (CBarItem* note)>& visit);
};

static_assert (sizeof (CTrack) == CTrack::RECORD_SIZE);
STAVERLY_ASSERT_OFFSET (CTrack, m_trackListHeight, 16)
STAVERLY_ASSERT_OFFSET (CTrack, m_trackType, 36)
STAVERLY_ASSERT_OFFSET (CTrack, m_partNameHOffset, 76)
STAVERLY_ASSERT_OFFSET (CTrack, m_name, 84)
STAVERLY_ASSERT_OFFSET (CTrack, m_voices, 276)
STAVERLY_ASSERT_OFFSET (CTrack, m_voiceNames, 532)
STAVERLY_ASSERT_OFFSET (CTrack, m_drumMap, 1044)
STAVERLY_ASSERT_OFFSET (CTrack, m_clef, 1556)
STAVERLY_ASSERT_OFFSET (CTrack, m_tabFont, 1574)
STAVERLY_ASSERT_OFFSET (CTrack, m_color, TrackField::COLOR)
STAVERLY_ASSERT_OFFSET (CTrack, m_savedVoiceSoloMute, 1612)
STAVERLY_ASSERT_OFFSET (CTrack, m_pScore, 1808)
STAVERLY_ASSERT_OFFSET (CTrack, m_articulationMap, 1816)
STAVERLY_ASSERT_OFFSET (CTrack, m_dynamicValues, 5916)
STAVERLY_ASSERT_OFFSET (CTrack, m_techniqueFonts, 7004)
STAVERLY_ASSERT_OFFSET (CTrack, m_trkBars, 7104)
STAVERLY_ASSERT_OFFSET (CTrack, m_patchArticulations, 7136)
