#include "platform/CCairoPrintDevice.h"

#include "platform/AsciiCase.h"
#include "platform/CInstalledFonts.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

namespace
{
    // PDF measures in points.
    constexpr double POINTS_PER_INCH = 72.0;
    // The family that answers an empty or unknown name.
    const char* const kDefaultTextName = "Arial";

    // Tenths of a degree counter-clockwise to cairo's radians (clockwise
    // with y growing downward).
    double AngleToRadians (int tenths)
    {
        return -static_cast<double> (tenths) * juce::MathConstants<double>::pi / 1800.0;
    }

    // The fontconfig pattern of the file the music font was loaded from.
    FcPattern* MusicFontPattern()
    {
        FcPattern* pattern = FcPatternCreate();
        const auto path = CInstalledFonts::MusicFontFile().getFullPathName();
        FcPatternAddString (pattern, FC_FILE, reinterpret_cast<const FcChar8*> (path.toRawUTF8()));
        FcPatternAddInteger (pattern, FC_INDEX, 0);
        return pattern;
    }

    // The best installed match for a family in a weight and slant.
    FcPattern* TextFontPattern (const juce::String& family, bool bold, bool italic)
    {
        FcPattern* request = FcPatternCreate();
        FcPatternAddString (request, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8()));
        FcPatternAddInteger (request, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger (request, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute (nullptr, request, FcMatchPattern);
        FcDefaultSubstitute (request);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch (nullptr, request, &result);
        FcPatternDestroy (request);
        return match;
    }
}

// Creates the PDF surface; a file that cannot be created leaves it in error.
CCairoPrintDevice::CCairoPrintDevice (const juce::File& file, int width, int height, int offsetX, int offsetY,
                                      const juce::String& title)
    : m_width (width), m_height (height), m_offsetX (offsetX), m_offsetY (offsetY)
{
    const double scale = POINTS_PER_INCH / UNITS_PER_INCH;
    m_pSurface = cairo_pdf_surface_create (file.getFullPathName().toRawUTF8(), width * scale, height * scale);

    if (cairo_surface_status (m_pSurface) != CAIRO_STATUS_SUCCESS)
        return;

    if (title.isNotEmpty())
        cairo_pdf_surface_set_metadata (m_pSurface, CAIRO_PDF_METADATA_TITLE, title.toRawUTF8());

    m_pContext = cairo_create (m_pSurface);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics (options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style (options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options (m_pContext, options);
    cairo_font_options_destroy (options);
}

// Completes the file and lets go of the faces.
CCairoPrintDevice::~CCairoPrintDevice()
{
    Finish();

    if (m_pContext != nullptr)
        cairo_destroy (m_pContext);
    cairo_surface_destroy (m_pSurface);

    for (auto& [key, face] : m_faces)
        cairo_font_face_destroy (face);
}

// The surface and its context are usable.
bool CCairoPrintDevice::IsOpen() const
{
    return cairo_surface_status (m_pSurface) == CAIRO_STATUS_SUCCESS && m_pContext != nullptr
           && cairo_status (m_pContext) == CAIRO_STATUS_SUCCESS;
}

// Ends an open sheet and writes the rest of the file once.
bool CCairoPrintDevice::Finish()
{
    if (! m_bFinished)
    {
        if (m_bInPage)
            EndPage();
        m_bFinished = true;
        cairo_surface_finish (m_pSurface);
    }

    return GetError().isEmpty();
}

// The surface's status, or the context's when the surface is well.
juce::String CCairoPrintDevice::GetError() const
{
    cairo_status_t status = cairo_surface_status (m_pSurface);

    if (status == CAIRO_STATUS_SUCCESS && m_pContext != nullptr)
        status = cairo_status (m_pContext);

    if (status == CAIRO_STATUS_SUCCESS && m_pContext == nullptr)
        status = CAIRO_STATUS_NULL_POINTER;

    return status == CAIRO_STATUS_SUCCESS ? juce::String() : juce::String (cairo_status_to_string (status));
}

// Device units with the origin at the printable area, one sheet.
bool CCairoPrintDevice::StartPage()
{
    if (! IsOpen() || m_bInPage || m_bFinished)
        return false;

    cairo_save (m_pContext);
    cairo_identity_matrix (m_pContext);
    cairo_scale (m_pContext, POINTS_PER_INCH / UNITS_PER_INCH, POINTS_PER_INCH / UNITS_PER_INCH);
    cairo_translate (m_pContext, m_offsetX, m_offsetY);
    m_saved.clear();
    m_align = TTextAlign::baselineLeft;
    m_bInPage = true;
    return true;
}

// Drops the sheet's saved states and emits it.
bool CCairoPrintDevice::EndPage()
{
    if (! m_bInPage)
        return false;

    for (; ! m_saved.empty(); m_saved.pop_back())
        cairo_restore (m_pContext);

    cairo_restore (m_pContext);
    cairo_show_page (m_pContext);
    m_bInPage = false;
    return IsOpen();
}

// Keeps the clip, alignment and colour.
void CCairoPrintDevice::SaveState()
{
    if (! m_bInPage)
        return;

    m_saved.push_back ({ m_align, m_textColour });
    cairo_save (m_pContext);
}

// Brings back the last kept state; nothing when none is kept.
void CCairoPrintDevice::RestoreState()
{
    if (! m_bInPage || m_saved.empty())
        return;

    cairo_restore (m_pContext);
    m_align = m_saved.back().align;
    m_textColour = m_saved.back().colour;
    m_saved.pop_back();
}

// The clip becomes the rectangle alone, as a device clip region does.
void CCairoPrintDevice::SetClipRect (juce::Rectangle<double> area)
{
    if (! m_bInPage)
        return;

    cairo_reset_clip (m_pContext);
    cairo_rectangle (m_pContext, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    cairo_clip (m_pContext);
}

// Remembers the font; it is applied when text is drawn or measured.
void CCairoPrintDevice::SelectFont (const TDeviceFont& font)
{
    m_font = font;
}

// The music names give the music font file, the others their family's match.
cairo_font_face_t* CCairoPrintDevice::FindFace (const juce::String& name, bool bold, bool italic)
{
    const auto key = name + (bold ? "|b" : "|") + (italic ? "i" : "");

    if (const auto found = m_faces.find (key); found != m_faces.end())
        return found->second;

    const bool music = CInstalledFonts::HasMusicFont() && AsciiCase::IndexIn (CInstalledFonts::MusicFontNames(), name) >= 0;
    FcPattern* pattern = music ? MusicFontPattern()
                               : TextFontPattern (CInstalledFonts::MapTypefaceName (name.isEmpty() ? kDefaultTextName : name),
                                                  bold, italic);
    cairo_font_face_t* face = nullptr;

    if (pattern != nullptr)
    {
        face = cairo_ft_font_face_create_for_pattern (pattern);
        FcPatternDestroy (pattern);
    }

    if (face == nullptr || cairo_font_face_status (face) != CAIRO_STATUS_SUCCESS)
    {
        if (face != nullptr)
            cairo_font_face_destroy (face);
        face = cairo_toy_font_face_create ("sans-serif", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }

    m_faces[key] = face;
    return face;
}

// The average width of the face at the font's height, from its OS/2 table
// when it has one, else half the widest advance.
double CCairoPrintDevice::NaturalAverageWidth()
{
    const double h = m_font.height;
    cairo_set_font_face (m_pContext, FindFace (m_font.face, m_font.bold, m_font.italic));
    cairo_set_font_size (m_pContext, h);

    double width = 0.0;
    cairo_scaled_font_t* scaled = cairo_get_scaled_font (m_pContext);

    if (FT_Face face = cairo_ft_scaled_font_lock_face (scaled); face != nullptr)
    {
        const auto* os2 = static_cast<const TT_OS2*> (FT_Get_Sfnt_Table (face, FT_SFNT_OS2));

        if (os2 != nullptr && face->units_per_EM > 0 && os2->xAvgCharWidth > 0)
            width = h * os2->xAvgCharWidth / face->units_per_EM;

        cairo_ft_scaled_font_unlock_face (scaled);
    }

    if (width <= 0.0)
    {
        cairo_font_extents_t extents;
        cairo_font_extents (m_pContext, &extents);
        width = extents.max_x_advance / 2.0;
    }

    return width;
}

// The face at the em height, widened or narrowed to the asked average width.
void CCairoPrintDevice::ApplyFont()
{
    double xScale = 1.0;

    if (m_font.width > 0.0 && m_font.height > 0.0)
        if (const double natural = NaturalAverageWidth(); natural > 0.0)
            xScale = m_font.width / natural;

    cairo_set_font_face (m_pContext, FindFace (m_font.face, m_font.bold, m_font.italic));
    cairo_matrix_t matrix;
    cairo_matrix_init_scale (&matrix, m_font.height * xScale, m_font.height);
    cairo_set_font_matrix (m_pContext, &matrix);
}

// Text advances along the font's angle from the aligned start; characters
// the text face lacks are set in the music font.
void CCairoPrintDevice::DrawText (double x, double y, const juce::String& text)
{
    if (! m_bInPage || text.isEmpty() || ! (m_font.height > 0.0))
        return;

    const auto runs = FallbackRuns (text);
    double start = 0.0;

    if (m_align != TTextAlign::baselineLeft)
    {
        const double advance = MeasureRuns (runs);
        start = m_align == TTextAlign::baselineCentre ? -advance / 2.0 : -advance;
    }

    ApplyFont();
    cairo_save (m_pContext);
    cairo_translate (m_pContext, x, y);
    cairo_rotate (m_pContext, AngleToRadians (m_font.angle));
    cairo_move_to (m_pContext, start, 0.0);
    SetSource (m_textColour);
    for (const auto& [run, music] : runs)
    {
        cairo_set_font_face (m_pContext, music ? MusicFace() : FindFace (m_font.face, m_font.bold, m_font.italic));
        cairo_show_text (m_pContext, run.toRawUTF8());
    }
    cairo_new_path (m_pContext);
    cairo_restore (m_pContext);
}

// The advance without the angle.
double CCairoPrintDevice::MeasureText (const juce::String& text)
{
    if (m_pContext == nullptr || text.isEmpty() || ! (m_font.height > 0.0))
        return 0.0;

    return MeasureRuns (FallbackRuns (text));
}

// The face of the loaded music font file.
cairo_font_face_t* CCairoPrintDevice::MusicFace()
{
    return FindFace (CInstalledFonts::MusicFontNames()[0], false, false);
}

// The runs' advances, each in its own face at the selected font's size.
double CCairoPrintDevice::MeasureRuns (const std::vector<std::pair<juce::String, bool>>& runs)
{
    ApplyFont();
    double advance = 0.0;
    for (const auto& [run, music] : runs)
    {
        cairo_set_font_face (m_pContext, music ? MusicFace() : FindFace (m_font.face, m_font.bold, m_font.italic));
        cairo_text_extents_t extents;
        cairo_text_extents (m_pContext, run.toRawUTF8(), &extents);
        advance += extents.x_advance;
    }
    return advance;
}

// Runs of characters the selected face maps, and runs of characters only
// the music font maps (false, true); the whole text one run of the face
// when the face is the music font's or no music font is loaded.
std::vector<std::pair<juce::String, bool>> CCairoPrintDevice::FallbackRuns (const juce::String& text)
{
    std::vector<std::pair<juce::String, bool>> runs;
    const bool canFall = CInstalledFonts::HasMusicFont() && AsciiCase::IndexIn (CInstalledFonts::MusicFontNames(), m_font.face) < 0;
    std::vector<bool> inText;
    std::vector<bool> inMusic;
    const auto mapped = [this, &text] (cairo_font_face_t* face, std::vector<bool>& has) {
        cairo_set_font_face (m_pContext, face);
        cairo_scaled_font_t* scaled = cairo_get_scaled_font (m_pContext);
        FT_Face ft = cairo_ft_scaled_font_lock_face (scaled);
        for (auto c = text.getCharPointer(); ! c.isEmpty();)
            has.push_back (ft == nullptr || FT_Get_Char_Index (ft, static_cast<FT_ULong> (c.getAndAdvance())) != 0);
        if (ft != nullptr)
            cairo_ft_scaled_font_unlock_face (scaled);
    };
    if (canFall)
    {
        ApplyFont();
        mapped (FindFace (m_font.face, m_font.bold, m_font.italic), inText);
        mapped (MusicFace(), inMusic);
    }
    std::size_t i = 0;
    for (auto c = text.getCharPointer(); ! c.isEmpty(); ++i)
    {
        const bool music = canFall && ! inText[i] && inMusic[i];
        if (runs.empty() || runs.back().second != music)
            runs.emplace_back (juce::String(), music);
        runs.back().first += c.getAndAdvance();
    }
    return runs;
}

// cairo's extents of the selected font.
TDeviceFontMetrics CCairoPrintDevice::GetFontMetrics()
{
    TDeviceFontMetrics metrics;

    if (m_pContext == nullptr || ! (m_font.height > 0.0))
        return metrics;

    ApplyFont();
    cairo_font_extents_t extents;
    cairo_font_extents (m_pContext, &extents);
    metrics.ascent = extents.ascent;
    metrics.descent = extents.descent;
    metrics.height = extents.ascent + extents.descent;
    metrics.maxCharWidth = extents.max_x_advance;
    return metrics;
}

// The face's own average at the selected height.
double CCairoPrintDevice::GetAverageCharWidth()
{
    if (m_pContext == nullptr || ! (m_font.height > 0.0))
        return 0.0;
    return NaturalAverageWidth();
}

// Colours keep their alpha.
void CCairoPrintDevice::SetSource (juce::Colour colour)
{
    cairo_set_source_rgba (m_pContext, colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                           colour.getFloatAlpha());
}

// Lines, quadratic and cubic segments as cairo draws them.
void CCairoPrintDevice::TracePath (const juce::Path& path)
{
    cairo_new_path (m_pContext);
    juce::Path::Iterator it (path);
    double lastX = 0.0, lastY = 0.0;

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                cairo_move_to (m_pContext, it.x1, it.y1);
                lastX = it.x1;
                lastY = it.y1;
                break;
            case juce::Path::Iterator::lineTo:
                cairo_line_to (m_pContext, it.x1, it.y1);
                lastX = it.x1;
                lastY = it.y1;
                break;
            case juce::Path::Iterator::quadraticTo:
                // A quadratic segment as the cubic with the same shape.
                cairo_curve_to (m_pContext, lastX + 2.0 / 3.0 * (it.x1 - lastX), lastY + 2.0 / 3.0 * (it.y1 - lastY),
                                it.x2 + 2.0 / 3.0 * (it.x1 - it.x2), it.y2 + 2.0 / 3.0 * (it.y1 - it.y2), it.x2, it.y2);
                lastX = it.x2;
                lastY = it.y2;
                break;
            case juce::Path::Iterator::cubicTo:
                cairo_curve_to (m_pContext, it.x1, it.y1, it.x2, it.y2, it.x3, it.y3);
                lastX = it.x3;
                lastY = it.y3;
                break;
            case juce::Path::Iterator::closePath:
                cairo_close_path (m_pContext);
                break;
            default:
                break;
        }
    }
}

// Fills by the path's own winding rule.
void CCairoPrintDevice::Fill (const juce::Path& path, juce::Colour colour)
{
    if (! m_bInPage || path.isEmpty())
        return;

    TracePath (path);
    cairo_set_fill_rule (m_pContext, path.isUsingNonZeroWinding() ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    SetSource (colour);
    cairo_fill (m_pContext);
}

// Strokes with the pen's width, ends and dashes and mitred joins.
void CCairoPrintDevice::Stroke (const juce::Path& path, const TDevicePen& pen, juce::Colour colour)
{
    if (! m_bInPage || path.isEmpty() || ! (pen.width > 0.0))
        return;

    TracePath (path);
    cairo_set_line_width (m_pContext, pen.width);
    cairo_set_line_cap (m_pContext, pen.cap == TDevicePen::TCap::round    ? CAIRO_LINE_CAP_ROUND
                                    : pen.cap == TDevicePen::TCap::square ? CAIRO_LINE_CAP_SQUARE
                                                                          : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join (m_pContext, pen.cap == TDevicePen::TCap::round ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);

    // A pattern with no length would never advance.
    double total = 0.0;
    for (double d : pen.dashes)
        total += std::max (d, 0.0);

    if (pen.dashes.empty() || ! (total > 0.0))
        cairo_set_dash (m_pContext, nullptr, 0, 0.0);
    else
        cairo_set_dash (m_pContext, pen.dashes.data(), static_cast<int> (pen.dashes.size()), 0.0);

    SetSource (colour);
    cairo_stroke (m_pContext);
    cairo_set_dash (m_pContext, nullptr, 0, 0.0);
}

// The picture's pixels become an image surface painted into the rectangle.
void CCairoPrintDevice::DrawImage (const juce::Image& image, juce::Rectangle<double> area)
{
    if (! m_bInPage || ! image.isValid() || area.isEmpty())
        return;

    const juce::Image argb = image.convertedToFormat (juce::Image::ARGB);
    const int w = argb.getWidth(), h = argb.getHeight();
    cairo_surface_t* pixels = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h);

    if (cairo_surface_status (pixels) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy (pixels);
        return;
    }

    // Both hold premultiplied 32-bit pixels in the machine's byte order.
    cairo_surface_flush (pixels);
    const juce::Image::BitmapData source (argb, juce::Image::BitmapData::readOnly);
    unsigned char* target = cairo_image_surface_get_data (pixels);
    const int stride = cairo_image_surface_get_stride (pixels);

    for (int y = 0; y < h; ++y)
        std::memcpy (target + y * stride, source.getLinePointer (y), static_cast<size_t> (w) * 4);

    cairo_surface_mark_dirty (pixels);
    cairo_save (m_pContext);
    cairo_translate (m_pContext, area.getX(), area.getY());
    cairo_scale (m_pContext, area.getWidth() / w, area.getHeight() / h);
    cairo_set_source_surface (m_pContext, pixels, 0.0, 0.0);
    cairo_paint (m_pContext);
    cairo_restore (m_pContext);
    cairo_surface_destroy (pixels);
}
