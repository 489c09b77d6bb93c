#pragma once

#include <juce_core/juce_core.h>

class CMusicXmlExport;
struct CBarItem;
struct CHairpin;
struct CTempo;
struct CTrkBar;

// The directions of a measure: tempo marks (words, metronome, sound tempo),
// texts as words or rehearsal marks, expressions, dynamics with their
// sound, harp pedal diagrams, pedal signs and pedal lines with their
// changes, octave shifts and hairpins (a words hairpin as its words and
// dashes). Places are given in tenths from the
// staff (through its scale) and from the writer's place in the measure.
// The stops of pedal lines, hairpins and octave shifts are kept in the
// context and written when the voice writer passes them.
class CMusicXmlDirectionWriter
{
public:
    explicit CMusicXmlDirectionWriter (CMusicXmlExport& context);

    int WriteMetronome (juce::XmlElement& measure, CBarItem& tempo);
    void WriteTempoWords (juce::XmlElement& direction, const CTempo& tempo, const juce::String& text);
    int WriteTextDirection (juce::XmlElement& measure, CBarItem& text);
    int WriteExpressionWords (juce::XmlElement& measure, CBarItem& expression);
    int WriteDynamics (juce::XmlElement& measure, CBarItem& dynamic);
    int WriteHarpPedals (juce::XmlElement& measure, CBarItem& harpPedal);
    int WritePedalSymbol (juce::XmlElement& measure, CBarItem& symbol);
    int WriteOctaveShift (juce::XmlElement& measure, CBarItem& ottava);
    int WritePedal (juce::XmlElement& measure, CBarItem* pedal, int index);
    int WriteWedge (juce::XmlElement& measure, CBarItem& hairpin, bool start, int endClock);
    void CloseWedgesAndPedals (juce::XmlElement& measure, int staff, int voice, bool afterWalk);
    // The dashes stops of a staff and voice that the writer has reached (all
    // of this measure and before once the voice is walked).
    void CloseDashes (juce::XmlElement& measure, int staff, int voice, bool afterWalk);
    void CloseOctaveShifts (juce::XmlElement& measure, int staff);
    void CloseOctaveShiftsBefore (juce::XmlElement& measure, const CBarItem& note, int staff);

private:
    int VerticalToTenths (int amount) const;
    int RelativeX (const CBarItem& item, int hOffset) const;
    int LineDistance() const;
    int StaffTop (int staff) const;
    // Whether a dynamic or hairpin is drawn above its row: its offset
    // (vertical offset, part offset and collision push) taken from the
    // row's dynamics line, in hundredths of a space from the middle line,
    // is above that line.
    bool DrawnAboveRow (int row, int offset) const;
    int ClockOfSlot (CTrkBar& trkBar, int staff, int voice, int slot) const;
    int EndMeasure (int endBar) const;
    int ClockInMeasure (const CBarItem& item, int measure, int slot) const;
    void RegisterWedgeStop (CBarItem& hairpin, int endMeasure, int endClock, bool twoWay);
    void WriteWordsHairpin (juce::XmlElement& measure, CHairpin& hairpin, bool above, int defaultY);
    bool DashesPassANote (const CHairpin& hairpin) const;
    void OpenDashes (juce::XmlElement& direction, CBarItem& item, int endBar, int endSlot);
    juce::XmlElement& WriteOctaveStop (juce::XmlElement& measure, int staff);

    CMusicXmlExport& m_context;
};
