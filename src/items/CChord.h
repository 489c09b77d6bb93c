#pragma once

// A chord symbol of the older score formats (type 17, 36 bytes): a root and
// an optional bass as letter steps (0-6, C D E F G A B) with accidentals,
// and an old chord code. Reading an old file turns it into a guitar frame;
// one that is not turned is drawn as its root letter followed by "?", and
// can still be moved, respelled and transposed.
//
// Units: vOffset in percent of the staff font size from the staff's first
// chord row; hOffset in sixteenths of a staff-scaled unit.

#include "model/items/CBarItem.h"

#pragma pack(push, 1)

struct CChord : CBarItem
{
    static constexpr int RECORD_LENGTH = 36;
    static constexpr int NUM_LETTERS = 7;
    // The bass step of a chord without a bass.
    static constexpr int NO_BASS = 255;
    // Bits of the flag byte.
    static constexpr std::uint8_t HAS_BASS = 0x01;
    static constexpr std::uint8_t BASS_BELOW = 0x02;
    static constexpr int ROOT_ACC_SHIFT = 2;   // bits 2-4: 1 sharp, 2 flat, other none
    static constexpr int BASS_ACC_SHIFT = 5;   // bits 5-7
    static constexpr int SHARP = 1;
    static constexpr int FLAT = 2;
    // The letters of the steps.
    static constexpr const char* LETTERS = "CDEFGAB";
    // The old code whose frame keeps its own stored name, ending in "sus7".
    static constexpr int SUS7_CODE = 1185;
    // Files before this version kept no playback fields.
    static constexpr int PLAYBACK_VERSION = 1024;

    std::uint8_t m_chordFlags;   // 20
    std::uint8_t m_parens;       // 21: non-zero, the name in parentheses
    std::int16_t m_vOffset;      // 22
    std::int16_t m_chordCode;    // 24: the old chord code (interval bits)
    std::uint8_t m_rootStep;     // 26
    std::uint8_t m_bassStep;     // 27: NO_BASS for none
    std::int16_t m_hOffset;      // 28
    std::int16_t m_duration;     // 30: playback length, clocks
    std::uint8_t m_extra[2];     // 32: 4 and 4 in records older than version 4.0
    std::uint8_t m_velocity;     // 34
    std::uint8_t m_reserved;     // 35

    // A step from the record held to the seven letters, as the respelling
    // wraps them (a file may hold any byte).
    static int WrapStep (int step);
    int GetRootStep() const { return WrapStep (m_rootStep); }
    bool HasBass() const { return (m_chordFlags & HAS_BASS) != 0 && m_bassStep != NO_BASS; }
    int GetRootAccidental() const { return (m_chordFlags >> ROOT_ACC_SHIFT) & 7; }
    int GetBassAccidental() const { return (m_chordFlags >> BASS_ACC_SHIFT) & 7; }
    void SetRootAccidental (int accidental);
    void SetBassAccidental (int accidental);

    // The next enharmonic name of a letter and accidental (1 sharp, 2 flat,
    // other none); letters wrap within 0-6.
    static void NextEnharmonic (int& step, int& accidental);
    // The root and (with a bass) the bass respelled to the next name.
    void CycleEnharmonic();
    // With a switch not 0, the root and bass moved to the same degrees of a
    // new key, the accidentals stored as they come.
    void TransposeToKey (int fromKey, int toKey, int change);
    // Moves root and bass by an interval code (mode 0), spelled with at
    // most one sharp or flat.
    void TransposeByInterval (int interval);
    // Moves the root by diatonic steps in a key (mode 1; nothing for whole
    // octaves), its accidental the key's; the bass follows by the same
    // semitones, spelled in the key and respelled once when its letter does
    // not lie the interval's steps from the root.
    void TransposeBySteps (int steps, int key);
    // Moves root and bass by semitones spelled in a key (mode 2), the bass
    // checked as after diatonic steps.
    void TransposeBySemitones (int semitones, int key);
    // A bass with an accidental whose letter does not lie the interval's
    // diatonic steps from the root is respelled once.
    void RespellBassAgainstRoot (int& bassStep, int& bassAccidental) const;
    // Transposes by mode: 0 an interval code, 1 diatonic steps, 2 semitones,
    // the last two in the key at the chord's position (the current
    // track-bar's).
    void Transpose (int amount, int mode);
    // The pitch class of a letter and accidental (1 sharp, 2 flat).
    static int PitchClass (int step, int accidental);

    // Turns the record into a guitar frame in place (type 40, 120 bytes),
    // as an old file's reader does after loading it: old chord codes
    // remapped, the root and bass pitch classes and the root's spelling from
    // the letters, the chord library's frame of the code (else a new frame
    // named from the root), the current score's frames switched off. Needs
    // storage of a frame's length from the record's start; false, changing
    // nothing, without it.
    bool ConvertToFrame (int version, int capacity);
    // The chord code after the old codes' remapping.
    static int RemapChordCode (int code);

    // The chord's anchor on the current staff (view units).
    juce::Point<int> GetPosition() const;
    // "C?" ... "B?".
    juce::String GetDisplayText() const;

    struct Ops : CBarItem::Ops
    {
        static void DrawBody (CChord& self, bool continuation);
        static void EditAction (CChord& self);
        static void GetBounds (const CChord& self, juce::Rectangle<int>& bounds);
        static int GetHOffset (const CChord& self);
        static int GetVOffset (const CChord& self);
        static void SetHOffset (CChord& self, int value);
        static void SetVOffset (CChord& self, int value);
        static bool QueryItemOption (const CChord& self);
        static void MoveTo (CChord& self, const TDragInfo& step);
        static void Drop (CChord& self, TDropState& drop);
        static CBarItem* PlaceAt (CChord& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static void Nudge (CChord& self, int dx, int dy);
        static int GetPlayVelocity (const CChord& self);
        static void Respell (CChord& self);
        static void SwapMacFields (CChord& self, int fileVersion, int capacity);
        static void ConvertOldVersion (CChord& self, int version, int build);
        static void UpgradeMacRecord (CChord& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (CChord) == CChord::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CChord>);
STAVERLY_ASSERT_OFFSET (CChord, m_chordCode, 24)
STAVERLY_ASSERT_OFFSET (CChord, m_hOffset, 28)
STAVERLY_ASSERT_OFFSET (CChord, m_velocity, 34)
