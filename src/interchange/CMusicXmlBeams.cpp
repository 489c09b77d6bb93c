#include "interchange/CMusicXmlBeams.h"

#include "interchange/MusicXmlReading.h"

#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"

#include <algorithm>

// One "beam" element of a note into its voice's pending beam.
void CMusicXmlBeams::ReadBeam (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlBeam& beam = VoiceBeam (note);
    const int level = std::clamp (IntAttribute (element, "number", 1) - 1, 0, 7);
    note.hasBeam = true;
    const juce::String text = GetElementText (element).trim();
    const int clock = m_import.NoteClock();
    // Lines past the record's room are dropped: the beam update takes its
    // lines from the notes again.
    const auto append = [&] (bool ended, int hook) {
        if (beam.count >= TXmlBeam::MAX_LINES)
            return;
        TXmlBeamLevel& line = beam.lines[static_cast<std::size_t> (beam.count++)];
        line = TXmlBeamLevel {};
        line.level = level;
        line.started = true;
        line.ended = ended;
        line.startMeasure = line.endMeasure = note.measure;
        line.startClock = line.endClock = clock;
        line.startStaff = line.endStaff = note.staff;
        line.hook = hook;
    };
    const auto openLine = [&beam, level] () -> TXmlBeamLevel* {
        for (int i = 0; i < beam.count; ++i)
        {
            TXmlBeamLevel& line = beam.lines[static_cast<std::size_t> (i)];
            if (line.started && ! line.ended && line.level == level)
                return &line;
        }
        return nullptr;
    };
    const auto begin = [&] {
        if (level == 0)
            beam = TXmlBeam {};
        note.beamBegins = true;
        beam.measure = note.measure;
        beam.voice = note.voice;
        beam.grace = note.grace;
        beam.staff = note.staff;
        append (false, 0);
    };
    if (text == "begin")
        begin();
    else if (text == "continue")
    {
        if (TXmlBeamLevel* line = openLine())
        {
            line->endMeasure = note.measure;
            line->endClock = clock;
            line->endStaff = note.staff;
        }
        else
            begin();
    }
    else if (text == "end")
    {
        note.beamComplete = true;
        for (int i = 0; i < beam.count; ++i)
        {
            TXmlBeamLevel& line = beam.lines[static_cast<std::size_t> (i)];
            if ((level == 0 || line.level == level) && line.started && ! line.ended)
            {
                line.ended = true;
                line.endMeasure = note.measure;
                line.endClock = clock;
                line.endStaff = note.staff;
                if (level != 0)
                    break;
            }
        }
    }
    else if (text == "backward hook")
        append (true, -1);
}

// A beam item of the pending beam's lines, then rebuilt from its notes.
bool CMusicXmlBeams::AddBeam (const TXmlBeam& pending)
{
    if (pending.count <= 0)
        return true;
    const TXmlBeamLevel& first = pending.lines[0];
    CTrkBar* trkBar = m_import.PlaceVoiceAt (first.startMeasure, first.startClock, pending.staff, pending.voice);
    if (trkBar == nullptr)
        return true;
    const int base = first.startMeasure;
    const int count = std::min (pending.count, TXmlBeam::MAX_LINES);
    CBarItem* item = trkBar->CreateItem (BEAM_OBJ, first.startClock);
    if (item == nullptr)
        return false;
    item->IBarItem (pending.voice, first.startClock, m_import.m_insert.slot);
    if (count > 1)
    {
        item = trkBar->GetItems()->ResizeItem (item, (count - 1) * CBeam::LEVEL_SIZE);
        if (item == nullptr)
            return false;
    }
    auto* beam = static_cast<CBeam*> (item);
    beam->SetStaff (pending.staff);
    beam->SetOption (CBeam::GRACE, pending.grace);
    beam->m_staves = static_cast<std::uint8_t> ((first.startStaff & CBeam::START_STAFF_MASK)
                                                | ((first.endStaff & CBeam::START_STAFF_MASK) << CBeam::END_STAFF_SHIFT));
    beam->m_numLevels = static_cast<std::uint8_t> (count);
    beam->SetOption (CBeam::BEAT_BOUND, first.endMeasure == first.startMeasure);
    beam->m_staffByte = static_cast<std::uint8_t> (beam->m_staffByte | BAR_ITEM_NEEDS_UPDATE);
    for (int i = 0; i < count; ++i)
    {
        const TXmlBeamLevel& line = pending.lines[static_cast<std::size_t> (i)];
        TBeamLevel* record = beam->GetLevel (i);
        if (record == nullptr)
            break;
        *record = TBeamLevel {};
        record->m_flags = static_cast<std::uint8_t> (((std::clamp (line.level, 0, 6) + 1) << TBeamLevel::LEVEL_SHIFT)
                                                     | (line.hook != 0 ? TBeamLevel::FRACTIONAL : 0)
                                                     | (line.hook == -1 ? TBeamLevel::FRACTIONAL_LEFT : 0)
                                                     | (line.leftUp ? TBeamLevel::LEFT_UP : 0) | (line.rightUp ? TBeamLevel::RIGHT_UP : 0));
        record->m_tuplet = static_cast<std::uint8_t> (line.tuplet);
        record->m_startBar = static_cast<std::uint8_t> (std::clamp (line.startMeasure - base, 0, 255));
        record->m_endBar = static_cast<std::uint8_t> (std::clamp (line.endMeasure - base, 0, 255));
        CBar* startBar = m_import.m_pScore->GetBar (line.startMeasure);
        record->m_startSlot = static_cast<std::int16_t> (startBar != nullptr ? std::clamp (startBar->ClockToPos (line.startClock, false), 0, MAX_SLOT) : 0);
        int endSlot = -1;
        if (CTrkBar* endTrkBar = m_import.TrkBar (line.endMeasure))
        {
            endTrkBar->LinkChain();
            for (TItemType type : { NOTE_OBJ, REST_OBJ })
                for (CBarItem* cursor = nullptr; endSlot < 0 && endTrkBar->GetNextItemOfType (cursor, type, { pending.staff, pending.voice });)
                    if (cursor->m_clock == line.endClock)
                        endSlot = cursor->m_slot;
        }
        if (endSlot < 0)
            if (CBar* endBar = m_import.m_pScore->GetBar (line.endMeasure))
                endSlot = std::clamp (endBar->ClockToPos (line.endClock, false), 0, MAX_SLOT);
        record->m_endSlot = static_cast<std::int16_t> (std::max (0, endSlot));
        // Only the primary takes the ends' starting offsets, which the beam's
        // placement then replaces. The beam update keeps a secondary level's
        // offsets, and the drawing adds them to the level's step from the
        // primary: any offset there pulls the level off its primary.
        const bool primary = i == 0;
        record->m_startVOffset = static_cast<std::int16_t> (primary && ! line.leftUp ? -25 : 0);
        record->m_endVOffset = static_cast<std::int16_t> (primary && ! line.rightUp ? -25 : 0);
    }
    trkBar->LinkChain();
    // Grace notes join their beam at their main note's clock, which the
    // layout gives them: their beams are built over them there.
    if (pending.grace)
        return true;
    try
    {
        InitAutoBeam (m_import.m_pScore, *trkBar, false, 0, pending.grace);
        UpdateBeam (*beam, 1);
    }
    catch (const TError&)
    {
        return false;
    }
    return true;
}

// The pending beam of the note's voice ends on it when the note ended every
// line that beam holds: it is built, and the voice's pending beam emptied.
bool CMusicXmlBeams::CompleteBeam (const TXmlNote& note)
{
    TXmlBeam& beam = VoiceBeam (note);
    if (! note.beamComplete || beam.count <= 0
        || ! std::all_of (beam.lines.begin(), beam.lines.begin() + beam.count, [] (const TXmlBeamLevel& l) { return l.ended; }))
        return true;
    if (! AddBeam (beam))
        return false;
    beam = TXmlBeam {};
    return true;
}

// At a measure's end the open normal beams are closed and built there; a
// line that only began ends where it began.
bool CMusicXmlBeams::FinishMeasureBeams()
{
    bool built = true;
    for (TXmlBeam& beam : m_import.Part().voiceBeams)
    {
        if (beam.count == 0 || ! beam.lines[0].started)
            continue;
        for (int i = 0; i < beam.count; ++i)
        {
            TXmlBeamLevel& line = beam.lines[static_cast<std::size_t> (i)];
            line.ended = true;
            if (line.endMeasure < line.startMeasure || (line.endMeasure == line.startMeasure && line.endClock < line.startClock))
            {
                line.endMeasure = line.startMeasure;
                line.endClock = line.startClock;
                line.endStaff = line.startStaff;
            }
        }
        if (! AddBeam (beam))
            built = false;
        beam = TXmlBeam {};
    }
    return built;
}

// Grace notes and normal notes of a voice have pending beams of their own.
TXmlBeam& CMusicXmlBeams::VoiceBeam (const TXmlNote& note)
{
    TXmlPart& part = m_import.Part();
    const auto voice = static_cast<std::size_t> (note.voice);
    return note.grace ? part.voiceGraceBeams[voice] : part.voiceBeams[voice];
}
