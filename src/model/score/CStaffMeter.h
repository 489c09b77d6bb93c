#pragma once

// Time signatures and tablature tuning labels drawn, measured and placed
// through the staff they stand on (view units, through gArtist). It keeps
// nothing of its own; the staff's methods of the same names call it.

#include <juce_core/juce_core.h>

struct CStaff;
struct CTrack;
struct TMeter;

// Where a measure's meter stands on a staff: a vertical offset, a top and a
// bottom gap (each in units of 4 page units before the staff's scaling),
// and the middle x of the meter as last drawn (view units).
struct TBarMeter
{
    int vOffset = 0;
    int topGap = 0;
    int bottomGap = 0;
    int middleX = 0;
};

class CStaffMeter
{
public:
    explicit CStaffMeter (CStaff& staff) : m_staff (staff) {}

    // Draws a meter at x on a row; returns its width and stores its middle
    // x in the record (when given).
    int DrawMeter (int x, int row, const TMeter& meter, TBarMeter* record);
    // The meter's height for the layout.
    int MeasureMeter (const TMeter& meter);
    // The y above or below the meter of the track's last staff.
    int GetMeterLabelY (const TBarMeter& record, bool above);
    // The tuning label of a tablature staff: the strings' numbers in one or
    // two columns, "=" and the open strings' note names.
    void DrawTabLabel (const CTrack& track);

    // A composite meter string ("3+2") drawn glyph by glyph from x at y, its
    // plus signs at plusY (-1: left blank); returns the end x.
    static int DrawMeterDigits (int x, int y, const juce::String& text, int plusY);
    // The width DrawMeterDigits takes.
    static int MeasureMeterDigits (const juce::String& text);

private:
    // Two numbers over each other, the narrower centred (music digits, or
    // strings in a text font); returns the width.
    int DrawFraction (int x, int topY, int bottomY, int top, int bottom, bool text);
    // Two strings over each other, the shorter centred, the upper one's plus
    // signs at plusY (music digits); returns the width.
    int DrawStacked (int x, int topY, int bottomY, const juce::String& upper, const juce::String& lower, int plusY,
                     bool text);
    // A parenthesis glyph at the middle line; returns its width.
    int DrawParen (int x, int row, bool left);

    CStaff& m_staff;
};
