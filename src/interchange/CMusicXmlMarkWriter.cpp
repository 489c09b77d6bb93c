/*
 * Turns the marks stored on a note into children of its MusicXML notations. WriteNoteMarks walks
 * the mark table for one head's element, sends each code by its range to WriteOrnament or
 * WriteArticulation, and afterwards moves the accidental marks to where the schema wants them.
 * Both writers create their containers only once a code has proved to have an element, so a code
 * without one leaves no empty notations behind. Nothing is kept between calls: the results go into
 * the element passed in, and a chord needs one call per head.
 */
#include "interchange/CMusicXmlMarkWriter.h"

#include "interchange/CMusicXmlExport.h"
#include "interchange/MusicXmlArticulations.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
    // Position and side attributes every mark element carries.
    void SetMarkPlacement (juce::XmlElement& element, const TNoteMark& mark, bool withLong)
    {
        element.setAttribute ("default-x", CMusicXmlExport::LengthToTenths (mark.m_hOffset, true));
        element.setAttribute ("default-y", CMusicXmlExport::LengthToTenths (mark.m_vOffset, true));
        if (withLong)
            element.setAttribute ("long", "yes");
        element.setAttribute ("placement", (mark.m_flags & TNoteMark::DRAW_ABOVE) != 0 ? "above" : "below");
    }
}

// The note's marks: ornaments and articulations on the first head, the
// arpeggio on every head.
int CMusicXmlMarkWriter::WriteNoteMarks (juce::XmlElement& noteElement, CBarItem& item, int head)
{
    const auto& note = static_cast<const CRawHead&> (item);
    for (int n = 0; n < note.GetNumMarks(); ++n)
    {
        const TNoteMark* mark = note.GetMark (n);
        // A deleted mark keeps its entry in the table and is known only by its flag, so the index
        // still counts it.
        if (mark == nullptr || (mark->m_flags & TNoteMark::DELETED) != 0)
            continue;
        const int c = mark->m_code;
        if (head > 0)
        {
            // Each head of a chord reads the same mark table; without this branch a chord of three
            // heads would carry its trill three times.
            if (c == TNoteMark::CODE_ARPEGGIO)
                WriteArticulation (noteElement, mark);
            continue;
        }
        if (c < 16 || (c >= 32 && c <= 35))
            WriteOrnament (noteElement, mark);
        else if ((c >= 16 && c <= 31) || (c >= 36 && c <= 69) || c == 140 || c == 141 || c == 144 || c == 145)
            WriteArticulation (noteElement, mark);
    }
    // The schema lists "accidental-mark" after the other ornaments; with no
    // other ornament it stands in the notations themselves.
    if (auto* notations = FindChildNamed (noteElement, "notations"))
        if (auto* ornaments = FindChildNamed (*notations, "ornaments"))
        {
            // The marks are gathered first, because taking a child out while the iterator stands
            // on it would break the walk.
            std::vector<juce::XmlElement*> marks;
            for (auto* child : ornaments->getChildWithTagNameIterator ("accidental-mark"))
                marks.push_back (child);
            // Passing false detaches a child without deleting it, so the pointers stay valid until
            // a new parent takes them over below.
            for (auto* child : marks)
                ornaments->removeChildElement (child, false);
            // This is asked only after the marks are out: a flat and a trill become trill, flat
            // inside the ornaments, while a flat alone goes to the notations and the emptied
            // ornaments are deleted.
            const bool alone = ornaments->getNumChildElements() == 0;
            for (auto* child : marks)
                (alone ? notations : ornaments)->addChildElement (child);
            if (alone)
                notations->removeChildElement (ornaments, true);
        }
    return 0;
}

// One ornament of the mark table into the note's ornaments.
int CMusicXmlMarkWriter::WriteOrnament (juce::XmlElement& noteElement, const void* markRecord)
{
    const auto& mark = *static_cast<const TNoteMark*> (markRecord);
    const int c = mark.m_code;
    const char* tag = nullptr;
    juce::String text;
    bool withLong = false;
    switch (c)
    {
        // "trill-mark" is the schema's name of the trill.
        case 0:
        case 1: tag = "trill-mark"; break;
        case 3: tag = "inverted-mordent"; break;
        case 4: tag = "mordent"; break;
        case 5: tag = "inverted-mordent"; withLong = true; break;
        case 6: tag = "turn"; break;
        case 13: tag = "accidental-mark"; text = "flat"; break;
        case 14: tag = "accidental-mark"; text = "sharp"; break;
        // The mark table draws code 15 as a natural sign.
        case 15: tag = "accidental-mark"; text = "natural"; break;
        case 32:
        case 33:
        case 34:
        // The text is the number of tremolo strokes, 1 to 4: code 34 gives 34 - 31 = 3.
        case 35: tag = "tremolo"; text = juce::String (c - 31); break;
        default: return 0;
    }
    auto* ornaments = GetOrCreateChild (*GetOrCreateChild (noteElement, "notations"), "ornaments");
    auto* element = ornaments->createNewChildElement (tag);
    SetMarkPlacement (*element, mark, withLong);
    if (text.isNotEmpty())
        element->addTextElement (text);
    return 0;
}

// One articulation, or the arpeggio, into the note's notations.
int CMusicXmlMarkWriter::WriteArticulation (juce::XmlElement& noteElement, const void* markRecord)
{
    const auto& mark = *static_cast<const TNoteMark*> (markRecord);
    const int c = mark.m_code;
    // The arpeggio is handled before the table lookup because its element stands directly in the
    // notations, not among the articulations.
    if (c == TNoteMark::CODE_ARPEGGIO)
    {
        auto* arpeggio = GetOrCreateChild (noteElement, "notations")->createNewChildElement ("arpeggiate");
        arpeggio->setAttribute ("default-x", CMusicXmlExport::LengthToTenths (mark.m_hOffset, true));
        // The kind takes two bits of the flags; 0 and 3 name no direction, so the attribute is
        // left out.
        const int kind = (mark.m_flags >> TNoteMark::KIND_SHIFT) & 3;
        if (kind == 1)
            arpeggio->setAttribute ("direction", "down");
        else if (kind == 2)
            arpeggio->setAttribute ("direction", "up");
        return 0;
    }
    const MusicXmlArticulations::TEntry* entry = MusicXmlArticulations::ForCode (c);
    if (entry == nullptr)
        return 0;
    auto* articulations = GetOrCreateChild (*GetOrCreateChild (noteElement, "notations"), "articulations");
    SetMarkPlacement (*articulations->createNewChildElement (entry->tag), mark, false);
    // One code can stand for two signs: the staccato becomes a second element with the same
    // offsets and side as the first.
    if (entry->withStaccato)
        SetMarkPlacement (*articulations->createNewChildElement ("staccato"), mark, false);
    return 0;
}
