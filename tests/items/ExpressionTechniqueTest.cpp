/*
 * Runs a table of techniques against one expression each and compares the kind, channel, program
 * and key pitch left in it. Each row gets its own track, so nothing carries over from the row
 * before. The expression starts with values a working technique would change, which lets the
 * unchanged rows be told from the others.
 */
#include "app/ProgramGlobals.h"
#include "items/CExpression.h"
#include "items/ExpressionTechnique.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/TPlayback.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// A new expression takes the channel of the technique named like it (before
// its program), then its key switch; no matching technique, or one that sends
// nothing, leaves the expression alone.
TEST (ExpressionTechnique, TakesChannelProgramAndKey)
{
    ResetProgramGlobals();
    const struct
    {
        const char* m_pText;
        // What the technique holds; in these rows 0 stands for nothing to send.
        int m_channel, m_key, m_program;
        // What the expression must hold afterwards. With channel 3 and program 40 the program
        // stays 0, and with key 36 alone the channel goes from 9 to 0.
        int m_kind, m_channelNum, m_prgChg, m_ksPitch;
    } cases[] = {
        { "pizz.", 3, 0, 40, CExpression::PLAYBACK_EVENT, 3, 0, 0 },
        { "pizz.", 0, 0, 40, CExpression::PLAYBACK_EVENT, 9, 40, 0 },    // the channel stays
        { "pizz.", 0, 36, 0, CExpression::PLAYBACK_EVENT, 0, 0, 36 },
        { "pizz.", 0, 0, 0, CExpression::TEMPO_CHANGE, 9, 0, 0 },     // sends nothing: unchanged
        { "arco", 3, 36, 40, CExpression::TEMPO_CHANGE, 9, 0, 0 },    // no such technique
    };

    for (const auto& c : cases)
    {
        auto track = std::make_unique<CTrack>();
        // The name differs from "pizz." in case and full stop, yet the first rows expect a match.
        CTrackNames::SetTechniqueName (*track, 5, "Pizz");
        TPlayback technique {};
        technique.m_channel = static_cast<std::int8_t> (c.m_channel);
        technique.m_keySwitch[0] = static_cast<std::int8_t> (c.m_key);
        technique.m_prgSwitch[0] = static_cast<std::int8_t> (c.m_program);
        track->SetExpressionEvent (5, technique);

        // The 400 bytes leave room for the text; the length is then set from the text's own size.
        RawItems::TBytes bytes = RawItems::Record (EXPRESSION_OBJ, 400, 0, 100);
        CExpression& e = reinterpret_cast<CExpression&> (RawItems::Item (bytes));
        e.SetLength (CExpression::LengthForText (static_cast<int> (std::strlen (c.m_pText))));
        e.SetFlag (CExpression::HAS_TEXT, true);
        e.SetText (c.m_pText);
        e.m_playback.Init();
        e.SetExprKind (CExpression::TEMPO_CHANGE);
        // No technique here uses channel 9, so a 9 afterwards means the channel was left alone.
        e.m_playback.m_channelNum = 9;

        ApplyTechniqueToExpression (e, *track);
        EXPECT_EQ (e.GetExprKind(), c.m_kind) << c.m_pText << c.m_channel << c.m_key << c.m_program;
        EXPECT_EQ (e.m_playback.m_channelNum, c.m_channelNum) << c.m_channel << c.m_key << c.m_program;
        EXPECT_EQ (e.m_playback.m_prgChg, c.m_prgChg);
        EXPECT_EQ (e.m_playback.m_ksPitch, c.m_ksPitch);
    }
    ResetProgramGlobals();
}
