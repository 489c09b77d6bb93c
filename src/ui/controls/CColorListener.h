#pragma once

// The mix-in of every control that follows the theme colours. A control is
// registered when it is added to a pane: the main view keeps it in its list
// of colour listeners and calls ColoursChanged whenever the theme changes.
// Until the main view exists (gColorListenerLinks empty) registration only
// runs ColoursChanged once and keeps nothing.
class CColorListener
{
public:
    // Leaves the main view's list.
    virtual ~CColorListener();

    // Takes the colours of the current theme.
    virtual void ColoursChanged() = 0;
};

// What the main view offers the colour listeners; empty until it installs
// itself.
struct TColorListenerLinks
{
    void (*add) (CColorListener* listener) = nullptr;
    void (*remove) (CColorListener* listener) = nullptr;
};

extern TColorListenerLinks gColorListenerLinks;

// Registers the listener with the main view, which calls ColoursChanged at
// once; without a main view only that call is made.
void AddColorListener (CColorListener* listener);

// Forgets the main view's links.
void ResetColorListenerLinks();
