#pragma once

// The free symbol the symbol tool and the mark tool put at a press: its
// record filled at the pressed place, the placement and playback rules of
// its glyph (fermatas near a note take the note's place, pedal glyphs play
// the pedal controller, other glyphs are silent), and its insertion into
// the track-bar by clock.

#include <cstdint>

struct CSymbol;
struct CTrkBar;
struct CBarItem;
struct TScoreContext;

namespace PressSymbol
{
    // Fermata glyphs above and below, and the pedal glyphs.
    constexpr std::uint16_t FERMATA_ABOVE = 0xE4C0;
    constexpr std::uint16_t FERMATA_BELOW = 0xE4C1;
    constexpr std::uint16_t BREATH_MARK = 0xE4D1;
    constexpr std::uint16_t PEDAL_DOWN = 0xE650;
    constexpr std::uint16_t PEDAL_UP = 0xE655;
    // A fermata stands this far left of its slot, or nearer on a note.
    constexpr int FERMATA_H_OFFSET = -125;
    constexpr int FERMATA_NOTE_H_OFFSET = -25;
    // How near a note a fermata must be pressed to take its place (slots).
    constexpr int FERMATA_REACH = 64;
    // The controller the pedal glyphs play.
    constexpr int PEDAL_CONTROLLER = 65;

    // Who makes the symbol: the glyph rules differ slightly.
    enum class TMaker
    {
        markTool,
        symbolTool
    };

    // A zeroed symbol (type 22, 70 bytes) at the pressed voice, clock, slot
    // and staff.
    void Init (CSymbol& symbol, const TScoreContext& press);
    // The placement, mute and playback rules of the symbol's glyph.
    void ApplyGlyphRules (CSymbol& symbol, CTrkBar& trkBar, const TScoreContext& press, TMaker maker);
    // A copy inserted at its clock (a negative clock made 0); null without room.
    CBarItem* Insert (CTrkBar& trkBar, const CSymbol& symbol);
}
