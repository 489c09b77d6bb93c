#include "interchange/CMusicXmlAttributes.h"

#include "interchange/MusicXmlReading.h"
#include "interchange/MusicXmlTimeSignature.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CClef.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchTables.h"
#include "platform/XmlNames.h"
#include "platform/AsciiCase.h"

#include <algorithm>

namespace
{
    constexpr int PERCUSSION_SIGN = 4;
    constexpr int FIRST_TABLATURE_SIGN = 5;
    constexpr int LAST_TABLATURE_SIGN = 6;
    constexpr std::uint16_t SIX_LINES = 0x7E0;
    // The track's display flags that the staff kinds set or clear.
    constexpr std::uint8_t STAFF_DISPLAY_FLAGS = 0x24;
}

// Divisions, key, time, clefs, transposition, staves and staff details.
int CMusicXmlAttributes::ReadAttributes (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "divisions")
            // Divisions below 1 would divide by zero: they count as 1.
            m_import.m_divisions = std::max (1, GetElementInt (*child));
        else if (tag == "key")
        {
            if (ReadKey (*child) == ERROR_OUT_OF_MEMORY)
                m_import.m_memoryFailed = true;
        }
        else if (tag == "time")
        {
            if (ReadTime (*child) == ERROR_OUT_OF_MEMORY)
                m_import.m_memoryFailed = true;
        }
        else if (tag == "clef")
            ReadClef (*child);
        else if (tag == "transpose" && m_import.m_measureIndex == 0)
            ReadTranspose (*child);
        else if (tag == "staves")
            ReadStaves (*child);
        else if (tag == "staff-details")
            ReadStaffDetails (*child);
    }
    return 0;
}

// The track's transposition and its transposing clef.
void CMusicXmlAttributes::ReadTranspose (const juce::XmlElement& element)
{
    const auto* chromatic = FindChildNamed (element, "chromatic");
    const auto* octaves = FindChildNamed (element, "octave-change");
    CTrack* track = m_import.Track();
    if ((chromatic == nullptr && octaves == nullptr) || track == nullptr)
        return;
    // The octaves sound as much as the semitones do (a tenor's or a piccolo's written octave).
    const int c = std::clamp ((chromatic != nullptr ? GetElementInt (*chromatic) : 0) + 12 * (octaves != nullptr ? GetElementInt (*octaves) : 0), -48, 48);
    track->m_transposeSteps = -c;
    track->m_flags |= CTrack::TRANSPOSED;
    m_import.m_pScore->m_settings.transposed = true;
    const int key = ValidKeyIndex (KeyInfo (track->GetKey()).transposeKey[((-c) % 12 + 12) % 12]);
    for (int l = 0; l < m_import.m_pScore->GetNumLines(); ++l)
        if (CStaff* staff = m_import.m_pScore->GetLine (l)->GetStaff (m_import.m_partIndex))
            staff->SetKey (key);
    track->SetTransposeClef (track->GetClef());
}

// One, two or three staves with the track's clefs.
void CMusicXmlAttributes::ReadStaves (const juce::XmlElement& element)
{
    const int n = GetElementInt (element);
    CTrack* track = m_import.Track();
    if (n < 1 || n > 3 || track == nullptr)
        return;
    const int clef = track->GetClef();
    const int transposeClef = track->IsDrumTrack() || track->IsTablature() ? track->GetClef() : track->GetTransposeClef();
    track->m_trackType = n - 1;
    track->SetStaffType (n - 1, true);
    track->SetClef (clef, true);
    track->SetTransposeClef (transposeClef);
    track->SetupStaffForClef();
    track->SetLineMap (CTrkBar::FIVE_LINES, true);
    track->m_staffFlags |= STAFF_DISPLAY_FLAGS;
}

// Fifths to a key code; a key signature unless the key in force before is the same.
int CMusicXmlAttributes::ReadKey (const juce::XmlElement& element)
{
    TXmlPart& part = m_import.Part();
    const int previous = m_import.m_measureIndex > 0 ? part.measures[static_cast<std::size_t> (m_import.m_measureIndex - 1)].key : 0x7FFF;
    int key = 0;
    int mode = -1;
    for (const auto* child : element.getChildIterator())
    {
        if (IsNamed (*child, "fifths"))
        {
            const int fifths = GetElementInt (*child);
            // The key table has seven flats and seven sharps: other counts add nothing.
            if (fifths < -7 || fifths > 7)
                return 0;
            key = fifths < 0 ? -fifths : (fifths > 0 ? fifths + 7 : 0);
        }
        else if (IsNamed (*child, "mode"))
            mode = GetElementText (*child) == "major" ? 1 : -1;
    }
    TXmlMeasure& info = part.measures[static_cast<std::size_t> (m_import.m_measureIndex)];
    info.key = key;
    info.mode = mode;
    if (key == previous)
        return 0;
    CTrkBar* trkBar = m_import.TrkBar (m_import.m_measureIndex);
    if (trkBar == nullptr)
        return 0;
    trkBar->LinkChain();
    if (! CTrkBarKeys (*trkBar).AddKeySig (0, m_import.m_pScore->GetNumBars() - 1, key, false, true, false, 0, false, false, 0))
        return ERROR_OUT_OF_MEMORY;
    return 0;
}

// The time symbol and numbers; the first part sets the measure's meter at clock 0.
int CMusicXmlAttributes::ReadTime (const juce::XmlElement& element)
{
    TXmlMeasure& info = m_import.Part().measures[static_cast<std::size_t> (m_import.m_measureIndex)];
    const juce::String symbol = element.getStringAttribute ("symbol");
    info.timeSymbol = symbol == "cut" ? 1 : (symbol == "common" ? 2 : 0);
    const TXmlTimeNumbers numbers = ReadTimeNumbers (element);
    info.beats = numbers.top;
    info.beatType = numbers.bottom;
    // The bar of an unmetered measure was fitted to its content.
    if (m_import.m_partIndex != 0 || m_import.m_clock != m_import.m_measureStart || FindChildNamed (element, "senza-misura") != nullptr)
        return 0;
    CBar* bar = m_import.m_pScore->GetBar (m_import.m_measureIndex);
    if (bar == nullptr)
        return 0;
    if (info.implicit)
        bar->m_flags |= CBar::PICKUP;
    else
        bar->m_flags = static_cast<std::uint8_t> (bar->m_flags & ~CBar::PICKUP);
    TMeter& meter = bar->m_meter;
    if (info.beats > 0 && info.beatType > 0 && info.beats <= 255 && info.beatType <= 255)
    {
        meter.m_topNum = static_cast<std::uint8_t> (info.beats);
        meter.m_botNum = static_cast<std::uint8_t> (info.beatType);
    }
    meter.SetCutTime (info.timeSymbol == 1);
    meter.SetCommonTime (info.timeSymbol == 2);
    meter.m_numPulses = 0;
    meter.CalcWidth();
    meter.SetShowMain (true);
    meter.SetDefaultGrouping();
    ApplyCompositeNumbers (meter, numbers);
    meter.CalcWidth();
    // The measure's length and its even beat chart follow its meter from
    // here, as a measure added after it takes them: the clocks of its notes
    // and spanners are placed against them before the layout.
    if (! bar->NewBeatChart (std::max (1, static_cast<int> (meter.m_topNum)), true))
        return ERROR_OUT_OF_MEMORY;
    bar->Recalc();
    if (element.getStringAttribute ("print-object") == "no")
    {
        meter.SetShowMain (false);
        meter.SetShowComp (false);
    }
    return 0;
}

// The clef of a staff: the opening clef of the part, or a clef change item.
int CMusicXmlAttributes::ReadClef (const juce::XmlElement& element)
{
    const int staff = IntAttribute (element, "number", 1) - 1;
    // The part keeps the clefs of four staves: other numbers are left out.
    if (staff < 0 || staff > 3)
        return 0;
    m_import.m_insert.staff = staff;
    const auto* lineElement = FindChildIgnoringCase (element, "line");
    const int line = lineElement != nullptr ? GetElementInt (*lineElement) : -1;
    const auto* octaveElement = FindChildIgnoringCase (element, "clef-octave-change");
    const int octave = octaveElement != nullptr ? GetElementInt (*octaveElement) : 0;
    const auto* signElement = FindChildIgnoringCase (element, "sign");
    if (signElement == nullptr)
        return 0;
    const juce::String sign = GetElementText (*signElement).trim();
    int index = -1;
    for (int i = 0; i < static_cast<int> (std::size (CLEF_SIGNS)) && index < 0; ++i)
        if (AsciiCase::Equal (sign, CLEF_SIGNS[i].sign))
            index = i;
    if (index < 0)
        return 0;
    int clef = CLEF_SIGNS[index].clef;
    if (index == 0 && octave == 1)
        clef = 7;
    else if (index == 0 && octave == -1)
        clef = 9;
    else if (index == 1 && octave == 1)
        clef = 8;
    else if (index == 1 && octave == -1)
        clef = 10;
    // A C clef stands on the line the file names: soprano, mezzo-soprano,
    // alto, tenor and baritone have rows of their own. Taken all as alto
    // (but the tenor), a mezzo-soprano clef read as an alto.
    else if (index == 2 && line >= 1 && line <= 5)
        clef = CClef::CClefIndexForPos (2 * (line - 3));
    m_import.Part().clefPerStaff[static_cast<std::size_t> (staff)] = index;

    if (m_import.m_measureIndex != 0 || m_import.m_clock != m_import.m_measureStart)
    {
        if (staff < m_import.StaffCount())
            AddClef ({ m_import.m_measureIndex, m_import.m_clock, staff, clef });
        return 0;
    }
    ApplyOpeningClef (staff, index, clef);
    return 0;
}

// The opening clef: staff 0 sets the track's clef; percussion and tablature signs its kind.
void CMusicXmlAttributes::ApplyOpeningClef (int staff, int signIndex, int clef)
{
    CTrack* track = m_import.Track();
    if (track == nullptr)
        return;
    if (staff != 0)
    {
        // The second and third staff of a track keep their opening clef in
        // every system's staff rows.
        if (staff < CStaff::NUM_CLEF_ROWS)
            for (int l = 0; l < m_import.m_pScore->GetNumLines(); ++l)
                if (CStaff* row = m_import.m_pScore->GetLine (l)->GetStaff (m_import.m_partIndex))
                    row->SetClef (clef, staff);
        return;
    }
    track->SetClef (clef, true);
    track->SetTransposeClef (clef);
    if (signIndex == PERCUSSION_SIGN)
    {
        track->SetTrackType (CTrack::TYPE_DRUM, clef, clef, true);
        track->SetupStaffForClef();
        track->SetLineMap (CTrkBar::FIVE_LINES, true);
        track->m_staffFlags |= STAFF_DISPLAY_FLAGS;
    }
    else if (signIndex >= FIRST_TABLATURE_SIGN && signIndex <= LAST_TABLATURE_SIGN)
    {
        track->SetTrackType (CTrack::TYPE_TABLATURE, clef, clef, true);
        track->SetupStaffForClef();
        if (track->m_tunings[0] == 0)
            track->SetDefaultTuning();
        track->SetLineMap (SIX_LINES, true);
        track->m_staffFlags = static_cast<std::uint8_t> (track->m_staffFlags & ~STAFF_DISPLAY_FLAGS);
        track->SetStaffSize (std::min (255, track->m_staffSize * 5 / 4), true);
    }
}

// Lines, tuning and staff size of the first measure.
int CMusicXmlAttributes::ReadStaffDetails (const juce::XmlElement& element)
{
    CTrack* track = m_import.Track();
    if (m_import.m_measureIndex != 0 || track == nullptr)
        return 0;
    if (IntAttribute (element, "number", 1) > 4)
        return 0;
    int lines = 6;
    for (const auto* child : element.getChildIterator())
    {
        const int v = GetElementInt (*child);
        if (IsNamed (*child, "staff-lines"))
        {
            if (track->IsDrumTrack())
                track->SetLineMap (ONE_LINE, true);
            else
            {
                lines = v;
                track->SetNumStrings (std::clamp (v, 1, CTrack::MAX_STRINGS));
            }
        }
        else if (IsNamed (*child, "staff-tuning"))
        {
            const int line = IntAttribute (*child, "line", 1);
            const auto* stepElement = FindChildNamed (*child, "tuning-step");
            const juce::String stepText = stepElement != nullptr ? GetElementText (*stepElement).trim() : juce::String();
            if (stepText.isEmpty())
                continue;
            const juce::juce_wchar letter = stepText[0];
            int step = -1;
            if (letter >= 'C' && letter <= 'G')
                step = static_cast<int> (letter - 'C');
            else if (letter == 'A' || letter == 'B')
                step = static_cast<int> (letter - 'A') + 5;
            if (step < 0)
                continue;
            const auto* alterElement = FindChildNamed (*child, "tuning-alter");
            const int alter = alterElement != nullptr ? GetElementInt (*alterElement) : 0;
            const auto* octaveElement = FindChildNamed (*child, "tuning-octave");
            const int octave = octaveElement != nullptr ? GetElementInt (*octaveElement) + 1 : 4;
            const int slot = lines - line;
            if (slot < 0 || slot >= CTrack::MAX_STRINGS)
                continue;
            const int pitch = STEP_SEMITONES[step] + (octave + 1) * 12 + alter;
            track->m_tunings[slot] = static_cast<std::uint8_t> (std::clamp (pitch, 0, 127));
        }
        else if (IsNamed (*child, "staff-size"))
            track->SetStaffSize (std::clamp ((std::clamp (v, 0, 10000) * 24 + 49) / 100, 1, 255), true);
    }
    return 0;
}

// A mid-part clef item at 80 % (at clock 0 at the end of the measure
// before), the following notes kept at their pitches.
bool CMusicXmlAttributes::AddClef (const TXmlClef& request)
{
    CScore& score = *m_import.m_pScore;
    int measure = request.measure;
    int clock = request.clock;
    if (clock == 0 && measure >= 1)
    {
        --measure;
        CBar* previous = score.GetBar (measure);
        clock = previous != nullptr ? std::max (0, previous->m_meter.m_barClocks - 1) : 0;
    }
    CTrkBar* trkBar = m_import.TrkBar (measure);
    CBar* bar = score.GetBar (measure);
    if (trkBar == nullptr || bar == nullptr)
        return false;
    trkBar->LinkChain();
    const int slot = bar->ClockToPos (clock, false);
    const double savedClock = m_import.m_insert.clock;
    m_import.m_insert.staff = request.staff;
    int oldClef = 0;
    int key = 0;
    CTrkBarKeys (*trkBar).GetClefAndKey (slot, std::min (request.staff, 2), oldClef, key, nullptr);
    CBarItem* item = trkBar->CreateItem (CLEF_OBJ, clock);
    if (item == nullptr)
        return false;
    auto& clef = static_cast<CClef&> (*item);
    clef.SetSlot (slot);
    clef.SetStaff (request.staff);
    clef.SetValue (request.clef);
    clef.SetScale (80);
    clef.m_scalePos = ClefInfo (request.clef).refPos;
    // The walks that went through this measure no longer hold.
    m_import.m_clefRuns.clear();
    m_import.m_insert.clock = savedClock;
    CTrkBarKeys (*trkBar).ApplyClefChange (slot, request.staff, oldClef);
    score.RecalcBars();
    return true;
}
