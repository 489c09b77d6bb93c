#include "ui/controls/CColorListener.h"

TColorListenerLinks gColorListenerLinks;

// Out of the main view's list, when there is one.
CColorListener::~CColorListener()
{
    if (gColorListenerLinks.remove != nullptr)
        gColorListenerLinks.remove (this);
}

// The main view's registration, or only the first call.
void AddColorListener (CColorListener* listener)
{
    if (listener == nullptr)
        return;

    if (gColorListenerLinks.add != nullptr)
        gColorListenerLinks.add (listener);
    else
        listener->ColoursChanged();
}

// No main view.
void ResetColorListenerLinks()
{
    gColorListenerLinks = {};
}
