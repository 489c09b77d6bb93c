/*
 * Draws a score page into an off-screen picture and writes it to a file the user picks.
 * SavePageImage leads: it gets the file, has RenderPageImage draw the page, cuts the result to the
 * given area and passes it to WritePageImage. Drawing goes through the same global screen artist
 * as the display, so CPictureArtist redirects that shared state for the length of one drawing and
 * then puts it back.
 */
#include "commands/SavePageImage.h"
#include "platform/AsciiCase.h"

#include "commands/DocumentLinks.h"
#include "model/items/AlertLinks.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "platform/ScopedCMessages.h"
#include "render/CArtist.h"
#include "render/CArtistSwap.h"
#include "render/CArtistScope.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace
{
    // The music-font set whose strokes have rounded ends.
    constexpr int ROUNDED_FONT_SET = 1;
    // The JPEG quality the picture is written at (the encoder's default).
    constexpr float DEFAULT_JPEG_QUALITY = -1.0f;

    // Points the screen artist at a picture's context while it lives and
    // puts back the artist, its context and the export flags afterwards.
    class CPictureArtist
    {
    public:
        CPictureArtist (juce::Graphics& g, bool roundedSet)
            : m_swap (gScreenArtist), m_drawing (gScreenArtist, g), m_update (gUpdateRect), m_bRounded (gGrooveSet)
        {
            gScreenArtist.SetColour (juce::Colours::black);
            gExportingImage = true;
            gGrooveSet = roundedSet;
            // Starts at 0, 0 and is far larger than a page, so the rectangle left by the last
            // screen update does not limit the picture.
            gUpdateRect = CRect { 0, 0, 0x3FFFFFFF, 0x3FFFFFFF };
        }
        ~CPictureArtist()
        {
            // Cleared rather than put back to an earlier value, so two of these objects must not
            // be alive at once.
            gExportingImage = false;
            gGrooveSet = m_bRounded;
            gUpdateRect = m_update;
        }
        CPictureArtist (const CPictureArtist&) = delete;
        CPictureArtist& operator= (const CPictureArtist&) = delete;

    private:
        // Declared before m_drawing and so destroyed after it: the context is released first, then
        // the artist is swapped back.
        const CArtistSwap m_swap;
        const CArtistScope m_drawing;
        CRect m_update;
        bool m_bRounded;
    };
}

// See the header.
juce::Image RenderPageImage (CScore& score, int pageIndex)
{
    CPage* page = score.IsLinearView() ? &score.m_linePage : score.GetPage (pageIndex);
    // A JUCE image needs at least one pixel each way.
    const int width = std::max (1, score.GetPageWidth());
    const int height = std::max (1, score.GetPageHeight());
    juce::Image image (juce::Image::ARGB, width, height, true);
    // Without a page the picture stays fully transparent, as the white fill comes later.
    if (page == nullptr)
        return image;
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    // Must be declared after g, so that the artist lets go of the context before the context is
    // destroyed.
    const CPictureArtist artist (g, score.m_fontType == ROUNDED_FONT_SET);
    page->Draw();
    // The list is global; emptying it keeps entries queued by this drawing from outliving the
    // picture.
    gDeferredItems.clear();
    return image;
}

// See the header.
bool WritePageImage (const juce::Image& image, juce::File& file)
{
    if (! AsciiCase::HasExtension (file, "png;jpg;jpeg"))
    {
        if (file.getFileExtension().isNotEmpty())
            return false;
        // Changes the caller's file too: "score" becomes "score.png", while "score.gif" has
        // already been refused.
        file = file.withFileExtension ("png");
    }
    juce::MemoryOutputStream encoded;
    bool ok = false;
    if (AsciiCase::HasExtension (file, "png"))
    {
        juce::PNGImageFormat png;
        ok = png.writeImageToStream (image, encoded);
    }
    else
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (DEFAULT_JPEG_QUALITY);
        ok = jpeg.writeImageToStream (image, encoded);
    }
    const ScopedCMessages cMessages;
    // The size test matters because replaceWithData deletes the file when given zero bytes.
    return ok && encoded.getDataSize() > 0 && file.replaceWithData (encoded.getData(), encoded.getDataSize());
}

// See the header.
void SavePageImage (const CRect& area)
{
    CScore* score = gScore;
    if (score == nullptr)
        return;
    if (! gDocumentLinks.chooseFile)
        return;
    const juce::File documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    juce::File file = gDocumentLinks.chooseFile (TFileChoice { TRANS ("Save Current Page As"), "*.jpg;*.png", documents, true });
    // An empty file means that nothing was chosen, so no alert follows.
    if (file == juce::File())
        return;
    juce::Image image = RenderPageImage (*score, score->GetContext().m_page);
    // One pixel is one view unit, so the area applies unscaled; JUCE trims whatever part reaches
    // past the picture's edge.
    if (area.m_width > 0 && area.m_height > 0)
        image = image.getClippedImage (juce::Rectangle<int> (area.m_x, area.m_y, area.m_width, area.m_height));
    if (! WritePageImage (image, file))
        ShowAlert (TRANS ("Error"), TRANS ("The page could not be saved as \"") + file.getFullPathName()
                                        + TRANS ("\": a page is saved as a PNG (.png) or JPEG (.jpg) picture in a folder that can be written to."));
}
