#pragma once

// A free symbol (type 22, 70 bytes) at a position of a staff: one character
// of the music font or of a text font, or a bar-line stroke through the
// whole system (a bar-type symbol). It can carry a playback record that the
// playback applies at its clock, and keeps offsets of its own for part
// scores. The repeat signs U+E500 and U+E501 make playback repeat the
// previous one or two measures.

#include "model/items/CBarItem.h"
#include "model/items/TPlayback.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

#pragma pack(push, 1)

struct CSymbol : CBarItem
{
    static constexpr int RECORD_LENGTH = 70;
    // Flag bits.
    static constexpr std::uint8_t BAR_TYPE = 0x01;
    static constexpr std::uint8_t MUSIC_CHAR = 0x02;
    static constexpr std::uint8_t CENTERED = 0x04;
    static constexpr std::uint8_t MARK_TYPE = 0x08;
    static constexpr std::uint8_t FLIPPED = 0x10;
    static constexpr std::uint8_t ALL_VOICES = 0x20;
    // Music characters below this code are not glyphs of the music font.
    static constexpr std::uint16_t FIRST_MUSIC_CHAR = 0x2600;
    // The bar-line type a bar-type symbol draws.
    static constexpr int SYMBOL_BARLINE_TYPE = 5;
    static constexpr int EDIT_PLAYBACK_COMMAND = 0x3312;

    std::int16_t m_hOffset;          // 20: sixteenths of a staff unit from the slot's x
    std::int16_t m_vOffset;          // 22: percent of the staff's font size from its reference line
    std::uint8_t m_symbolFlags;      // 24: the bits above
    std::uint8_t m_spare25;          // 25
    std::uint16_t m_data;            // 26: music-font code point, or a character of the text font
    TFontInfo m_font;                // 28
    TPlayback m_playback;            // 34
    std::int16_t m_childOffset[2];   // 66: added in a part score

    bool HasFlag (std::uint8_t bit) const { return (m_symbolFlags & bit) != 0; }
    void SetFlag (std::uint8_t bit, bool on);
    bool IsBarType() const { return HasFlag (BAR_TYPE); }
    // The offsets in use: with the part offsets in a part score.
    int EffectiveHOffset() const;
    int EffectiveVOffset() const;
    // The symbol's x on the current measure and staff.
    int GetX() const;
    // The symbol's baseline y as drawn.
    int GetDrawY() const;
    // The pause it holds the music for, tenths of a second (0 none): a
    // fermata, breath mark or caesura glyph that is not muted and whose
    // playback record asks for a pause.
    int GetPauseTenths() const;
    void CopyChildOffset (const CSymbol* source);

    struct Ops : CBarItem::Ops
    {
        static void DrawBody (CSymbol& self, bool continuation);
        static void EditAction (CSymbol& self);
        static void GetBounds (const CSymbol& self, juce::Rectangle<int>& bounds);
        static int GetHOffset (const CSymbol& self);
        static void SetHOffset (CSymbol& self, int value);
        static int GetVOffset (const CSymbol& self);
        static void SetVOffset (CSymbol& self, int value);
        static void MoveTo (CSymbol& self, const TDragInfo& step);
        static void Drop (CSymbol& self, TDropState& drop);
        static CBarItem* PlaceAt (CSymbol& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static bool IsSameKind (const CSymbol& self, const CScoreItem& other);
        static void SetOptionFlag (CSymbol& self, bool on);
        static bool GetOptionFlag (const CSymbol& self);
        static int GetValue (const CSymbol& self);
        static void SetValue (CSymbol& self, int value);
        static int GetPlayback (const CSymbol& self, TPlayback& out);
        static void SetPlayback (CSymbol& self, const TPlayback& in);
        static int GetPlayController (const CSymbol& self, int index);
        static int GetPlayControllerValue (const CSymbol& self, int index);
        static void SetPlayValue (CSymbol& self, int index, int value);
        static void SetPlayValue2 (CSymbol& self, int index, int value);
        static int GetPlayVelocity (const CSymbol& self);
        static int GetPlaybackEvent (CSymbol& self, CTrkBar& trkBar, TPlaybackRequest& request);
        static bool IgnoresStaff (const CSymbol& self);
        static void ConvertVoiceToChannel (CSymbol& self, const CTrack& track);
        static void SyncFromPart (CSymbol& self, const CBarItem& partItem);
        static void SwapMacFields (CSymbol& self, int fileVersion, int capacity);
        static void ConvertOldVersion (CSymbol& self, int version, int build);
        static void ConvertOldFont (CSymbol& self, std::span<const TFontStorage> fontTable);
        static void WriteXml (const CSymbol& self, juce::XmlElement& element);
        static void ReadXml (CSymbol& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CSymbol) == CSymbol::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CSymbol>);
STAVERLY_ASSERT_OFFSET (CSymbol, m_symbolFlags, 24)
STAVERLY_ASSERT_OFFSET (CSymbol, m_data, 26)
STAVERLY_ASSERT_OFFSET (CSymbol, m_font, 28)
STAVERLY_ASSERT_OFFSET (CSymbol, m_playback, 34)
STAVERLY_ASSERT_OFFSET (CSymbol, m_childOffset, 66)
