#pragma once

// "Save Current Page As": the current page of the shown score drawn into a
// picture and written as PNG or JPEG.

#include "render/CRect.h"

#include <juce_graphics/juce_graphics.h>

class CScore;

// A page of a score (the score's own page in the linear view) drawn as an
// exported picture the size of the page in view units on white: no editing
// marks, the music-font set of the score.
juce::Image RenderPageImage (CScore& score, int pageIndex);

// The file a picture is written to: a name without an extension gets
// ".png". Encodes the picture by the extension (".png", ".jpg" or ".jpeg";
// any other extension is refused) into memory first and replaces the file
// only when that worked, so a failure leaves an existing file as it was.
// Whether the file was written.
bool WritePageImage (const juce::Image& image, juce::File& file);

// Asks for a file ("Save Current Page As", PNG and JPEG, in the documents
// folder, warning before overwriting) and writes the current page of gScore
// there, cut to the area when it has a positive width and height. A file
// that could not be written (another format, a folder that cannot be
// written to) is told in an alert.
void SavePageImage (const CRect& area);
