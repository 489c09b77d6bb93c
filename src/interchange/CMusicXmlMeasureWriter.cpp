/*
 * Writes one track of the score as a MusicXML part, bar by bar. WritePart sets the track and
 * clears what the previous part left in the shared export context, then WriteMeasure points the
 * context at each bar in turn and calls the specialised writers, which find their bar, staff and
 * track there. The order of these calls largely decides the order of the elements in a measure.
 * WriteAttributes compares each bar with the key, clefs and meter remembered in the context and
 * writes just the differences; the first bar writes them all, so values left from another part do
 * no harm.
 */
#include "interchange/CMusicXmlMeasureWriter.h"

#include "interchange/CMusicXmlBarlineWriter.h"
#include "interchange/CMusicXmlDirectionWriter.h"
#include "interchange/CMusicXmlExport.h"
#include "interchange/CMusicXmlNoteWriter.h"
#include "interchange/CMusicXmlVoiceWriter.h"
#include "interchange/MusicXmlTimeSignature.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CBarNumber.h"
#include "notation/CKeySig.h"
#include "notation/CTrkBarKeys.h"
#include "render/MusicNameTables.h"

#include <algorithm>
#include <cstring>

namespace
{
    // The fifths of a key code: flats 1-7 negative, sharps 8-14 positive.
    int KeyToFifths (int key)
    {
        if (key >= 1 && key <= 7)
            return -key;
        if (key >= 8 && key <= 14)
            return key - 7;
        // Code 0 and codes outside 1 to 14 count as no accidentals. Code 3 gives -3 and code 10
        // gives 3.
        return 0;
    }

    // Whether two meters differ in what the time element or its symbol shows.
    bool MetersDiffer (const TMeter& a, const TMeter& b)
    {
        // The symbols are compared besides the numbers, since 4/4 and common time can carry the
        // same numbers and still print differently.
        return a.m_topNum != b.m_topNum || a.m_botNum != b.m_botNum || a.IsCommonTime() != b.IsCommonTime()
            || a.IsCutTime() != b.IsCutTime() || std::memcmp (a.m_compTop, b.m_compTop, sizeof (a.m_compTop)) != 0
            || std::memcmp (a.m_compBot, b.m_compBot, sizeof (a.m_compBot)) != 0;
    }
}

// A writer of parts and measures for the context.
CMusicXmlMeasureWriter::CMusicXmlMeasureWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// The part of the track at the part index: every bar of the score.
int CMusicXmlMeasureWriter::WritePart (juce::XmlElement& root)
{
    // The caller must have set the part index in the context; the track, the part's id and the
    // staff lookups all follow from it.
    m_context.m_pTrack = m_context.m_pScore->GetTrack (m_context.m_partIndex);
    auto* part = root.createNewChildElement ("part");
    part->setAttribute ("id", "P" + juce::String (m_context.m_partIndex + 1));
    // An ending, beam or octave shift still open at the end of one part must not run on into the
    // next; WriteNote, for one, subtracts the octave shift from each pitch it writes.
    m_context.m_pOpenEnding = nullptr;
    m_context.m_pCurBeam = nullptr;
    m_context.m_pCurGraceBeam = nullptr;
    std::fill (std::begin (m_context.m_octaveShift), std::end (m_context.m_octaveShift), 0);
    // The counter lives in the context rather than in a local, because WriteMeasure and the
    // writers it calls read the bar index there.
    for (m_context.m_measureIndex = 0; m_context.m_measureIndex < m_context.m_pScore->GetNumBars(); ++m_context.m_measureIndex)
        WriteMeasure (*part);
    return 0;
}

// One measure of the current part.
int CMusicXmlMeasureWriter::WriteMeasure (juce::XmlElement& part)
{
    CScore& score = *m_context.m_pScore;
    const int index = m_context.m_measureIndex;
    CBar& bar = *score.GetBar (index);
    m_context.m_pBar = &bar;
    m_context.m_pTrkBar = score.GetTrkBar (m_context.m_partIndex, index);
    // A bar that stands on no line leaves system and staff null; its text directions and print
    // element are then left out and the rest is still written.
    m_context.m_pSystem = bar.GetLine();
    m_context.m_pStaff = m_context.m_pSystem != nullptr ? m_context.m_pSystem->GetStaff (m_context.m_partIndex) : nullptr;
    CMusicXmlBarlineWriter barlines (m_context);
    CMusicXmlDirectionWriter directions (m_context);

    auto* measure = part.createNewChildElement ("measure");
    measure->setAttribute ("number", index + 1);
    if (bar.IsPickup())
        measure->setAttribute ("implicit", "yes");
    barlines.WriteMeasureStart (*measure);
    measure->setAttribute ("width", CMusicXmlExport::LengthToTenths (bar.m_width, true));

    // Texts belong to the bar, not to a track, so a single part writes them, the one at the
    // system's first staff; otherwise they would be repeated in each part.
    if (m_context.m_pSystem != nullptr && m_context.m_pSystem->GetFirstStaff() == m_context.m_partIndex)
    {
        CBarItem* cursor = nullptr;
        while (bar.FindItemAt (cursor, ANY_ITEM_TYPE))
            if (cursor->GetType() == TEXT_OBJ || cursor->GetType() == PAGETEXT_OBJ)
                directions.WriteTextDirection (*measure, *cursor);
    }

    const bool lastBar = index == score.GetNumBars() - 1;
    int endCode = bar.GetRightType();
    // The score's setting closes the piece only when the last bar has no barline type of its own;
    // an explicit type, such as a repeat, wins.
    if (endCode == 0 && lastBar && score.m_settings.doubleBarAtEnd)
        endCode = 4;
    if (m_context.m_partIndex == 0)
        barlines.WriteEndBarStyle (*measure, endCode, lastBar);

    if (m_context.m_pSystem != nullptr && m_context.m_pSystem->m_firstBar == index)
        WritePrint (*measure);
    // This has to come before the voices: it stores the clefs in the context, and WriteNote and
    // WriteRest spell their pitches from them.
    WriteAttributes (*measure);
    // Unlike the end bar style above, a repeat goes into each part, not just the first.
    if (endCode == 3 || endCode == 10)
        barlines.WriteRepeatBarline (*measure, false);
    if (m_context.m_partIndex == 0)
    {
        CBarItem* cursor = nullptr;
        while (bar.FindItemAt (cursor, TEMPO_OBJ))
            directions.WriteMetronome (*measure, *cursor);
    }
    CMusicXmlVoiceWriter (m_context).WriteVoices (*measure);
    if (m_context.m_partIndex == 0)
        barlines.WriteJumpDirections (*measure);
    // This comes last, when the voices and jumps have added their elements to the measure.
    barlines.OrderBarlines (*measure);
    return 0;
}

// The print element of a bar that starts a system.
void CMusicXmlMeasureWriter::WritePrint (juce::XmlElement& measure)
{
    CScore& score = *m_context.m_pScore;
    CLine& system = *m_context.m_pSystem;
    CBar& bar = *m_context.m_pBar;
    const CTrack& track = *m_context.m_pTrack;
    CStaff* staff = m_context.m_pStaff;
    const int lineIndex = bar.m_lineIndex;
    const CLine* previous = lineIndex > 0 ? score.GetLine (lineIndex - 1) : nullptr;
    // The very first line has no predecessor and so counts as the first of its page; it gets a
    // page number, but no "new-page", as there is no page before it to break from.
    const bool firstOfPage = previous == nullptr || previous->m_pageNumber != system.m_pageNumber;
    auto* print = measure.createNewChildElement ("print");
    if (firstOfPage)
    {
        if (lineIndex > 0)
            print->setAttribute ("new-page", "yes");
        // Page numbers are stored from 0 and written from 1.
        print->setAttribute ("page-number", system.m_pageNumber + 1);
    }
    else
        print->setAttribute ("new-system", "yes");

    auto* layout = print->createNewChildElement ("system-layout");
    auto* margins = layout->createNewChildElement ("system-margins");
    AddTextChild (*margins, "left-margin", CMusicXmlExport::LengthToTenths (system.m_xPos - 100, true));
    AddTextChild (*margins, "right-margin", CMusicXmlExport::LengthToTenths (system.m_endHOffset, true));
    // Only the first part places the system. Below another system 400 is taken off the offset, so
    // 900 becomes 500, while the first system of a page keeps its full offset.
    if (m_context.m_partIndex == 0)
        AddTextChild (*layout, "top-system-distance",
                      CMusicXmlExport::LengthToTenths (system.m_vOffset - (firstOfPage ? 0 : 400), true));
    else if (staff != nullptr)
    {
        for (int n = 0; n < track.GetNumStaves(); ++n)
        {
            // The first staff takes the part's own offset, the further staves their distance
            // within the part.
            int distance = n == 0 ? staff->m_vOffset : staff->GetDistance (n);
            // A vertical scale of 0 means unscaled; multiplying by it would collapse the
            // distances. With a scale of 0.5 a distance of 300 becomes 150.
            if (system.m_vScale != 0.0f)
                distance = static_cast<int> (static_cast<float> (distance) * system.m_vScale);
            auto* staffLayout = print->createNewChildElement ("staff-layout");
            staffLayout->setAttribute ("number", n + 1);
            AddTextChild (*staffLayout, "staff-distance", CMusicXmlExport::LengthToTenths (distance, true));
        }
    }

    const CBarItem* number = bar.GetBarNumberItem (true);
    if (number != nullptr && staff != nullptr && staff->IsVisible()
        && (track.m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS) != 0)
    {
        const auto& barNumber = static_cast<const CBarNumber&> (*number);
        // MusicXML numbers per "measure", per "system" or not at all: the
        // page mode is written as "measure".
        const char* mode = nullptr;
        switch (barNumber.m_kind)
        {
            case 0: mode = "measure"; break;
            case 1: mode = "system"; break;
            case 2: mode = "measure"; break;
            default: break;
        }
        if (mode != nullptr)
        {
            auto* numbering = AddTextChild (*print, "measure-numbering", mode);
            // The bar number's own offset and the bar's are added, and only a positive sum asks
            // for a place below the staff.
            if (barNumber.m_vOffset + bar.m_barNumberVOffset > 0)
                numbering->setAttribute ("default-y", -60);
        }
    }
}

// Divisions, key, time, staves, clefs and staff details where they are new.
int CMusicXmlMeasureWriter::WriteAttributes (juce::XmlElement& measure)
{
    juce::XmlElement* attributes = nullptr;
    // The element is created at the first request and reused after that, so a bar with nothing new
    // gets no "attributes" at all. The requests below follow the schema's order of children:
    // divisions, key, time, staves, clefs, staff details.
    auto need = [&]() -> juce::XmlElement&
    {
        if (attributes == nullptr)
            attributes = measure.createNewChildElement ("attributes");
        return *attributes;
    };
    const CTrack& track = *m_context.m_pTrack;
    CTrkBar& trkBar = *m_context.m_pTrkBar;
    const bool first = m_context.m_measureIndex == 0;
    if (first)
        AddTextChild (need(), "divisions", juce::String (CMusicXmlExport::DIVISIONS));

    CTrkBarKeys keys (trkBar);
    int clef = 0;
    int key = 0;
    CBarItem* keySig = nullptr;
    keys.GetClefAndKey (0, 0, clef, key, &keySig);
    // A key signature at the measure's first clock opens the measure on
    // whatever slot the beat chart gave it.
    CBarItem* cursor = nullptr;
    // Courtesy signatures only announce a later key and are passed over. The loop does not stop at
    // a match, so of several signatures at clock 0 the last one counts.
    while (trkBar.GetNextItemOfType (cursor, KEYSIG_OBJ, { -1, -1 }))
        if (cursor->GetClock() == 0 && (static_cast<const CKeySig&> (*cursor).m_flags2 & CKeySig::COURTESY) == 0)
        {
            keySig = cursor;
            key = std::clamp (static_cast<int> (static_cast<const CKeySig&> (*cursor).m_key), 0, 14);
        }
    if (first || key != m_context.m_key[0])
    {
        auto* keyElement = need().createNewChildElement ("key");
        if (keySig != nullptr)
        {
            const auto& signature = static_cast<const CKeySig&> (*keySig);
            // The cancel element states the fifths of the key being left, and the schema wants it
            // ahead of the new "fifths".
            if (signature.GetCancelType() != 0)
            {
                auto* cancel = AddTextChild (*keyElement, "cancel", juce::String (KeyToFifths (signature.m_prevKey)));
                if ((signature.m_flags2 & CKeySig::BEFORE_BAR) != 0)
                    cancel->setAttribute ("location", "before-barline");
            }
        }
        AddTextChild (*keyElement, "fifths", juce::String (KeyToFifths (key)));
        // The key code holds only the number of flats or sharps, so the mode is a fixed value.
        AddTextChild (*keyElement, "mode", "major");
    }

    const TMeter& meter = m_context.m_pBar->m_meter;
    if (first || MetersDiffer (meter, m_context.m_lastMeter))
    {
        auto* time = need().createNewChildElement ("time");
        WriteTimeNumbers (*time, meter);
        // A meter the page does not show (a measure fitted to its content)
        // is read back as one.
        if (! meter.IsShowMain() && ! meter.IsShowComp())
            time->setAttribute ("print-object", "no");
    }
    m_context.m_lastMeter = meter;

    // At most three staves of a track are described here, which also bounds the indexes into the
    // context's key and clef arrays below.
    const int staves = std::min (track.GetNumStaves(), 3);
    // The count is added only when divisions, key or time have already opened the element; a bar
    // where just a clef changes does not repeat it.
    if (staves > 1 && attributes != nullptr)
        AddTextChild (*attributes, "staves", juce::String (staves));

    const bool tablature = track.m_trackType == CTrack::TYPE_TABLATURE;
    for (int n = 0; n < staves; ++n)
    {
        int staffKey = 0;
        // Only the clef is used from this call: staffKey is dropped, and the key found for the
        // first staff is stored for all staves below.
        keys.GetClefAndKey (0, n, clef, staffKey, nullptr);
        if (first || clef != m_context.m_clef[n])
        {
            // The clamp keeps an unexpected clef code inside the 14 rows used here, codes 0 to 13.
            const TXmlClefSign& row = gXmlClefs[static_cast<std::size_t> (std::clamp (clef, 0, 13))];
            auto* clefElement = need().createNewChildElement ("clef");
            if (staves > 1)
                clefElement->setAttribute ("number", n + 1);
            // The schema spells the tablature sign "TAB".
            AddTextChild (*clefElement, "sign", clef == 13 ? juce::String ("TAB") : juce::String (row.sign));
            AddTextChild (*clefElement, "line", juce::String (row.line));
            if (row.octaveChange != 0)
                AddTextChild (*clefElement, "clef-octave-change", juce::String (row.octaveChange));
        }
        if (tablature && first)
        {
            auto* details = GetOrCreateChild (need(), "staff-details");
            const int strings = std::clamp (static_cast<int> (track.m_numStrings), 0, CTrack::MAX_STRINGS);
            AddTextChild (*details, "staff-lines", juce::String (strings));
            for (int line = 1; line <= strings; ++line)
            {
                const TPitchParts parts = CMusicXmlNoteWriter::SpellTablaturePitch (track.m_tunings[strings - line] + track.m_capo);
                auto* tuning = details->createNewChildElement ("staff-tuning");
                tuning->setAttribute ("line", line);
                AddTextChild (*tuning, "tuning-step", parts.letter);
                if (parts.alteration != 0)
                    AddTextChild (*tuning, "tuning-alter", juce::String (parts.alteration));
                AddTextChild (*tuning, "tuning-octave", juce::String (parts.octave));
            }
        }
        // Stored for each bar, changed or not, as the state the next bar is compared with.
        m_context.m_key[n] = key;
        m_context.m_clef[n] = clef;
    }
    if (! tablature && first)
        for (int n = 0; n < staves; ++n)
        {
            auto* details = need().createNewChildElement ("staff-details");
            details->setAttribute ("number", n + 1);
            // The size is written as a percentage with 24 as full size, and adding 11 rounds the
            // integer division to the nearest: 24 gives 100, 18 gives 75 and 23 gives 96.
            AddTextChild (*details, "staff-size", juce::String ((track.m_staffSize * 100 + 11) / 24));
        }
    return 0;
}
