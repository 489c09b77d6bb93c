#pragma once

#include "ui/dialogs/CDeviceText.h"

// The device name field of the panels: a device text under its own name.
class CDeviceName : public CDeviceText
{
};
