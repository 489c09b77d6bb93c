#pragma once

// A one-track score for the layout, rest-filling and note-entry tests: a
// note-spacing table with distinct widths per value, helpers to read the
// heads of a voice back and to fill an insertion request.

#include "TrkBarFixture.h"

#include "model/score/TScoreContext.h"
#include "notation/CRawHead.h"

#include <vector>

namespace EntryFixture
{
    // One head as the tests compare it: type, clock, value index, dots and
    // tuplet counts.
    struct THeadInfo
    {
        TItemType type {};
        int clock = 0;
        int value = 0;
        int dots = 0;
        int tupletTop = 0;
        int tupletBot = 0;

        friend bool operator== (const THeadInfo&, const THeadInfo&) = default;
    };

    // Prints a head for failure messages.
    void PrintTo (const THeadInfo& head, std::ostream* out);

    // Shorthands for the tables.
    THeadInfo NoteAt (int clock, int value, int dots = 0, int top = 0, int bot = 0);
    THeadInfo RestAt (int clock, int value, int dots = 0, int top = 0, int bot = 0);

    class Test : public TrkBarFixture::Test
    {
    protected:
        // Widths of the value rows (plain; dotted × 1.5; tuplet × 0.9).
        static constexpr int ROW_WIDTHS[8] = { 800, 600, 400, 300, 220, 180, 160, 150 };

        // Builds a score of one track and one 4/4 measure with the table.
        void SetUp() override;

        // The live notes and rests of a staff/voice, in buffer order.
        std::vector<THeadInfo> Heads (int voice, int staff = 0);

        // A request for a note of a value at a slot and clock of a voice.
        TScoreContext Request (int valueIndex, int slot, int clock, int voice = 0, int sPos = 0);
    };
}
