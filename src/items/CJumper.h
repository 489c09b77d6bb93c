#pragma once

// A jump item (type 48, 30 bytes): what playback does at a measure. Kind 8
// is the end repeat (sent back to targetBar while passCount is below
// numPasses); kinds 0-7 are the navigation markers (CTextJumper) and 9-10
// the endings (CEnding), which begin with the same fields. Jump items live
// in a measure's bar-level list; the playback's bar order reads kind,
// passes and target and counts passCount.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"

#pragma pack(push, 1)

struct CJumper : CBarItem
{
    static constexpr int RECORD_LENGTH = 30;
    // Kinds.
    static constexpr int SEGNO = 0;
    static constexpr int CODA = 1;
    static constexpr int TO_CODA = 2;
    static constexpr int DS_AL_CODA = 3;
    static constexpr int DS_AL_FINE = 4;
    static constexpr int DC_AL_CODA = 5;
    static constexpr int DC_AL_FINE = 6;
    static constexpr int FINE = 7;
    static constexpr int REPEAT = 8;
    static constexpr int FIRST_ENDING = 9;
    static constexpr int FINAL_ENDING = 10;
    // The edit commands: the repeat's and the navigation markers'.
    static constexpr int EDIT_REPEAT_COMMAND = 0x330D;
    static constexpr int EDIT_MARKER_COMMAND = 0x330B;

    std::uint8_t m_kind;         // 20: the kind above; "type" in files
    std::uint8_t m_numEndings;   // 21: endings of the repeat
    std::uint8_t m_passCount;    // 22: playback's pass counter, never saved
    std::uint8_t m_numPasses;    // 23: passes of a repeat; an ending's mask of passes
    std::int16_t m_spare1;       // 24
    std::int16_t m_targetBar;    // 26: bar index of the jump; an ending's bar span
    std::int16_t m_spare2;       // 28

    // Makes the record a new jump of a kind: its type's length, target bar
    // 1, one pass, the counter at 0.
    void InitType (int kind);

    // The jump fields of the element ("type", "numEndings", "numPasses",
    // "targetBar"), shared with the text jumps and the endings.
    void WriteJumpXml (juce::XmlElement& element) const;
    void ReadJumpXml (const juce::XmlElement& element);

    struct Ops : CBarItem::Ops
    {
        static void DrawBody (CJumper& self, bool continuation);
        static void EditAction (CJumper& self);
        static int GetKind (const CJumper& self);
        static void SetKind (CJumper& self, int kind);
        static bool IsCopyable (const CJumper& self);
        static bool IsMovable (const CJumper& self);
        static bool IsTrackItem (const CJumper& self);
        static void SwapMacFields (CJumper& self, int fileVersion, int capacity);
        static void WriteXml (const CJumper& self, juce::XmlElement& element);
        static void ReadXml (CJumper& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CJumper) == CJumper::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CJumper>);
STAVERLY_ASSERT_OFFSET (CJumper, m_kind, JumperField::KIND)
STAVERLY_ASSERT_OFFSET (CJumper, m_passCount, JumperField::PASS_COUNT)
STAVERLY_ASSERT_OFFSET (CJumper, m_numPasses, JumperField::NUM_PASSES)
STAVERLY_ASSERT_OFFSET (CJumper, m_targetBar, JumperField::TARGET_BAR)
