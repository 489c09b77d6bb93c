#include "synth/MMidEftGsCho.h"

#include <array>
#include <cstddef>

namespace
{
    // The chorus macros 0..7, one row per parameter in setter order.
    constexpr std::array<std::array<int, 8>, 7> kChorusMacros {{
        { 3, 4, 0, 4, 0, 0, 0, 0 },          // pre-LPF
        { 80, 56, 64, 72, 64, 88, 32, 64 },  // feedback
        { 0, 8, 0, 0, 0, 0, 40, 32 },        // delay
        { 0, 0, 0, 0, 64, 0, 0, 0 },         // rate
        { 0, 0, 0, 0, 64, 0, 0, 0 },         // depth
        { 0, 0, 0, 0, 64, 0, 0, 0 },         // send to reverb
        { 0, 0, 0, 0, 64, 0, 0, 0 },         // send to delay
    }};
}

// A block on its default macro number; Init's GS Reset applies the macro.
MMidEftGsCho::MMidEftGsCho() : MMidEftGs (kDefaultMacro) {}

// Nothing owned.
MMidEftGsCho::~MMidEftGsCho() = default;

// The seven parameters of macro n through their setters, then the macro number.
void MMidEftGsCho::SetMacro (int n)
{
    if (n < 0 || n > 7)
        return;

    const auto column = static_cast<std::size_t> (n);
    SetPreLpf (kChorusMacros[0][column]);
    SetFeedback (kChorusMacros[1][column]);
    SetDelay (kChorusMacros[2][column]);
    SetRate (kChorusMacros[3][column]);
    SetDepth (kChorusMacros[4][column]);
    SetSendToReverb (kChorusMacros[5][column]);
    SetSendToDelay (kChorusMacros[6][column]);
    MMidEftGs::SetMacro (n);
}

// Stores the chorus pre-LPF.
void MMidEftGsCho::SetPreLpf (int value) { StoreParameter (m_preLpf, value); }
// Stores the chorus feedback.
void MMidEftGsCho::SetFeedback (int value) { StoreParameter (m_feedback, value); }
// Stores the chorus delay.
void MMidEftGsCho::SetDelay (int value) { StoreParameter (m_delay, value); }
// Stores the chorus rate.
void MMidEftGsCho::SetRate (int value) { StoreParameter (m_rate, value); }
// Stores the chorus depth.
void MMidEftGsCho::SetDepth (int value) { StoreParameter (m_depth, value); }
// Stores the chorus send level to the reverb.
void MMidEftGsCho::SetSendToReverb (int value) { StoreParameter (m_sendToReverb, value); }
// Stores the chorus send level to the delay.
void MMidEftGsCho::SetSendToDelay (int value) { StoreParameter (m_sendToDelay, value); }
