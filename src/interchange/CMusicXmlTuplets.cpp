#include "interchange/CMusicXmlTuplets.h"

#include "interchange/MusicXmlSpannerValues.h"
#include "interchange/MusicXmlReading.h"

#include "items/CTuplet.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CTrkBarEntry.h"
#include "notation/TTupletInfo.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <array>
#include <numeric>

// A tuplet start opens one with its bracket and numbers; a stop closes
// those of its number in the note's voice.
void CMusicXmlTuplets::ReadTuplet (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlPart& part = m_import.Part();
    const int number = IntAttribute (element, "number", 1);
    const juce::String type = element.getStringAttribute ("type");
    if (type == "start")
    {
        TXmlTuplet tuplet;
        tuplet.number = number;
        BeginAtNote (tuplet, note, m_import.NoteClock());
        const juce::String bracket = element.getStringAttribute ("bracket", "yes");
        tuplet.bracket = bracket != "no";
        tuplet.shape = element.getStringAttribute ("line-shape") == "curved" ? 1 : (bracket == "no" ? -1 : 4);
        const juce::String shown = element.getStringAttribute ("show-number");
        tuplet.numberDisplay = shown == "actual" ? 1 : (shown == "both" ? 2 : 0);
        tuplet.actual = note.tupletActual;
        tuplet.normal = note.tupletNormal;
        tuplet.startNote = note.serial;
        const auto* shownActual = FindChildNamed (element, "tuplet-actual");
        const auto* shownNormal = FindChildNamed (element, "tuplet-normal");
        if (shownActual != nullptr && shownNormal != nullptr)
        {
            tuplet.shownActual = std::clamp (ChildTextNamed (*shownActual, "tuplet-number", {}).getIntValue(), 0, 255);
            tuplet.shownNormal = std::clamp (ChildTextNamed (*shownNormal, "tuplet-number", {}).getIntValue(), 0, 255);
        }
        tuplet.started = true;
        part.tuplets.push_back (tuplet);
    }
    else if (type == "stop")
        // (One stopped already waits for the tuplet around it.)
        for (TXmlTuplet& open : part.tuplets)
            if (open.number == number && open.voice == note.voice && ! open.stopped)
            {
                open.stopped = true;
                open.stopNote = note.serial;
                open.endMeasure = note.measure;
                open.endClock = std::max (0, m_import.m_clock);
            }
}

// See the header: tuplets of the measure only, as the measure's clocks
// know only those.
std::vector<TXmlTuplet*> CMusicXmlTuplets::OpenTupletsAt (const TXmlNote& note)
{
    std::vector<TXmlTuplet*> open;
    for (TXmlTuplet& tuplet : m_import.Part().tuplets)
        if (tuplet.started && tuplet.voice == note.voice && tuplet.startMeasure == note.measure
            && (! tuplet.stopped || tuplet.stopNote == note.serial))
            open.push_back (&tuplet);
    return open;
}

// See the header. A tuplet that starts inside others takes the numbers it
// shows, else the note's ratio divided by the ratios around it (a note of a
// 3:2 inside a 3:2 says 9:4). A tuplet inside none keeps the note's ratio,
// whatever numbers it shows.
void CMusicXmlTuplets::NestedTupletRatio (TXmlNote& note, int& actual, int& normal)
{
    actual = note.tupletActual;
    normal = note.tupletNormal;
    const auto open = OpenTupletsAt (note);
    if (open.size() < 2 || note.tupletActual <= 0 || note.tupletNormal <= 0)
        return;
    long long top = 1;
    long long bottom = 1;
    for (TXmlTuplet* tuplet : open)
    {
        if (tuplet->startNote == note.serial)
        {
            if (tuplet->shownActual > 0 && tuplet->shownNormal > 0)
            {
                tuplet->actual = tuplet->shownActual;
                tuplet->normal = tuplet->shownNormal;
            }
            else if (tuplet != open.front())
            {
                const long long ownTop = static_cast<long long> (note.tupletActual) * bottom;
                const long long ownBottom = static_cast<long long> (note.tupletNormal) * top;
                const long long common = std::gcd (ownTop, ownBottom);
                if (ownTop / common <= 255 && ownBottom / common <= 255)
                {
                    tuplet->actual = static_cast<int> (ownTop / common);
                    tuplet->normal = static_cast<int> (ownBottom / common);
                }
            }
        }
        if (tuplet->actual <= 0 || tuplet->normal <= 0)
            return;
        top *= tuplet->actual;
        bottom *= tuplet->normal;
    }
    const long long common = std::gcd (top, bottom);
    actual = static_cast<int> (std::min (top / common, 0xFFFFLL));
    normal = static_cast<int> (std::min (bottom / common, 0xFFFFLL));
    // Until its tuplets stand, the record holds the whole time where it
    // fits, so that the measure's clocks are right meanwhile; building the
    // tuplets gives it the innermost ratio.
    const bool fits = actual <= 255 && normal <= 255;
    note.tupletActual = fits ? actual : open.back()->actual;
    note.tupletNormal = fits ? normal : open.back()->normal;
}

// A tuplet over the notes and rests of its voice from its start to its end
// slot (at most MAX_TUPLET_MEMBERS of them; the rest stay outside).
bool CMusicXmlTuplets::AddTuplet (const TXmlTuplet& request)
{
    CTrkBar* trkBar = m_import.PlaceVoiceAt (request.startMeasure, request.startClock, request.staff, request.voice);
    if (trkBar == nullptr)
        return true;
    if (request.startSlot >= 0)
        m_import.m_insert.slot = request.startSlot;
    const int startSlot = m_import.m_insert.slot;
    const auto kind = request.shape == 1 ? TTupletInfo::CURVE : (request.shape == -1 ? TTupletInfo::NUMBER_ONLY : TTupletInfo::BROKEN_BRACKET);
    TTupletInfo info;
    info.kind = kind;
    info.top = request.actual;
    info.bottom = request.normal;
    info.showSecond = request.numberDisplay == 2;
    info.voice = request.voice;
    info.staff = request.staff;
    info.clock = request.startClock;
    info.slot = startSlot;
    const int clef = m_import.StaffSignClef (request.staff);
    info.startSPos = ClefInfo (clef).posOffset + std::clamp (request.step, 0, 6) + 7 * (request.octave - 4);
    CBar* endBar = EndBar (request);
    const int endSlot = request.endSlot >= 0 ? request.endSlot : endBar != nullptr ? endBar->ClockToPos (request.endClock, false) : MAX_SLOT;

    std::array<CBarItem*, MAX_TUPLET_MEMBERS> members {};
    int count = 0;
    trkBar->LinkChain();
    for (CBarItem* cursor = nullptr; count < MAX_TUPLET_MEMBERS && trkBar->GetNextHead (cursor, { -1, request.voice });)
        if (cursor->m_slot >= startSlot && cursor->m_slot <= endSlot)
            members[static_cast<std::size_t> (count++)] = cursor;
    if (count == 0)
        return true;
    CalcTupletInfo (members.data(), count, info);
    info.kind = kind;
    info.showSecond = request.numberDisplay == 2;
    CBarItem* made = CTrkBarEntry (*trkBar).CreateTuplet (info);
    if (made == nullptr)
        return false;
    auto& tuplet = static_cast<CTuplet&> (*made);
    tuplet.SetFlag (CTuplet::HAS_BRACKET, request.bracket);
    tuplet.SetFlag (CTuplet::SHOW_SECOND, request.numberDisplay == 2);
    return true;
}

// Tuplets are built in list order and dropped whatever the result. One
// inside another waits for the outer one, so that the members' clocks never
// pass through the inner ratio alone (a note made meanwhile would land among
// them).
void CMusicXmlTuplets::CompleteTuplets (const TXmlNote& note)
{
    TXmlPart& part = m_import.Part();
    const bool enclosed = std::any_of (part.tuplets.begin(), part.tuplets.end(), [&note] (const TXmlTuplet& t) {
        return t.voice == note.voice && t.started && ! t.stopped && t.startMeasure == note.measure;
    });
    const auto ready = [&note, enclosed] (const TXmlTuplet& t) {
        return t.voice == note.voice && t.started && t.stopped && ! (enclosed && t.startMeasure == note.measure);
    };
    for (TXmlTuplet& tuplet : part.tuplets)
        if (ready (tuplet))
        {
            CBar* startBar = m_import.m_pScore->GetBar (tuplet.startMeasure);
            CBar* endBar = EndBar (tuplet);
            if (startBar != nullptr && endBar != nullptr)
            {
                tuplet.startSlot = std::clamp (startBar->ClockToPos (std::max (0, tuplet.startClock), false), 0, MAX_SLOT);
                tuplet.endSlot = endBar->ClockToPos (tuplet.endClock, false);
            }
        }
    for (std::size_t i = 0; i < part.tuplets.size();)
    {
        const TXmlTuplet tuplet = part.tuplets[i];
        if (ready (tuplet))
        {
            part.tuplets.erase (part.tuplets.begin() + static_cast<std::ptrdiff_t> (i));
            m_import.KeepingInsertion ([&] { return AddTuplet (tuplet); });
        }
        else
            ++i;
    }
}

// A stop read in an earlier measure than its start counts as one in the start's measure.
CBar* CMusicXmlTuplets::EndBar (const TXmlTuplet& tuplet) const
{
    return m_import.m_pScore->GetBar (tuplet.startMeasure + std::max (0, tuplet.endMeasure - tuplet.startMeasure));
}
