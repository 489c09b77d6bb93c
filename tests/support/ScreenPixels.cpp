/*
 * Copies a part of the X root window into a JUCE image and counts the pixels at which two images
 * differ. Each grab looks up the X functions, opens its own display connection, converts the
 * fetched picture pixel by pixel and closes the connection again. When the library, the display or
 * the picture can't be had, the result is an invalid image, so a caller must check it before
 * comparing.
 */
#include "support/ScreenPixels.h"

#include <cstdlib>

namespace
{
    // The few entries of the X library used here, found at run time as the
    // framework finds its own, so that no X header reaches the tests.
    struct TXLibrary
    {
        using OpenDisplay = void* (*) (const char*);
        using CloseDisplay = int (*) (void*);
        using DefaultRootWindow = unsigned long (*) (void*);
        using GetImage = void* (*) (void*, unsigned long, int, int, unsigned int, unsigned int, unsigned long, int);
        using GetPixel = unsigned long (*) (void*, int, int);
        using DestroyImage = int (*) (void*);

        // Has to stay the first data member: members are initialised in the order of declaration,
        // and the pointers below are looked up through it. They can be called only while this
        // object lives, since its destructor closes the library.
        juce::DynamicLibrary library { "libX11.so.6" };
        OpenDisplay openDisplay = reinterpret_cast<OpenDisplay> (library.getFunction ("XOpenDisplay"));
        CloseDisplay closeDisplay = reinterpret_cast<CloseDisplay> (library.getFunction ("XCloseDisplay"));
        DefaultRootWindow defaultRootWindow = reinterpret_cast<DefaultRootWindow> (library.getFunction ("XDefaultRootWindow"));
        GetImage getImage = reinterpret_cast<GetImage> (library.getFunction ("XGetImage"));
        GetPixel getPixel = reinterpret_cast<GetPixel> (library.getFunction ("XGetPixel"));
        DestroyImage destroyImage = reinterpret_cast<DestroyImage> (library.getFunction ("XDestroyImage"));

        // A lookup gives null both for a missing function and for a library that did not open, so
        // this one test covers both cases.
        bool IsComplete() const
        {
            return openDisplay != nullptr && closeDisplay != nullptr && defaultRootWindow != nullptr
                   && getImage != nullptr && getPixel != nullptr && destroyImage != nullptr;
        }
    };

    // The X image format of packed pixels, and every plane.
    constexpr int Z_PIXMAP = 2;
    constexpr unsigned long ALL_PLANES = ~0UL;
}

// A 24-bit true-colour screen gives 0xRRGGBB per pixel.
juce::Image ScreenPixels::Grab (juce::Rectangle<int> area)
{
    TXLibrary x;
    const char* name = std::getenv ("DISPLAY");

    // An empty area is turned away before its width and height are cast to unsigned, where a
    // negative size would become a huge one.
    if (! x.IsComplete() || name == nullptr || area.isEmpty())
        return {};

    void* display = x.openDisplay (name);

    if (display == nullptr)
        return {};

    juce::Image picture;

    // A null result leaves the picture invalid but still runs on to the closing of the display.
    if (void* image = x.getImage (display, x.defaultRootWindow (display), area.getX(), area.getY(),
                                  static_cast<unsigned int> (area.getWidth()), static_cast<unsigned int> (area.getHeight()),
                                  ALL_PLANES, Z_PIXMAP))
    {
        picture = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

        // The mask keeps the low 24 bits of the unsigned long and the alpha is set to opaque, so
        // 0x336699 becomes 0xff336699.
        for (int py = 0; py < area.getHeight(); ++py)
            for (int px = 0; px < area.getWidth(); ++px)
                pixels.setPixelColour (px, py, juce::Colour (static_cast<juce::uint32> (0xff000000u | (x.getPixel (image, px, py) & 0xffffffu))));

        // Xlib hands over ownership of the fetched image, and closing the display would not free
        // it.
        x.destroyImage (image);
    }

    x.closeDisplay (display);
    return picture;
}

// Channel by channel.
int ScreenPixels::CountDiffering (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance)
{
    // Clipping to both images keeps every read inside their bitmaps; an area that misses either
    // one becomes empty and counts 0.
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int py = area.getY(); py < area.getBottom(); ++py)
        for (int px = area.getX(); px < area.getRight(); ++px)
        {
            const auto ca = pa.getPixelColour (px, py);
            const auto cb = pb.getPixelColour (px, py);

            // The comparison is strict: at a tolerance of 40, red 100 against 140 still matches
            // and 100 against 141 counts. A pixel counts once however many channels differ, and
            // alpha is not compared.
            if (std::abs (ca.getRed() - cb.getRed()) > tolerance || std::abs (ca.getGreen() - cb.getGreen()) > tolerance
                || std::abs (ca.getBlue() - cb.getBlue()) > tolerance)
                ++count;
        }

    return count;
}
