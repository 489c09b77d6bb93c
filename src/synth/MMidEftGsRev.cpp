#include "synth/MMidEftGsRev.h"

#include <array>
#include <cstddef>

namespace
{
    // The reverb macros 0..7, one row per parameter in setter order.
    constexpr std::array<std::array<int, 8>, 5> kReverbMacros {{
        { 0, 1, 2, 3, 4, 5, 6, 7 },          // character
        { 3, 4, 0, 4, 0, 0, 0, 0 },          // pre-LPF
        { 80, 56, 64, 72, 64, 88, 32, 64 },  // time
        { 0, 8, 0, 0, 0, 0, 40, 32 },        // delay feedback
        { 0, 0, 0, 0, 64, 0, 0, 0 },         // the macro-only value
    }};
}

// A block on its default macro number; Init's GS Reset applies the macro.
MMidEftGsRev::MMidEftGsRev() : MMidEftGs (kDefaultMacro) {}

// Nothing owned.
MMidEftGsRev::~MMidEftGsRev() = default;

// The five parameters of macro n through their setters, then the macro number.
void MMidEftGsRev::SetMacro (int n)
{
    if (n < 0 || n > 7)
        return;

    const auto column = static_cast<std::size_t> (n);
    SetCharacter (kReverbMacros[0][column]);
    SetPreLpf (kReverbMacros[1][column]);
    SetTime (kReverbMacros[2][column]);
    SetDelayFeedback (kReverbMacros[3][column]);
    SetMacroValue (kReverbMacros[4][column]);
    MMidEftGs::SetMacro (n);
}

// Stores the reverb character.
void MMidEftGsRev::SetCharacter (int value) { StoreParameter (m_character, value); }
// Stores the reverb pre-LPF.
void MMidEftGsRev::SetPreLpf (int value) { StoreParameter (m_preLpf, value); }
// Stores the reverb time.
void MMidEftGsRev::SetTime (int value) { StoreParameter (m_time, value); }
// Stores the reverb delay feedback.
void MMidEftGsRev::SetDelayFeedback (int value) { StoreParameter (m_delayFeedback, value); }
// Stores the value only the macros set.
void MMidEftGsRev::SetMacroValue (int value) { StoreParameter (m_macroValue, value); }
