/*
 * Paints a preview of the note or rest held in gToolState, at the score position held in
 * m_context. Each paint resolves that position again, then sets the music font and colour on the
 * shared gArtist before the glyph helpers run, because they measure and draw with whatever font is
 * in force. DrawNoteGlyph also leaves its measured head width in a file-wide variable for
 * GetNoteheadWidth.
 */
#include "app/CCursorComponent.h"

#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/NoteGlyphTable.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "model/score/TChainView.h"
#include "render/FontTable.h"

#include <cmath>

namespace
{
    // The music font glyphs the cursor draws beside the tables.
    constexpr std::uint16_t GLYPH_DOUBLE_WHOLE_HEAD = 0xE0A0;
    constexpr std::uint16_t GLYPH_WHOLE_HEAD = 0xE0A2;
    constexpr std::uint16_t GLYPH_HALF_HEAD = 0xE0A3;
    constexpr std::uint16_t GLYPH_GRACE_SLASH = 0xE564;
    constexpr std::uint16_t GLYPH_FLAG_8TH_UP = 0xE240;
    constexpr std::uint16_t GLYPH_FLAG_8TH_DOWN = 0xE241;
    constexpr std::uint16_t GLYPH_FLAG_16TH_UP = 0xE242;
    constexpr std::uint16_t GLYPH_FLAG_16TH_DOWN = 0xE243;
    constexpr std::uint16_t GLYPH_FLAG_INTERNAL_UP = 0xE250;
    constexpr std::uint16_t GLYPH_FLAG_INTERNAL_DOWN = 0xE251;
    constexpr std::uint16_t GLYPH_PAREN_LEFT = 0xE26A;
    constexpr std::uint16_t GLYPH_PAREN_RIGHT = 0xE26B;
    constexpr std::uint16_t GLYPH_FLAT = 0xE260;
    constexpr std::uint16_t GLYPH_DOUBLE_FLAT = 0xE264;

    // Stays 0 until a first note is drawn; after a grace note it holds the reduced width, since
    // the measuring follows the font change.
    int gCursorHeadWidth = 0;

    // The head glyph of a value, for plain heads or a drum map shape.
    std::uint16_t CursorHeadGlyph (int value, int headType)
    {
        if (headType != 0)
        {
            // Values 0 to 2 ask for the other variant of the shape than the shorter values do; a
            // shape without a glyph falls through to the plain heads.
            const std::uint16_t shape = GetHeadShapeGlyph (headType, value <= 2);
            if (shape != 0)
                return shape;
        }

        if (value > 2)
            return GLYPH_BLACK_NOTEHEAD;
        if (value == 0)
            return GLYPH_DOUBLE_WHOLE_HEAD;
        return value == 1 ? GLYPH_WHOLE_HEAD : GLYPH_HALF_HEAD;
    }
}

// Disabled, deaf to clicks and translucent; the pane shows it.
CCursorComponent::CCursorComponent()
{
    m_context.m_point[0] = 0;
    m_context.m_point[1] = 0;
    m_mousePos = {};
    setEnabled (false);
    setMouseClickGrabsKeyboardFocus (false);
    setInterceptsMouseClicks (false, false);
    setAlpha (CURSOR_ALPHA);
    setVisible (false);
}

// The width the last note was measured with.
int CCursorComponent::GetNoteheadWidth()
{
    return gCursorHeadWidth;
}

// String lines only: an even position at or below the given one.
int CCursorComponent::EvenStaffPosition (int staffPos)
{
    // In C++ an odd negative number leaves remainder -1, hence the test against 0 and not 1.
    // Position 5 becomes 4, -3 becomes -4, and -4 stays.
    if (staffPos >= 0)
        return staffPos & ~1;
    return (staffPos % 2 != 0) ? staffPos - 1 : staffPos;
}

// Head, stem, slash and flags; a grace note is smaller and always stems up.
void CCursorComponent::DrawNoteGlyph (float x, int y, int value, int headType, bool grace, bool stemUp)
{
    CArtist& artist = *gArtist;

    // A grace note shrinks the music font in force, which comes back after.
    const TFontState font = artist.GetFontState();

    if (grace)
    {
        artist.SetMusicFont (font.m_height * GRACE_SCALE, font.m_style);
        stemUp = true;
    }

    // The black notehead's width is the unit for every value, even when another head is drawn, so
    // stems and flags scale with the font. m, two thirds of it, is the step between flags.
    const int w = artist.GetGlyphWidth (GLYPH_BLACK_NOTEHEAD);
    gCursorHeadWidth = w;
    const int m = 2 * w / 3;

    // A plain grace note is reduced to two forms: values 0 to 3 become 3, without a flag, and 4 to
    // 8 become 4, with one flag. Drum shapes keep their value.
    if (grace && headType == 0)
        value = value > 3 ? 4 : 3;

    const std::uint16_t head = CursorHeadGlyph (value, headType);
    const float thickness = gPrinting ? 2.0f : static_cast<float> (gChainView.zoom + 25) * 0.5f / 100.0f;

    if (stemUp)
        artist.DrawGlyphAligned (x + static_cast<float> (w), y, head, 2, 0.0f);
    else
        artist.DrawGlyphAligned (x, y, head, 1, 0.0f);

    if (value >= 2)
    {
        // Each value above 5 lengthens the stem by one flag step to make room for its extra flag.
        // With w = 12 and m = 8, value 7 adds 16, so an upward stem ends at y - 52.
        const int extra = value > 5 ? (value - 5) * m : 0;
        // An upward stem is moved left by its own thickness so that it ends flush with the head's
        // right edge.
        const float stemX = stemUp ? x + static_cast<float> (w) - thickness : x;
        const int tip = stemUp ? y - 3 * w - extra : y + 3 * w + extra;
        artist.DrawStem (stemX, y, tip, stemUp, thickness);

        if (grace)
        {
            const float slashX = x + static_cast<float> (w) * (value > 3 ? 0.3f : 0.2f);
            artist.DrawGlyph (slashX, static_cast<float> (y - w), GLYPH_GRACE_SLASH);
        }
    }

    if (value >= 4)
    {
        // Four and a half steps equal three head widths, apart from integer rounding, so the flag
        // sits at the stem's tip; the same extra is added below.
        const int flagY = stemUp ? y - (9 * m) / 2 : y + (9 * m) / 2;
        const float flagX = stemUp ? x + static_cast<float> (w) - thickness : x;
        const std::uint16_t flag = value == 4 ? (stemUp ? GLYPH_FLAG_8TH_UP : GLYPH_FLAG_8TH_DOWN)
                                              : (stemUp ? GLYPH_FLAG_16TH_UP : GLYPH_FLAG_16TH_DOWN);
        const int extra = value > 5 ? (value - 5) * m : 0;
        const int tipY = stemUp ? flagY - extra : flagY + extra;
        artist.DrawGlyphNudged (flagX, tipY, flag, false);

        // The 16th glyph already carries two flags, so value 8 adds three more, each one step back
        // from the tip towards the head.
        for (int i = 1; i <= value - 5; ++i)
        {
            const int at = stemUp ? tipY + i * m : tipY - i * m;
            artist.DrawGlyphNudged (flagX, at, stemUp ? GLYPH_FLAG_INTERNAL_UP : GLYPH_FLAG_INTERNAL_DOWN, false);
        }
    }

    // Without this, the accidental that paint draws next would shrink with the grace note.
    if (grace)
        artist.SetFontState (font);
}

// The pending accidental right-aligned at the note's left edge; in
// parentheses the pair is set around it, with room after "(" for flats.
void CCursorComponent::DrawAccidental (float noteX, int y, float fontSize)
{
    CArtist& artist = *gArtist;
    const std::uint16_t glyph = GetAccidentalGlyph (gToolState.GetPendingAccidental());

    if (glyph == 0)
        return;

    const float width = artist.GetGlyphWidthF (glyph);

    if ((gToolState.m_bCautionary & 1) == 0)
    {
        artist.DrawGlyph (noteX - width - 1.0f, static_cast<float> (y), glyph);
        return;
    }

    const float paren = artist.GetGlyphWidthF (GLYPH_PAREN_LEFT);
    const float room = (glyph == GLYPH_FLAT || glyph == GLYPH_DOUBLE_FLAT)
                           ? std::max (1.0f, artist.ScaleX (1.0f)) : 0.0f;
    // Taking both parentheses as equally wide, the closing one ends half a parenthesis width
    // before the note. With paren 4, width 6 and room 1, the group starts at noteX - 17, the
    // accidental at noteX - 12 and the ")" at noteX - 6.
    float left = noteX - 2.5f * paren - width - room;
    artist.DrawGlyph (left, static_cast<float> (y), GLYPH_PAREN_LEFT);
    left += paren + room;
    artist.DrawGlyph (left, static_cast<float> (y), glyph);
    artist.DrawGlyph (left + width, static_cast<float> (y), GLYPH_PAREN_RIGHT);
    juce::ignoreUnused (fontSize);
}

// Resolves the staff under the context, then the note or rest with its
// accidental, dots, tuplet number and ledger lines, in translucent grey.
void CCursorComponent::paint (juce::Graphics& g)
{
    CScore* score = gScore;

    if (gDragging || score == nullptr || score->GetNumTracks() == 0 || score->GetNumBars() == 0)
        return;

    if (! gToolState.IsPlainNoteEntry())
    {
        setVisible (false);
        return;
    }

    CTrack* track = m_context.GetTrack (*score);
    CLine* line = m_context.GetLine (*score);
    CStaff* staff = m_context.GetStaff (*score);

    // The context may no longer match the score, so nothing is drawn unless all four parts
    // resolve; the code below uses the pointers unchecked.
    if (track == nullptr || line == nullptr || staff == nullptr || m_context.GetBar (*score) == nullptr)
        return;

    // The staff's sizes follow the page's zoom, which the chain view holds.
    score->FillChainView (m_context.GetPage (*score));
    const CArtistScope drawing (g);
    const int row = m_context.m_staff;
    const float fontSize = staff->GetFontSize (row);
    gArtist->SetMusicFont (3.0f * fontSize, -1);
    // This alpha multiplies with the component's own from the constructor, so the result is about
    // 0.56 opaque.
    gArtist->SetColour (juce::Colour (CURSOR_COLOUR).withAlpha (CURSOR_ALPHA));

    int staffPos = m_context.m_hitValues[0];

    if (track->IsTablature())
        staffPos = EvenStaffPosition (staffPos);

    // PosToY answers in the parent's coordinates; subtracting getY() keeps the note on its staff
    // position wherever the component has been placed.
    const int y = staff->PosToY (staffPos, row, 0) - getY();
    const float x = static_cast<float> (getWidth()) / 2.0f;
    const int value = gToolState.m_noteCell;
    const bool grace = gToolState.m_bGrace != 0;

    if (value < FIRST_REST_VALUE)
    {
        const int head = track->IsDrumTrack() ? track->GetDrumHeadAt (staffPos, m_context.m_voice) : 0;
        // Position 0 takes a downward stem; only negative positions stem up, unless grace forces
        // it.
        DrawNoteGlyph (x, y, value, head, grace, staffPos < 0);
    }
    else
    {
        // Rests count from 0 again here, so value 11 draws rest 2.
        gArtist->DrawRest (x, y, value - FIRST_REST_VALUE);
    }

    if (gToolState.HasPendingAccidental())
        DrawAccidental (x, y, fontSize);

    // Dots start one font size right of x and advance by half a size. At size 8, two dots stand at
    // x + 8 and x + 12, and the tuplet number then begins at x + 20.
    float dotX = x + fontSize;

    for (int d = 0; d < gToolState.m_dots; ++d)
    {
        gArtist->DrawAugDot (dotX, y - static_cast<int> (fontSize / 2.0f));
        dotX += fontSize / 2.0f;
    }

    if (gToolState.m_tupletNum != 0)
    {
        g.setFont (juce::Font (fontSize * 1.5f));
        g.drawText (juce::String (gToolState.m_tupletNum), static_cast<int> (dotX + fontSize / 2.0f),
                    y - static_cast<int> (fontSize), static_cast<int> (fontSize * 3.0f),
                    static_cast<int> (fontSize * 2.0f), juce::Justification::centredLeft, false);
    }

    if (! track->IsTablature())
    {
        const float spacing = fontSize;
        // Rows above 2 and grace notes use three quarters of the spacing, 6 instead of 8 for
        // example.
        const float scaled = (row > 2 || grace) ? spacing * 0.75f : spacing;
        const int middle = staff->PosToY (0, row, 0) - getY();
        gArtist->DrawLedgerLines (x, middle, staffPos, scaled, static_cast<int> (fontSize), score->ScoreToViewF (0.75f));
    }
}
