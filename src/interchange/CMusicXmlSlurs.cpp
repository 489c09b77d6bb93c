#include "interchange/CMusicXmlSlurs.h"

#include "interchange/MusicXmlSpannerValues.h"
#include "interchange/MusicXmlReading.h"

#include "items/CBend.h"
#include "items/CGlissando.h"
#include "items/CSlur.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"

#include <algorithm>

// A slur start opens (and kills an open slur of its number); a stop marks the end.
void CMusicXmlSlurs::ReadSlur (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlPart& part = m_import.Part();
    const int number = std::clamp (IntAttribute (element, "number", 1) - 1, 0, 255);
    note.slurNumber = number;
    const juce::String type = element.getStringAttribute ("type");
    const int clock = m_import.NoteClock();
    if (type == "start")
    {
        note.slurStart = true;
        TXmlSlur slur;
        slur.number = number;
        BeginAtNote (slur, note, clock);
        EndAtNote (slur, note, clock);
        slur.side = note.stem == 0 ? 1 : -1;
        if (const int side = SideOf (element); side != 0)
        {
            slur.side = side;
            slur.placed = true;
            m_import.m_autoSlurPlacement = false;
        }
        const juce::String line = element.getStringAttribute ("line-type");
        slur.lineType = line == "dashed" ? 1 : (line == "dotted" ? 2 : 0);

        // A stop of this number read earlier in the measure but lying after
        // this note (in another voice) is this slur's end.
        if (auto stop = TakeFirst (part.earlySlurStops, [&slur] (const TXmlSlur& s) {
                return s.number == slur.number && s.staff == slur.staff && s.endMeasure == slur.startMeasure
                       && s.endClock > slur.startClock;
            }))
        {
            slur.endMeasure = stop->endMeasure;
            slur.endClock = stop->endClock;
            slur.endStep = stop->endStep;
            slur.endOctave = stop->endOctave;
            slur.endAlter = stop->endAlter;
            slur.endStaff = stop->endStaff;
            slur.endVoice = stop->endVoice;
            part.finishedSlurs.push_back (slur);
            return;
        }
        for (TXmlSlur& open : part.slurs)
            if (open.number == number)
            {
                open.number = -1;
                break;
            }
        part.slurs.push_back (slur);
    }
    else if (type == "stop")
    {
        // The slur is complete here, before a start of the same number on
        // this note (a chain of slurs) could take its place.
        note.slurEnd = true;
        part.slurs.erase (std::remove_if (part.slurs.begin(), part.slurs.end(), [] (const TXmlSlur& s) { return s.number < 0; }),
                          part.slurs.end());
        auto found = TakeFirst (part.slurs, [&note, number] (const TXmlSlur& s) { return s.number == number && s.staff == note.staff; });
        TXmlSlur slur;
        if (found)
            slur = *found;
        else
        {
            // No start yet: one may follow in another voice of this measure.
            slur.number = number;
            slur.staff = note.staff;
        }
        EndAtNote (slur, note, clock);
        (found ? part.finishedSlurs : part.earlySlurStops).push_back (slur);
    }
}

// A glissando start opens one; its stop names the end note.
void CMusicXmlSlurs::ReadGlissando (TXmlNote& note, const juce::XmlElement& element)
{
    ReadLine (note, element, false);
}

// A slide opens and ends like a glissando; it becomes the program's slide
// line, which marks the heads it joins.
void CMusicXmlSlurs::ReadSlide (TXmlNote& note, const juce::XmlElement& element)
{
    ReadLine (note, element, true);
}

// A glissando's or slide's start or stop: the start opens one of its kind,
// the stop names the end note of the first open one of its number and kind.
void CMusicXmlSlurs::ReadLine (TXmlNote& note, const juce::XmlElement& element, bool slide)
{
    TXmlPart& part = m_import.Part();
    const int number = IntAttribute (element, "number", 0);
    const juce::String type = element.getStringAttribute ("type");
    const int clock = m_import.NoteClock();
    if (type == "start")
    {
        (slide ? note.slideOut : note.glissOut) = true;
        TXmlGliss gliss;
        gliss.number = number;
        BeginAtNote (gliss, note, clock);
        gliss.straight = element.getStringAttribute ("line-type") == "wavy" ? 0 : 1;
        gliss.slide = slide ? 1 : 0;
        part.glisses.push_back (gliss);
    }
    else if (type == "stop")
    {
        (slide ? note.slideIn : note.glissIn) = true;
        for (TXmlGliss& open : part.glisses)
            if (open.number == number && open.slide == (slide ? 1 : 0))
            {
                open.endStep = note.step;
                open.endAlter = note.alter;
                open.endStaff = note.staff;
                open.endVoice = note.voice;
                open.endClock = clock;
                open.endOctave = note.octave;
                break;
            }
    }
}

// A slur from its start note to the first note at its end clock.
bool CMusicXmlSlurs::AddSlur (const TXmlSlur& request)
{
    CTrkBar* trkBar = m_import.PlaceVoiceAt (request.startMeasure, request.startClock, request.staff, request.voice);
    if (trkBar == nullptr)
        return true;
    const int slot = m_import.m_insert.slot;
    int clef = 0;
    const int startPos = m_import.StaffPosition (*trkBar, slot, request.staff, request.step, request.octave, &clef);
    CBar* endBar = m_import.m_pScore->GetBar (request.endMeasure);
    CTrkBar* endTrkBar = m_import.TrkBar (request.endMeasure);
    if (endBar == nullptr || endTrkBar == nullptr)
        return true;
    int endSlot = std::clamp (endBar->ClockToPos (request.endClock, false), 0, MAX_SLOT);
    endTrkBar->LinkChain();
    for (CBarItem* cursor = nullptr; endTrkBar->GetNextNote (cursor, { -1, -1 });)
        if (cursor->m_clock == request.endClock)
        {
            endSlot = cursor->m_slot;
            break;
        }
    trkBar->LinkChain();
    CBarItem* item = trkBar->CreateItem (SLUR_OBJ, request.startClock);
    if (item == nullptr)
        return false;
    item->IBarItem (request.voice, request.startClock, slot);
    auto& slur = static_cast<CSlur&> (*item);
    slur.SetStaff (request.staff);
    slur.SetStartStaff (request.staff);
    slur.SetStartSPos (SPos (startPos));
    slur.SetPitch (PitchOf (request.step, request.octave, request.alter));
    slur.m_style = static_cast<std::uint8_t> (request.lineType != 0 ? 1 : 0);
    slur.SetEnd (std::max (0, request.endMeasure - request.startMeasure), endSlot);
    slur.SetEndSPos (SPos (ClefInfo (clef).posOffset + std::clamp (request.endStep, 0, 6) + 7 * (request.endOctave - 4)));
    slur.SetEndStaff (request.endStaff);
    slur.m_startHOffset = slur.m_endHOffset = 0;
    slur.m_ctrlX0 = 256;
    slur.m_ctrlX1 = 768;
    slur.SetAbove (request.side == 1);
    slur.m_ctrlY0 = slur.m_ctrlY1 = static_cast<std::int16_t> (request.side == 1 ? -100 : 100);
    if (request.placed)
        m_import.m_placedSides.push_back ({ SLUR_OBJ, request.startMeasure, request.staff, request.voice, request.startClock, request.side == 1 });
    return true;
}

// A straight or wavy line from the start note to the end note.
bool CMusicXmlSlurs::AddGlissando (const TXmlGliss& request)
{
    CTrkBar* trkBar = m_import.PlaceVoiceAt (request.startMeasure, request.startClock, request.staff, request.voice);
    if (trkBar == nullptr)
        return true;
    const int slot = m_import.m_insert.slot;
    const int startPos = m_import.StaffPosition (*trkBar, slot, request.staff, request.step, request.octave);
    CBar* endBar = m_import.m_pScore->GetBar (request.endMeasure);
    CTrkBar* endTrkBar = m_import.TrkBar (request.endMeasure);
    if (endBar == nullptr || endTrkBar == nullptr)
        return true;
    const int endSlot = std::clamp (endBar->ClockToPos (request.endClock, false), 0, MAX_SLOT);
    const int endPos = m_import.StaffPosition (*endTrkBar, endSlot, request.endStaff, request.endStep, request.endOctave);
    trkBar->LinkChain();
    CBarItem* item = trkBar->CreateItem (request.slide != 0 ? BEND_OBJ : GLISSANDO_OBJ, request.startClock);
    if (item == nullptr)
        return false;
    if (request.slide != 0)
    {
        static_cast<CBend&> (*item).InitFromPlacement (request.voice, request.startClock, slot, request.staff, SPos (startPos),
                                                       CTieType::SLIDE_KIND);
        auto& slide = static_cast<CTieType&> (*item);
        slide.SetStartStaff (request.staff);
        slide.SetEndStaff (request.staff);
        slide.SetEndSPos (SPos (endPos));
        slide.m_startHOffset = 150;
        slide.m_endHOffset = -50;
        slide.SetEnd (std::max (0, request.endMeasure - request.startMeasure), endSlot);
        return true;
    }
    item->IBarItem (request.voice, request.startClock, slot);
    auto& gliss = static_cast<CGlissando&> (*item);
    gliss.SetStaff (request.staff);
    gliss.SetStartStaff (request.staff);
    gliss.SetEndStaff (request.staff);
    gliss.SetStartSPos (SPos (startPos));
    gliss.SetEndSPos (SPos (endPos));
    gliss.m_lineThickness = 16;
    gliss.SetWavy (request.straight != 0 ? CGlissando::STRAIGHT : CGlissando::WAVY);
    // A file names no scale for its glissandi: they sound every semitone.
    gliss.m_scaleType = 1;
    gliss.m_startHOffset = 150;
    gliss.m_endHOffset = -50;
    gliss.SetEnd (std::max (0, request.endMeasure - request.startMeasure), endSlot);
    return true;
}

// The slurs completed in the measure, built at its end; the stops whose
// start never came in it end nothing.
bool CMusicXmlSlurs::FinishMeasureSlurs()
{
    TXmlPart& part = m_import.Part();
    bool built = true;
    for (const TXmlSlur& slur : part.finishedSlurs)
        if (! AddSlur (slur))
            built = false;
    part.finishedSlurs.clear();
    part.earlySlurStops.clear();
    return built;
}

// The glissando the note's head ends (the open one whose stop named its
// staff, voice and pitch), built at the note; false when it could not be made.
bool CMusicXmlSlurs::CompleteGlissando (const TXmlNote& note)
{
    if (! note.glissIn && ! note.slideIn)
        return true;
    auto gliss = TakeFirst (m_import.Part().glisses, [&note] (const TXmlGliss& g) {
        return (g.slide != 0 ? note.slideIn : note.glissIn) && g.endStaff == note.staff && g.endVoice == note.voice && g.endStep == note.step && g.endOctave == note.octave
               && g.endAlter == note.alter;
    });
    if (! gliss)
        return true;
    gliss->endMeasure = note.measure;
    gliss->endClock = m_import.NoteClock();
    return m_import.KeepingInsertion ([&] { return AddGlissando (*gliss); });
}

// The end of a slur at a note: its measure, clock, staff, voice and pitch.
void CMusicXmlSlurs::EndAtNote (TXmlSlur& slur, const TXmlNote& note, int clock)
{
    slur.endMeasure = note.measure;
    slur.endClock = clock;
    slur.endStep = note.step;
    slur.endOctave = note.octave;
    slur.endAlter = note.alter;
    slur.endStaff = note.staff;
    slur.endVoice = note.voice;
}
