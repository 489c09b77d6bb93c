#include "interchange/CMusicXmlVoiceWriter.h"

#include "interchange/CMusicXmlDirectionWriter.h"
#include "interchange/CMusicXmlExport.h"
#include "interchange/CMusicXmlHarmonyWriter.h"
#include "interchange/CMusicXmlNoteWriter.h"
#include "interchange/CMusicXmlSpannerWriter.h"
#include "interchange/CMusicXmlTupletWriter.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "notation/CRawNote.h"

#include <algorithm>

namespace
{
    // Whether a staff of the measure holds a note or rest of any voice, or
    // a head of a note that a voice of another staff reaches over to it
    // (the page shows no rest there either).
    bool StaffHasNotesOrRests (CTrkBar& trkBar, int staff)
    {
        CBarItem* cursor = nullptr;
        if (trkBar.GetNextHead (cursor, { staff, -1 }))
            return true;
        for (cursor = nullptr; trkBar.GetNextHead (cursor, { -1, -1 });)
        {
            if (cursor->GetType() != NOTE_OBJ)
                continue;
            const auto& note = static_cast<const CRawNote&> (*cursor);
            for (int h = 0; h < note.m_numParts; ++h)
                if (const THeadPart* head = note.GetPart (h); head != nullptr && head->GetStaff() == staff)
                    return true;
        }
        return false;
    }

    // The rest an empty staff shows, written out: a whole-measure rest of
    // the measure's full length (a pickup's own length) in the first voice;
    // readers that find no note in a measure show it empty. Its length.
    int WriteMeasureRest (juce::XmlElement& measure, CBar& bar, int staff, int staves)
    {
        const int length = std::max (1, bar.GetLength() - bar.GetPickupGap());
        auto* note = measure.createNewChildElement ("note");
        note->createNewChildElement ("rest")->setAttribute ("measure", "yes");
        AddTextChild (*note, "duration", juce::String (length));
        AddTextChild (*note, "voice", "1");
        if (staves > 1)
            AddTextChild (*note, "staff", juce::String (staff + 1));
        return length;
    }
}

// A writer of a measure's voices for the context.
CMusicXmlVoiceWriter::CMusicXmlVoiceWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// The notes, rests and directions of the measure, staff by staff and voice
// by voice, each voice from the measure's start; a staff with neither notes
// nor rests writes its whole-measure rest.
int CMusicXmlVoiceWriter::WriteVoices (juce::XmlElement& measure)
{
    // A pickup's content starts after the beats it lacks; the file's
    // measure starts with that content.
    const int start = m_context.m_pBar->GetPickupGap();
    m_context.m_position = start;
    m_context.m_chordStart = start;
    CMusicXmlDirectionWriter directions (m_context);
    CMusicXmlNoteWriter notes (m_context);
    CMusicXmlSpannerWriter spanners (m_context);
    spanners.RegisterSlursEndingInEarlierVoices();
    const int staves = m_context.m_pTrack->GetNumStaves();
    for (int s = 0; s < staves; ++s)
    {
        if (m_context.m_position != start)
        {
            WriteBackupOrForward (measure, start - m_context.m_position);
            m_context.m_position = start;
            m_context.m_chordStart = start;
        }
        bool present[8] = { true, false, false, false, false, false, false, false };
        for (int v = 0; v < 8; ++v)
        {
            if (! present[v])
                continue;
            if (m_context.m_position != start)
            {
                WriteBackupOrForward (measure, start - m_context.m_position);
                m_context.m_position = start;
            }
            CBarItem* cursor = nullptr;
            while (m_context.m_pTrkBar->GetNextItem (cursor, { -1, -1 }))
            {
                CBarItem& item = *cursor;
                if (item.GetStaff() == s && item.GetVoice() == v)
                {
                    switch (item.GetType())
                    {
                        case PAGETEXT_OBJ:
                        case TEXT_OBJ: directions.WriteTextDirection (measure, item); break;
                        case BEAM_OBJ: notes.RegisterBeam (item); break;
                        case HAIRPIN_OBJ: directions.WriteWedge (measure, item, true, 0); break;
                        case DYNAMIC_OBJ: directions.WriteDynamics (measure, item); break;
                        case SYMBOL_OBJ: directions.WritePedalSymbol (measure, item); break;
                        case OTTAVA_OBJ: directions.WriteOctaveShift (measure, item); break;
                        case SLUR_OBJ:
                            if (std::none_of (m_context.m_slurs.begin(), m_context.m_slurs.end(),
                                              [&item] (const auto& e) { return e.item == &item; }))
                                spanners.RegisterSlur (item);
                            break;
                        case TIE_OBJ: spanners.RegisterTie (item); break;
                        case TUPLET_OBJ: CMusicXmlTupletWriter (m_context).RegisterTuplet (item); break;
                        case PEDAL_OBJ: directions.WritePedal (measure, &item, -1); break;
                        case EXPRESSION_OBJ: directions.WriteExpressionWords (measure, item); break;
                        case HARPPED_OBJ: directions.WriteHarpPedals (measure, item); break;
                        case GUITARFRAME_OBJ: CMusicXmlHarmonyWriter (m_context).WriteHarmony (measure, item); break;
                        case REST_OBJ: notes.WriteRest (measure, item); break;
                        case NOTE_OBJ: notes.WriteNote (measure, item); break;
                        default: break;
                    }
                }
                directions.CloseWedgesAndPedals (measure, s, v, false);
                directions.CloseDashes (measure, s, v, false);
                if (item.GetStaff() == s)
                    present[item.GetVoice() & 7] = true;
            }
            directions.CloseWedgesAndPedals (measure, s, v, true);
            directions.CloseDashes (measure, s, v, true);
        }
        if (! StaffHasNotesOrRests (*m_context.m_pTrkBar, s))
        {
            WriteBackupOrForward (measure, -m_context.m_position);
            m_context.m_position = WriteMeasureRest (measure, *m_context.m_pBar, s, staves);
            m_context.m_chordStart = 0;
        }
        directions.CloseOctaveShifts (measure, s);
    }
    return 0;
}
