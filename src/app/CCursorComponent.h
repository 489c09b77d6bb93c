#pragma once

#include "model/score/TScoreContext.h"
#include "ui/controls/CPane.h"

// The note-entry cursor: a translucent child of every page pane that
// follows the pointer while the insert tool enters plain notes, and shows
// the note or rest a click would enter, at the staff position under the
// pointer, with its accidental, dots, tuplet number and ledger lines. The
// pane sizes it (60 score units wide, 250 on a drum track, 90 high) centred
// on the pointer; it is disabled, deaf to clicks and starts hidden.
class CCursorComponent : public CPane
{
public:
    // Note value indexes: 0 double whole ... 8 the 128th; 9-17 the rests of
    // the same values.
    static constexpr int FIRST_REST_VALUE = 9;
    // A grace note is drawn at this part of the music font's size.
    static constexpr float GRACE_SCALE = 0.7f;
    // Drawn in grey at this alpha.
    static constexpr juce::uint32 CURSOR_COLOUR = 0xff808080;
    static constexpr float CURSOR_ALPHA = 0.75f;

    CCursorComponent();

    // Draws the note or rest of the tool record at the staff position of
    // m_context; hides the component once the tool leaves plain note entry.
    void paint (juce::Graphics& g) override;

    // Draws one note's head, stem, grace slash and flags with gArtist: x the
    // note's left edge, y its page y in the component, value 0-8, head type
    // 0 normal or a drum map shape, grace a small note with a slash.
    static void DrawNoteGlyph (float x, int y, int value, int headType, bool grace, bool stemUp);

    // The head width DrawNoteGlyph measured last (the black notehead of the
    // music font in force), for the accidental and dots placed around it.
    static int GetNoteheadWidth();

    // A tablature cursor sits on string lines: even staff positions
    // (non-negative values lose their lowest bit, odd negative values step
    // down one).
    static int EvenStaffPosition (int staffPos);

    TScoreContext m_context {};          // the position under the pointer, filled by the pane
    juce::Point<int> m_mousePos;         // pointer on the page when placed last, view units

private:
    // The accidental, in parentheses when asked, ending where the note begins.
    static void DrawAccidental (float noteX, int y, float fontSize);
};
