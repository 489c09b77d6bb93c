/*
 * Keeps the single bubble that follows a drag and tells its place on the paper. ShowDragBubble
 * creates it, UpdateDragBubble refills and moves it for each new point, and HideDragBubble ends
 * it. All three work through gDragBubble, where null means that no drag is shown.
 */
#include "ui/controls/DragBubble.h"

#include "model/score/CScore.h"
#include "platform/NumberText.h"

CBubble* gDragBubble = nullptr;

namespace
{
    constexpr juce::uint32 BUBBLE_BACKGROUND = 0xFF4682B4;
    constexpr juce::uint32 BUBBLE_TEXT = 0xFFFFFFFF;
    constexpr juce::uint32 BUBBLE_OUTLINE = 0xFF87CEEB;
    // Score units per inch.
    constexpr double UNITS_PER_INCH = 1200.0;
}

// The text with two decimals per inch value.
juce::String DragBubbleText (double xInches, double yInches)
{
    return "X = " + NumberText::Fixed (xInches, 2) + "\"\nY = " + NumberText::Fixed (yInches, 2) + "\"";
}

// Creates the one bubble on the page view.
void ShowDragBubble (juce::Component& pageView)
{
    // A bubble left from an earlier drag goes first; overwriting the pointer would leak it.
    HideDragBubble();
    gDragBubble = new CBubble();
    gDragBubble->setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (BUBBLE_BACKGROUND));
    gDragBubble->setColour (juce::TooltipWindow::textColourId, juce::Colour (BUBBLE_TEXT));
    gDragBubble->setColour (juce::BubbleComponent::outlineColourId, juce::Colour (BUBBLE_OUTLINE));
    // The page view does not own its child; HideDragBubble has to delete it.
    pageView.addAndMakeVisible (gDragBubble);
}

// Converts the point to inches on the paper and places the bubble on it.
void UpdateDragBubble (CScore& score, juce::Component* scoreView, juce::Point<int> point, bool fromLeft,
                       int placement)
{
    if (gDragBubble == nullptr)
        return;
    const int pageWidth = score.GetPageWidth();
    const int pageHeight = score.GetPageHeight();
    if (pageWidth <= 0 || pageHeight <= 0)
        return;
    // Held as a double so that the division below keeps its fraction. On a page 600 wide with
    // paper of 10200 units, x = 150 gives 2.125 inches from the left or 6.375 from the right.
    const double across = fromLeft ? point.x : pageWidth - point.x;
    const double x = across / pageWidth * score.GetPaperWidth (true) / UNITS_PER_INCH;
    const double y = static_cast<double> (point.y) / pageHeight * score.GetPaperHeight (true) / UNITS_PER_INCH;
    gDragBubble->m_text = DragBubbleText (x, y);
    // The bubble is placed in its parent's coordinates, so a point of the score view is converted
    // first; without a parent or a view it is used unchanged.
    juce::Point<int> local = point;
    if (juce::Component* parent = gDragBubble->getParentComponent(); parent != nullptr && scoreView != nullptr)
        local = parent->getLocalPoint (scoreView, point);
    // The placement and the text are set before setPosition, which uses both to choose the side
    // and the size.
    gDragBubble->setAllowedPlacement (placement);
    gDragBubble->setPosition (juce::Rectangle<int> (local.x, local.y, 1, 1));
    gDragBubble->repaint();
}

// Takes the bubble off the page view and deletes it.
void HideDragBubble()
{
    if (gDragBubble == nullptr)
        return;
    if (juce::Component* parent = gDragBubble->getParentComponent(); parent != nullptr)
        parent->removeChildComponent (gDragBubble);
    delete gDragBubble;
    gDragBubble = nullptr;
}
