#include "interchange/CMusicXmlNoteWriter.h"

#include "interchange/CMusicXmlDirectionWriter.h"
#include "interchange/CMusicXmlExport.h"
#include "interchange/CMusicXmlLyricWriter.h"
#include "interchange/CMusicXmlMarkWriter.h"
#include "interchange/CMusicXmlSpannerWriter.h"
#include "interchange/CMusicXmlTupletWriter.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/score/CScore.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "render/MusicNameTables.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <vector>

namespace
{
    // The notes and rests of a beam level: the beam's staff, voice and grace
    // state, from the level's start slot in its start bar to its end slot in
    // its end bar (bars counted from the beam's).
    std::vector<CBarItem*> CollectBeamLevelNotes (CScore& score, int track, int measure, const CBeam& beam,
                                                  const TBeamLevel& level)
    {
        std::vector<CBarItem*> items;
        const bool grace = beam.Has (CBeam::GRACE);
        const int lastBar = score.GetNumBars() - 1;
        for (int b = level.m_startBar; b <= level.m_endBar && measure + b <= lastBar; ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, measure + b);
            if (trkBar == nullptr)
                continue;
            CBarItem* cursor = nullptr;
            while (trkBar->GetNextHead (cursor, { beam.GetStaff(), beam.GetVoice() }))
            {
                if (cursor->IsGrace() != grace)
                    continue;
                const int slot = cursor->GetSlot();
                if (b == level.m_startBar && slot < level.m_startSlot)
                    continue;
                if (b == level.m_endBar && slot > level.m_endSlot)
                    continue;
                items.push_back (cursor);
            }
        }
        return items;
    }

    // The accidental names by head accidental code; null for none.
    const char* AccidentalName (int code)
    {
        switch (code)
        {
            case 1: return "sharp";
            case 2: return "flat";
            case 3: return "natural";
            case 4: return "double-sharp";
            case 5: return "flat-flat";
            default: return nullptr;
        }
    }

    // The stem end of a note in staff steps: the base head's position and
    // the stem's length (quarter spaces, two to a step) the stem's way.
    int StemEndPos (const CRawNote& note)
    {
        const int length = note.GetStemLength (false) / 2;
        return note.GetBasePos() + (note.StemIsUp() ? length : -length);
    }

    // The place of a child among an element's children; -1 when it is none of them.
    int ChildIndex (const juce::XmlElement& parent, const juce::XmlElement& child)
    {
        int index = 0;
        for (const auto* c : parent.getChildIterator())
        {
            if (c == &child)
                return index;
            ++index;
        }
        return -1;
    }
}

// A writer of notes and rests for the context.
CMusicXmlNoteWriter::CMusicXmlNoteWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// The schema's type name of a value index, also the metronome's beat unit.
const char* CMusicXmlNoteWriter::NoteTypeName (int index)
{
    return index >= 0 && index < static_cast<int> (gXmlNoteTypes.size())
               ? gXmlNoteTypes[static_cast<std::size_t> (index)]
               : "quarter";
}

// Its pitch class spelled as the C major row spells it, octaves from the
// written pitch; also the staff tunings of a tablature part.
TPitchParts CMusicXmlNoteWriter::SpellTablaturePitch (int pitch)
{
    static const int STEPS[12] = { 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6 };
    static const int ALTERS[12] = { 0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0 };
    const int pitchClass = (pitch - 60 + 120) % 12;
    TPitchParts parts;
    parts.letter = gXmlStepNames[static_cast<std::size_t> (STEPS[pitchClass])];
    parts.alteration = ALTERS[pitchClass];
    parts.octave = pitch / 12 - 2;
    return parts;
}

// One "note" element per head of a note or chord.
int CMusicXmlNoteWriter::WriteNote (juce::XmlElement& measure, CBarItem& item)
{
    auto& note = static_cast<CRawNote&> (item);
    CMusicXmlDirectionWriter (m_context).CloseOctaveShiftsBefore (measure, item, note.m_firstPart.GetStaff());

    const bool grace = note.HasFlag (CRawHead::GRACE);
    const bool cue = ! grace && item.IsCue();
    m_context.m_position = item.GetClock();
    CMusicXmlTupletWriter tuplets (m_context);
    CMusicXmlSpannerWriter spanners (m_context);
    const int duration = static_cast<int> (note.GetDuration() * tuplets.OuterTupletScale (item));
    const int heads = std::max (1, static_cast<int> (note.m_numParts));
    const bool tablature = note.HasNoteFlag (CRawNote::TABLATURE);
    const int staves = m_context.m_pTrack->GetNumStaves();
    for (int h = 0; h < heads; ++h)
    {
        const THeadPart* head = note.GetPart (h);
        if (head == nullptr)
            break;
        const int s = head->GetStaff();
        const int shiftStaff = std::clamp (s, 0, CMusicXmlExport::MAX_SHIFT_STAVES - 1);
        const int clef = m_context.m_clef[std::clamp (s, 0, CMusicXmlExport::MAX_STAVES - 1)];
        TPitchParts parts = tablature ? SpellTablaturePitch (head->m_pitch) : SpellPitchParts (head->m_sPos, head->m_pitch, clef);
        parts.octave -= m_context.m_octaveShift[shiftStaff];

        auto* element = measure.createNewChildElement ("note");
        // A hidden note is written, and plays, as an invisible one.
        if (item.IsHidden())
            element->setAttribute ("print-object", "no");
        // The schema keeps "grace" or "cue" first, also on the chord's other heads.
        if (grace)
        {
            auto* graceElement = element->createNewChildElement ("grace");
            if (! note.HasNoteFlag (CRawNote::HIDE_SLASH))
                graceElement->setAttribute ("slash", "yes");
        }
        else if (cue)
            element->createNewChildElement ("cue");
        if (h > 0)
            element->createNewChildElement ("chord");
        auto* pitch = element->createNewChildElement ("pitch");
        AddTextChild (*pitch, "step", parts.letter);
        if (parts.alteration != 0)
            AddTextChild (*pitch, "alter", juce::String (parts.alteration));
        AddTextChild (*pitch, "octave", juce::String (parts.octave));
        if (! grace)
            AddTextChild (*element, "duration", juce::String (duration));
        // A cue note has no "tie" in the schema; its tied notations stay.
        if (! cue)
        {
            if ((head->m_links & THeadPart::TIE_OUT) != 0)
                element->createNewChildElement ("tie")->setAttribute ("type", "start");
            if ((head->m_links & THeadPart::TIE_IN) != 0)
                element->createNewChildElement ("tie")->setAttribute ("type", "stop");
        }
        AddTextChild (*element, "voice", juce::String (item.GetVoice() + 1));
        const int index = note.GetValueIndex();
        // A grace note keeps its own value: a run of sixteenths has two beams.
        AddTextChild (*element, "type", NoteTypeName (index));
        // The schema puts the dots right after the type.
        for (int d = 0; d < note.GetNumDots(); ++d)
            element->createNewChildElement ("dot");
        const char* accidental = AccidentalName (head->GetAccidental());
        if (accidental != nullptr && head->ShowsAccidental() && ! note.HasFlag (CRawHead::RHYTHMIC))
        {
            auto* acc = AddTextChild (*element, "accidental", accidental);
            if (head->IsCourtesy())
                acc->setAttribute ("parentheses", "yes");
        }
        if (note.m_tupletTop != 0)
        {
            int actual = 0;
            int normal = 0;
            tuplets.TimeRatio (item, actual, normal);
            auto* modification = element->createNewChildElement ("time-modification");
            AddTextChild (*modification, "actual-notes", juce::String (actual));
            AddTextChild (*modification, "normal-notes", juce::String (normal));
        }
        auto* stem = AddTextChild (*element, "stem", note.StemIsUp() ? "up" : "down");
        if (h == 0)
            stem->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (12 * StemEndPos (note), true));
        if (staves > 1)
            AddTextChild (*element, "staff", juce::String (s + 1));

        if (h == 0)
        {
            if (note.HasFlag (CRawHead::HAS_BEAM))
                WriteBeams (*element, item);
            else
            {
                m_context.m_pCurBeam = nullptr;
                m_context.m_pCurGraceBeam = nullptr;
            }
        }
        // The schema wants the notations after the beams.
        if (tablature)
        {
            auto* technical = GetOrCreateChild (*GetOrCreateChild (*element, "notations"), "technical");
            AddTextChild (*technical, "fret", juce::String (std::max (0, head->GetHeadType() - THeadPart::FRET_HEAD)));
            AddTextChild (*technical, "string", juce::String (m_context.m_pTrack->GetStringStaffPos (head->m_sPos) + 1));
        }
        if (h == 0)
        {
            tuplets.WriteTupletEnds (*element, item);
            for (int j = static_cast<int> (m_context.m_tuplets.size()) - 1; j >= 0; --j)
                if (m_context.m_tuplets[static_cast<std::size_t> (j)].stopped)
                    tuplets.TakeTupletEntry (j);
            if (note.HasLink (CRawNote::SLUR_OUT) || note.HasLink (CRawNote::SLUR_IN))
                spanners.WriteSlurs (*element, item);
        }
        CMusicXmlMarkWriter().WriteNoteMarks (*element, item, h);
        if (h == heads - 1)
            CMusicXmlLyricWriter (m_context).WriteLyrics (*element, item);
        CTrkBarSearch search (*m_context.m_pTrkBar);
        if ((head->m_links & THeadPart::GLISS_IN) != 0 && search.FindGlissandoTo (item, h) != nullptr)
            CMusicXmlSpannerWriter::WriteGlissando (*element, h + 1, false);
        // A glissando that starts at the head is written even when the head
        // lacks its out-bit (the import leaves it unset).
        if (search.FindGlissandoFrom (item, h) != nullptr)
            CMusicXmlSpannerWriter::WriteGlissando (*element, h + 1, true);
        if ((head->m_links & (THeadPart::TIE_IN | THeadPart::TIE_OUT)) != 0)
            spanners.WriteTied (*element, item, h);
        // The schema keeps the lyrics last; glissandi and ties came after them.
        auto* notations = FindChildNamed (*element, "notations");
        auto* lyric = FindChildNamed (*element, "lyric");
        if (notations != nullptr && lyric != nullptr && ChildIndex (*element, *notations) > ChildIndex (*element, *lyric))
        {
            element->removeChildElement (notations, false);
            element->insertChildElement (notations, ChildIndex (*element, *lyric));
        }
    }
    m_context.m_chordStart = m_context.m_position;
    m_context.m_position += duration;
    return 0;
}

// A rest as a "note" with its display position.
int CMusicXmlNoteWriter::WriteRest (juce::XmlElement& measure, CBarItem& item)
{
    auto& rest = static_cast<CRest&> (item);
    m_context.m_position = item.GetClock();
    const int staff = item.GetStaff();
    const int clef = m_context.m_clef[std::clamp (staff, 0, CMusicXmlExport::MAX_STAVES - 1)];
    const TPitchParts parts = SpellPitchParts (rest.m_sPos, 0, clef);
    auto* element = measure.createNewChildElement ("note");
    auto* restElement = element->createNewChildElement ("rest");
    AddTextChild (*restElement, "display-step", parts.letter);
    AddTextChild (*restElement, "display-octave", juce::String (parts.octave));
    const double length = rest.GetDuration() * CMusicXmlTupletWriter (m_context).OuterTupletScale (item);
    AddTextChild (*element, "duration", juce::String (static_cast<int> (length)));
    AddTextChild (*element, "voice", juce::String (item.GetVoice() + 1));
    AddTextChild (*element, "type", NoteTypeName (rest.GetValueIndex()));
    for (int d = 0; d < rest.GetNumDots(); ++d)
        element->createNewChildElement ("dot");
    if (m_context.m_pTrack->GetNumStaves() > 1)
        AddTextChild (*element, "staff", juce::String (staff + 1));
    // A rest inside a beam's span (the beam runs over it) is under the beam
    // though it carries no beam flag of its own.
    const auto& underFirstLevel = m_context.m_beamMarks[0];
    const bool underBeam = m_context.m_pCurBeam != nullptr && ! item.IsGrace()
                           && std::find (underFirstLevel.begin(), underFirstLevel.end(), &item) != underFirstLevel.end();
    if (rest.HasFlag (CRawHead::HAS_BEAM) || underBeam)
        WriteBeams (*element, item);
    else
    {
        m_context.m_pCurBeam = nullptr;
        m_context.m_pCurGraceBeam = nullptr;
    }
    // A syllable that stands at a rest (files put them there) is written
    // with it rather than lost; extender lines do not run through rests.
    CMusicXmlLyricWriter (m_context).WriteLyrics (*element, item, true);
    m_context.m_chordStart = m_context.m_position;
    m_context.m_position += static_cast<int> (length);
    return 0;
}

// Makes a beam current and lists the notes under each of its levels.
int CMusicXmlNoteWriter::RegisterBeam (CBarItem& item)
{
    auto& beam = static_cast<CBeam&> (item);
    const bool grace = beam.Has (CBeam::GRACE);
    (grace ? m_context.m_pCurGraceBeam : m_context.m_pCurBeam) = &item;
    m_context.m_pTrkBar->LinkChain();
    auto& table = grace ? m_context.m_graceBeamMarks : m_context.m_beamMarks;
    const int levels = std::min (beam.GetLevelCount(), CMusicXmlExport::NUM_BEAM_LISTS);
    for (int i = 0; i < levels; ++i)
    {
        const TBeamLevel& level = *beam.GetLevel (i);
        table[static_cast<std::size_t> (i)]
            = CollectBeamLevelNotes (*m_context.m_pScore, m_context.m_partIndex, m_context.m_measureIndex, beam, level);
        if (level.m_tuplet != 0 && table[static_cast<std::size_t> (i)].size() >= 2)
        {
            TXmlTupletEntry entry;
            entry.beam = &item;
            entry.first = table[static_cast<std::size_t> (i)].front();
            entry.last = table[static_cast<std::size_t> (i)].back();
            // A group that a tuplet item (or another level) already holds is
            // written once; a number over part of a tuplet item's group is
            // that tuplet's, not one of its own.
            const auto& pending = m_context.m_tuplets;
            const bool known = std::any_of (pending.begin(), pending.end(), [&entry] (const TXmlTupletEntry& e)
                                            { return e.first == entry.first && e.last == entry.last; })
                               || CMusicXmlTupletWriter (m_context).HasTupletItemOver (*entry.first, *entry.last);
            if (known)
                continue;
            entry.number = m_context.NextSpannerNumber (false);
            m_context.m_tuplets.push_back (entry);
        }
    }
    return 0;
}

// The "beam" elements of a note or rest under the current beam.
int CMusicXmlNoteWriter::WriteBeams (juce::XmlElement& noteElement, CBarItem& item)
{
    const bool grace = item.IsGrace();
    CBarItem* current = grace ? m_context.m_pCurGraceBeam : m_context.m_pCurBeam;
    if (current == nullptr)
        return 0;
    const auto& beam = static_cast<const CBeam&> (*current);
    const auto& table = grace ? m_context.m_graceBeamMarks : m_context.m_beamMarks;
    const int levels = std::min (beam.GetLevelCount(), CMusicXmlExport::NUM_BEAM_LISTS);
    for (int i = 0; i < levels; ++i)
    {
        const auto& list = table[static_cast<std::size_t> (i)];
        const auto found = std::find (list.begin(), list.end(), &item);
        if (found == list.end())
            continue;
        const int k = static_cast<int> (found - list.begin());
        const int n = static_cast<int> (list.size());
        const TBeamLevel& level = *beam.GetLevel (i);
        const char* text = nullptr;
        if (k == 0 && n == 1)
            text = level.Has (TBeamLevel::FRACTIONAL_LEFT) ? "backward hook" : "forward hook";
        else if (k == 0)
            text = "begin";
        else if (k < n - 1)
            text = "continue";
        else
            text = "end";
        AddTextChild (noteElement, "beam", text)->setAttribute ("number", std::clamp (level.GetLevel(), 1, 8));
    }
    return 0;
}
