#pragma once

#include "devices/DeviceTagScanner.h"
#include "model/items/CTrack.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// The instrument device definitions: for each output port (the built-in
// synthesizer, a MIDI output or an instrument plug-in) the instruments
// ("patches") its device offers, their menus, programs, banks and staff
// settings, and the lists of articulations, key switches, controllers and
// drum-note names that playback and the panels use. The table is filled by
// LoadDeviceDefinitions from the files of "Sound Maps" and read only through
// the lookups of DeviceDefLookups.

// A text field of at most N bytes. A longer value is cut on a character
// boundary (the files are UTF-8), never written past the field.
template <std::size_t N>
struct TFixedText
{
    char bytes[N + 1] {};

    // Stores the value, cut to N bytes without splitting a character.
    void Set (std::string_view value)
    {
        std::size_t length = std::min (value.size(), N);
        if (length < value.size())
            while (length > 0 && (static_cast<unsigned char> (value[length]) & 0xC0) == 0x80)
                --length;
        std::memcpy (bytes, value.data(), length);
        bytes[length] = 0;
    }

    void Clear() { bytes[0] = 0; }
    bool IsEmpty() const { return bytes[0] == 0; }
    std::string_view View() const { return bytes; }
    juce::String Text() const { return DefinitionString (View()); }
};

// The most entries a list record holds.
constexpr int kMaxListEntries = 128;

// The most definitions the table holds.
constexpr int kMaxDeviceDefs = 256;

// The bank word that means "no bank" in every bank argument and result
// (a stored bank of -1 with its low 8 bits cleared).
constexpr std::int32_t kNoBank = -256;

// True when all eight words of a hashed sound identifier are zero.
bool IsEmptySoundId (const TSoundId& soundId);

// True when all eight words are equal.
bool SameSoundId (const TSoundId& a, const TSoundId& b);

// One instrument of a definition; the same record describes each Menu,
// SubMenu, Section and Group, whose values the instruments inside inherit.
struct TDevicePatch
{
    TFixedText<63> name;
    TFixedText<63> title;
    TFixedText<63> abbr;
    TFixedText<63> menuBreak;       // caption of a separator shown before this entry
    std::uint8_t isDefault = 0;     // the file's name began with "*"
    std::uint8_t grandStaff = 0;
    std::int16_t lowNote = 0;       // MIDI notes
    std::int16_t highNote = 0;
    std::int16_t ksOctave = 0;      // octave of the key switches, -1 none
    std::int16_t portamento = 0;
    std::int16_t clef = 0;          // 0 treble, 1 bass, 2 alto, 3 tenor, 11 (or 12) percussion
    std::int16_t transposedClef = 0;
    std::int16_t numLines = 0;
    std::int16_t staffPitch = 0;    // drum note that selects this instrument's note names
    std::uint8_t legato = 0;
    std::uint8_t velocity = 0;      // loudness follows velocity, no volume controller
    std::int16_t transpose = 0;
    std::int16_t pitchOffset = 0;
    std::int16_t menuIndex = -1;    // the menu path; -1 where a level is absent
    std::int16_t subMenuIndex = -1;
    std::int16_t sectionIndex = -1;
    std::int16_t groupIndex = -1;
    std::int16_t patchIndex = -1;   // own index in the definition's patches
    std::int16_t program = -1;      // 0-127, -1 none
    std::int16_t channel = -1;      // 0-15, -1 none; 9 is the drum channel
    std::array<std::int16_t, 8> articulations {}; // 1-based into the first articulation names list, 0 none
    std::int32_t bank = -1;         // bankHigh << 24 | bankLow << 16 | bank100 << 8; -1 none
    TSoundId soundId {};
    struct TControllerEntry
    {
        TFixedText<63> name;
        std::int16_t number = -1;
        std::int16_t value = 0;
        std::int16_t fromPatch = 0;
        std::int16_t onValue = 0;
        std::int16_t offValue = 0;
    } controller;                   // the instrument's own controller, number -1 none
    std::int16_t controllerListIndex = -1;
    std::int16_t keySwitchListIndex = -1;
    std::int16_t articulationListIndex = -1;
    std::int16_t noteNameListIndex = -1;
};

using TController = TDevicePatch::TControllerEntry;

// The playback change an articulation applies.
struct TArticulation
{
    std::uint8_t flags = 0;          // 1 attack range, 2 duration, 4 velocity change, 0x20 pause
    std::int8_t keySwitch = -1;      // note, -1 none
    std::int8_t keySwitchOff = -1;
    std::int8_t ctrlNum = -1;
    std::int8_t ctrlOffNum = -1;
    std::int8_t ctrlValue = 0;
    std::int8_t ctrlOffValue = 0;
    std::uint8_t pause = 0;
    std::uint8_t velocityMode = 0;   // 0 add, 1 set, 2 scale
    std::uint8_t tremoloNotes = 0;
    std::int8_t onOffset = 0;
    std::int8_t offOffset = 0;
    std::int8_t prgChg = -1;         // 0-127, -1 none
    std::int8_t prgChgOff = -1;
    std::int16_t attackFrom = 0;
    std::int16_t attackTo = 0;
    std::int16_t durationPct = 0;
    std::int16_t velocityAmount = 0;
    TFixedText<63> name;
    std::int16_t ksIndex = -1;
};

struct TKeySwitch
{
    TFixedText<63> name;
    std::int16_t key = 0;            // MIDI note
    std::int16_t ksIndex = -1;
};

struct TNoteName
{
    TFixedText<63> name;
    std::int16_t pitch = 0;
    std::int16_t menuBreak = 0;
    std::int16_t head = 0;
    std::int16_t pos = 0;
    std::int16_t voice = 0;
    std::int16_t isDefault = 0;
};

// A named list of at most 128 entries. Append drops what does not fit.
template <typename Entry>
struct TDeviceList
{
    TFixedText<63> name;
    std::vector<Entry> entries;

    int Count() const { return static_cast<int> (entries.size()); }

    // Adds an entry while the list has room; false when it was dropped.
    bool Append (const Entry& entry)
    {
        if (Count() >= kMaxListEntries)
            return false;
        entries.push_back (entry);
        return true;
    }

    void Clear()
    {
        name.Clear();
        entries.clear();
    }
};

struct TArticulationList : TDeviceList<TArticulation>
{
    std::int16_t keySwitchOff = 0;
    std::int16_t keySwitchRoot = 0;
};

struct TKeySwitchList : TDeviceList<TKeySwitch>
{
    std::int16_t keySwitchOff = 0;
    std::int16_t keySwitchRoot = 0;
};

using TControllerList = TDeviceList<TController>;
using TNoteNameList = TDeviceList<TNoteName>;

// One definition: a device's instruments and lists.
struct TDeviceDef
{
    TFixedText<255> deviceName;      // the port device it is for; "General MIDI" the built-in synthesizer
    TFixedText<255> mapName;         // the definition's own name
    std::uint8_t usesPatchNames = 0;
    std::uint8_t isMidiDevice = 0;
    std::uint8_t hasBanks = 0;
    std::int16_t firstPatchNumber = 1; // the number shown for program 0
    std::int16_t legatoController = -1;
    std::int16_t legatoOnValue = 127;
    std::int16_t legatoOffValue = 0;
    std::int16_t legatoKeySwitchOn = -1;
    std::int16_t legatoKeySwitchOff = -1;
    std::vector<TDevicePatch> menus;
    std::vector<TDevicePatch> subMenus;
    std::vector<TDevicePatch> sections;
    std::vector<TDevicePatch> groups;
    std::vector<TDevicePatch> patches; // position = patch index
    std::vector<TArticulationList> articulationLists;
    std::vector<TKeySwitchList> keySwitchLists;
    std::vector<TControllerList> controllerLists;
    std::vector<TNoteNameList> noteNameLists;
    std::vector<TArticulationList> articulationNames; // only the first is consulted
    std::vector<TKeySwitchList> keySwitchNames;
    std::vector<TControllerList> controllerNames;
    std::vector<TNoteNameList> noteNames;

    // The patch named exactly name, preferring one whose sound identifier
    // matches: from the first of that name on, any later patch with the
    // identifier wins over it. Null when no patch has the name.
    const TDevicePatch* FindPatch (std::string_view name, const TSoundId& soundId) const;
};

// The table: count entries in use out of 256.
struct TDeviceTable
{
    int count = 0;
    std::array<TDeviceDef, kMaxDeviceDefs> entries;
};

extern TDeviceTable gDeviceDefs;

// Frees every list of every entry and empties the table.
void ClearDeviceTable();
