/*
 * Turns a new expression into a playback event when its text names a technique of the track. The
 * lookup gives a slot of the track's expression map, and the channel, program and key read there
 * decide the expression's kind and which playback fields are written.
 */
#include "items/ExpressionTechnique.h"

#include "items/CExpression.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/TPlayback.h"

#include <cstddef>

// A technique's channel, key and program are bytes 1, 2 and 13 of its record.
static_assert (offsetof (TPlayback, m_channel) == 1);
static_assert (offsetof (TPlayback, m_keySwitch) == 2);
static_assert (offsetof (TPlayback, m_prgSwitch) == 13);

// Channel first, program only without a channel, then the key switch.
void ApplyTechniqueToExpression (CExpression& expression, const CTrack& track)
{
    const int slot = CTrackNames::FindTechnique (track, expression.GetText());
    if (slot < 0)
        return;

    const TPlayback& technique = track.m_expressionMap.m_entries[slot];
    const int channel = technique.m_channel;
    const int key = technique.m_keySwitch[0];
    const int program = technique.m_prgSwitch[0];
    if (channel == 0 && key == 0 && program == 0)
        return;

    // With channel 3 and program 5 only the channel is stored; the program is dropped.
    if (channel != 0)
    {
        expression.SetExprKind (CExpression::PLAYBACK_EVENT);
        expression.m_playback.m_channelNum = static_cast<std::int8_t> (channel);
    }
    else if (program != 0)
    {
        expression.SetExprKind (CExpression::PLAYBACK_EVENT);
        expression.m_playback.m_prgChg = static_cast<std::uint8_t> (program);
    }
    else
    {
        // Reached only when the key switch alone is set, so the key step below turns the kind into
        // PLAYBACK_EVENT again.
        expression.SetExprKind (CExpression::NO_PLAYBACK);
        expression.m_playback.m_channelNum = 0;
    }
    if (key != 0)
    {
        expression.SetExprKind (CExpression::PLAYBACK_EVENT);
        expression.m_playback.m_ksPitch = static_cast<std::uint8_t> (key);
    }
}
