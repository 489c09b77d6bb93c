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

    // Fits the system to the page's text width from its indent, stacks its
    // staves and spreads its measures. Nothing in the linear view.
    void Relayout();
    // The opening widths: clefWidth, keyWidth, meterWidth, startGap and
    // startOffset, scaled by maxSpacing as a percentage.
    void ResetSpacing();
    // Spreads the room behind the opening over the measures in proportion to
    // their needed widths (evenly in the even bars-per-system mode); hidden
    // measures take 16 where they stand, trailing hidden ones 1 each at the
    // right end. An even-mode system without measures keeps its widths.
    void JustifyBars();
    // Every measure's userWidth from its beat chart (rebuilt first when
    // asked), then JustifyBars; false when a beat chart cannot be built.
    bool ResetBarWidths (bool update, bool rebuild);
    // The stored measure count, or the shown measures counted from firstBar.
    int GetNumBars (bool stored) const;
    // The courtesy room the next system's first measure asks at the end of
    // this one; 0 for the score's last system.
    int GetNextCourtesyWidth() const;
    // The name and bracket column (group names, track names, brackets) and
    // the indent it gives, then Relayout.
    void UpdateLayout();

    // The view rectangle of bracket slot k of staff s; empty when the
    // bracket has nothing to draw (no shown staff in its range, or one
    // shown staff while it spans more).
    CRect GetBracketRect (int s, int k) const;

    // --- Geometry in view units ---
    int GetLeft() const;
    int GetStartX() const;
    int GetKeyX() const;
    int GetMeterX() const;
    int GetRight() const;
    // The names' anchor: kind 2 measures from the bracket column, others
    // from nameOffset.
    int GetNameX (int kind) const;
    int GetTop() const;
    int GetBottom() const;
    int GetHeight() const { return GetBottom() - GetTop(); }
    int GetStackHeight() const;
    CRect GetBounds() const;
    // A length of the system in view units (score units × zoom / 16).
    int ToViewUnits (int length) const;
    // The size of the music font at the system's spacing.
    int GetMusicFontSize() const;

    // The index of the first shown measure whose right edge lies right of x,
    // else the system's last measure.
    int HitBar (int x) const;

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
    // The size of the track-name font in view units.
    float GetNameFontSize (int size) const;
    // A width in view units as score units through the system's page.
    int ViewToScore (int width) const;
    // The widest group name in score units (with its negative offset); 0
    // when no group name shows on this system.
    int MeasureGroupNames (bool& measured);
    // The bracket column from the brackets of every staff.
    void MeasureBrackets();
    // The widest track name in score units.
    int MeasureTrackNames();
    // Whether a group name covers the staff on this system.
    bool IsInNamedGroup (int staff) const;

    CLine& m_line;
};
