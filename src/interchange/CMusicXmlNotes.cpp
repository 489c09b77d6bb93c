#include "interchange/CMusicXmlNotes.h"
#include "interchange/MusicXmlArticulations.h"

#include "interchange/CMusicXmlBeams.h"
#include "interchange/CMusicXmlDirections.h"
#include "interchange/CMusicXmlLyrics.h"
#include "interchange/CMusicXmlSlurs.h"
#include "interchange/CMusicXmlTies.h"
#include "interchange/CMusicXmlTuplets.h"
#include "interchange/MusicXmlSpannerValues.h"
#include "interchange/MusicXmlReading.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "notation/TNoteMark.h"
#include "render/MusicNameTables.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
    constexpr int MARK_STOPPED = 38;
    constexpr int MARK_FERMATA = 39;
    constexpr int MARK_FERMATA_INVERTED = 40;

    // The staff (zero-based, 0-3) whose octave shift a note's pitch is read
    // under: its "staff" child, which follows the pitch in the note.
    int ShiftStaffOf (const juce::XmlElement& note)
    {
        const auto* staff = FindChildNamed (note, "staff");
        return staff != nullptr ? std::clamp (GetElementInt (*staff) - 1, 0, 3) : 0;
    }

    // The octaves an octave shift of a size moves the written notes by:
    // 8 one, 15 and 16 two; negative for an upward shift.
    int OctavesOfShift (int size)
    {
        const int octaves = std::abs (size) >= 15 ? 2 : (std::abs (size) >= 8 ? 1 : 0);
        return size < 0 ? -octaves : octaves;
    }

    // The step (0 C .. 6 B) of the step letter a text starts with, held
    // within the steps whatever the character.
    int StepOf (const juce::String& text)
    {
        int step = static_cast<int> (text[0]) - 'C';
        if (step < 0)
            step += 7;
        return std::clamp (step, 0, 6);
    }

    // The mark code and placement into the note's first free slot.
    void AddPendingMark (TXmlNote& note, int code, int placement, int kind = 0)
    {
        for (auto& mark : note.marks)
            if (mark.code == 0)
            {
                mark = { placement, code, kind };
                return;
            }
    }

    // The placement of an element from its "placement" attribute.
    int PlacementOf (const juce::XmlElement& element)
    {
        const juce::String placement = element.getStringAttribute ("placement");
        return IsPlacementAbove (placement) ? 1 : (IsPlacementBelow (placement) ? -1 : 0);
    }
}

// The note's children into a TXmlNote, the item, then the clock moves on.
int CMusicXmlNotes::ReadNote (const juce::XmlElement& element)
{
    m_import.m_graceOffset = 0;
    m_import.m_insert.staff = 0;
    if (CTrkBar* trkBar = m_import.TrkBar (m_import.m_measureIndex))
        trkBar->LinkChain();
    m_import.EndPassedOctaveShifts();
    TXmlNote note;
    note.measure = m_import.m_measureIndex;
    note.serial = ++m_import.m_noteSerial;

    for (const auto* child : element.getChildIterator())
        ReadNoteChild (note, *child, element);
    // Voices 1-8 and the track's staves are all there is room for.
    note.voice = std::clamp (note.voice, 0, 7);
    note.staff = std::clamp (note.staff, 0, m_import.StaffCount() - 1);
    CMusicXmlTies (m_import).ReadSoundTies (note);

    note.clock = m_import.NoteClock();
    // An invisible note is a hidden one: it sounds and keeps its ties and lyrics.
    note.hidden = element.getStringAttribute ("print-object") == "no";
    // A note type the table lacks, or none, takes its value from the duration.
    const bool byDuration = ! note.typeKnown && note.durationRead && note.duration > 0 && ! note.grace;
    if (byDuration)
        ValueOfDuration (note);
    const int typeClocks = gNoteDurations[note.typeIndex];
    if (note.duration <= 0)
        note.duration = note.grace ? typeClocks / 3 : typeClocks;
    double nominal = typeClocks;
    double addition = nominal / 2.0;
    for (int d = 0; d < note.dots; ++d)
    {
        nominal += addition;
        addition /= 2.0;
    }
    int timeActual = 0;
    int timeNormal = 0;
    CMusicXmlTuplets (m_import).NestedTupletRatio (note, timeActual, timeNormal);
    if (! byDuration)
        ScaleBeyondTable (note, timeActual, timeNormal);
    if (timeActual != 0)
        nominal = nominal * timeNormal / timeActual;
    int nominalClocks = byDuration ? note.duration : static_cast<int> (nominal);
    // The clock keeps the fractions truncation drops (a 256th is 7.5 clocks,
    // a septuplet sixteenth 68 4/7), so that a run of them ends where the
    // file's durations do.
    if (! note.grace)
    {
        m_import.m_lastClockFraction = m_import.m_clockFraction;
        if (! byDuration)
            m_import.m_clockFraction += nominal - nominalClocks;
        if (m_import.m_clockFraction >= 1.0 - 1.0e-6)
        {
            ++nominalClocks;
            m_import.m_clockFraction -= 1.0;
        }
    }
    m_import.m_lastDuration = nominalClocks;
    m_import.m_lastVoice = note.voice;

    if (! AddNoteOrRest (note))
        return ERROR_OUT_OF_MEMORY;
    if (! CompleteSpanners (note))
        return ERROR_OUT_OF_MEMORY;
    m_import.m_previousClock = m_import.m_clock;
    m_import.m_lastItemStaff = note.staff;
    if (! note.grace)
    {
        CMusicXmlImport::TVoiceRun& run = m_import.m_voiceRuns[static_cast<std::size_t> (note.voice)];
        if (note.staff == run.staff)
            run.end = std::max (run.end, static_cast<int> (note.clock) + nominalClocks);
        m_import.m_clock = std::clamp (m_import.m_clock + nominalClocks, 0, MAX_MEASURE_CLOCK);
    }
    return 0;
}

// A voice that goes on from its own staff onto another staff of the part
// (its next note starts where its run ended) stays one run: the note is an
// item of the voice's staff whose head stands on the other staff. A voice
// that starts again on another staff (after a backup) is a run of that
// staff. A chord's next head goes where its note is.
void CMusicXmlNotes::PlaceOnVoiceStaff (TXmlNote& note)
{
    CMusicXmlImport::TVoiceRun& run = m_import.m_voiceRuns[static_cast<std::size_t> (std::clamp (note.voice, 0, 7))];
    const int fileStaff = note.staff;
    if (note.chord)
    {
        note.staff = m_import.m_lastItemStaff;
        note.headStaff = fileStaff;
        return;
    }
    if (run.staff < 0)
    {
        run.staff = fileStaff;
        return;
    }
    const int clock = m_import.NoteClock();
    const std::uint8_t bit = static_cast<std::uint8_t> (1u << std::clamp (fileStaff, 0, 7));
    if (fileStaff == run.staff || (run.ownRuns & bit) != 0 || clock < run.end)
    {
        if (fileStaff != run.staff)
            run.ownRuns = static_cast<std::uint8_t> (run.ownRuns | bit);
        return;
    }
    note.staff = run.staff;
    if (! note.rest)
        note.headStaff = fileStaff;
}

// The value of a note without a known type from its duration: a rest of the
// whole measure is the measure's rest (a whole rest, a breve rest in measures
// longer than a whole), another length the longest value that fits, dotted
// when the dots make the length exactly.
void CMusicXmlNotes::ValueOfDuration (TXmlNote& note) const
{
    const CBar* bar = m_import.m_pScore->GetBar (m_import.m_measureIndex);
    const int barClocks = bar != nullptr ? static_cast<int> (bar->m_meter.m_barClocks) : CLOCKS_PER_WHOLE;
    if (note.rest && (note.wholeMeasure || note.duration >= barClocks))
    {
        note.typeIndex = barClocks > CLOCKS_PER_WHOLE ? DOUBLE_WHOLE_NOTE_INDEX : WHOLE_NOTE_INDEX;
        note.dots = 0;
        return;
    }
    note.typeIndex = HUNDRED_TWENTY_EIGHTH_NOTE_INDEX;
    for (int i = 0; i < HUNDRED_TWENTY_EIGHTH_NOTE_INDEX; ++i)
        if (gNoteDurations[i] <= note.duration)
        {
            note.typeIndex = i;
            break;
        }
    if (note.tupletActual != 0 || note.dots != 0)
        return;
    int total = gNoteDurations[note.typeIndex];
    int addition = total / 2;
    for (int dots = 1; dots <= 3 && addition > 0; ++dots, addition /= 2)
    {
        total += addition;
        if (total == note.duration)
            note.dots = dots;
    }
}

// The types longer than a breve or shorter than a 128th, which the value
// table lacks: the nearest value of the table, and the ratio that gives it
// the type's time (a long is a breve at one in the time of two, a 256th a
// 128th at two in the time of one).
void CMusicXmlNotes::ReadBeyondTableType (TXmlNote& note, const juce::String& text)
{
    struct TBeyond
    {
        const char* name;
        int typeIndex;
        int top;
        int bottom;
    };
    static constexpr TBeyond BEYOND[] = {
        { "maxima", DOUBLE_WHOLE_NOTE_INDEX, 1, 4 }, { "long", DOUBLE_WHOLE_NOTE_INDEX, 1, 2 },
        { "256th", HUNDRED_TWENTY_EIGHTH_NOTE_INDEX, 2, 1 }, { "512th", HUNDRED_TWENTY_EIGHTH_NOTE_INDEX, 4, 1 },
        { "1024th", HUNDRED_TWENTY_EIGHTH_NOTE_INDEX, 8, 1 },
    };
    for (const TBeyond& beyond : BEYOND)
        if (text == beyond.name)
        {
            note.typeIndex = beyond.typeIndex;
            note.typeKnown = true;
            note.valueTop = beyond.top;
            note.valueBottom = beyond.bottom;
        }
}

// A value held beyond the table takes its ratio into the note's tuplet
// ratio (the time of both at once) where the ratio bytes hold it; the
// ratio for the clocks, actual and normal, with it.
void CMusicXmlNotes::ScaleBeyondTable (TXmlNote& note, int& actual, int& normal)
{
    if (note.valueTop == note.valueBottom)
        return;
    const auto scaled = [&note] (int& top, int& bottom) {
        const long long t = static_cast<long long> (top != 0 ? top : 1) * note.valueTop;
        const long long b = static_cast<long long> (top != 0 ? bottom : 1) * note.valueBottom;
        const long long common = std::gcd (t, b);
        top = static_cast<int> (std::min (t / common, 0xFFFFLL));
        bottom = static_cast<int> (std::min (b / common, 0xFFFFLL));
    };
    scaled (actual, normal);
    int top = note.tupletActual;
    int bottom = note.tupletNormal;
    scaled (top, bottom);
    if (top <= 255 && bottom <= 255)
    {
        note.tupletActual = top;
        note.tupletNormal = bottom;
    }
}

// One child of a note.
void CMusicXmlNotes::ReadNoteChild (TXmlNote& note, const juce::XmlElement& child, const juce::XmlElement& element)
{
    const juce::String tag = child.getTagName();
    if (tag == "rest")
    {
        note.rest = true;
        note.wholeMeasure = child.getStringAttribute ("measure") == "yes";
        if (element.getStringAttribute ("print-object") == "no")
            note.hiddenRest = true;
        if (const auto* step = FindChildNamed (child, "display-step"))
        {
            const juce::String text = GetElementText (*step).trim();
            if (text.isNotEmpty())
                note.step = StepOf (text);
        }
        if (const auto* octave = FindChildNamed (child, "display-octave"))
            note.octave = GetElementInt (*octave);
    }
    else if (tag == "duration")
    {
        note.duration = m_import.DurationToClocks (child);
        note.durationRead = true;
    }
    else if (tag == "voice")
        // Voices 1-8 are all there is room for.
        note.voice = std::clamp (GetElementInt (child) - 1, 0, 7);
    else if (tag == "type")
    {
        const juce::String text = GetElementText (child).trim();
        if (text == "?")
            note.duration = 0;
        else
        {
            note.typeIndex = HUNDRED_TWENTY_EIGHTH_NOTE_INDEX;
            note.typeKnown = text == "128th";
            for (int i = 0; i < 8; ++i)
                if (text == gXmlNoteTypes[static_cast<std::size_t> (i)])
                {
                    note.typeIndex = i;
                    note.typeKnown = true;
                }
            ReadBeyondTableType (note, text);
        }
    }
    else if (tag == "staff")
    {
        note.staff = std::clamp (GetElementInt (child) - 1, 0, m_import.StaffCount() - 1);
        PlaceOnVoiceStaff (note);
    }
    else if (tag == "dot")
        ++note.dots;
    else if (tag == "chord")
    {
        note.chord = true;
        if (! note.grace)
        {
            m_import.m_clock = std::max (0, m_import.m_clock - m_import.m_lastDuration);
            m_import.m_clockFraction = m_import.m_lastClockFraction;
        }
        note.voice = m_import.m_lastVoice;
    }
    else if (tag == "cue")
        note.cue = true;
    else if (tag == "tie")
        note.soundTies |= CMusicXmlTies::TieBit (child.getStringAttribute ("type"));
    else if (tag == "accidental")
    {
        note.hasAccidental = true;
        note.accidentalParentheses = child.getStringAttribute ("parentheses") == "yes";
    }
    else if (tag == "pitch" || tag == "unpitched")
    {
        const bool pitched = tag == "pitch";
        for (const auto* value : child.getChildIterator())
        {
            const juce::String name = value->getTagName();
            const juce::String text = GetElementText (*value).trim();
            if ((name == "step" || (! pitched && name == "display-step")) && text.isNotEmpty())
                note.step = StepOf (text);
            else if (name == "alter")
                // Alterations beyond an octave are no pitch a staff can show.
                note.alter = static_cast<int> (std::lround (std::clamp (text.getDoubleValue(), -12.0, 12.0)));
            else if (name == "octave" || (! pitched && name == "display-octave"))
            {
                const int shift = m_import.Part().octaveShifts[static_cast<std::size_t> (ShiftStaffOf (element))];
                note.octave = GetElementInt (*value) - (pitched ? OctavesOfShift (shift) : 0);
            }
        }
        if (! pitched)
            if (CTrack* track = m_import.Track(); track != nullptr && track->m_lineMap == ONE_LINE)
                note.step = 6;
    }
    else if (tag == "stem")
    {
        const juce::String text = GetElementText (child).trim();
        note.stem = text == "up" ? 1 : (text == "down" ? 2 : 0);
    }
    else if (tag == "grace")
    {
        note.grace = true;
        note.graceSlash = child.getStringAttribute ("slash") == "yes";
        int count = 1;
        for (const auto* sibling = element.getNextElement(); sibling != nullptr; sibling = sibling->getNextElement())
        {
            if (! IsNamed (*sibling, "note"))
                continue;
            if (FindChildNamed (*sibling, "grace") == nullptr)
                break;
            // The other notes of a grace chord share its place.
            if (FindChildNamed (*sibling, "chord") == nullptr)
                ++count;
        }
        m_import.m_graceOffset = 10 * count;
    }
    else if (tag == "beam")
    {
        if (! note.chord)
            CMusicXmlBeams (m_import).ReadBeam (note, child);
    }
    else if (tag == "notations")
        ReadNotations (note, child);
    else if (tag == "lyric")
        CMusicXmlLyrics (m_import).ReadLyric (note, child);
    else if (tag == "time-modification")
    {
        if (const auto* actual = FindChildNamed (child, "actual-notes"))
            note.tupletActual = std::clamp (GetElementInt (*actual), 0, 255);
        if (const auto* normal = FindChildNamed (child, "normal-notes"))
            note.tupletNormal = std::clamp (GetElementInt (*normal), 0, 255);
    }
}

// Marks, fret and string; the spanners set only the note's flags here.
void CMusicXmlNotes::ReadNotations (TXmlNote& note, const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        const juce::String type = child->getStringAttribute ("type");
        if (tag == "arpeggiate")
        {
            // The arrow of a roll that goes down or up.
            const juce::String direction = child->getStringAttribute ("direction");
            AddPendingMark (note, TNoteMark::CODE_ARPEGGIO, 0, direction == "down" ? 1 : (direction == "up" ? 2 : 0));
        }
        else if (tag == "articulations" || tag == "ornaments")
            ReadNoteMarks (note, *child);
        else if (tag == "fermata")
        {
            // "upright" (or no type) stands above, "inverted" below.
            if (type == "inverted")
                AddPendingMark (note, MARK_FERMATA_INVERTED, -1);
            else
                AddPendingMark (note, MARK_FERMATA, 1);
        }
        else if (tag == "technical")
        {
            for (const auto* value : child->getChildIterator())
            {
                if (IsNamed (*value, "fret"))
                    note.fret = GetElementInt (*value);
                else if (IsNamed (*value, "string"))
                    note.string = GetElementInt (*value) - 1;
                else if (IsNamed (*value, "stopped"))
                    AddPendingMark (note, MARK_STOPPED, 0);
            }
        }
        else if (tag == "tied")
        {
            note.notatedTies |= CMusicXmlTies::TieBit (type);
            CMusicXmlTies (m_import).ReadTied (note, *child);
        }
        else if (tag == "slur")
            CMusicXmlSlurs (m_import).ReadSlur (note, *child);
        else if (tag == "glissando")
            CMusicXmlSlurs (m_import).ReadGlissando (note, *child);
        else if (tag == "slide")
            CMusicXmlSlurs (m_import).ReadSlide (note, *child);
        else if (tag == "tuplet")
            CMusicXmlTuplets (m_import).ReadTuplet (note, *child);
        else if (tag == "dynamics")
        {
            TXmlDirection direction;
            direction.above = IsPlacementAbove (child->getStringAttribute ("placement"));
            direction.staff = note.staff;
            CMusicXmlDirections (m_import).ReadDynamics (*child, direction);
        }
    }
}

// The mark table of "articulations" and "ornaments".
void CMusicXmlNotes::ReadNoteMarks (TXmlNote& note, const juce::XmlElement& element) const
{
    for (const auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        const juce::String tag = child->getTagName();
        const int placement = PlacementOf (*child);
        const auto* next = child->getNextElement();
        // A mark with a dot is its element and a staccato, in either order.
        if (next != nullptr && (IsNamed (*next, "staccato") || tag == "staccato"))
        {
            const int dotted = MusicXmlArticulations::CodeFor (tag == "staccato" ? next->getTagName() : tag, true);
            if (dotted >= 0)
            {
                AddPendingMark (note, dotted, placement);
                child = next;
                continue;
            }
        }
        if (tag == "tremolo")
        {
            // One to four strokes (codes 32-35); other counts would name other marks.
            const int strokes = std::clamp (GetElementInt (*child), 1, TNoteMark::MAX_TREMOLO_STROKES);
            AddPendingMark (note, TNoteMark::CODE_TREMOLO_BASE + strokes, placement);
            continue;
        }
        if (const int code = MusicXmlArticulations::CodeFor (tag, false); code >= 0)
            AddPendingMark (note, code, placement);
    }
}

// The rest or note item of the note at its clock, slot and staff.
bool CMusicXmlNotes::AddNoteOrRest (TXmlNote& note)
{
    CScore& score = *m_import.m_pScore;
    const int measure = note.measure >= 0 ? note.measure : m_import.m_measureIndex;
    CTrkBar* trkBar = m_import.TrkBar (measure);
    CBar* bar = score.GetBar (measure);
    if (trkBar == nullptr || bar == nullptr)
        return false;
    trkBar->LinkChain();
    m_import.m_insert.measure = measure;
    m_import.m_insert.clock = note.clock;
    m_import.m_insert.voice = note.voice;
    m_import.m_insert.staff = note.staff;
    m_import.m_insert.slot = std::clamp (bar->ClockToPos (static_cast<int> (note.clock), false), 0, 1023);

    // A head standing on another staff than its note's is placed under that staff's clef.
    const int clefStaff = note.headStaff >= 0 ? note.headStaff : note.staff;
    const int clef = m_import.ClefAt (*trkBar, m_import.m_insert.slot, std::min (clefStaff, 2));

    if (note.rest)
        return AddRest (note, clef);
    CBarItem* item = AddNoteHead (note, clef);
    if (item == nullptr)
        return false;
    auto& head = static_cast<CRawNote&> (*item);
    if (head.m_numParts == 1)
        AddNoteMarks (item, note);
    return true;
}

// A rest at its display step or its voice's place; typeless rests only in long measures.
bool CMusicXmlNotes::AddRest (TXmlNote& note, int clef)
{
    CBar* bar = m_import.m_pScore->GetBar (m_import.m_insert.measure);
    int staffPos = 0;
    if (note.step >= 0)
        staffPos = ClefInfo (clef).posOffset + note.step + 1 + 7 * (note.octave - 4);
    else if (note.voice == 0)
        staffPos = note.typeIndex / 2 + 2;
    else if (note.voice == 1)
        // The second voice's rests hang below the staff's middle, a step
        // lower than the first voice's stand above it.
        staffPos = -3 - note.typeIndex / 2;

    const bool hasMark = std::any_of (note.marks.begin(), note.marks.end(), [] (const auto& m) { return m.code != 0; });
    if (note.typeIndex == DOUBLE_WHOLE_NOTE_INDEX && bar->m_meter.m_barClocks <= CLOCKS_PER_WHOLE && ! hasMark)
        return true;

    CTrkBar* trkBar = m_import.TrkBar (m_import.m_insert.measure);
    CBarItem* item = trkBar->CreateItem (REST_OBJ, static_cast<int> (note.clock));
    if (item == nullptr)
        return false;
    TPlacement placement = NotePlacement (note, std::clamp (staffPos, -128, 127));
    placement.atPosition = true;
    // The rests' values follow the notes' in the value codes.
    placement.noteValue = note.typeIndex + 9;
    auto& rest = static_cast<CRest&> (*item);
    rest.InitFromPlacement (placement);
    rest.SetRhythmFlag (CRawHead::GRACE, note.grace);
    if (note.step < 0)
        m_import.m_unplacedRests.push_back ({ note.staff, note.voice, static_cast<std::int32_t> (note.clock) });
    CTrack* track = m_import.Track();
    if (note.hiddenRest || (track != nullptr && track->IsTablature()))
        rest.SetHidden (true);
    return true;
}

// Grace notes that open a measure lie at clock 0 like their main note, which
// is made after them but lands in front of them: it goes behind them, since a
// grace note belongs to the note that follows it; so does each grace note
// behind the ones before it. The note where it lies.
CBarItem* CMusicXmlNotes::MoveBehindGraceNotes (CTrkBar& trkBar, CBarItem* note, int voice)
{
    CItemArray* items = trkBar.GetItems();
    std::vector<CBarItem*> records;
    if (items == nullptr || ! items->GetRecords (records))
        return note;
    const auto at = std::find (records.begin(), records.end(), note);
    if (at == records.end())
        return note;
    auto last = records.end();
    for (auto r = at + 1; r != records.end() && (*r)->GetClock() == note->GetClock(); ++r)
        if ((*r)->GetType() == NOTE_OBJ && ! (*r)->IsMarkedDeleted() && (*r)->GetVoice() == voice
            && static_cast<CRawNote&> (**r).HasFlag (CRawHead::GRACE))
            last = r;
    if (last == records.end())
        return note;
    const auto index = last - records.begin();
    std::rotate (at, at + 1, last + 1);
    items->Reorder (records);
    items->GetRecords (records);
    return records[static_cast<std::size_t> (index)];
}

// A new note, or one more head of the chord's note; the note where it lies.
CBarItem* CMusicXmlNotes::AddNoteHead (TXmlNote& note, int clef)
{
    CTrkBar* trkBar = m_import.TrkBar (m_import.m_insert.measure);
    const int step = std::max (note.step, 0);
    const int pitch = PitchOf (step, note.octave, note.alter);
    const int staffPos = std::clamp (ClefInfo (clef).posOffset + step + 7 * (note.octave - 4), -128, 127);
    int accidental = note.alter == -1 ? ACC_FLAT : (note.alter == 1 ? ACC_SHARP : ACC_NONE);
    if (note.hasAccidental && accidental == ACC_NONE)
        accidental = ACC_NATURAL;
    const int onVelocity = note.onVelocity != 0 && note.offVelocity != 0 ? note.onVelocity : 80;
    const int offVelocity = std::max (1, note.offVelocity);

    CBarItem* item = nullptr;
    if (note.chord)
    {
        CBarItem* found = CTrkBarSearch (*trkBar).FindHeadAtClock ({ note.staff, note.voice }, static_cast<int> (note.clock), note.grace);
        if (found != nullptr && found->GetType() == NOTE_OBJ)
        {
            item = trkBar->AddHeadParts (found, nullptr, 1);
            if (item == nullptr)
                return nullptr;
        }
        // A chord whose first note was not made (it was invisible) starts a note of its own.
    }
    if (item == nullptr)
    {
        item = trkBar->CreateItem (NOTE_OBJ, static_cast<int> (note.clock));
        if (item == nullptr)
            return nullptr;
        TPlacement placement = NotePlacement (note, staffPos);
        placement.pitch = pitch;
        placement.accidental = accidental;
        placement.grace = note.grace;
        placement.stemMode = note.stem;
        placement.onVelocity = onVelocity;
        placement.offVelocity = offVelocity;
        placement.clocks = note.duration;
        auto& created = static_cast<CNote&> (*item);
        created.InitFromPlacement (placement);
        created.SetRhythmFlag (CRawHead::RHYTHMIC, false);
        created.SetRhythmFlag (CRawHead::GRACE, note.grace);
        if (note.cue)
            created.SetScale (75);
        if (note.grace)
            created.SetScale (60);
        // A grace note without its slash is an appoggiatura.
        created.SetNoteFlag (CRawNote::HIDE_SLASH, note.grace && ! note.graceSlash);
        created.SetRhythmFlag (CRawHead::HAS_BEAM, note.hasBeam);
        created.SetStemDir (note.stem, false);
        if (note.stem != 0)
            m_import.m_fileStems.push_back ({ note.staff, note.voice, static_cast<std::int32_t> (note.clock), note.grace, note.stem });
        created.SetNoteFlag (CRawNote::RECORDED, true);
        if (note.hidden)
            created.SetHidden (true);
        created.SetLink (CRawNote::SLUR_IN, note.slurEnd);
        created.SetLink (CRawNote::SLUR_OUT, note.slurStart);
        // A grace note goes behind the grace notes made before it at its
        // clock too, so that they sound in the file's order.
        item = MoveBehindGraceNotes (*trkBar, item, note.voice);
    }

    auto& raw = static_cast<CRawNote&> (*item);
    // A file may hang a slur on any note of a chord: the chord carries it.
    if (note.slurEnd)
        raw.SetLink (CRawNote::SLUR_IN, true);
    if (note.slurStart)
        raw.SetLink (CRawNote::SLUR_OUT, true);
    THeadPart* head = raw.GetPart (raw.m_numParts - 1);
    if (head == nullptr)
        return item;
    head->m_flags = static_cast<std::uint8_t> ((note.headType & 0x3F) << THeadPart::HEAD_TYPE_SHIFT);
    head->m_links = 0;
    head->SetLinkBits (THeadPart::GLISS_IN, note.glissIn);
    head->SetLinkBits (THeadPart::GLISS_OUT, note.glissOut);
    head->SetLinkBits (THeadPart::TIE_IN, note.tieIn);
    head->SetLinkBits (THeadPart::TIE_OUT, note.tieOut);
    head->m_slide = static_cast<std::uint8_t> ((((note.headStaff >= 0 ? note.headStaff : note.staff) & 7) << THeadPart::STAFF_SHIFT)
                                               | (note.slideIn ? THeadPart::SLIDE_IN : 0)
                                               | (note.slideOut ? THeadPart::SLIDE_OUT : 0));
    head->m_accFlags = 0;
    head->SetAccBits (THeadPart::LOCK_ACC, note.hasAccidental);
    head->SetAccBits (THeadPart::COURTESY, note.accidentalParentheses);
    head->SetAccidental (accidental);
    head->m_accOffset = 0;
    head->m_sPos = static_cast<std::int8_t> (staffPos);
    head->m_scalePct = 0;
    head->m_pitch = static_cast<std::uint8_t> (pitch);
    head->m_onVelocity = static_cast<std::uint8_t> (onVelocity);
    head->m_offVelocity = static_cast<std::uint8_t> (offVelocity);
    head->m_clocks = static_cast<std::uint16_t> (std::clamp (note.duration, 0, 65535));
    head->m_offsetTime = 0;

    CTrack* track = m_import.Track();
    if (track != nullptr && note.string >= 0 && note.fret >= 0)
    {
        std::int8_t positions[CTrack::MAX_STRINGS] = {};
        const int strings = track->GetLinePositions (positions);
        raw.SetNoteFlag (CRawNote::TABLATURE, true);
        head->m_flags = static_cast<std::uint8_t> ((32 + std::clamp (note.fret, 0, 26)) << THeadPart::HEAD_TYPE_SHIFT);
        if (note.string < strings)
            head->m_sPos = positions[note.string];
    }
    item->ArrangeHeads();
    return item;
}

// The note's marks with their placement; a stopped mark after the first
// one follows the stem.
void CMusicXmlNotes::AddNoteMarks (CBarItem* note, const TXmlNote& xml)
{
    CTrkBar* trkBar = m_import.TrkBar (m_import.m_insert.measure);
    CTrack* track = m_import.Track();
    for (std::size_t i = 0; i < xml.marks.size() && note != nullptr; ++i)
    {
        const auto& pending = xml.marks[i];
        if (pending.code == 0)
            continue;
        bool above = pending.placement == 1 || (track != nullptr && track->IsDrumTrack() && xml.voice == 0);
        bool below = pending.placement == -1;
        if (pending.code == MARK_STOPPED && i > 0)
        {
            above = xml.voice == 0 || static_cast<CRawNote&> (*note).StemIsUp();
            below = ! above;
        }
        TNoteMark mark {};
        CRawHead::SetMark (mark, pending.code, 0);
        // The wave stands left of the chord as one the program adds does:
        // with no offsets it was drawn under the heads, hidden by them.
        if (mark.IsArpeggio())
            mark.SetArpeggioReach();
        mark.m_flags = static_cast<std::uint8_t> (mark.m_flags | ((pending.kind & 3) << TNoteMark::KIND_SHIFT));
        if (above)
            mark.m_flags |= TNoteMark::DRAW_ABOVE;
        else if (below)
            mark.m_flags = static_cast<std::uint8_t> (mark.m_flags & ~TNoteMark::DRAW_ABOVE);
        auto& head = static_cast<CRawHead&> (*note);
        if (head.GetNumMarks() >= CRawHead::MAX_MARKS || head.FindMark (pending.code) >= 0)
            continue;
        CRawHead* moved = head.ToggleMark (*trkBar->GetItems(), mark);
        if (moved == nullptr)
        {
            m_import.m_memoryFailed = true;
            return;
        }
        note = moved;
    }
}

// The beam, glissando, tie and tuplets that end on the note just made, each
// by the reader of its kind; a beam that cannot be made stops the rest.
bool CMusicXmlNotes::CompleteSpanners (const TXmlNote& note)
{
    if (! CMusicXmlBeams (m_import).CompleteBeam (note))
        return false;
    bool built = CMusicXmlSlurs (m_import).CompleteGlissando (note);
    built = CMusicXmlTies (m_import).CompleteTie (note) && built;
    CMusicXmlTuplets (m_import).CompleteTuplets (note);
    return built;
}

// The placement a rest or note item of the note starts from: its voice,
// clock, staff, value, dots and tuplet ratio at the insertion slot.
TPlacement CMusicXmlNotes::NotePlacement (const TXmlNote& note, int staffPos) const
{
    TPlacement placement;
    placement.voice = note.voice;
    placement.clock = static_cast<int> (note.clock);
    placement.slot = m_import.m_insert.slot;
    placement.staff = note.staff;
    placement.staffPos = staffPos;
    placement.noteValue = note.typeIndex;
    placement.numDots = note.dots;
    placement.tupletTop = note.tupletActual;
    placement.tupletBot = note.tupletNormal;
    return placement;
}
