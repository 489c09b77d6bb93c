#pragma once

// The position bubble shown while an item is dragged on the page: where the
// item stands on the paper, in inches from the left (or right) and the top
// edge. One bubble at a time, a child of the page view.

#include "ui/controls/CBubble.h"

class CScore;

// The shown bubble, or null.
extern CBubble* gDragBubble;

// Creates the bubble as a visible child of the page view, steel blue with
// white text and a sky-blue outline.
void ShowDragBubble (juce::Component& pageView);
// Shows the paper position of a point of the score view (view units) on
// the score's page and moves the bubble to it; nothing without a bubble.
void UpdateDragBubble (CScore& score, juce::Component* scoreView, juce::Point<int> point, bool fromLeft,
                       int placement);
// Removes and deletes the bubble.
void HideDragBubble();

// The bubble's text for a position in inches.
juce::String DragBubbleText (double xInches, double yInches);
