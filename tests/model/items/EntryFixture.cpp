/*
 * Builds a one-measure score with known spacing widths and converts between its records and plain
 * values that tests can compare. SetUp fills the shared m_score before a test body runs, Request
 * packs its arguments into a context for an insertion, and Heads reads a voice back as THeadInfo
 * rows to set against NoteAt and RestAt. PrintTo gives those rows readable text.
 */
#include "EntryFixture.h"

#include "model/items/ItemTypes.h"

#include <ostream>

namespace EntryFixture
{
    // type@clock value.dots top:bot
    void PrintTo (const THeadInfo& head, std::ostream* out)
    {
        *out << (head.type == NOTE_OBJ ? "note" : head.type == REST_OBJ ? "rest" : "item") << "@" << head.clock
             << " v" << head.value << "." << head.dots << " " << head.tupletTop << ":" << head.tupletBot;
    }

    // A note of the table.
    THeadInfo NoteAt (int clock, int value, int dots, int top, int bot)
    {
        return { NOTE_OBJ, clock, value, dots, top, bot };
    }

    // A rest of the table.
    THeadInfo RestAt (int clock, int value, int dots, int top, int bot)
    {
        return { REST_OBJ, clock, value, dots, top, bot };
    }

    // One track, one measure, the spacing rows.
    void Test::SetUp()
    {
        TrkBarFixture::Test::SetUp();
        Build (1, 1);
        for (int row = 0; row < 8; ++row)
        {
            m_score.m_noteSpacing.m_widths[row][0] = static_cast<std::int16_t> (ROW_WIDTHS[row]);
            // Multiplying before dividing keeps the integers exact: row 4 gives 220 * 3 / 2 = 330
            // here and 198 in the next column.
            m_score.m_noteSpacing.m_widths[row][1] = static_cast<std::int16_t> (ROW_WIDTHS[row] * 3 / 2);
            m_score.m_noteSpacing.m_widths[row][2] = static_cast<std::int16_t> (ROW_WIDTHS[row] * 9 / 10);
        }
        TrkBar (0, 0).LinkChain();
    }

    // Walks the voice's live heads.
    std::vector<THeadInfo> Test::Heads (int voice, int staff)
    {
        std::vector<THeadInfo> heads;
        CBarItem* item = nullptr;
        // The call itself moves item on, starting from null. TItemSV takes the staff first, the
        // reverse of this method's parameters.
        while (TrkBar (0, 0).GetNextHead (item, TItemSV { staff, voice }))
        {
            const auto& h = static_cast<const CRawHead&> (*item);
            heads.push_back ({ item->m_type, item->m_clock, h.GetValueIndex(), h.GetNumDots(), h.m_tupletTop, h.m_tupletBot });
        }
        return heads;
    }

    // A request as the note tool fills it.
    TScoreContext Test::Request (int valueIndex, int slot, int clock, int voice, int sPos)
    {
        TScoreContext ctx;
        ctx.Reset();
        ctx.m_valueIndex = valueIndex;
        ctx.m_hPos = slot;
        ctx.m_clock = clock;
        ctx.m_voice = voice;
        ctx.m_filterVoice = voice;
        ctx.m_sPos = sPos;
        // The pitch rises by one per step of sPos, so 2 gives 73; no scale or key is applied.
        ctx.m_pitch = 71 + sPos;
        return ctx;
    }
}
