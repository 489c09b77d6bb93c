#pragma once

#include "interchange/CMusicXmlImport.h"
#include "notation/TPlacement.h"

struct CBarItem;
struct CTrkBar;

// The notes of a part as the MusicXML import reads them: a "note" element
// into a note record (pitch, value, voice, staff, marks, the flags of its
// spanners), the rest, note or chord head it becomes in the track-bar, and
// the spanners that end on it. Ties, slurs, tuplets, beams and lyrics are
// read by their own helpers, which the note's children are handed to. It
// works on the import's state and keeps nothing of its own.
class CMusicXmlNotes
{
public:
    explicit CMusicXmlNotes (CMusicXmlImport& import) : m_import (import) {}

    // A "note": its children into a note record, the item, then the
    // measure's clock moves on. 0, or 2 when an item could not be made.
    int ReadNote (const juce::XmlElement& element);
    // The rest or note item of a note record; false when it could not be made.
    bool AddNoteOrRest (TXmlNote& note);
    // The marks of "articulations" and "ornaments" into the note record.
    void ReadNoteMarks (TXmlNote& note, const juce::XmlElement& element) const;

private:
    // A type beyond the value table: its nearest value and ratio.
    static void ReadBeyondTableType (TXmlNote& note, const juce::String& text);
    // That ratio folded into the note's tuplet ratio and the clocks' ratio.
    static void ScaleBeyondTable (TXmlNote& note, int& actual, int& normal);
    // Value index and dots of a note whose type the table lacks, from its duration.
    void ValueOfDuration (TXmlNote& note) const;
    // A note of a voice crossing to another staff joins the voice's run.
    void PlaceOnVoiceStaff (TXmlNote& note);
    // One child of "note" (not "notations").
    void ReadNoteChild (TXmlNote& note, const juce::XmlElement& child, const juce::XmlElement& element);
    // The children of "notations".
    void ReadNotations (TXmlNote& note, const juce::XmlElement& element);
    // A rest item of the note; false when it could not be made.
    bool AddRest (TXmlNote& note, int clef);
    // A note item, or a head added to the chord's note; the note or null.
    CBarItem* AddNoteHead (TXmlNote& note, int clef);
    // A main note moved behind the grace notes of its voice at its clock; where it lies.
    CBarItem* MoveBehindGraceNotes (CTrkBar& trkBar, CBarItem* note, int voice);
    // The marks of a one-headed note.
    void AddNoteMarks (CBarItem* note, const TXmlNote& xml);
    // The spanners that end on the note just made; false when a beam, tie
    // or glissando could not be made.
    bool CompleteSpanners (const TXmlNote& note);
    // What a rest and a note item of the note are placed by alike, at a
    // staff position (-128..127).
    TPlacement NotePlacement (const TXmlNote& note, int staffPos) const;

    CMusicXmlImport& m_import;
};
