#pragma once

// A small score for the beam tests: measures of one meter in one track,
// filled with notes and rests written as value tokens, and the beams read
// back as the clocks of their members.

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"
#include "music/TMeter.h"
#include "support/CFakeScore.h"
#include "support/RawItems.h"

#include <sstream>
#include <string>
#include <vector>

namespace BeamFixture
{
    // One item of a token list: "e" eighth, "s" sixteenth, "q" quarter,
    // "h" half, "t" thirty-second; "r" after the value a rest ("qr");
    // "3" after it a triplet member ("e3", "s3"); "g" before it a grace note
    // ("ge"). Each head sits at the position given after ":" ("e:3"),
    // else 0.
    struct TToken
    {
        int valueIndex = 4;
        bool rest = false;
        bool triplet = false;
        bool grace = false;
        int position = 0;
    };

    // Reads a token.
    inline TToken ParseToken (const std::string& text)
    {
        TToken t;
        std::string body = text;
        const auto colon = body.find (':');
        if (colon != std::string::npos)
        {
            t.position = std::stoi (body.substr (colon + 1));
            body = body.substr (0, colon);
        }
        std::size_t i = 0;
        if (! body.empty() && body[0] == 'g')
            t.grace = true, ++i;
        switch (body[i])
        {
            case 'h': t.valueIndex = 2; break;
            case 'q': t.valueIndex = 3; break;
            case 'e': t.valueIndex = 4; break;
            case 's': t.valueIndex = 5; break;
            case 't': t.valueIndex = 6; break;
            default: break;
        }
        for (++i; i < body.size(); ++i)
            if (body[i] == 'r')
                t.rest = true;
            else if (body[i] == '3')
                t.triplet = true;
        return t;
    }

    // The record of a token at a clock of a bar of barClocks.
    inline RawItems::TBytes MakeItem (const TToken& t, int clock, int barClocks)
    {
        const int slot = clock * 1024 / barClocks;
        RawItems::TBytes bytes = t.rest ? RawItems::Rest (clock, slot, t.valueIndex)
                                        : RawItems::Note (clock, slot, t.valueIndex);
        if (t.triplet)
            RawItems::SetRatio (bytes, 3, 2);
        if (t.grace)
            bytes[22] |= CRawHead::GRACE;
        if (! t.rest)
        {
            auto& note = reinterpret_cast<CRawNote&> (RawItems::Item (bytes));
            note.GetPart (0)->m_sPos = static_cast<std::int8_t> (t.position);
        }
        return bytes;
    }

    // A chord of a value at a clock and slot, one head per position.
    inline RawItems::TBytes MakeChord (int clock, int slot, int valueIndex, const std::vector<int>& positions)
    {
        auto bytes = RawItems::Note (clock, slot, valueIndex, 0, 0, std::vector<RawItems::THead> (positions.size()));
        auto& note = reinterpret_cast<CRawNote&> (RawItems::Item (bytes));
        for (std::size_t k = 0; k < positions.size(); ++k)
            note.GetPart (static_cast<int> (k))->m_sPos = static_cast<std::int8_t> (positions[k]);
        return bytes;
    }

    // A score of measures in one meter kind and one track.
    class CBeamScore
    {
    public:
        explicit CBeamScore (int numBars = 2, int meterKind = TMeter::KIND_4_4)
        {
            m_score.Build (numBars, 1);
            for (int b = 0; b < numBars; ++b)
                m_score.m_bars[b].m_meter.Init (meterKind, false);
        }

        CTrkBar& TrkBar (int bar) { return *m_score.m_tracks[0].GetTrkBar (bar); }
        CScore* Score() { return m_score.Score(); }
        int BarClocks (int bar) { return m_score.m_bars[bar].m_meter.m_barClocks; }

        // Fills a measure with the tokens laid back to back (grace notes take
        // no time) and answers their records' clocks.
        void FillBar (int bar, const std::string& tokens)
        {
            std::istringstream in (tokens);
            std::string word;
            std::vector<RawItems::TBytes> records;
            int clock = 0;
            while (in >> word)
            {
                const TToken t = ParseToken (word);
                records.push_back (MakeItem (t, clock, BarClocks (bar)));
                if (! t.grace)
                {
                    const auto& head = reinterpret_cast<const CRawHead&> (RawItems::Item (records.back()));
                    clock += static_cast<int> (head.GetDuration());
                }
            }
            RawItems::Fill (*TrkBar (bar).GetItems(), records);
        }

        // Automatic beaming of a measure's voice 0, staff 0, in beat-bound mode.
        void AutoBeamBar (int bar, int tremolo = 0)
        {
            InitAutoBeam (Score(), TrkBar (bar), true, tremolo, false);
            AutoBeam (0, TItemSV { 0, 0 }, 0, 0x7fff);
        }

        // Beams the notes and rests of one value in the measures from first to
        // last as a user's selection (outside the beat rules); false when
        // the beam could not be inserted.
        bool BeamSelection (int first, int last, int valueIndex, int tremolo = 0)
        {
            InitAutoBeam (Score(), TrkBar (first), false, tremolo, false);
            for (int bar = first; bar <= last; ++bar)
                for (CBarItem* item : TrkBar (bar).GetItems()->GetLiveRecords())
                    if (item->IsNoteOrRest() && static_cast<CRawHead*> (item)->GetValueIndex() == valueIndex)
                        gBeamContext.items.push_back ({ item, &TrkBar (bar) });
            return BeamCollectedNotes (false);
        }

        // The live beams of a measure, each as the clocks of its members in
        // this measure and the next ones ("0 240 | 480 600"), grace beams
        // marked "g".
        std::string Beams (int bar)
        {
            std::string text;
            for (CBarItem* item : TrkBar (bar).GetItems()->GetLiveRecords())
            {
                if (! item->IsBeam())
                    continue;
                const auto& beam = static_cast<const CBeam&> (*item);
                if (! text.empty())
                    text += " | ";
                if (beam.Has (CBeam::GRACE))
                    text += "g";
                std::string members;
                for (int k = 0; k <= beam.GetBarSpan() && bar + k < m_score.m_bars.GetCount(); ++k)
                    for (CBarItem* head : TrkBar (bar + k).GetItems()->GetLiveRecords())
                        if (beam.IsMember (*head, k))
                            members += (members.empty() ? "" : " ") + std::to_string (1920 * k + head->m_clock);
                text += members;
            }
            return text;
        }

        // Lays a beam of measure 0 along the middle line and rebuilds it over
        // its notes without placing it again (as after a user's drag), so
        // that notes on both sides point their stems at it. Answers where
        // the beam lies now.
        CBeam* LayThroughMiddle (CBeam& beam)
        {
            beam.m_startSPos = beam.m_endSPos = 0;
            beam.m_firstLevel.m_startVOffset = beam.m_firstLevel.m_endVOffset = 0;
            InitAutoBeam (Score(), TrkBar (0), beam.Has (CBeam::BEAT_BOUND), 0, false);
            return UpdateBeam (beam, 0);
        }

        // Fills measure 0 with the tokens, beams it automatically and
        // answers its first beam, or null.
        CBeam* BeamFirstBar (const std::string& tokens)
        {
            FillBar (0, tokens);
            AutoBeamBar (0);
            return FirstBeam (0);
        }

        // The first live beam of a measure, or null.
        CBeam* FirstBeam (int bar)
        {
            for (CBarItem* item : TrkBar (bar).GetItems()->GetLiveRecords())
                if (item->IsBeam())
                    return static_cast<CBeam*> (item);
            return nullptr;
        }

        CFakeScore m_score;
    };
}
