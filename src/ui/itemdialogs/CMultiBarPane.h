#pragma once

// The preview of the multi-measure rest dialog: a five-line staff with two
// bar lines 100 pixels apart, the rest bar filling its part of the measure
// (slanted in the jazz style), its end caps, the count and the range of
// measure numbers above or below the staff, as the record says.

#include "notation/CMultiRest.h"
#include "render/TFontInfo.h"
#include "ui/controls/CPane.h"

#include <cstdint>

// What the dialog edits: the opener's record and count.
struct TMultiBarInfo
{
    std::int32_t* pCount = nullptr;     // the task's count of measures
    std::int32_t firstNumber = 0;       // number of the measure before the first (shown + 1)
    CMultiRest item {};                 // the rest's record, its look edited
    TFontInfo numberFont;               // the score's multi-measure rest font
    TFontInfo rangeFont;                // the score's measure number font
};

class CMultiBarPane : public CPane
{
public:
    static constexpr juce::uint32 BACKGROUND = 0xFFE0E0E0;
    static constexpr int HALF_MEASURE = 50;     // bar lines at the centre +- this
    static constexpr int HALF_STAFF = 76;
    static constexpr int LINE_GAP = 7;

    // Background, staff, rest bar, caps, the count and the range.
    void paint (juce::Graphics& g) override;

    // The rest bar's ends, recomputed by every paint.
    std::int32_t m_leftX = 0;
    std::int32_t m_leftY = 0;
    std::int32_t m_rightX = 0;
    std::int32_t m_rightY = 0;
    // Where the last paint drew the range text (its baseline) and in which
    // font; -1 when it drew none.
    std::int32_t m_rangeY = -1;
    TFontInfo m_rangeFontUsed;
    // The count's baseline of the last paint; -1 when hidden.
    std::int32_t m_numberY = -1;
    TMultiBarInfo* m_pInfo = nullptr;
};
