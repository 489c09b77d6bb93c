#pragma once

#include <juce_core/juce_core.h>

struct CTrack;
struct TExpressionDef;
struct TDrumNoteInfo;
struct TSoundId;

// What the track's names ask of the device definitions; the device module
// installs the answers. While none is installed no patch, bank or note
// list is found.
struct TDeviceNameQueries
{
    // The name of a patch (bank: the bank bytes of a patchId, program: its
    // low byte as a signed value); false when the device has none.
    bool (*getPatchName) (int deviceId, int library, int channel, int bank, int program, juce::String& name) = nullptr;
    // The number of banks of the device's library.
    int (*countBanks) (int deviceId, int library) = nullptr;
    // Bank index's number (the bank bytes as in a patchId) and name; false past the last.
    bool (*getBank) (int deviceId, int library, int index, int& number, juce::String& name) = nullptr;
    // The name of a key in the note list of that name (empty when the list
    // lacks the key); false when the device has no such list.
    bool (*getNoteName) (int deviceId, int library, const juce::String& listName, const TSoundId& sound,
                         int key, juce::String& name) = nullptr;
    // The key's entry of the note list of that name (name, key, head, staff
    // position, voice; out left as it is when the list lacks the key); false
    // when the device has no such list.
    bool (*getNoteInfo) (int deviceId, int library, const juce::String& listName, const TSoundId& sound,
                         int key, TDrumNoteInfo& out) = nullptr;
};

extern TDeviceNameQueries gDeviceNameQueries;

// The names of a track: full name, abbreviation and short name, the names of
// its eight playback voices and of its sixteen technique slots. Each is a
// 64-byte field of UTF-8 text (at most 63 bytes, never cut inside a
// character). An unnamed track shows "Track " and its uniqueId + 1; an empty
// technique slot 6-15 answers "custom " and its number among the custom
// slots, 1 to 10.
class CTrackNames
{
public:
    static constexpr int NUM_VOICE_NAME_ROWS = 8;
    static constexpr int VOICE_NAME_ROW_SIZE = 128;

    // The full name; the default display name for an empty one unless raw.
    static juce::String GetName (const CTrack& track, bool raw);
    // The abbreviation; the default display name for an empty one unless raw.
    static juce::String GetAbbr (const CTrack& track, bool raw);
    // The short name; the stored full name for an empty one with fallback.
    static juce::String GetShortName (const CTrack& track, bool fallback);
    static void SetName (CTrack& track, const juce::String& text);
    static void SetAbbr (CTrack& track, const juce::String& text);
    static void SetShortName (CTrack& track, const juce::String& text);
    // "Track " and uniqueId + 1.
    static juce::String GetDefaultName (const CTrack& track);

    // Copies a voice's name (voice 0-7) into a buffer of at least 64 bytes
    // and refreshes gVoiceNames from the track.
    static void GetVoiceName (const CTrack& track, int voice, char* buffer);
    // A voice's name; refreshes gVoiceNames.
    static juce::String GetVoiceNameRefreshed (const CTrack& track, int voice);
    // A voice's name (-1: voice 0), without refreshing.
    static juce::String GetVoiceNameString (const CTrack& track, int voice);
    // Stores a voice's name (-1: voice 0); other voices are ignored.
    static void SetVoiceName (CTrack& track, int voice, const juce::String& text);

    // Slots 0-5 the stored name, slots 6-15 the stored or the custom name,
    // other slots the empty string.
    static juce::String GetTechniqueName (const CTrack& track, int slot);
    // Stores the name of slot 0-15; other slots are ignored.
    static void SetTechniqueName (CTrack& track, int slot, const juce::String& text);
    // The first slot whose name equals the text without regard to case (each
    // text that holds a "." loses its last character first); -1 when none.
    static int FindTechnique (const CTrack& track, const juce::String& name);
    // Fills technique slot 0-15 from an expression-library entry: its name,
    // its font and a playback record holding only what the entry asks for.
    // Other slots are left unchanged.
    static void SetExpressionFromLibrary (CTrack& track, int slot, const TExpressionDef& entry);

    // Names from the device definitions, for voice 0's device and library
    // (a library above 1000 is stored back as 0) and the asked voice's patch.
    // The patch name, "None" when there is none; always true.
    static bool GetPatchName (CTrack& track, int voice, juce::String& name);
    // The bank name; "None" without a device or a bank (true); for a bank the
    // device does not know, "MSB,LSB" of the patch and false.
    static bool GetBankName (CTrack& track, int voice, juce::String& name);
    // The drum sound of a key on a drum track, from the note list named like
    // voice 0, else (when the device has no such list) from "Drum Set".
    static juce::String GetDrumSoundName (CTrack& track, int key);
};

// Eight rows of 128 bytes: the voice names of the track last asked with a
// refreshing getter; the device look-ups and the playback dialogs read them.
extern char gVoiceNames[CTrackNames::NUM_VOICE_NAME_ROWS][CTrackNames::VOICE_NAME_ROW_SIZE];

// Empties gVoiceNames and removes the device queries.
void ResetVoiceNames();
