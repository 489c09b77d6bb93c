#pragma once

#include "ui/controls/CRadioBtn.h"

struct CTrack;
struct TExpressionDef;

// A technique button of the inspector's "Expressions" page: a radio button
// for one of the current track's sixteen technique slots, written in the
// technique's own font (at most 12 points), and the source of an "ExprDrop"
// drag that carries the technique as an expression to the page view. A
// press fills gExprDrag for the slot and shows gDragExprFrame over the
// button; moving the mouse while it is held starts the framework's drag
// with that pane.
class CExprRadioBtn : public CRadioBtn, public juce::DragAndDropContainer
{
public:
    // The largest point size a technique is written in on its button.
    static constexpr int MAX_FONT_SIZE = 12;

    // Without a score the default text font; else the expression library's
    // font of the technique's name, or (not in the library) the track's
    // technique font, each at most 12 points. The Chinese interface shows
    // a technique missing from the library in the interface font.
    juce::Font GetFont() const override;

    // The press kept and performed; gExprDrag filled for the slot of the
    // current track and the drag pane shown over the button.
    void mouseDown (const juce::MouseEvent& event) override;
    // The drag started once, while the button is enabled.
    void mouseDrag (const juce::MouseEvent& event) override;
    // The release performed; the drag pane put away.
    void mouseUp (const juce::MouseEvent& event) override;

    // The expression a track's technique slot drags: the library entry of
    // its name (or its name alone, printed, in the default text font), with
    // the playback fields of the slot's record.
    static void FillDragRecord (const CTrack& track, int slot, TExpressionDef& out);

    int m_slot = 0;
};
