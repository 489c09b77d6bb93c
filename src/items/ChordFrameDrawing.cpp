/*
 * Draws a guitar chord frame (the fret grid with its dots, crosses and barres, and the chord name
 * over it) and answers how far it reaches sideways without drawing it. Both entry points first
 * turn the score's settings, the scale and the view's zoom into one set of metrics, then push the
 * name font on the shared gArtist. LayoutChordName hands those metrics to a grid painter and then
 * to a name painter, both temporaries that keep references only for the call. GetChordFrameReach
 * repeats the same centring and asks the name painter for its range instead. So a change to the
 * name's placement has to be made in its drawing and in its measuring, or the two drift apart.
 */
#include "items/ChordFrameDrawing.h"

#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/ChordTextLayout.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "model/score/TChainView.h"
#include "notation/CTrkBarKeys.h"
#include "music/NoteNames.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/ChordNames.h"
#include "render/ChordSpellings.h"
#include "render/FontTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
    // The groove set's text face, whose lines are drawn a quarter heavier.
    constexpr const char* GROOVE_TEXT_FONT = "Corvane Raziro Text";
    // Palette colours of a faint grid: lines, open-string circles, dots.
    constexpr int FAINT_GRID_COLOUR = 11;
    constexpr int FAINT_CIRCLE_COLOUR = 16;
    constexpr int FAINT_DOT_COLOUR = 25;
    // The colour of finger digits inside the dots.
    constexpr int FINGER_IN_DOT_COLOUR = 7;

    // The chord-name and fret fonts of the score's active set, else the library's.
    TFontInfo NameFont (const CScore* score) { return score != nullptr ? score->GetActiveFont (TFontSet::GUITAR) : gGuitarLib.m_chordFont; }
    TFontInfo FrameFont (const CScore* score)
    {
        return score != nullptr ? score->GetActiveFont (TFontSet::GUITAR_FRET) : gGuitarLib.m_fretFont;
    }

    // Whether a run holds a "j" on its baseline (or below it) among its
    // first glyphs (all of them for count -1).
    bool HasLowJ (const TChordGlyph* run, int count, bool onlyOnBaseline)
    {
        // A run ends at the first glyph with code 0 or at CHORD_RUN_LENGTH, whichever comes first,
        // so a completely filled array needs no terminator. Without onlyOnBaseline a glyph with
        // positive y counts too, as y grows downward.
        for (int i = 0; i < CHORD_RUN_LENGTH && run[i].code != 0 && (count < 0 || i < count); ++i)
            if (run[i].code == 'j' && (onlyOnBaseline ? run[i].y == 0 : run[i].y >= 0))
                return true;
        return false;
    }

    // The x at which a run's glyph starts (the run's end when it is shorter).
    int GlyphX (const TChordGlyph* run, int index)
    {
        for (int i = 0; i < CHORD_RUN_LENGTH; ++i)
        {
            // The terminator carries the x where the run ends, which is why an index past the last
            // glyph still answers a usable position.
            if (run[i].code == 0 || i == index)
                return run[i].x;
        }
        // Reached only when the array is full without a terminator and the index lies beyond it.
        return 0;
    }

    // The last glyph's x on the baseline (its start), or the run's width.
    int LastBaselineX (const TChordGlyph* run)
    {
        int x = 0;
        int i = 0;
        // Glyphs off the baseline are passed over: with baseline glyphs at 0 and 12 and a raised
        // one at 20 the answer is 12.
        for (; i < CHORD_RUN_LENGTH && run[i].code != 0; ++i)
            if (run[i].y == 0)
                x = run[i].x;
        return i == 0 ? 0 : std::max (x, 0);
    }

    // The frame's grid: nut or fret label, strings, fingers, frets, marks.
    class CFrameGrid
    {
    public:
        // Frame and metrics are held by reference and must outlive the object. The height has to
        // be the number of frets times the spacing, since Draw places the last fret line by that
        // product.
        CFrameGrid (const CGuitarFrame& frame, const TChordFrameMetrics& m, float left, float top, float height,
                    bool faint, const CScore* score)
            : m_frame (frame), m_m (m), m_left (left), m_top (top), m_height (height), m_faint (faint), m_score (score)
        {
        }

        void Draw()
        {
            const int strings = m_frame.GetStringCount();
            // The strings span one gap fewer than their count: 6 strings at spacing 5 give 25. The
            // clamp keeps a frame without strings at width 0 instead of a negative one.
            const float w = static_cast<float> (std::max (strings - 1, 0)) * m_m.spacing;
            const float t = m_m.thickness;
            const float nut = 1.5f * m_m.lineWidth;
            gArtist->PushFont();
            TFontInfo frameFont = FrameFont (m_score);
            frameFont.m_size = static_cast<std::int16_t> (m_m.frameSize);
            gArtist->SetFontInfo (frameFont);
            // Only the colour is set here; the caller saves the state before a faint grid and
            // restores it afterwards.
            if (m_faint)
                gArtist->SetPaletteColour (FAINT_GRID_COLOUR);

            // The nut is 1.5 line widths high and stands above the grid; the extra unit of height
            // overlaps the top fret line so that no gap shows between them. Higher up the neck a
            // label right of the last string replaces it: start fret 4 reads "5fr", and with capo
            // 2 "7fr".
            if (m_frame.m_startFret == 0)
                gArtist->FillRectF (m_left, m_top - nut, w + t, nut + 1.0f);
            else
                gArtist->TextLeft (m_left + w + std::floor ((m_m.spacing + 1.0f) / 2.0f), m_top + m_m.spacing,
                                   juce::String (m_frame.m_capo + m_frame.m_startFret + 1) + "fr");

            // Taken while the frame font is set, because the finger row under the grid is placed
            // by this font's height and not by the name's.
            TFontMetrics metrics;
            gArtist->GetFontMetrics (metrics);
            for (int i = 0; i < strings; ++i)
            {
                const float x = StringX (i);
                // The added thickness carries the string down to the lower edge of the last fret
                // line, so the bottom corners close.
                gArtist->FillRectF (x, m_top, t, m_height + t);
                // Finger values are indexed from the left as drawn, while DrawMarks reads frets
                // and barres from the other end of their arrays. Mixing the two orders would
                // mirror the chord.
                const int finger = m_frame.m_fingerPos[i];
                if (finger == 0)
                    continue;
                const float y = m_top + m_height + metrics.m_ascent + metrics.m_descent;
                DrawFinger (x, y, finger, true);
            }
            // The bound is inclusive: 4 frets need 5 lines, the last one at the grid's bottom.
            for (int i = 0; i <= m_frame.m_numFrets; ++i)
                gArtist->FillRectF (m_left, m_top + static_cast<float> (i) * m_m.spacing, w + t, t);

            // The marks come after the lines so that dots and barres lie over the grid.
            DrawMarks (strings);
            gArtist->PopFont();
        }

    private:
        float StringX (int drawn) const { return m_left + static_cast<float> (drawn) * m_m.spacing; }

        // A finger digit (value - 1) right-aligned on the string, or "T" centred.
        static void DrawFinger (float x, float y, int finger, bool under)
        {
            // The thumb value is tested first, as it would otherwise be printed as a number. Other
            // values are one more than the digit shown: 2 prints "1".
            if (finger == CGuitarFrame::THUMB)
                gArtist->TextCentred (x, y, "T");
            else if (under)
                gArtist->TextRight (x + gArtist->GetCharWidthF ('0') / 2.0f, y, juce::String (finger - 1));
            else
                gArtist->TextCentred (x, y, juce::String (finger - 1));
        }

        // The dots' row centre of a fret row.
        float DotY (int fret) const
        {
            // Rows count from 1 at the top of the grid, whatever the start fret. With top 100,
            // spacing 10 and line width 1, row 3 lies at 100 + 20 + 0.5 + 5 = 125.5.
            return m_top + static_cast<float> (fret - 1) * m_m.spacing + m_m.lineWidth / 2.0f + m_m.spacing / 2.0f;
        }

        // Open circles, crosses, dots and barres, string by string from the left.
        void DrawMarks (int strings)
        {
            const float lw = m_m.lineWidth;
            const float dot = m_m.dotDiameter;
            // The lower edge of the open circles and crosses. The nut takes 1.5 line widths above
            // the grid, so this leaves one line width of air over it.
            const float y0 = m_top - 2.5f * lw;
            // For each barre value, the last drawn string its barre has reached so far; -1 means
            // none yet.
            std::array<int, 128> barreEnd {};
            barreEnd.fill (-1);
            for (int j = 0; j < strings; ++j)
            {
                // Frets and barres are stored from the right: with 6 strings, drawn string 0 reads
                // entry 5.
                const int stored = strings - 1 - j;
                const int f = m_frame.m_fretPos[stored];
                const int b = m_frame.m_barre[stored];
                const float x = StringX (j);
                // Open, muted and fretted exclude each other, and any other value leaves the
                // string unmarked. The barre test further down runs in all of these cases.
                if (f == 0)
                {
                    Colour (FAINT_CIRCLE_COLOUR);
                    gArtist->DrawCircle (x, y0 - dot / 2.0f, dot, lw, false);
                }
                else if (f == CGuitarFrame::MUTED)
                {
                    Colour (FAINT_GRID_COLOUR);
                    const float half = dot / 2.0f;
                    gArtist->DrawThickLine (x - half, y0 - dot, x + half, y0, lw);
                    gArtist->DrawThickLine (x - half, y0, x + half, y0 - dot, lw);
                }
                else if (f >= 1)
                {
                    Colour (FAINT_DOT_COLOUR);
                    const float cy = DotY (f);
                    // The fret value is the row within the grid; the start fret is not taken off
                    // it here.
                    gArtist->DrawCircle (x, cy, dot, lw, true);
                    const int finger = m_frame.m_fingerPos[j];
                    // Values below 2 are left out: 0 stands for no finger, and 1 would print a
                    // "0".
                    if ((m_frame.m_frameFlags & CGuitarFrame::FLAG_FINGERS_IN_DOTS) != 0 && finger >= 2)
                    {
                        // The digit is set as tall as the dot it stands in.
                        gArtist->SaveState();
                        // The digit changes font and colour inside the loop. Both are put back, so
                        // the next string's mark and the finger metrics of the frame font are not
                        // affected.
                        gArtist->PushFont();
                        gArtist->SetFontHeight (dot);
                        gArtist->SetPaletteColour (FINGER_IN_DOT_COLOUR);
                        DrawFinger (x, cy + 1.5f * lw, finger, false);
                        gArtist->PopFont();
                        gArtist->RestoreState();
                    }
                }
                // A string already covered by a barre of the same value starts no new one. With
                // value 1 on drawn strings 0, 3 and 5 and no lower fret between, the barre drawn
                // from 0 answers 5, and 3 and 5 are skipped. Past that end the same value may
                // start another barre. The upper bound keeps the index inside barreEnd.
                if (b > 0 && b < static_cast<int> (barreEnd.size()) && j > barreEnd[static_cast<std::size_t> (b)])
                    barreEnd[static_cast<std::size_t> (b)] = DrawBarre (j, b, strings);
            }
            Colour (FAINT_GRID_COLOUR);
        }

        // The barre from drawn string j over the following strings whose fret
        // is at least b, to the last of them that carries the barre value b.
        // Answers the end string (j itself when it has none).
        int DrawBarre (int j, int b, int strings)
        {
            // Strings that carry no barre value but are fretted at b or higher do not interrupt
            // the barre, and they do not extend it either. For b = 1 and frets 1 3 3 2 1 1 with
            // the value on the outer strings, it runs from 0 to 5; an open string in between would
            // stop it.
            int end = j;
            for (int k = j + 1; k < strings; ++k)
            {
                const int stored = strings - 1 - k;
                if (m_frame.m_fretPos[stored] < b)
                    break;
                if (m_frame.m_barre[stored] == b)
                    end = k;
            }
            // A barre needs a second string; a lone value draws nothing, and answering j still
            // marks this string as handled.
            if (end == j)
                return j;
            const float lw = m_m.lineWidth;
            const float x0 = StringX (j);
            const float x1 = StringX (end);
            Colour (FAINT_DOT_COLOUR);
            if (m_score != nullptr ? m_score->m_settings.solidBarre : gChordSettings.solidBarre)
            {
                // A quarter of the spacing, rounded, but at least 1: spacing 10 gives floor (11 /
                // 4) = 2.
                const float corner = std::max (1.0f, std::floor ((m_m.spacing + 1.0f) / 4.0f));
                gArtist->FillRoundedRectF (x0, DotY (b) - m_m.dotDiameter / 2.0f + 0.5f, x1 - x0 + lw, m_m.dotDiameter, corner);
                return end;
            }
            // The curve's ends rest just under the fret line above row b. In the first row of a
            // frame with a nut they are lifted above the grid's top line instead.
            const float y = (b == 1 && m_frame.m_startFret == 0) ? m_top - lw
                                                                 : m_top + lw + static_cast<float> (b - 1) * m_m.spacing;
            // Barres over two neighbouring strings are arched one line width higher than wider
            // ones.
            const float rise = m_m.spacing + (end == j + 1 ? lw : 0.0f);
            // A cubic whose middle passes one rise above its ends.
            const float controlY = y - rise * 4.0f / 3.0f;
            // At its middle a cubic has covered three quarters of the way from its ends to its
            // control points, hence the factor 4/3: a rise of 6 puts the controls 8 above the ends
            // and the middle 6 above. The coordinates are cut to whole units.
            TCurve curve { static_cast<std::int32_t> (x0), static_cast<std::int32_t> (y),
                           static_cast<std::int32_t> (x0 + (x1 - x0) / 3.0f), static_cast<std::int32_t> (controlY),
                           static_cast<std::int32_t> (x1 - (x1 - x0) / 3.0f), static_cast<std::int32_t> (controlY),
                           static_cast<std::int32_t> (x1), static_cast<std::int32_t> (y) };
            gArtist->DrawCurve (curve, 1.5f * lw, 0.0f, 0);
            return end;
        }

        // A faint colour of the grid's parts.
        void Colour (int paletteIndex) const
        {
            if (m_faint)
                gArtist->SetPaletteColour (paletteIndex);
        }

        const CGuitarFrame& m_frame;
        const TChordFrameMetrics& m_m;
        // The left edge of the first string's line, not its middle; the string positions are
        // counted from here.
        float m_left;
        float m_top;
        float m_height;
        bool m_faint;
        const CScore* m_score;
    };

    // The name above the grid: one line, the bass below, the capo shapes
    // and the parentheses.
    class CFrameName
    {
    public:
        // The name font must already be set on gArtist when Draw is called, since the line
        // distances come from the current font's metrics. Both callers push it before they
        // construct the object.
        CFrameName (CGuitarFrame& frame, const TChordFrameMetrics& m, float centre, float baseline, float gridBottom,
                    const CScore* score)
            : m_frame (frame), m_centre (centre), m_baseline (baseline), m_gridBottom (gridBottom),
              m_score (score), m_settings (GetChordSettings (score))
        {
            m_size = static_cast<float> (m.nameSize);
            // The unit for the small distances between name, rule and parentheses: 2 at size 28,
            // and never below 1, so that small names keep some air.
            m_gap = std::max (1.0f, m_size / 14.0f);
            m_groove = GetFontName (NameFont (score).m_id) == GROOVE_TEXT_FONT;
        }

        void Draw()
        {
            const juce::String name = ShownName();
            juce::String root;
            juce::String suffix;
            juce::String bass;
            ParseChordName (name, root, suffix, bass);
            // The frame or the score can ask for the bass below; a chord without a bass stays on
            // one line either way.
            const bool bassBelow = (m_frame.m_bassBelow != 0 || m_settings.bassBelow) && bass.isNotEmpty();
            if (bassBelow)
                DrawBassBelow (root, suffix, bass);
            else
                DrawOneLine (name, root, suffix, bass);
        }

        // The x range Draw covers, from the same runs, drawing nothing. A
        // capo's name beside or under its shape counts as wide as the name
        // set in one run, or as the shape's quick width.
        juce::Range<float> Reach()
        {
            // Follows the same branches as Draw and fills the same run buffers, so any change to
            // the horizontal placement there has to be repeated here.
            const juce::String name = ShownName();
            juce::String root;
            juce::String suffix;
            juce::String bass;
            ParseChordName (name, root, suffix, bass);
            const float g = m_gap;
            juce::Range<float> reach;
            float shown = 0.0f;      // the width the parentheses stand around
            if ((m_frame.m_bassBelow != 0 || m_settings.bassBelow) && bass.isNotEmpty())
            {
                // The upper run has to be laid out before SlashedWidth or UnderRootX is called, as
                // both read m_upper.
                const float upperWidth = static_cast<float> (LayoutChordText (m_size, root + suffix, m_upper.data(), root, {}, m_score));
                const float bassWidth = static_cast<float> (LayoutChordText (m_size, bass, m_lower.data(), {}, bass, m_score));
                const float start = m_centre - upperWidth / 2.0f;
                shown = upperWidth;
                switch (m_settings.belowStyle)
                {
                    case 1:
                        shown = SlashedWidth (start, upperWidth, bassWidth);
                        reach = { m_centre - shown / 2.0f, m_centre + shown / 2.0f };
                        break;
                    case 2:
                    {
                        const float x2 = UnderRootX();
                        // The rightmost of three ends: the upper line, the slash under the root,
                        // and the bass, which starts halfway along that slash.
                        reach = { start, std::max ({ start + upperWidth, start + x2, start + x2 / 2.0f + bassWidth }) };
                        break;
                    }
                    default:
                        // Name and bass are centred on the same line, so the wider of the two
                        // decides the range.
                        reach = juce::Range<float> (start, start + upperWidth).getUnionWith ({ m_centre - bassWidth / 2.0f, m_centre + bassWidth / 2.0f });
                        break;
                }
                if (m_frame.m_capo > 0 && m_frame.GetShowCapo() == 1)
                {
                    const float shape = static_cast<float> (EstimateChordTextWidth (StoredShape()));
                    reach = reach.getUnionWith ({ m_centre - shape / 2.0f, m_centre + shape / 2.0f });
                }
                if (m_frame.ShowsParens())
                    reach = reach.getUnionWith (ParensReach (m_centre - (shown + g), m_centre + (shown + g), true));
                return reach;
            }

            const float width = static_cast<float> (LayoutChordText (m_size, name, m_upper.data(), root, bass, m_score));
            reach = { m_centre - width / 2.0f, m_centre + width / 2.0f };
            if (m_frame.m_capo > 0 && m_frame.GetShowCapo() == 1)
            {
                // The bracketed shape goes to the second buffer, so the run of the name in m_upper
                // is kept.
                const float shape = static_cast<float> (LayoutChordText (m_size, StoredShape(), m_lower.data(), "[", {}, m_score));
                reach = reach.getUnionWith ({ m_centre - shape / 2.0f, m_centre + shape / 2.0f });
            }
            else if (m_frame.m_capo > 0 && m_frame.GetShowCapo() == 2)
            {
                const float shape = static_cast<float> (EstimateChordTextWidth (StoredShapeText()));
                reach = reach.getUnionWith ({ m_centre - shape / 2.0f, m_centre + shape / 2.0f });
            }
            if (m_frame.ShowsParens())
                reach = reach.getUnionWith (ParensReach (m_centre - width / 2.0f, m_centre + width / 2.0f + g, false));
            return reach;
        }

    private:
        // The chord's name as shown: a Nashville number in the key at the
        // frame when the score asks for them.
        juce::String ShownName()
        {
            juce::String name = m_frame.GetChordName();
            if (m_settings.nashville)
            {
                // Both are filled in for the frame's slot and staff. Without a current track-bar
                // the key stays 0 and the number is worked out from that.
                int clef = 0;
                int key = 0;
                if (gCurTrkBar != nullptr)
                    CTrkBarKeys (*gCurTrkBar).GetClefAndKey (m_frame.m_slot, m_frame.GetStaff(), clef, key, nullptr);
                NashvilleNumber (name, key);
            }
            return name;
        }

        // The width the upper line and the bass after the diagonal slash
        // take together (the upper run laid out in m_upper).
        float SlashedWidth (float start, float upperWidth, float bassWidth) const
        {
            const float x1 = start + static_cast<float> (LastBaselineX (m_upper.data()));
            // The bass starts one gap before the last baseline glyph's x. With start 100, that
            // glyph at 10, gap 1, upper width 18 and bass width 12, the bass ends 21 after the
            // start, so the answer is 21; a short bass leaves the 18.
            return std::max (upperWidth, x1 - m_gap + bassWidth - start);
        }

        // Where the slash under the root ends, from the upper line's start
        // (the upper run laid out in m_upper).
        float UnderRootX() const
        {
            // The slash normally reaches the fifth glyph, or the end of a shorter run. With that
            // at 20 and size 16 the answer is 20 + 4 = 24; a low "j" among the first five glyphs
            // cuts the 20 to 15 first, giving 19.
            float x2 = static_cast<float> (GlyphX (m_upper.data(), 4));
            if (HasLowJ (m_upper.data(), 5, true))
                x2 *= 0.75f;
            if (m_upper[1].code != '/')
                x2 += m_size / 4.0f;
            return x2;
        }

        // The x range of the parentheses DrawParens sets around a span.
        juce::Range<float> ParensReach (float leftX, float rightX, bool large) const
        {
            const float scaled = m_frame.Scale (m_size);
            // The music font is set only for the two measurements; popping it brings the name font
            // back for the caller.
            gArtist->PushFont();
            gArtist->SetMusicFont (scaled * 5.0f / 2.0f, 0);
            const float open = gArtist->GetGlyphWidthF (large ? 0xE094 : 0xE092);
            const float close = gArtist->GetGlyphWidthF (large ? 0xE095 : 0xE093);
            gArtist->PopFont();
            return { leftX - open, rightX + close };
        }

        // The upper line over the bass, in the score's below style.
        void DrawBassBelow (const juce::String& root, const juce::String& suffix, const juce::String& bass)
        {
            const juce::String upper = root + suffix;
            // The layout calls fill both buffers before any drawing; the styles below inspect the
            // upper run for a low "j" and for accidentals to set their distances.
            const int upperWidth = LayoutChordText (m_size, upper, m_upper.data(), root, {}, m_score);
            const int bassWidth = LayoutChordText (m_size, bass, m_lower.data(), {}, bass, m_score);
            TFontMetrics metrics;
            gArtist->GetFontMetrics (metrics);
            const float g = m_gap;
            const float ruleThickness = m_groove ? 2.0f * g : 1.25f * g;
            const float start = m_centre - static_cast<float> (upperWidth) / 2.0f;
            switch (m_settings.belowStyle)
            {
                case 1:
                {
                    float u = m_baseline - m_size + 2.0f * g;
                    const float x1 = start + static_cast<float> (LastBaselineX (m_upper.data()));
                    const bool j = HasLowJ (m_upper.data(), -1, true);
                    // A "j" hangs below the baseline, so the slash's lower end moves down three
                    // gaps and its upper end one.
                    float lowY = u + metrics.m_descent + 2.0f * g + (j ? 3.0f * g : 0.0f);
                    float highY = u - m_size / 4.0f + (j ? g : 0.0f);
                    // When the slash would stick out past the upper line's end, its upper end is
                    // lowered a little.
                    if (x1 + m_size / 2.0f > start + static_cast<float> (upperWidth))
                        highY += 1.25f * g;
                    const float whole = SlashedWidth (start, static_cast<float> (upperWidth), static_cast<float> (bassWidth));
                    // Moves everything left by half of what the bass adds, so that name and bass
                    // together are centred: an upper width of 18 in a whole of 21 gives -1.5.
                    const float shift = (static_cast<float> (upperWidth) - whole) / 2.0f;
                    DrawChordGlyphs (start + shift, u, m_upper.data());
                    gArtist->DrawThickLine (x1 + shift - m_size / 2.0f, lowY, x1 + shift + m_size / 2.0f, highY, ruleThickness);
                    DrawChordGlyphs (x1 + shift - g, u + m_size + 2.0f * g + (j ? g : 0.0f), m_lower.data());
                    // Kept for the parentheses, which have to enclose the overhanging bass as
                    // well.
                    m_upperWidth = static_cast<int> (whole);
                    break;
                }
                case 2:
                {
                    float u = m_baseline - 0.9f * m_size - g;
                    // An accidental takes the second place in the run, so the search for a low "j"
                    // goes one glyph further to look at the same part of the suffix.
                    const bool accidental = m_upper[1].code == CHORD_FLAT_GLYPH || m_upper[1].code == CHORD_SHARP_GLYPH;
                    const bool j = HasLowJ (m_upper.data(), accidental ? 5 : 4, false);
                    const float x2 = UnderRootX();
                    // Taken from the unmoved baseline. The "j" correction then lifts the name and
                    // lowers the bass, which opens three gaps between them; computing this
                    // afterwards would lose two.
                    float l = u + metrics.m_descent;
                    if (j)
                    {
                        u -= 2.0f * g;
                        l += g;
                    }
                    DrawChordGlyphs (start, u, m_upper.data());
                    const float lift = m_groove ? 0.7f * g : 0.0f;
                    gArtist->DrawThickLine (start + m_size / 8.0f, l - lift, start + x2,
                                            u + 2.0f * g + (j ? metrics.m_descent / 2.0f : 0.0f) - lift, ruleThickness);
                    // Starts the bass under the middle of the slash; GetChordFrameReach relies on
                    // this x through Reach.
                    DrawChordGlyphs (start + x2 / 2.0f, l + m_size, m_lower.data());
                    m_upperWidth = upperWidth;
                    break;
                }
                default:
                {
                    float r = m_baseline - 0.75f * m_size;
                    float ruleY = r - g;
                    // With a hanging "j" the rule moves down to r while the name goes up one gap.
                    // The rule's place must be taken before r changes.
                    if (HasLowJ (m_upper.data(), -1, false))
                    {
                        ruleY = r;
                        r -= g;
                    }
                    DrawChordGlyphs (start, r - metrics.m_descent, m_upper.data());
                    float thickness = 1.25f * g;
                    if (m_groove)
                    {
                        thickness = 2.0f * g;
                        ruleY -= 0.6f * g;
                    }
                    if (gPrinting)
                        ruleY -= g / 2.0f;
                    gArtist->FillRectF (start, ruleY, static_cast<float> (upperWidth), thickness);
                    DrawChordGlyphs (m_centre - static_cast<float> (bassWidth) / 2.0f, r + metrics.m_ascent, m_lower.data());
                    m_upperWidth = upperWidth;
                    break;
                }
            }
            // Set two sizes above the baseline, as the two-line name already fills the room
            // directly over it.
            if (m_frame.m_capo > 0 && m_frame.GetShowCapo() == 1)
                DrawChordTextDirect (m_centre - static_cast<float> (EstimateChordTextWidth (StoredShape())) / 2.0f,
                                     m_baseline - 2.0f * m_size, m_size, StoredShape(), m_score);
            if (m_frame.ShowsParens())
                m_frame.DrawParens (static_cast<int> (m_centre - (static_cast<float> (m_upperWidth) + g)),
                                    static_cast<int> (m_centre + (static_cast<float> (m_upperWidth) + g)),
                                    static_cast<int> (m_baseline - m_size - g), m_size, true);
        }

        // The name in one line, or beside or under the stored shape of a capo.
        void DrawOneLine (const juce::String& name, const juce::String& root, const juce::String& suffix,
                          const juce::String& bass)
        {
            const int showCapo = m_frame.GetShowCapo();
            const bool capo = m_frame.m_capo > 0;
            const float g = m_gap;
            int width = 0;
            // Settings 0 and 3 leave the layout of name and capo shape to DrawChordTextPair; 2
            // puts the name under the grid and the stored shape above it; 1 puts the bracketed
            // shape over the name.
            if (capo && (showCapo == 0 || showCapo == 3))
                width = DrawChordTextPair (m_centre, m_baseline, g, m_size, root, suffix, bass, false, m_score);
            else if (capo && showCapo == 2)
            {
                TFontMetrics metrics;
                gArtist->GetFontMetrics (metrics);
                // Goes past the bottom of the strings by a full line, where the grid sets its
                // finger digits, and then by the name's own size.
                const float below = m_gridBottom + metrics.m_ascent + metrics.m_descent + 2.0f * g + m_size;
                DrawChordTextPair (m_centre, below, g, m_size, root, suffix, bass, false, m_score);
                const juce::String stored = StoredShapeText();
                // The call answers the x where the text ends, so taking off the start gives the
                // width the parentheses need.
                width = static_cast<int> (DrawChordTextDirect (m_centre - static_cast<float> (EstimateChordTextWidth (stored)) / 2.0f,
                                                               m_baseline, m_size, stored, m_score)
                                          - (m_centre - static_cast<float> (EstimateChordTextWidth (stored)) / 2.0f));
            }
            else
            {
                width = LayoutChordText (m_size, name, m_upper.data(), root, bass, m_score);
                // A low "j" lifts the whole line one gap to keep its tail away from what is below.
                const float y = m_baseline - (HasLowJ (m_upper.data(), -1, true) ? g : 0.0f);
                DrawChordGlyphs (m_centre - static_cast<float> (width) / 2.0f, y, m_upper.data());
                if (capo && showCapo == 1)
                {
                    const juce::String shape = StoredShape();
                    const int shapeWidth = LayoutChordText (m_size, shape, m_lower.data(), "[", {}, m_score);
                    DrawChordGlyphs (m_centre - static_cast<float> (shapeWidth) / 2.0f, m_baseline - 1.25f * m_size, m_lower.data());
                }
            }
            if (m_frame.ShowsParens())
                m_frame.DrawParens (static_cast<int> (m_centre - static_cast<float> (width) / 2.0f),
                                    static_cast<int> (m_centre + static_cast<float> (width) / 2.0f + g),
                                    static_cast<int> (m_baseline + g), m_size, false);
        }

        // The stored name respelled in the frame's columns (German letters
        // with "B=H"), as the chord shape the capo moves.
        juce::String StoredShapeText() const
        {
            juce::String text = m_frame.GetName();
            // Works on a local string, so the frame's stored name keeps its spelling. The
            // respelling comes first, as the German letters are applied to its result.
            RespellChordText (text, m_frame.m_enharmonic, m_frame.m_bassEnharmonic);
            if (gPrefs.m_noteNameType == 1)
                ApplyGermanNoteNames (text);
            return text;
        }

        // The shape in square brackets.
        juce::String StoredShape() const { return "[" + StoredShapeText() + "]"; }

        CGuitarFrame& m_frame;
        float m_centre;
        float m_baseline;
        float m_gridBottom;
        const CScore* m_score;
        const TChordSettings& m_settings;
        float m_size = 0.0f;
        float m_gap = 1.0f;
        bool m_groove = false;
        // Set by the style that DrawBassBelow draws, and read afterwards for the parentheses.
        int m_upperWidth = 0;
        // Scratch runs for the upper and lower line. Each layout overwrites its buffer, so
        // whatever depends on a run has to be read before the next layout into it.
        std::array<TChordGlyph, CHORD_RUN_LENGTH> m_upper {};
        std::array<TChordGlyph, CHORD_RUN_LENGTH> m_lower {};
    };
}

// Sizes scale with s, truncated as the frame's fonts are.
int ScaleChordFontSize (int size, float scale)
{
    // Exactly 100 percent bypasses the formula, which would otherwise lose a little: size 12 at
    // 125 gives (12 * 124 + 49) / 100 = 15.37, cut to 15.
    if (scale == 100.0f)
        return size;
    return static_cast<int> ((static_cast<float> (size) * (scale - 1.0f) + 49.0f) / 100.0f);
}

// The scale, spacings, line widths and font sizes of the drawing.
TChordFrameMetrics GetChordFrameMetrics (const CGuitarFrame& frame, int scalePercent, const CScore* score)
{
    const TChordSettings& settings = GetChordSettings (score);
    TChordFrameMetrics m;
    // A scale of 0 stands for 100 percent. Large chords multiply whatever scale was given, so 80
    // becomes 100.
    m.scale = static_cast<float> (scalePercent == 0 ? 100 : scalePercent);
    if (settings.largeChords)
        m.scale *= 1.25f;
    // At 100 percent the spacing the struct starts with is kept. Otherwise it is rounded to whole
    // units: 125 gives floor (674 / 100) = 6.
    if (m.scale != 100.0f)
        m.spacing = std::floor ((m.scale * 5.0f + 49.0f) / 100.0f);
    m.nameSize = ScaleChordFontSize (NameFont (score).m_size, m.scale);
    m.frameSize = ScaleChordFontSize (FrameFont (score).m_size, m.scale);
    m.lineWidth = m.scale / 100.0f;
    if (GetFontName (NameFont (score).m_id) == GROOVE_TEXT_FONT)
        m.lineWidth *= 1.25f;
    m.dotDiameter = 3.5f * m.scale / 100.0f;
    // Item units to the view's: the page zoom, or the printer's units.
    const float zoom = CScoreItem::ScaleForView (1.0f, gChainView.zoom, gPrinting);
    // The zoom comes after the rounding above, so the proportions are settled in item units first.
    // Spacing and widths may become fractions here, while font sizes are cut again: 15 at zoom 1.5
    // becomes 22.
    if (zoom != 1.0f)
    {
        m.spacing *= zoom;
        m.lineWidth *= zoom;
        m.dotDiameter *= zoom;
        m.nameSize = static_cast<int> (static_cast<float> (m.nameSize) * zoom);
        m.frameSize = static_cast<int> (static_cast<float> (m.frameSize) * zoom);
    }
    // Strings and fret lines stay at least one unit thick at small zooms. This has to follow the
    // zoom; lineWidth itself may stay thinner and still drives circles and distances.
    m.thickness = std::max (1.0f, m.lineWidth);
    m.gridShown = frame.m_alwaysShow != 0 || settings.showFrames;
    return m;
}

// Set-up, the grid when shown, then the name.
int LayoutChordName (CGuitarFrame& frame, juce::Point<int>& anchor, int scalePercent, int sizeReference, bool drawName,
                     const CScore* score)
{
    if (gArtist == nullptr)
        return anchor.x;
    const TChordFrameMetrics m = GetChordFrameMetrics (frame, scalePercent, score);
    gArtist->PushFont();
    TFontInfo nameFont = NameFont (score);
    nameFont.m_size = static_cast<std::int16_t> (m.nameSize);
    gArtist->SetFontInfo (nameFont);

    const bool shownSelected = frame.IsSelected() && ! frame.IsHidden() && ! gPrinting;
    // Judged after zooming: spacing 5 at zoom 0.3 is 1.5, and the grid turns faint. A selected
    // frame on screen keeps its current colour however small it is.
    const bool faint = ! shownSelected && m.spacing < 2.0f;
    if (faint)
        gArtist->SaveState();

    // The anchor marks the grid's bottom, so the top is found by going up the height; without a
    // grid one spacing is taken in its place.
    const float height = m.gridShown ? static_cast<float> (frame.m_numFrets) * m.spacing : m.spacing;
    const float top = static_cast<float> (anchor.y) - height;
    const float nut = m.gridShown ? 1.5f * m.lineWidth : 0.0f;
    const float width = static_cast<float> (std::max (frame.GetStringCount() - 1, 0)) * m.spacing;
    // With a page the anchor is the centre itself; otherwise the frame is centred over a width of
    // sizeReference that starts at the anchor, so anchor 100 and reference 20 give 110.
    const float centre = frame.HasPage() ? static_cast<float> (anchor.x)
                                         : static_cast<float> (anchor.x) + static_cast<float> (sizeReference) / 2.0f;
    const float left = centre - width / 2.0f;
    // The caller's anchor is changed to the grid's left edge, while the centre is the return
    // value. Its y is left alone.
    anchor.x = static_cast<int> (left);

    if (m.gridShown)
        CFrameGrid (frame, m, left, top, height, faint, score).Draw();

    if (drawName)
    {
        // The same formula as the gap in CFrameName; the two should be changed together.
        const float gap = std::max (1.0f, static_cast<float> (m.nameSize) / 14.0f);
        TFontMetrics metrics;
        gArtist->GetFontMetrics (metrics);
        // Over a grid the baseline clears the nut, the row of circles and crosses, and the font's
        // descent. Without one the name stands directly on the anchor.
        const float baseline = m.gridShown ? top - (gap + nut + m.dotDiameter + metrics.m_descent + 1.0f)
                                           : static_cast<float> (anchor.y);
        CFrameName (frame, m, centre, baseline, static_cast<float> (anchor.y), score).Draw();
    }

    // Undone in the reverse order of the set-up: the state was saved after the name font was
    // pushed, so it is restored before the font is popped.
    if (faint)
        gArtist->RestoreState();
    gArtist->PopFont();
    return static_cast<int> (centre);
}

// The set-up of LayoutChordName without its drawing: the grid's width and
// the name's runs as Draw sets them.
juce::Range<float> GetChordFrameReach (CGuitarFrame& frame, juce::Point<int> anchor, int scalePercent, int sizeReference,
                                       bool withName, const CScore* score)
{
    const float x = static_cast<float> (anchor.x);
    if (gArtist == nullptr)
        return { x, x };
    const TChordFrameMetrics m = GetChordFrameMetrics (frame, scalePercent, score);
    const float width = static_cast<float> (std::max (frame.GetStringCount() - 1, 0)) * m.spacing;
    const float centre = frame.HasPage() ? x : x + static_cast<float> (sizeReference) / 2.0f;
    // An empty range at the centre, which is the answer when neither grid nor name is wanted.
    juce::Range<float> reach (centre, centre);
    if (m.gridShown)
        reach = { centre - width / 2.0f - m.dotDiameter / 2.0f, centre + width / 2.0f + m.dotDiameter / 2.0f };
    if (withName)
    {
        gArtist->PushFont();
        TFontInfo nameFont = NameFont (score);
        nameFont.m_size = static_cast<std::int16_t> (m.nameSize);
        gArtist->SetFontInfo (nameFont);
        // Reach works only with horizontal positions, so the anchor's y serves as both baseline
        // and grid bottom.
        const juce::Range<float> name = CFrameName (frame, m, centre, static_cast<float> (anchor.y), static_cast<float> (anchor.y), score).Reach();
        gArtist->PopFont();
        // Without a grid the name's range stands alone; with one, the wider extent on each side
        // counts.
        reach = m.gridShown ? reach.getUnionWith (name) : name;
    }
    return reach;
}
