#include "app/CLookAndFeel.h"

// The framework's dark colour scheme, fonts through the font layer.
CLookAndFeel::CLookAndFeel() = default;

// As the pane look and feel.
CMainLookAndFeel::CMainLookAndFeel() = default;
