/*
 * Renders one item into a reused single-channel picture through the global screen artist, then
 * scans that picture and returns the covered pixels in page coordinates.
 */
#include "support/CItemInk.h"

#include "model/items/CTrkBar.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/CArtistSwap.h"

// One picture of the area, reused for every item.
CItemInk::CItemInk (juce::Rectangle<int> area)
    : m_area (area), m_picture (juce::Image::SingleChannel, std::max (1, area.getWidth()), std::max (1, area.getHeight()), true)
{
}

// The item drawn alone in black, then its covered pixels read back.
std::vector<juce::Point<int>> CItemInk::Paint (CTrkBar& trkBar, CBarItem& item)
{
    // The picture outlives each call, so the previous item's ink must go first.
    m_picture.clear (m_picture.getBounds());
    {
        // This block ends the Graphics before the pixels are read, so any pending drawing has
        // reached the picture.
        juce::Graphics g (m_picture);
        // With an area starting at x = 100, page pixel 103 lands in column 3; the loop below adds
        // the 100 back.
        g.setOrigin (-m_area.getX(), -m_area.getY());
        const CArtistSwap screen (gScreenArtist);
        const CArtistScope drawing (gScreenArtist, g);
        gScreenArtist.SetColour (juce::Colours::black);
        trkBar.LinkChain();
        item.Draw();
    }
    std::vector<juce::Point<int>> pixels;
    const juce::Image::BitmapData bits (m_picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < bits.height; ++y)
    {
        const juce::uint8* row = bits.getLinePointer (y);
        for (int x = 0; x < bits.width; ++x)
            if (row[x * bits.pixelStride] > INK_ALPHA)
                pixels.emplace_back (x + m_area.getX(), y + m_area.getY());
    }
    return pixels;
}
