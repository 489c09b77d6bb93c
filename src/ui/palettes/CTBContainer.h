#pragma once

#include "ui/controls/CSectionPane.h"

class CSymbolPanel;
class CToolBox;

// One section of the symbol page: a titled box that holds the tool box of
// one kind, open (the box shown below the title bar) or closed (the title
// bar alone). The mouse on a section:
// - a press on the title makes its box the current tool box;
// - a drag of more than DRAG_START pixels moves the section over the page
//   (its top kept between 0 and the page height - PAGE_BOTTOM_GAP); let go
//   DROP_MIN pixels or more from the press, the section takes its new place
//   in the stack (CSymbolPanel::MoveSection);
// - a click on the right OPEN_CLOSE_WIDTH pixels (the open/close mark)
//   opens or closes the section, a click elsewhere opens a closed section;
// - a double click outside the mark closes an open section.
// After each change of the order or an open state the layout is stored in
// the current score (CScore::SaveToolPanel), which keeps it only while
// "PalettesWithScore" is on.
//
// Of the section pane's fields, m_bFlatOutline marks the section of the
// current tool box; the title bar is 22 pixels, the inset 4, and there is
// no inner panel.
class CTBContainer : public CSectionPane
{
public:
    // Keeps a dragged section's top between 0 and m_maxY, the page's
    // coordinates; x and size stay as the dragger asks.
    class CConstrain : public juce::ComponentBoundsConstrainer
    {
    public:
        // Only the y is limited.
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;

        int m_maxY = 0;
    };

    // The open/close mark's strip at the right end of the title bar.
    static constexpr int OPEN_CLOSE_WIDTH = 16;
    // A drag begins once the pointer lies more than this from the press.
    static constexpr int DRAG_START = 1;
    // A drag let go nearer than this to the press moves nothing.
    static constexpr int DROP_MIN = 3;
    // A dragged section's top stays this far above the page's bottom.
    static constexpr int PAGE_BOTTOM_GAP = 32;
    static constexpr int TITLE_HEIGHT = 22;
    static constexpr int INSET = 4;

    CTBContainer();

    // Gives the section the box of a kind (0-12) with its title; a kind
    // without a box on the page leaves the section empty and untitled.
    void SetKind (int kind);
    // The box laid out below the title bar (shown only while open) and the
    // section sized round it, or to its title bar while closed; the
    // section's position stays.
    void UpdateSize();
    // The box the section holds; null when it holds none.
    CToolBox* GetBox() const;
    // Whether x (section coordinates) lies on the open/close mark.
    bool InOpenCloseArea (int x) const;

    // Makes the section's box current and readies a drag.
    void mouseDown (const juce::MouseEvent& event) override;
    // Starts the drag past DRAG_START pixels and moves the section.
    void mouseDrag (const juce::MouseEvent& event) override;
    // Ends a drag (placing the section) or opens and closes it.
    void mouseUp (const juce::MouseEvent& event) override;
    // Closes an open section, outside the mark.
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    // The section pane, then the open/close mark.
    void paint (juce::Graphics& g) override;

    int m_kind = -1;           // the tool-box kind held, -1 none
    bool m_bOpen = true;       // the box is shown
    bool m_bDragging = false;  // a drag of the section is under way

private:
    // The symbol page the section lies on; null while it lies on none.
    CSymbolPanel* GetPage() const;
    // The page laid out again and the layout stored in the current score.
    void RelayoutAndStore();

    juce::ComponentDragger m_dragger;
    CConstrain m_constrain;
};
