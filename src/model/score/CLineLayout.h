#pragma once

// The horizontal layout of a CLine (a system) and its geometry on the page:
// the opening widths (clef, key signature, meter), the distribution of the
// system's width over its measures, the name and bracket column left of the
// staves, the rectangles of the brackets, and the edges and heights of the
// system in view units. It keeps nothing of its own; the system's methods
// of the same names call it.
//
// Units: the system's fields are score units (1/1200 inch at the page
// scale); the geometry answers are view units of the page the system lies
// on (gCurPage, which LinkChain sets).

#include "render/CRect.h"

#include <juce_core/juce_core.h>

class CScore;
struct CBar;
struct CLine;
struct CPage;
struct CStaff;

class CLineLayout
{
public:
    explicit CLineLayout (CLine& line) : m_line (line) {}

    // The operations of the same names of CLine (see there).
    void Relayout();
    void ResetSpacing();
    void JustifyBars();
    bool ResetBarWidths (bool update, bool rebuild);
    int GetNumBars (bool stored) const;
    int GetNextCourtesyWidth() const;
    void UpdateLayout();
    CRect GetBracketRect (int s, int k) const;
    int GetLeft() const;
    int GetStartX() const;
    int GetKeyX() const;
    int GetMeterX() const;
    int GetKeyEndX() const;
    int GetOpeningEndX() const;
    int GetRight() const;
    int GetNameX (int kind) const;
    int GetTop() const;
    int GetBottom() const;
    int GetStackHeight() const;
    CRect GetBounds() const;
    int GetMusicFontSize() const;
    int HitBar (int x) const;
    bool FindGroupName (int staff, int& index) const;
    // A length of the system in view units through its page (ScaleSixteenths).
    int ToViewUnits (int length) const;

    // The text a staff shows as its name on this system (the name on the
    // first system, the abbreviation later), before any cutting; empty when
    // the track shows none.
    juce::String GetStaffNameText (int staff) const;

private:
    // The page the system lies on, or null.
    CPage* GetPage() const;
    // The page's left margin in view units (mirrored on odd pages).
    int GetPageMargin() const;
    // The measures of the system, clamped to the score.
    void GetBarRange (int& first, int& end) const;
    // Whether the even bars-per-system mode spreads the measures.
    bool IsEvenMode() const;
    // A width in view units as score units through the system's page.
    int ViewToScore (int width) const;
    // A text's width in score units, measured in the font set (at the
    // printed size of the names).
    int NameWidth (const juce::String& text) const;
    // The widest group name in score units (with its negative offset); 0
    // when no group name shows on this system.
    int MeasureGroupNames (bool& measured);
    // The bracket column from the brackets of every staff.
    void MeasureBrackets();
    // The widest track name in score units.
    int MeasureTrackNames();

    CLine& m_line;
};
