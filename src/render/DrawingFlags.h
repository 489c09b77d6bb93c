#pragma once

// Program-wide flags of the drawing in progress, on the message thread.

// A print job runs: lengths convert at 300 view units per inch and editing
// aids are left out.
extern bool gPrinting;

// A drag on the page view is under way: staves ignore hit tests meanwhile.
extern bool gDragging;

// Clears both flags.
void ResetDrawingFlags();
