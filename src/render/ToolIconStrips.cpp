/*
 * Draws the pictures of the tool-box cells into one transparent strip per tool-box kind, one
 * square per cell. GetToolIconStrip walks the cells, and for each one HasOwnIcon accepts it
 * gathers an outline in a fresh TIconBuilder, through DrawIcon and the kind's own drawing
 * function, then fills it into the cell's square. Drawing functions work in staff spaces with y
 * running down; the builder turns these into pixels at a large build size, and only Render shrinks
 * and centres the result. Since Render measures the whole outline, a function may place its shapes
 * anywhere, and only their relative positions and sizes count. The cell counts and the symbol
 * codes of two of the boxes come from the shared tables, so the codes handled here must stay in
 * step with them.
 */
#include "render/ToolIconStrips.h"

#include "platform/CInstalledFonts.h"
#include "render/UiNameTables.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace ToolIconStrips
{
namespace
{
    // The tool box kinds whose cells have pictures here.
    constexpr int NOTES_KIND = 0;
    constexpr int GROUPS_KIND = 1;
    constexpr int ARTICULATIONS_KIND = 2;
    constexpr int ORNAMENTS_KIND = 3;
    constexpr int HEADS_KIND = 4;
    constexpr int GUITAR_KIND = 5;
    constexpr int DRUMS_KIND = 6;
    constexpr int ICON_JAZZ_KIND = 7;
    constexpr int DYNAMICS_KIND = 8;
    constexpr int GRAPHICS_KIND = 9;
    constexpr int CLEFS_KIND = 10;
    constexpr int BARLINES_KIND = 11;
    // Also the upper bound in GetToolIconStrip: a kind above this one gets a null image even when
    // the tool-box table lists cells for it, so a new kind needs this limit moved as well as a
    // case in DrawIcon.
    constexpr int MIXER_KIND = 12;

    // The note box's empty cell and the first head cell that shows a number.
    constexpr int EMPTY_NOTE_CODE = 33;
    // One past code 17, the last shape DrawHeadIcon handles. HasOwnIcon turns away this code and
    // those after it, so their squares stay transparent.
    constexpr int FIRST_HEAD_NUMBER = 18;

    // Icons are built at ten pixels to the staff space, then fitted into
    // this square, centred, at no more than the natural size.
    constexpr float BUILD_SPACE = 10.0f;
    // In pixels of the finished strip, and applied to width and height separately. An icon smaller
    // than this keeps its natural size and is not blown up to fill the square.
    constexpr float FIT_SIDE = 20.0f;
    // This and the next two are the strip pixels given to one staff space. Divided by BUILD_SPACE
    // they become the scale in Render: 6 gives 0.6, 4 gives 0.4 and 12 gives 1.2. The larger value
    // keeps tiny marks such as dots visible, the smaller one keeps the accidentals in the ornament
    // box modest.
    constexpr float NATURAL_SPACE = 6.0f;
    constexpr float SMALL_SPACE = 4.0f;
    constexpr float DOT_SPACE = 12.0f;

    // Line widths in staff spaces.
    constexpr float THIN = 0.2f;
    // At the natural size of 6 pixels to the space, THIN comes out at 1.2 pixels, MEDIUM at about
    // 1.7 and THICK at 3.3; an icon shrunk to fit gets thinner lines in proportion.
    constexpr float MEDIUM = 0.28f;
    constexpr float THICK = 0.55f;

    constexpr float ICON_PI = 3.14159265358979f;

    // A line through points given in staff spaces, closed when asked.
    juce::Path Polyline (std::initializer_list<juce::Point<float>> points, bool closed = false)
    {
        juce::Path path;
        bool first = true;
        // The first point opens the sub-path and the others extend it; an empty list leaves the
        // path empty. The result is only an outline in staff spaces and shows nothing until it
        // goes through Stroke or Fill, which do the scaling.
        for (const auto& point : points)
        {
            if (first)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
            first = false;
        }
        if (closed)
            path.closeSubPath();
        return path;
    }

    // Music-font code points.
    namespace Glyph
    {
        // The values are SMuFL code points. Three of them also serve as the base of a run reached
        // by adding to them: REST_QUARTER up to +5, TREMOLO_1 up to +3 and FINGERING_0 up to +5.
        // Changing one of these moves the whole run.
        constexpr std::uint16_t BRACE = 0xE000;
        constexpr std::uint16_t REPEAT_ONE_BAR = 0xE500;
        constexpr std::uint16_t REPEAT_TWO_BARS = 0xE501;
        constexpr std::uint16_t G_CLEF = 0xE050;
        constexpr std::uint16_t G_CLEF_8VB = 0xE052;
        constexpr std::uint16_t G_CLEF_8VA = 0xE053;
        constexpr std::uint16_t C_CLEF = 0xE05C;
        constexpr std::uint16_t F_CLEF = 0xE062;
        constexpr std::uint16_t PERCUSSION_CLEF_1 = 0xE069;
        constexpr std::uint16_t PERCUSSION_CLEF_2 = 0xE06A;
        constexpr std::uint16_t HEAD_BLACK = 0xE0A4;
        constexpr std::uint16_t HEAD_X = 0xE0A9;
        constexpr std::uint16_t HEAD_TRIANGLE_UP = 0xE0BE;
        constexpr std::uint16_t HEAD_SLASHED_1 = 0xE0CF;
        constexpr std::uint16_t HEAD_SLASHED_2 = 0xE0D0;
        constexpr std::uint16_t HEAD_DIAMOND_WHITE = 0xE0D9;
        constexpr std::uint16_t HEAD_DIAMOND_BLACK = 0xE0DB;
        constexpr std::uint16_t SLASH_VERTICAL_ENDS = 0xE100;
        constexpr std::uint16_t SLASH_HORIZONTAL_ENDS = 0xE101;
        constexpr std::uint16_t SHAPE_ROUND_BLACK = 0xE1B1;
        constexpr std::uint16_t SHAPE_SQUARE_BLACK = 0xE1B3;
        constexpr std::uint16_t SHAPE_TRIANGLE_LEFT_BLACK = 0xE1B7;
        constexpr std::uint16_t SHAPE_DIAMOND_BLACK = 0xE1B9;
        constexpr std::uint16_t SHAPE_TRIANGLE_UP_BLACK = 0xE1BB;
        constexpr std::uint16_t SHAPE_MOON_BLACK = 0xE1BD;
        constexpr std::uint16_t SHAPE_TRIANGLE_ROUND_BLACK = 0xE1BF;
        constexpr std::uint16_t NOTE_DOUBLE_WHOLE = 0xE1D0;
        constexpr std::uint16_t NOTE_WHOLE = 0xE1D2;
        constexpr std::uint16_t NOTE_HALF_UP = 0xE1D3;
        constexpr std::uint16_t NOTE_QUARTER_UP = 0xE1D5;
        constexpr std::uint16_t NOTE_8TH_UP = 0xE1D7;
        constexpr std::uint16_t AUGMENTATION_DOT = 0xE1E7;
        constexpr std::uint16_t TREMOLO_1 = 0xE220;
        constexpr std::uint16_t FLAT = 0xE260;
        constexpr std::uint16_t NATURAL = 0xE261;
        constexpr std::uint16_t SHARP = 0xE262;
        constexpr std::uint16_t DOUBLE_SHARP = 0xE263;
        constexpr std::uint16_t DOUBLE_FLAT = 0xE264;
        constexpr std::uint16_t PAREN_LEFT = 0xE26A;
        constexpr std::uint16_t PAREN_RIGHT = 0xE26B;
        constexpr std::uint16_t ACCENT = 0xE4A0;
        constexpr std::uint16_t STACCATO = 0xE4A2;
        constexpr std::uint16_t TENUTO = 0xE4A4;
        constexpr std::uint16_t STACCATISSIMO = 0xE4A6;
        constexpr std::uint16_t STACCATISSIMO_STROKE = 0xE4AA;
        constexpr std::uint16_t MARCATO = 0xE4AC;
        constexpr std::uint16_t MARCATO_STACCATO = 0xE4AE;
        constexpr std::uint16_t ACCENT_STACCATO = 0xE4B0;
        constexpr std::uint16_t TENUTO_STACCATO = 0xE4B2;
        constexpr std::uint16_t FERMATA = 0xE4C0;
        constexpr std::uint16_t FERMATA_BELOW = 0xE4C1;
        constexpr std::uint16_t BREATH_MARK = 0xE4CE;
        constexpr std::uint16_t CAESURA = 0xE4D1;
        constexpr std::uint16_t REST_DOUBLE_WHOLE = 0xE4E2;
        constexpr std::uint16_t REST_WHOLE = 0xE4E3;
        constexpr std::uint16_t REST_HALF = 0xE4E4;
        constexpr std::uint16_t REST_QUARTER = 0xE4E5;
        constexpr std::uint16_t OTTAVA_ALTA = 0xE511;
        constexpr std::uint16_t OTTAVA_BASSA_VB = 0xE51C;
        constexpr std::uint16_t DYNAMIC_PIANO = 0xE520;
        constexpr std::uint16_t DYNAMIC_FORTE = 0xE522;
        constexpr std::uint16_t DYNAMIC_PPPP = 0xE529;
        constexpr std::uint16_t DYNAMIC_PPP = 0xE52A;
        constexpr std::uint16_t DYNAMIC_PP = 0xE52B;
        constexpr std::uint16_t DYNAMIC_MP = 0xE52C;
        constexpr std::uint16_t DYNAMIC_MF = 0xE52D;
        constexpr std::uint16_t DYNAMIC_FF = 0xE52F;
        constexpr std::uint16_t DYNAMIC_FFF = 0xE530;
        constexpr std::uint16_t DYNAMIC_FFFF = 0xE531;
        constexpr std::uint16_t DYNAMIC_FP = 0xE534;
        constexpr std::uint16_t DYNAMIC_FZ = 0xE535;
        constexpr std::uint16_t DYNAMIC_SF = 0xE536;
        constexpr std::uint16_t DYNAMIC_SFP = 0xE537;
        constexpr std::uint16_t DYNAMIC_SFZ = 0xE539;
        constexpr std::uint16_t DYNAMIC_SFFZ = 0xE53B;
        constexpr std::uint16_t GRACE_NOTE_SLASH = 0xE560;
        constexpr std::uint16_t TRILL = 0xE566;
        constexpr std::uint16_t TURN = 0xE567;
        constexpr std::uint16_t SHORT_TRILL = 0xE56C;
        constexpr std::uint16_t MORDENT = 0xE56D;
        constexpr std::uint16_t TREMBLEMENT = 0xE56E;
        constexpr std::uint16_t DOWN_BOW = 0xE610;
        constexpr std::uint16_t DOWN_BOW_TURNED = 0xE611;
        constexpr std::uint16_t UP_BOW = 0xE612;
        constexpr std::uint16_t UP_BOW_TURNED = 0xE613;
        constexpr std::uint16_t HARMONIC = 0xE614;
        constexpr std::uint16_t SNAP_PIZZICATO = 0xE631;
        constexpr std::uint16_t LEFT_HAND_PIZZICATO = 0xE633;
        constexpr std::uint16_t PEDAL_PED = 0xE650;
        constexpr std::uint16_t PEDAL_UP = 0xE655;
        constexpr std::uint16_t PEDAL_HALF = 0xE656;
        constexpr std::uint16_t PEDAL_HEEL = 0xE661;
        constexpr std::uint16_t PEDAL_TOE = 0xE664;
        constexpr std::uint16_t HARP_RAISED = 0xE680;
        constexpr std::uint16_t HARP_CENTERED = 0xE681;
        constexpr std::uint16_t HARP_LOWERED = 0xE682;
        constexpr std::uint16_t HARP_DIVIDER = 0xE683;
        constexpr std::uint16_t TUPLET_2 = 0xE882;
        constexpr std::uint16_t TUPLET_3 = 0xE883;
        constexpr std::uint16_t TUPLET_COLON = 0xE88A;
        constexpr std::uint16_t WIGGLE_TRILL = 0xEAA4;
        constexpr std::uint16_t ARPEGGIO_UP = 0xEAA9;
        constexpr std::uint16_t ARPEGGIO_UP_ARROW = 0xEAAD;
        constexpr std::uint16_t ARPEGGIO_DOWN_ARROW = 0xEAAE;
        constexpr std::uint16_t FINGERING_0 = 0xED10;
    }

    // One icon's outline, put together in staff spaces and filled at the end.
    class TIconBuilder
    {
    public:
        TIconBuilder()
        {
            // The music font is sized by measurement, since the height of a font says nothing
            // certain about its staff space. A black note head is one space tall, so the font is
            // loaded at height 100, the head is measured and the height is corrected until the
            // head is BUILD_SPACE pixels tall. With a head of 25 pixels at height 100 the final
            // height is 100 * 10 / 25 = 40.
            const juce::Font probe (CInstalledFonts::MusicFontNames()[0], 100.0f, juce::Font::plain);
            m_music = juce::Font (CInstalledFonts::FindTypeface (probe)).withHeight (100.0f);
            const float head = GlyphPath (m_music, Glyph::HEAD_BLACK).getBounds().getHeight();
            // A head without ink would mean dividing by zero; the font then stays at height 100.
            if (head > 0.0f)
                m_music = m_music.withHeight (100.0f * BUILD_SPACE / head);

            // The height of 10 is only a placeholder: Text and CentredText set the real height on
            // each call.
            const juce::Font serif ("Times New Roman", 10.0f, juce::Font::italic);
            m_serifItalic = juce::Font (CInstalledFonts::FindTypeface (serif));
            const juce::Font upright ("Times New Roman", 10.0f, juce::Font::plain);
            m_serif = juce::Font (CInstalledFonts::FindTypeface (upright));
        }

        // A glyph with its origin at (x, y), scaled by `scale`.
        void Add (std::uint16_t code, float x, float y, float scale = 1.0f)
        {
            // The scale changes the font size and not the position, so (x, y) stays the glyph's
            // origin in staff spaces whatever the scale. The same holds in AddAfter.
            const auto font = m_music.withHeight (m_music.getHeight() * scale);
            m_path.addPath (GlyphPath (font, code), juce::AffineTransform::translation (x * BUILD_SPACE, y * BUILD_SPACE));
        }

        // A glyph whose left edge follows what is drawn so far, `gap` to its right.
        void AddAfter (std::uint16_t code, float gap, float y, float scale = 1.0f)
        {
            // The spacing goes by ink and not by advance widths. The right edge of the whole
            // outline so far is taken, not just that of the last glyph, and an empty outline
            // counts as 0, so a row can begin with this call too.
            const float right = m_path.isEmpty() ? 0.0f : m_path.getBounds().getRight() / BUILD_SPACE;
            const auto font = m_music.withHeight (m_music.getHeight() * scale);
            auto glyph = GlyphPath (font, code);
            // Subtracting the glyph's own left bearing puts its ink, not its origin, at the gap.
            // With ink so far ending at 1.3, a gap of 0.15 and a glyph whose ink starts at 0.1,
            // the origin goes to 1.35 and the ink starts at 1.45. The bearing is measured on the
            // scaled glyph, so it fits any scale.
            const float left = glyph.getBounds().getX() / BUILD_SPACE;
            const float x = right + gap - left;
            m_path.addPath (glyph, juce::AffineTransform::translation (x * BUILD_SPACE, y * BUILD_SPACE));
        }

        // A glyph turned by `angle` about its origin, then moved to (x, y).
        void AddTurned (std::uint16_t code, float angle, float x, float y)
        {
            // Turning comes before moving; the other way round the glyph would swing about the
            // icon's origin and miss (x, y). As y runs down, a positive angle turns clockwise:
            // minus a quarter turn takes a glyph that runs to the right and makes it run upward,
            // plus a quarter turn makes it run downward.
            m_path.addPath (GlyphPath (m_music, code),
                            juce::AffineTransform::rotation (angle).translated (x * BUILD_SPACE, y * BUILD_SPACE));
        }

        // Text of `height` staff spaces with its baseline at (x, y).
        void Text (const juce::String& text, float x, float y, float height, bool italic = true)
        {
            // The height is that of the font, with room for ascenders and descenders, so the
            // letters themselves come out smaller than the number given.
            const auto font = (italic ? m_serifItalic : m_serif).withHeight (height * BUILD_SPACE);
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, text, x * BUILD_SPACE, y * BUILD_SPACE);
            juce::Path path;
            glyphs.createPath (path);
            m_path.addPath (path);
        }

        // Text centred on (x, y) horizontally and with its ink centred on y.
        void CentredText (const juce::String& text, float x, float y, float height, bool italic = false)
        {
            const auto font = (italic ? m_serifItalic : m_serif).withHeight (height * BUILD_SPACE);
            juce::GlyphArrangement glyphs;
            // The text is laid out at the origin first because its ink box is known only once the
            // outline exists. The shift then brings the middle of that box to (x, y), so a digit
            // sits in the middle of its circle whatever its side bearings or baseline.
            glyphs.addLineOfText (font, text, 0.0f, 0.0f);
            juce::Path path;
            glyphs.createPath (path);
            const auto box = path.getBounds();
            m_path.addPath (path, juce::AffineTransform::translation (x * BUILD_SPACE - box.getCentreX(),
                                                                      y * BUILD_SPACE - box.getCentreY()));
        }

        // A straight stroke.
        void Line (float x0, float y0, float x1, float y1, float width = MEDIUM)
        {
            juce::Path path;
            path.startNewSubPath (x0, y0);
            path.lineTo (x1, y1);
            Stroke (path, width);
        }

        // A line of dashes (or dots when `dash` is about its width).
        void DashedLine (float x0, float y0, float x1, float y1, float dash, float gap, float width = MEDIUM)
        {
            juce::Path path;
            path.startNewSubPath (x0, y0);
            path.lineTo (x1, y1);
            StrokeDashed (path, width, dash, gap);
        }

        // An outline given in staff spaces, stroked.
        void Stroke (const juce::Path& path, float width, bool rounded = false)
        {
            // The outline is scaled before it is stroked, so that the pen width, also turned into
            // pixels, matches it. Stroking first and scaling after with this same width would make
            // the line ten times too heavy.
            juce::Path scaled (path);
            scaled.applyTransform (juce::AffineTransform::scale (BUILD_SPACE));
            juce::Path stroked;
            // Mitred joints keep corners sharp. Butt ends stop exactly at the end points, so
            // strokes such as staff lines do not run past the positions given; the rounded ends
            // are asked for only by the wavy lines.
            juce::PathStrokeType (width * BUILD_SPACE, juce::PathStrokeType::mitered,
                                  rounded ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt)
                .createStrokedPath (stroked, scaled);
            m_path.addPath (stroked);
        }

        // An outline given in staff spaces, stroked in dashes.
        void StrokeDashed (const juce::Path& path, float width, float dash, float gap)
        {
            juce::Path scaled (path);
            scaled.applyTransform (juce::AffineTransform::scale (BUILD_SPACE));
            // The lengths alternate between drawn and skipped, and both must be in pixels like the
            // scaled outline. The count passed with them has to match the array and be even.
            const float lengths[] = { dash * BUILD_SPACE, gap * BUILD_SPACE };
            juce::Path dashed;
            juce::PathStrokeType (width * BUILD_SPACE).createDashedStroke (dashed, scaled, lengths, 2);
            m_path.addPath (dashed);
        }

        // A filled outline given in staff spaces.
        void Fill (const juce::Path& path)
        {
            m_path.addPath (path, juce::AffineTransform::scale (BUILD_SPACE));
        }

        // A filled disc.
        void Disc (float cx, float cy, float radius)
        {
            juce::Path path;
            path.addEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);
            Fill (path);
        }

        // A filled triangle pointing from the base's middle to the tip.
        void ArrowHead (float tipX, float tipY, float fromX, float fromY, float size = 0.8f)
        {
            // The second point gives only the direction; its distance from the tip does not
            // matter. The base lies `size` behind the tip and is as wide as the head is long. A
            // tip at (2, 0) coming from (0, 0) with size 0.8 gives base corners at (1.2, 0.4) and
            // (1.2, -0.4).
            const float dx = tipX - fromX;
            const float dy = tipY - fromY;
            const float length = std::hypot (dx, dy);
            // Two equal points have no direction, and the divisions below would yield values that
            // are not numbers and spoil the bounds of the whole icon.
            if (length <= 0.0f)
                return;

            const float ux = dx / length;
            const float uy = dy / length;
            const float baseX = tipX - ux * size;
            const float baseY = tipY - uy * size;
            juce::Path head;
            head.addTriangle (tipX, tipY, baseX - uy * size * 0.5f, baseY + ux * size * 0.5f, baseX + uy * size * 0.5f,
                              baseY - ux * size * 0.5f);
            Fill (head);
        }

        // An arrow from one point to another.
        void Arrow (float x0, float y0, float x1, float y1)
        {
            // The shaft stops 0.6 short of the tip while the head is 0.8 long, so they overlap by
            // 0.2: no gap shows, and the blunt end of the shaft stays hidden inside the head. From
            // (0, 0) to (2, 0) the shaft ends at 1.4 and the head begins at 1.2. The points need
            // to be more than 0.6 apart, or the shaft would run backwards.
            const float length = std::hypot (x1 - x0, y1 - y0);
            const float shorten = length > 0.0f ? 0.6f / length : 0.0f;
            Line (x0, y0, x1 - (x1 - x0) * shorten, y1 - (y1 - y0) * shorten);
            ArrowHead (x1, y1, x0, y0);
        }

        // A wave of `periods` periods from x0 to x1 around y.
        void Wave (float x0, float x1, float y, float height, int periods, float width = MEDIUM)
        {
            juce::Path path;
            // Sixteen straight pieces per period look smooth at icon size; three periods give 48
            // pieces and 49 points. There must be at least one period, since zero steps would
            // divide zero by zero below.
            const int steps = periods * 16;
            for (int i = 0; i <= steps; ++i)
            {
                const float t = static_cast<float> (i) / static_cast<float> (steps);
                const float px = x0 + (x1 - x0) * t;
                // The sine is subtracted because y runs down, so the wave starts with a crest
                // above y. Its full height from crest to trough is twice `height`.
                const float py = y - height * std::sin (t * static_cast<float> (periods) * 2.0f * ICON_PI);
                if (i == 0)
                    path.startNewSubPath (px, py);
                else
                    path.lineTo (px, py);
            }
            Stroke (path, width, true);
        }

        // Five staff lines from x0 to x1, the middle one at y.
        void Staff (float x0, float x1, float y = 0.0f, int lines = 5)
        {
            // The lines are one space apart and centred on y: five lines around 0 lie at -2 to 2,
            // three lines around -2.5 lie at -3.5, -2.5 and -1.5. With an even number of lines y
            // falls in the middle of a space.
            const float top = y - static_cast<float> (lines - 1) / 2.0f;
            for (int i = 0; i < lines; ++i)
                Line (x0, top + static_cast<float> (i), x1, top + static_cast<float> (i), THIN);
        }

        // The staff space the icon is shown at, at most; smaller when it
        // would not fit.
        void SetNaturalSpace (float space) { m_natural = space; }

        // Fills the icon into the strip's square at `left`.
        void Render (juce::Graphics& g, int left) const
        {
            // Cells whose code has no drawing arrive here with an empty outline. Leaving early
            // keeps their square transparent and avoids dividing by a box of no size.
            if (m_path.isEmpty())
                return;

            const auto box = m_path.getBounds();
            // The scale starts at the natural size and each limit can only lower it, so the order
            // of the two checks does not matter and the proportions are kept. An outline of 50 by
            // 30 pixels at 0.6 would be 30 wide, so the scale drops to 20 / 50 = 0.4; its height
            // is then 12 and passes the second check.
            float scale = m_natural / BUILD_SPACE;
            if (box.getWidth() * scale > FIT_SIDE)
                scale = FIT_SIDE / box.getWidth();
            if (box.getHeight() * scale > FIT_SIDE)
                scale = FIT_SIDE / box.getHeight();

            // The middle of the outline goes to the origin first, so that scaling leaves it there,
            // and then to the middle of the cell's square. This is why the drawing functions need
            // not care where their origin is.
            const float half = static_cast<float> (ToolIconStrips::ICON_SIDE) / 2.0f;
            const auto place = juce::AffineTransform::translation (-box.getCentreX(), -box.getCentreY())
                                   .scaled (scale)
                                   .translated (static_cast<float> (left) + half, half);
            g.setColour (juce::Colours::white);
            g.fillPath (m_path, place);
        }

        bool IsEmpty() const { return m_path.isEmpty(); }

    private:
        // The outline of one code point in a font, its origin at (0, 0).
        static juce::Path GlyphPath (const juce::Font& font, std::uint16_t code)
        {
            // The glyph is laid out with its baseline origin at (0, 0), so the callers can scale,
            // turn and move it about that point.
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, juce::String::charToString (static_cast<juce::juce_wchar> (code)), 0.0f, 0.0f);
            juce::Path path;
            glyphs.createPath (path);
            return path;
        }

        // In build pixels, ten to the staff space, not in staff spaces. Every adding method
        // converts before it appends here.
        juce::Path m_path;
        juce::Font m_music;
        juce::Font m_serif;
        juce::Font m_serifItalic;
        // Applies to the whole icon and is read only in Render, so SetNaturalSpace may be called
        // before or after the shapes are added; the last call wins.
        float m_natural = NATURAL_SPACE;
    };

    // A black head with a stem up on its right.
    void HeadWithStem (TIconBuilder& icon, std::uint16_t head, float x, float y)
    {
        // The stem's distance of 1.12 spaces is fixed and not measured from the glyph, so another
        // head passed in may need another value to touch its stem. The stem rises from just above
        // the middle of the head to 3.3 spaces above it.
        icon.Add (head, x, y);
        icon.Line (x + 1.12f, y - 0.2f, x + 1.12f, y - 3.3f, THIN);
    }

    // A tuplet bracket over `digits` glyphs.
    void TupletBracket (TIconBuilder& icon, std::initializer_list<std::uint16_t> digits)
    {
        // Two separate hooked halves leave an opening from 1.2 to 3.8 for the figures, and the
        // hooks point down.
        juce::Path bracket;
        bracket.startNewSubPath (0.0f, 0.9f);
        bracket.lineTo (0.0f, 0.0f);
        bracket.lineTo (1.2f, 0.0f);
        bracket.startNewSubPath (3.8f, 0.0f);
        bracket.lineTo (5.0f, 0.0f);
        bracket.lineTo (5.0f, 0.9f);
        icon.Stroke (bracket, MEDIUM);

        // The figures step by a fixed 0.85, not by their widths: three of them start at 1.45, 2.30
        // and 3.15. The opening has room for about three, so a longer list would run into the
        // right half of the bracket.
        float x = 1.45f;
        for (const auto digit : digits)
        {
            icon.Add (digit, x, 0.75f, 0.8f);
            x += 0.85f;
        }
    }

    // Two heads joined by a curve over them; dashed or dotted when asked.
    void HeadsWithArc (TIconBuilder& icon, float leftY, float rightY, float lift, int dashes)
    {
        // The parameter `lift` is how far the control points rise above the ends, not the height
        // of the curve itself, which reaches three quarters of it. The ends sit 0.7 above their
        // heads, so unequal head positions tilt the curve.
        icon.Add (Glyph::HEAD_BLACK, 0.0f, leftY);
        icon.Add (Glyph::HEAD_BLACK, 4.0f, rightY);
        juce::Path arc;
        arc.startNewSubPath (0.6f, leftY - 0.7f);
        arc.cubicTo (1.4f, leftY - 0.7f - lift, 3.4f, rightY - 0.7f - lift, 4.6f, rightY - 0.7f);
        if (dashes == 0)
        {
            // A solid curve is a filled crescent: the way back runs through control points at
            // three quarters of the lift, so both edges meet at the ends and part in the middle.
            // With level heads and a lift of 0.8 the edges peak at 0.6 and 0.45, a thickness of
            // 0.15. The fine stroke around it keeps the pointed ends visible.
            arc.cubicTo (3.4f, rightY - 0.7f - lift * 0.75f, 1.4f, leftY - 0.7f - lift * 0.75f, 0.6f, leftY - 0.7f);
            arc.closeSubPath();
            icon.Fill (arc);
            icon.Stroke (arc, 0.08f);
        }
        else
            icon.StrokeDashed (arc, MEDIUM, dashes == 1 ? 0.5f : 0.2f, 0.35f);
    }

    // A parenthesised glyph.
    void InParentheses (TIconBuilder& icon, std::uint16_t code, float scale = 1.0f)
    {
        // The right parenthesis follows the ink of whatever was put between, so the pair closes
        // around narrow and wide glyphs alike. The scale applies to the enclosed glyph only.
        icon.Add (Glyph::PAREN_LEFT, 0.0f, 0.0f);
        icon.AddAfter (code, 0.15f, 0.0f, scale);
        icon.AddAfter (Glyph::PAREN_RIGHT, 0.15f, 0.0f);
    }

    // A circle around a digit, as string numbers are shown.
    void CircledDigit (TIconBuilder& icon, int digit)
    {
        // The circle is centred on the origin, where CentredText also puts the middle of the
        // digit's ink.
        juce::Path circle;
        circle.addEllipse (-1.3f, -1.3f, 2.6f, 2.6f);
        icon.Stroke (circle, MEDIUM);
        icon.CentredText (juce::String (digit), 0.0f, 0.0f, 2.0f);
    }

    void DrawNoteIcon (TIconBuilder& icon, int code)
    {
        // The order of both tables is the order of the cells in the note box: codes 0 to 8 index
        // the first, and the second serves codes 23 to 27 plain and 28 to 32 in parentheses.
        // Inserting an entry shifts every cell after it, and the ranges below must follow.
        static constexpr std::uint16_t notes[] = { Glyph::NOTE_DOUBLE_WHOLE, Glyph::NOTE_WHOLE, Glyph::NOTE_HALF_UP,
                                                   Glyph::NOTE_QUARTER_UP, Glyph::NOTE_8TH_UP, 0xE1D9, 0xE1DB,
                                                   0xE1DD, 0xE1DF };
        static constexpr std::uint16_t accidentals[] = { Glyph::SHARP, Glyph::FLAT, Glyph::NATURAL,
                                                         Glyph::DOUBLE_SHARP, Glyph::DOUBLE_FLAT };
        if (code >= 0 && code <= 8)
            icon.Add (notes[code], 0.0f, 0.0f);
        else if (code == 9)
            icon.Add (Glyph::REST_DOUBLE_WHOLE, 0.0f, 0.0f);
        else if (code == 10 || code == 11)
        {
            // The whole rest hangs from its line, the half rest sits on it.
            icon.Line (-0.6f, code == 10 ? -1.0f : 0.0f, 2.2f, code == 10 ? -1.0f : 0.0f, THIN);
            // The rest and its line share the same y: one space above the middle for the whole
            // rest, the middle itself for the half rest. The short line is needed because the two
            // rests are told apart by the side of it they lie on.
            icon.Add (code == 10 ? Glyph::REST_WHOLE : Glyph::REST_HALF, 0.0f, code == 10 ? -1.0f : 0.0f);
        }
        else if (code >= 12 && code <= 17)
            icon.Add (static_cast<std::uint16_t> (Glyph::REST_QUARTER + (code - 12)), 0.0f, 0.0f);
        else if (code >= 18 && code <= 20)
        {
            // The code gives the number of dots: 18 draws one, 19 two and 20 three, at 0, 0.9 and
            // 1.8. The larger natural size applies because a dot at the usual size would be a mere
            // speck.
            icon.SetNaturalSpace (DOT_SPACE);
            for (int i = 0; i <= code - 18; ++i)
                icon.Add (Glyph::AUGMENTATION_DOT, static_cast<float> (i) * 0.9f, 0.0f);
        }
        else if (code == 21)
        {
            // Code 33, the empty cell, has no branch in this chain; codes without a branch add
            // nothing to the outline.
            TupletBracket (icon, { Glyph::TUPLET_3 });
            icon.SetNaturalSpace (NATURAL_SPACE * 0.7f);
        }
        else if (code == 22)
            icon.Add (Glyph::GRACE_NOTE_SLASH, 0.0f, 0.0f);
        else if (code >= 23 && code <= 27)
            icon.Add (accidentals[code - 23], 0.0f, 0.0f);
        else if (code >= 28 && code <= 32)
            InParentheses (icon, accidentals[code - 28]);
        else if (code == 34)
            icon.Add (Glyph::SLASH_VERTICAL_ENDS, 0.0f, 0.0f);
        else if (code == 35)
            HeadWithStem (icon, Glyph::SLASH_HORIZONTAL_ENDS, 0.0f, 0.0f);
    }

    void DrawGroupIcon (TIconBuilder& icon, int code)
    {
        switch (code)
        {
            // The last argument picks the line: 2 dotted, 1 dashed, 0 a solid crescent. Codes 0
            // and 1 have level heads, while 2 and 3 have the right head two spaces higher and a
            // higher arc.
            case 0: HeadsWithArc (icon, 0.0f, 0.0f, 0.8f, 2); break;
            case 1: HeadsWithArc (icon, 0.0f, 0.0f, 0.8f, 0); break;
            case 2: HeadsWithArc (icon, 1.0f, -1.0f, 1.4f, 1); break;
            case 3: HeadsWithArc (icon, 1.0f, -1.0f, 1.4f, 0); break;
            case 4:
            case 5:
                icon.Add (Glyph::HEAD_BLACK, 0.0f, 1.5f);
                icon.Add (Glyph::HEAD_BLACK, 4.5f, -1.5f);
                if (code == 4)
                    icon.Line (1.4f, 1.1f, 4.3f, -1.1f);
                else
                {
                    // The wavy line follows the same slope as the straight one of code 4, from
                    // (1.4, 1.1) to (4.3, -1.1), with four periods of twelve steps. The offset is
                    // applied at right angles to the slope: the direction (2.9, -2.2) has length
                    // 3.64, so its normal is about (0.6, 0.8), the two factors used below. An
                    // offset in y alone would make the waves look slanted.
                    juce::Path wave;
                    for (int i = 0; i <= 48; ++i)
                    {
                        const float t = static_cast<float> (i) / 48.0f;
                        const float along = 1.4f + 2.9f * t;
                        const float across = 0.25f * std::sin (t * 4.0f * 2.0f * ICON_PI);
                        const float x = along + across * 0.6f;
                        const float y = 1.1f - 2.2f * t + across * 0.8f;
                        if (i == 0)
                            wave.startNewSubPath (x, y);
                        else
                            wave.lineTo (x, y);
                    }
                    icon.Stroke (wave, MEDIUM, true);
                }
                break;
            case 6: TupletBracket (icon, { Glyph::TUPLET_3 }); break;
            case 7: TupletBracket (icon, { Glyph::TUPLET_3, Glyph::TUPLET_COLON, Glyph::TUPLET_2 }); break;
            case 8:
            case 9:
            {
                const bool up = code == 8;
                icon.Add (up ? Glyph::OTTAVA_ALTA : Glyph::OTTAVA_BASSA_VB, 0.0f, 0.0f);
                const float right = 7.0f;
                // The dashed line runs 0.8 above the baseline of the sign. The closing hook is 1.2
                // long in both cases and turns towards the side where the staff would be: down to
                // 0.4 for the upper sign, up to -2.0 for the lower one.
                icon.DashedLine (3.2f, -0.8f, right, -0.8f, 0.45f, 0.35f, THIN);
                icon.Line (right, -0.8f, right, up ? 0.4f : -2.0f, THIN);
                break;
            }
            case 10: icon.Add (Glyph::PEDAL_PED, 0.0f, 0.0f); break;
            case 11: icon.Add (Glyph::PEDAL_HALF, 0.0f, 0.0f); break;
            case 12:
            {
                // One unbroken line with a notch in the middle and both ends turned up; drawing it
                // as a single outline gives clean joints at the corners.
                icon.Stroke (Polyline ({ { 0.0f, -1.5f }, { 0.0f, 0.0f }, { 2.2f, 0.0f }, { 2.8f, -1.0f }, { 3.4f, 0.0f },
                                         { 5.6f, 0.0f }, { 5.6f, -1.5f } }),
                             MEDIUM);
                break;
            }
            case 13: InParentheses (icon, Glyph::HEAD_BLACK); break;
            case 14:
                // Each glyph is set against the ink of the row so far, so the order of the list is
                // the order from left to right.
                for (const auto glyph : { Glyph::HARP_RAISED, Glyph::HARP_CENTERED, Glyph::HARP_DIVIDER,
                                          Glyph::HARP_LOWERED, Glyph::HARP_CENTERED })
                    icon.AddAfter (glyph, 0.05f, 0.0f);
                break;
            case 15: icon.Add (Glyph::BRACE, 0.0f, 0.0f); break;
            case 16:
            {
                juce::Path bracket;
                // The straight part runs from -3 to 3 and short curves lead out to the right at
                // both ends, all stroked with one heavy pen so that the tips are as thick as the
                // stem.
                bracket.startNewSubPath (1.4f, -3.6f);
                bracket.quadraticTo (0.6f, -3.5f, 0.0f, -3.0f);
                bracket.lineTo (0.0f, 3.0f);
                bracket.quadraticTo (0.6f, 3.5f, 1.4f, 3.6f);
                icon.Stroke (bracket, THICK);
                break;
            }
            default: break;
        }
    }

    // The articulation glyphs by symbol code.
    void DrawArticulationIcon (TIconBuilder& icon, int symbol)
    {
        // These are symbol codes from the palette table, not cell positions; SymbolOfCell does the
        // translation. A code without a case, such as 49 to 51 or the -1 of a cell outside the
        // table, leaves the icon empty.
        switch (symbol)
        {
            case 16: icon.Add (Glyph::ACCENT, 0.0f, 0.0f); break;
            case 17: icon.Add (Glyph::ACCENT_STACCATO, 0.0f, 0.0f); break;
            case 18:
            {
                // The heavy accent: an accent drawn with a heavier pen.
                icon.Stroke (Polyline ({ { 0.0f, -1.0f }, { 2.0f, -0.5f }, { 0.0f, 0.0f } }), THICK);
                break;
            }
            case 19: icon.Add (Glyph::MARCATO, 0.0f, 0.0f); break;
            case 20: icon.Add (Glyph::MARCATO_STACCATO, 0.0f, 0.0f); break;
            case 21:
            {
                icon.Stroke (Polyline ({ { 0.0f, 0.0f }, { 0.85f, -1.8f }, { 1.7f, 0.0f } }), THICK);
                break;
            }
            case 22: icon.Add (Glyph::TENUTO_STACCATO, 0.0f, 0.0f); break;
            case 23: icon.Add (Glyph::STACCATISSIMO_STROKE, 0.0f, 0.0f); break;
            case 24: icon.Add (Glyph::STACCATISSIMO, 0.0f, 0.0f); break;
            case 25:
                icon.SetNaturalSpace (DOT_SPACE);
                icon.Add (Glyph::STACCATO, 0.0f, 0.0f);
                break;
            case 26: icon.Add (Glyph::TENUTO, 0.0f, 0.0f); break;
            case 27: icon.Add (Glyph::UP_BOW, 0.0f, 0.0f); break;
            // The bow signs come in two pairs, upright here and turned in the next two cases; the
            // turned ones are glyphs of their own and need no rotation.
            case 28: icon.Add (Glyph::DOWN_BOW, 0.0f, 0.0f); break;
            case 29: icon.Add (Glyph::UP_BOW_TURNED, 0.0f, 0.0f); break;
            case 30: icon.Add (Glyph::DOWN_BOW_TURNED, 0.0f, 0.0f); break;
            // The arpeggio glyphs are drawn lying on their side in the font, so a quarter turn
            // counter-clockwise makes them stand upright. In the arrow cases further down, the
            // upward arrow gets the same turn and the downward arrow the opposite one.
            case 31: icon.AddTurned (Glyph::ARPEGGIO_UP, -ICON_PI / 2.0f, 0.0f, 0.0f); break;
            case 32:
            case 33:
            case 34:
            case 35:
                // The line stands in for a stem, so that the strokes do not float. Symbols 32 to
                // 35 map to four consecutive glyphs from TREMOLO_1 on, so 34 takes the third of
                // them.
                icon.Line (0.0f, -2.0f, 0.0f, 2.0f, THIN);
                icon.Add (static_cast<std::uint16_t> (Glyph::TREMOLO_1 + (symbol - 32)), 0.0f, 0.0f);
                break;
            case 36: icon.Add (Glyph::HARMONIC, 0.0f, 0.0f); break;
            case 37: icon.Add (Glyph::HEAD_DIAMOND_WHITE, 0.0f, 0.0f); break;
            case 38: icon.Add (Glyph::LEFT_HAND_PIZZICATO, 0.0f, 0.0f); break;
            case 39: icon.Add (Glyph::FERMATA, 0.0f, 0.0f); break;
            case 40: icon.Add (Glyph::FERMATA_BELOW, 0.0f, 0.0f); break;
            case 41: icon.Add (Glyph::PEDAL_PED, 0.0f, 0.0f); break;
            case 42: icon.Add (Glyph::PEDAL_UP, 0.0f, 0.0f); break;
            case 43: icon.Add (Glyph::BREATH_MARK, 0.0f, 0.0f); break;
            case 44: icon.Add (Glyph::CAESURA, 0.0f, 0.0f); break;
            case 45: icon.Add (Glyph::PEDAL_TOE, 0.0f, 0.0f); break;
            case 46: icon.Add (Glyph::PEDAL_HEEL, 0.0f, 0.0f); break;
            case 47:
                icon.Add (Glyph::PEDAL_TOE, 0.0f, 0.0f);
                icon.AddAfter (Glyph::PEDAL_HEEL, 0.3f, 0.0f);
                break;
            case 48:
                icon.Add (Glyph::PEDAL_HEEL, 0.0f, 0.0f);
                icon.AddAfter (Glyph::PEDAL_TOE, 0.3f, 0.0f);
                break;
            case 52: icon.Add (Glyph::SNAP_PIZZICATO, 0.0f, 0.0f); break;
            case 53: icon.AddTurned (Glyph::ARPEGGIO_UP_ARROW, -ICON_PI / 2.0f, 0.0f, 0.0f); break;
            case 54: icon.AddTurned (Glyph::ARPEGGIO_DOWN_ARROW, ICON_PI / 2.0f, 0.0f, 0.0f); break;
            default: break;
        }
    }

    // The ornament glyphs by symbol code.
    void DrawOrnamentIcon (TIconBuilder& icon, int symbol)
    {
        // The fingering digits are consecutive in the font, so symbol 7 gives the digit 0 and
        // symbol 12 the digit 5. They are handled ahead of the switch, which has no cases for 7 to
        // 12.
        if (symbol >= 7 && symbol <= 12)
        {
            icon.SetNaturalSpace (DOT_SPACE);
            icon.Add (static_cast<std::uint16_t> (Glyph::FINGERING_0 + (symbol - 7)), 0.0f, 0.0f);
            return;
        }

        switch (symbol)
        {
            case 0: icon.Add (Glyph::TRILL, 0.0f, 0.0f); break;
            case 1:
                icon.Add (Glyph::TRILL, 0.0f, 0.0f);
                icon.Add (Glyph::FLAT, 0.7f, -2.2f, 0.6f);
                break;
            case 2:
                icon.Add (Glyph::TRILL, 0.0f, 0.0f);
                // Each piece of the wavy line starts exactly where the ink so far ends, so the
                // three join into one. They are raised half a space to run beside the letters
                // instead of along their baseline.
                for (int i = 0; i < 3; ++i)
                    icon.AddAfter (Glyph::WIGGLE_TRILL, 0.0f, -0.5f);
                break;
            case 3: icon.Add (Glyph::SHORT_TRILL, 0.0f, 0.0f); break;
            case 4: icon.Add (Glyph::MORDENT, 0.0f, 0.0f); break;
            case 5: icon.Add (Glyph::TREMBLEMENT, 0.0f, 0.0f); break;
            case 6: icon.Add (Glyph::TURN, 0.0f, 0.0f); break;
            case 13:
                icon.SetNaturalSpace (SMALL_SPACE);
                icon.Add (Glyph::FLAT, 0.0f, 0.0f);
                break;
            case 14:
                icon.SetNaturalSpace (SMALL_SPACE);
                icon.Add (Glyph::SHARP, 0.0f, 0.0f);
                break;
            case 15:
                icon.SetNaturalSpace (SMALL_SPACE);
                icon.Add (Glyph::NATURAL, 0.0f, 0.0f);
                break;
            default: break;
        }
    }

    void DrawHeadIcon (TIconBuilder& icon, int code)
    {
        // Codes 11 to 17 index this table in the default branch of the switch, so 11 is the
        // triangle and 17 the rounded triangle. The order is that of the cells in the head box.
        static constexpr std::uint16_t shapes[] = { Glyph::SHAPE_TRIANGLE_UP_BLACK, Glyph::SHAPE_MOON_BLACK,
                                                    Glyph::SHAPE_DIAMOND_BLACK, Glyph::SHAPE_TRIANGLE_LEFT_BLACK,
                                                    Glyph::SHAPE_ROUND_BLACK, Glyph::SHAPE_SQUARE_BLACK,
                                                    Glyph::SHAPE_TRIANGLE_ROUND_BLACK };
        // Nine pixels to the space instead of six, since a head alone is only about one space
        // tall. It applies to every case; the stemmed head of code 2 is taller and may be shrunk
        // again by the fit in Render.
        icon.SetNaturalSpace (NATURAL_SPACE * 1.5f);
        switch (code)
        {
            case 0: icon.Add (Glyph::HEAD_BLACK, 0.0f, 0.0f); break;
            case 1:
            {
                juce::Path outline;
                outline.addEllipse (0.0f, -0.5f, 1.3f, 1.0f);
                // The dashes are short and the pen very thin because the outline is only 1.3 by 1
                // spaces; the usual line width would close the gaps visually and look like a solid
                // ring.
                icon.StrokeDashed (outline, 0.1f, 0.25f, 0.2f);
                break;
            }
            case 2: HeadWithStem (icon, Glyph::SLASH_VERTICAL_ENDS, 0.0f, 0.0f); break;
            case 3: icon.Add (Glyph::SLASH_HORIZONTAL_ENDS, 0.0f, 0.0f); break;
            case 4: icon.Add (Glyph::HEAD_X, 0.0f, 0.0f); break;
            case 5: icon.Add (Glyph::HEAD_SLASHED_1, 0.0f, 0.0f); break;
            case 6: icon.Add (Glyph::HEAD_SLASHED_2, 0.0f, 0.0f); break;
            case 7:
            {
                juce::Path circle;
                circle.addEllipse (-0.6f, -0.6f, 1.2f, 1.2f);
                icon.Stroke (circle, 0.12f);
                icon.Disc (0.0f, 0.0f, 0.18f);
                break;
            }
            case 8: icon.Add (Glyph::SHARP, 0.0f, 0.0f, 0.5f); break;
            case 9: icon.Add (Glyph::HEAD_TRIANGLE_UP, 0.0f, 0.0f); break;
            case 10: icon.Add (Glyph::HEAD_DIAMOND_BLACK, 0.0f, 0.0f); break;
            default:
                if (code >= 11 && code <= 17)
                    icon.Add (shapes[code - 11], 0.0f, 0.0f);
                break;
        }
    }

    // A bend: an optional rise straight up, then curves up or down, or a
    // long straight release.
    void Bend (TIconBuilder& icon, bool preBend, bool release, bool overTime)
    {
        juce::Path path;
        // x and y track the top of the rise, since the arrow head or the release below continues
        // from there. A straight rise stays at x = 0, a curved one ends at x = 1.6, and both stop
        // at y = -1.5.
        float x = 0.0f;
        float y = 2.0f;
        path.startNewSubPath (x, y);
        if (preBend)
        {
            y = -1.5f;
            path.lineTo (x, y);
        }
        else
        {
            path.quadraticTo (1.6f, 2.0f, 1.6f, -1.5f);
            x = 1.6f;
            y = -1.5f;
        }

        if (! release)
        {
            icon.Stroke (path, MEDIUM);
            // The tip lies 0.6 beyond the end of the line, at -2.1, and with the default size of
            // 0.8 the base falls at -1.3, so head and line overlap by 0.2 without a gap.
            icon.ArrowHead (x, y - 0.6f, x, y + 0.4f);
            return;
        }

        // The release starts at the top of the rise, so the width depends on both flags: a curved
        // rise with a long release ends at 1.6 + 3.8 = 5.4, a straight rise with a short one at
        // 1.6.
        const float endX = x + (overTime ? 3.8f : 1.6f);
        if (overTime)
            path.lineTo (endX, 1.2f);
        else
            path.quadraticTo (endX, -1.5f, endX, 1.2f);
        icon.Stroke (path, MEDIUM);
        // After the curved release the line arrives vertically and the head points straight down.
        // After the long straight one the starting point is moved 0.9 to the left, which tilts the
        // head to roughly the slope of the line.
        icon.ArrowHead (endX, 1.8f, endX - (overTime ? 0.9f : 0.0f), 1.0f);
    }

    void DrawGuitarIcon (TIconBuilder& icon, int code)
    {
        static const char* const fingers[] = { "p", "i", "m", "a", "c" };
        static const char* const techniques[] = { "T", "H", "P" };
        // The codes fall into three runs of text cells and then single drawings: 0 to 4 are italic
        // letters, 5 to 7 upright capitals and 8 to 15 the circled digits 1 to 8. The bounds must
        // follow the sizes of the two tables above.
        if (code >= 0 && code <= 4)
        {
            icon.CentredText (fingers[code], 0.0f, 0.0f, 3.0f, true);
            return;
        }
        if (code >= 5 && code <= 7)
        {
            icon.CentredText (techniques[code - 5], 0.0f, 0.0f, 2.6f);
            return;
        }
        if (code >= 8 && code <= 15)
        {
            CircledDigit (icon, code - 7);
            return;
        }

        switch (code)
        {
            // The flags are a straight rise, a release, and a release drawn as a long slope. The
            // six cells go in pairs, straight rise first and curved rise second.
            case 16: Bend (icon, true, false, false); break;
            case 17: Bend (icon, false, false, false); break;
            case 18: Bend (icon, true, true, false); break;
            case 19: Bend (icon, false, true, false); break;
            case 20: Bend (icon, true, true, true); break;
            case 21: Bend (icon, false, true, true); break;
            case 22:
            {
                icon.Stroke (Polyline ({ { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 2.0f, 1.6f }, { 3.0f, 0.0f }, { 4.0f, 0.0f } }),
                             MEDIUM);
                break;
            }
            case 23:
                icon.Add (Glyph::HEAD_BLACK, 0.0f, 1.0f);
                icon.Add (Glyph::HEAD_BLACK, 3.5f, -1.0f);
                icon.Line (1.3f, 1.0f, 3.4f, -0.6f);
                break;
            case 24: icon.Wave (0.0f, 5.0f, 0.0f, 0.45f, 3, 0.35f); break;
            case 25: icon.CentredText ("BV", 0.0f, 0.0f, 2.4f); break;
            case 26:
                // The dashed line ends at x = 5, where a short upright stroke closes it.
                icon.DashedLine (0.0f, 0.0f, 5.0f, 0.0f, 0.5f, 0.35f);
                icon.Line (5.0f, -0.8f, 5.0f, 0.8f);
                break;
            default: break;
        }
    }

    void DrawDrumIcon (TIconBuilder& icon, int code)
    {
        switch (code)
        {
            case 0: icon.Add (Glyph::GRACE_NOTE_SLASH, 0.0f, 0.0f); break;
            case 1:
                // At one and a half times the usual size the small cross head stays legible
                // between its parentheses, unless the pair gets too wide and Render shrinks it.
                icon.SetNaturalSpace (NATURAL_SPACE * 1.5f);
                InParentheses (icon, Glyph::HEAD_X);
                break;
            case 2:
            {
                juce::Path circle;
                circle.addEllipse (-1.0f, -1.0f, 2.0f, 2.0f);
                icon.Stroke (circle, MEDIUM);
                break;
            }
            case 3:
                icon.Line (-1.0f, 0.0f, 1.0f, 0.0f);
                icon.Line (0.0f, -1.0f, 0.0f, 1.0f);
                break;
            // The first point is the tail and the second the tip, so codes 4 to 7 point left,
            // right, up and down.
            case 4: icon.Arrow (2.0f, 0.0f, 0.0f, 0.0f); break;
            case 5: icon.Arrow (0.0f, 0.0f, 2.0f, 0.0f); break;
            case 6: icon.Arrow (0.0f, 2.0f, 0.0f, 0.0f); break;
            case 7: icon.Arrow (0.0f, 0.0f, 0.0f, 2.0f); break;
            default: break;
        }
    }

    void DrawDynamicIcon (TIconBuilder& icon, int code)
    {
        // One entry per cell for codes 0 to 15, in cell order: from softest to loudest first, then
        // the accented marks. The bound below has to grow with the table.
        static constexpr std::uint16_t marks[] = { Glyph::DYNAMIC_PPPP, Glyph::DYNAMIC_PPP, Glyph::DYNAMIC_PP,
                                                   Glyph::DYNAMIC_PIANO, Glyph::DYNAMIC_MP, Glyph::DYNAMIC_MF,
                                                   Glyph::DYNAMIC_FORTE, Glyph::DYNAMIC_FF, Glyph::DYNAMIC_FFF,
                                                   Glyph::DYNAMIC_FFFF, Glyph::DYNAMIC_SFZ, Glyph::DYNAMIC_FZ,
                                                   Glyph::DYNAMIC_SF, Glyph::DYNAMIC_SFFZ, Glyph::DYNAMIC_FP,
                                                   Glyph::DYNAMIC_SFP };
        if (code >= 0 && code <= 15)
        {
            icon.Add (marks[code], 0.0f, 0.0f);
            return;
        }

        switch (code)
        {
            // The wedge is one stroke through its point, so the corner is joined cleanly. The
            // point is at the left here, which makes the wedge open to the right; code 17 mirrors
            // it.
            case 16: icon.Stroke (Polyline ({ { 5.0f, -1.0f }, { 0.0f, 0.0f }, { 5.0f, 1.0f } }), MEDIUM); break;
            case 17: icon.Stroke (Polyline ({ { 0.0f, -1.0f }, { 5.0f, 0.0f }, { 0.0f, 1.0f } }), MEDIUM); break;
            case 18:
                // The closed flag joins the last point to the first, so the opening and the
                // closing wedge form a diamond five spaces wide and two tall.
                icon.Stroke (Polyline ({ { 2.5f, -1.0f }, { 0.0f, 0.0f }, { 2.5f, 1.0f }, { 5.0f, 0.0f } }, true), MEDIUM);
                break;
            case 19: icon.Text ("cresc.", 0.0f, 0.0f, 3.0f); break;
            case 20: icon.Text ("decresc.", 0.0f, 0.0f, 3.0f); break;
            default: break;
        }
    }

    void DrawGraphicIcon (TIconBuilder& icon, int code)
    {
        // Shared by all cases and in staff spaces; it adds up whatever is put into it, and nothing
        // shows until it is stroked or filled.
        juce::Path shape;
        switch (code)
        {
            case 0:
                shape.addRectangle (0.0f, 0.0f, 4.0f, 3.0f);
                icon.Stroke (shape, MEDIUM);
                break;
            case 1:
                shape.addRoundedRectangle (0.0f, 0.0f, 4.0f, 3.0f, 0.9f);
                icon.Stroke (shape, MEDIUM);
                break;
            case 2:
                shape.addEllipse (0.0f, 0.0f, 4.0f, 3.0f);
                icon.Stroke (shape, MEDIUM);
                break;
            case 3: icon.Line (0.0f, 3.0f, 4.0f, 0.0f); break;
            case 4:
                shape.startNewSubPath (0.0f, 3.0f);
                shape.cubicTo (0.5f, -0.5f, 3.5f, 3.5f, 4.0f, 0.0f);
                icon.Stroke (shape, MEDIUM);
                break;
            case 5:
                shape.addTriangle (0.0f, 3.0f, 4.0f, 3.0f, 2.0f, 0.0f);
                icon.Stroke (shape, MEDIUM);
                break;
            case 6:
                icon.CentredText ("A", 0.0f, 0.0f, 3.0f);
                icon.Add (Glyph::NOTE_8TH_UP, 1.6f, 1.5f, 0.7f);
                break;
            case 7:
                icon.Line (0.0f, 0.0f, 4.0f, 0.0f);
                // The three lines are solid, dashed and dotted. The last one uses dashes of 0.3
                // with a pen of 0.28, which come out as nearly square dots.
                icon.DashedLine (0.0f, 1.2f, 4.0f, 1.2f, 0.7f, 0.4f);
                icon.DashedLine (0.0f, 2.4f, 4.0f, 2.4f, 0.3f, 0.35f);
                break;
            case 8:
                icon.Line (0.0f, 0.0f, 4.0f, 0.0f, 0.12f);
                icon.Line (0.0f, 1.0f, 4.0f, 1.0f, 0.3f);
                icon.Line (0.0f, 2.2f, 4.0f, 2.2f, 0.6f);
                break;
            case 9:
                shape.addRectangle (0.0f, 0.0f, 2.6f, 2.6f);
                icon.Stroke (shape, MEDIUM);
                // Without clearing, the path would still hold the first square, and the fill below
                // would turn that outline into a solid block too.
                shape.clear();
                shape.addRectangle (1.4f, 1.4f, 2.6f, 2.6f);
                icon.Fill (shape);
                break;
            case 10:
                // The line stops short of both corners, and each head reaches from the corner back
                // over the end of the line, so the blunt ends stay covered.
                icon.Line (0.6f, 2.4f, 3.4f, 0.6f);
                icon.ArrowHead (0.0f, 3.0f, 1.0f, 2.2f);
                icon.ArrowHead (4.0f, 0.0f, 3.0f, 0.8f);
                break;
            case 11:
            case 12:
            {
                shape.addRectangle (0.0f, 1.0f, 3.0f, 3.0f);
                icon.Stroke (shape, MEDIUM);
                // The same two points are used in opposite order: code 11 points into the box,
                // code 12 out of it. The outer point lies above and to the right of the box, whose
                // top edge is at y = 1.
                if (code == 11)
                    icon.Arrow (4.2f, -0.6f, 1.6f, 2.4f);
                else
                    icon.Arrow (1.6f, 2.4f, 4.2f, -0.6f);
                break;
            }
            default: break;
        }
    }

    void DrawClefIcon (TIconBuilder& icon, int code)
    {
        struct TClef
        {
            std::uint16_t glyph;
            float line;   // the staff position the clef marks, in spaces below the middle line
        };
        // The index is the cell code. Since y runs down, 1 is the line below the middle one and -1
        // the line above it; the same glyph appears more than once where only its line differs, as
        // F_CLEF does at -1 and at 0.
        static constexpr TClef clefs[] = {
            { Glyph::G_CLEF, 1.0f },     { Glyph::F_CLEF, -1.0f },           { Glyph::C_CLEF, 0.0f },
            { Glyph::G_CLEF_8VA, 1.0f }, { Glyph::F_CLEF, 0.0f },            { Glyph::C_CLEF, -1.0f },
            { Glyph::G_CLEF_8VB, 1.0f }, { Glyph::PERCUSSION_CLEF_2, 0.0f }, { Glyph::PERCUSSION_CLEF_1, 0.0f },
        };
        // The bound comes from the table itself, so a clef added there is picked up without
        // another change. Codes past its end draw nothing, not even the staff.
        if (code < 0 || code >= static_cast<int> (std::size (clefs)))
            return;

        icon.Staff (-0.5f, 3.4f);
        icon.Add (clefs[code].glyph, 0.0f, clefs[code].line);
    }

    void DrawBarlineIcon (TIconBuilder& icon, int code)
    {
        // The dots sit half a space above and below the middle line, in the two inner spaces of
        // the staff, so they do not touch a staff line.
        auto dots = [&icon] (float x) {
            icon.Disc (x, -0.5f, 0.25f);
            icon.Disc (x, 0.5f, 0.25f);
        };

        switch (code)
        {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                icon.Staff (0.0f, 4.0f);
                if (code == 0)
                    icon.Line (2.0f, -2.0f, 2.0f, 2.0f, THIN);
                else if (code == 1)
                {
                    icon.Line (1.7f, -2.0f, 1.7f, 2.0f, THIN);
                    icon.Line (2.3f, -2.0f, 2.3f, 2.0f, THIN);
                }
                else if (code == 2)
                {
                    // The positions are the middles of the strokes, so the widths count: the thin
                    // line covers 2.4 to 2.6 and the thick one 2.925 to 3.475, which leaves about
                    // a third of a space between them.
                    icon.Line (2.5f, -2.0f, 2.5f, 2.0f, THIN);
                    icon.Line (3.2f, -2.0f, 3.2f, 2.0f, THICK);
                }
                else if (code == 3)
                {
                    // The reverse order of code 2, with dots after the thin line: that line ends
                    // at 2.3 and the dots of radius 0.25 around 2.8 begin at 2.55.
                    icon.Line (1.5f, -2.0f, 1.5f, 2.0f, THICK);
                    icon.Line (2.2f, -2.0f, 2.2f, 2.0f, THIN);
                    dots (2.8f);
                }
                else
                    icon.DashedLine (2.0f, -2.0f, 2.0f, 2.0f, 0.35f, 0.3f, MEDIUM);
                break;
            case 5:
                icon.Staff (-0.5f, 3.0f);
                icon.Add (Glyph::REPEAT_ONE_BAR, 0.0f, 0.0f);
                break;
            case 6:
                icon.Staff (-0.5f, 4.0f);
                icon.Add (Glyph::REPEAT_TWO_BARS, 0.0f, 0.0f);
                break;
            case 7:
            case 8:
            {
                juce::Path bracket;
                bracket.startNewSubPath (0.0f, 1.5f);
                bracket.lineTo (0.0f, 0.0f);
                bracket.lineTo (4.5f, 0.0f);
                // The second bracket is closed by a hook at the right, the first is left open
                // there.
                if (code == 8)
                    bracket.lineTo (4.5f, 1.5f);
                icon.Stroke (bracket, MEDIUM);
                icon.Text (code == 7 ? "1." : "2.", 0.4f, 1.9f, 2.0f, false);
                break;
            }
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
            {
                // Two staves of three lines, joined at their left.
                icon.Staff (0.0f, 4.0f, -2.5f, 3);
                icon.Staff (0.0f, 4.0f, 2.5f, 3);
                icon.Line (0.0f, -3.5f, 0.0f, 3.5f, THIN);
                if (code == 10)
                {
                    icon.Line (-0.7f, -3.6f, -0.7f, 3.6f, THICK);
                    icon.Line (-0.95f, -3.7f, 0.5f, -4.1f, MEDIUM);
                    icon.Line (-0.95f, 3.7f, 0.5f, 4.1f, MEDIUM);
                }
                else if (code == 11)
                    icon.Add (Glyph::BRACE, -1.3f, 3.5f, 1.75f);
                else if (code == 12)
                {
                    icon.Stroke (Polyline ({ { 0.4f, -4.0f }, { -0.8f, -4.0f }, { -0.8f, 4.0f }, { 0.4f, 4.0f } }), MEDIUM);
                }
                else if (code == 13)
                {
                    icon.Line (2.0f, -3.5f, 2.0f, 3.5f, MEDIUM);
                    icon.Line (4.0f, -3.5f, 4.0f, 3.5f, MEDIUM);
                }
                break;
            }
            default: break;
        }
    }

    // The symbol code of a cell of the articulation or ornament box.
    int SymbolOfCell (int kind, int code)
    {
        // The cell code is only a position in the kind's palette list; the symbol drawn is the
        // code stored there. A position outside the list gives -1, which matches no symbol and so
        // leaves the icon empty.
        const auto items = GetPaletteItems (kind);
        return code >= 0 && code < static_cast<int> (items.size()) ? items[static_cast<size_t> (code)].code : -1;
    }

    void DrawIcon (TIconBuilder& icon, int kind, int code)
    {
        // Only the articulation and ornament boxes go through the palette table; in the others the
        // cell code itself selects the drawing. The jazz and mixer kinds have no case, in line
        // with HasOwnIcon.
        switch (kind)
        {
            case NOTES_KIND: DrawNoteIcon (icon, code); break;
            case GROUPS_KIND: DrawGroupIcon (icon, code); break;
            case ARTICULATIONS_KIND: DrawArticulationIcon (icon, SymbolOfCell (kind, code)); break;
            case ORNAMENTS_KIND: DrawOrnamentIcon (icon, SymbolOfCell (kind, code)); break;
            case HEADS_KIND: DrawHeadIcon (icon, code); break;
            case GUITAR_KIND: DrawGuitarIcon (icon, code); break;
            case DRUMS_KIND: DrawDrumIcon (icon, code); break;
            case DYNAMICS_KIND: DrawDynamicIcon (icon, code); break;
            case GRAPHICS_KIND: DrawGraphicIcon (icon, code); break;
            case CLEFS_KIND: DrawClefIcon (icon, code); break;
            case BARLINES_KIND: DrawBarlineIcon (icon, code); break;
            default: break;
        }
    }
}

    // The cell count of the kind's row in the tool-box table.
    int GetIconCount (int kind)
    {
        for (const auto& info : GetToolBoxInfos())
            if (info.kind == kind)
                return info.cells;
        // An unknown kind counts as having no cells, so HasOwnIcon rejects all its codes and
        // GetToolIconStrip returns a null image.
        return 0;
    }

    // The mixer box, the jazz marks, the head numbers and the note box's
    // empty cell are drawn by their boxes or not at all.
    bool HasOwnIcon (int kind, int code)
    {
        // True means that the cell is drawn by this code, not that ink is certain: a code without
        // a case in its drawing function still ends up as an empty square.
        if (code < 0 || code >= GetIconCount (kind) || kind == ICON_JAZZ_KIND || kind == MIXER_KIND)
            return false;
        if (kind == NOTES_KIND && code == EMPTY_NOTE_CODE)
            return false;
        if (kind == HEADS_KIND && code >= FIRST_HEAD_NUMBER)
            return false;
        return true;
    }

    // Each icon is put together at a large size, then fitted into its square.
    juce::Image GetToolIconStrip (int kind)
    {
        const int count = GetIconCount (kind);
        // Without cells there would be an image of zero width; callers get a null image instead.
        // The jazz and mixer kinds pass this check, and if they have cells they get a strip of
        // full width that stays transparent.
        if (count <= 0 || kind < 0 || kind > MIXER_KIND)
            return {};


        // The image starts out cleared, so cells skipped below remain transparent. They still take
        // up their square: the picture of cell n starts at n * ICON_SIDE, and callers can cut it
        // out by its code.
        juce::Image strip (juce::Image::ARGB, count * ICON_SIDE, ICON_SIDE, true);
        juce::Graphics g (strip);
        for (int code = 0; code < count; ++code)
        {
            if (! HasOwnIcon (kind, code))
                continue;

            // A new builder for each cell, because the outline and the natural size are never
            // reset; a shared one would carry the shapes of earlier cells into later ones.
            TIconBuilder icon;
            DrawIcon (icon, kind, code);
            icon.Render (g, code * ICON_SIDE);
        }
        return strip;
    }
}
