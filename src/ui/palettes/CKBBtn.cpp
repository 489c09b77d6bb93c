#include "ui/palettes/CKBBtn.h"

void CKBBtn::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    CImageBtn::paintButton (g, isMouseOver, isButtonDown);
}
