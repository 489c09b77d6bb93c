#pragma once

// Tells whether a graphical display can be reached before the windowing
// framework is started, so that a start without one fails with a clear line.
class CDisplayProbe
{
public:
    // True when the X display named by $DISPLAY can be opened.
    static bool CanOpenDisplay();
};
