#pragma once

// What the staff conversions read of the drawing in progress besides the
// print flag: the zoom of the score being drawn and the text-area edges of
// the current page, in view units. Whoever makes a page, system or bar
// current for drawing (the page pane's paint, the chain linking) fills it from
// the chain score (its linear-view zoom while the linear view is on, else its
// page zoom) and the current page (its top margin, and its left text edge:
// the left margin, or the right one on odd pages of mirrored margins). Item
// drawing also reads the chain score's "showVoiceColors" setting from it.
//
// With no score being drawn it holds zoom 75, at which one page unit is 1/16
// view unit, and zero margins.
struct TChainView
{
    int zoom = 75;          // zoom percent of the chain score
    int topMargin = 0;      // the page's top margin, view units
    int leftTextEdge = 0;   // the page's left text edge, view units
    bool showVoiceColors = false;   // items are drawn in their voices' colours
};

extern TChainView gChainView;

// Brings the chain view back to "no score being drawn".
void ResetChainView();
