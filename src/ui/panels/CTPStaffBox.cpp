#include "ui/panels/CTPStaffBox.h"

#include "commands/CurrentScore.h"
#include "model/items/CTrack.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <algorithm>

// By the "Theme" preference.
juce::Colour CTPStaffBox::PreviewBackground()
{
    return juce::Colour (gPrefs.m_themeIndex != 0 ? 0xffe0e0e0 : 0xffb0b0b0);
}

// Background, the drawn lines and the sixteen markers.
void CTPStaffBox::paint (juce::Graphics& g)
{
    g.fillAll (PreviewBackground());
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr)
        return;
    for (int k = 0; k < 16; ++k)
    {
        const bool drawn = (track->m_lineMap & (0x8000 >> k)) != 0;
        g.setColour (juce::Colours::black);
        if (drawn)
        {
            g.drawHorizontalLine (10 + 8 * k, 20.0f, static_cast<float> (getWidth() - 20));
            g.fillRect (Marker (k));
        }
        else
            g.drawRect (Marker (k));
    }
    PaintPreview (g, *track);
}

// The preview's schematic staff: where the five plain lines of the line map
// lie (positions 5-9), in pixels.
namespace
{
    constexpr int PREVIEW_TOP_LINE = 50;
    constexpr int PREVIEW_GAP = 8;

    // The y of a staff step counted in half spaces up from the bottom line.
    float StepY (int step)
    {
        return static_cast<float> (PREVIEW_TOP_LINE + 4 * PREVIEW_GAP) - static_cast<float> (step * PREVIEW_GAP) / 2.0f;
    }

    // A music-font character with its origin at (x, y).
    void Glyph (juce::Graphics& g, juce::juce_wchar code, float x, float y)
    {
        g.drawSingleLineText (juce::String::charToString (code), juce::roundToInt (x), juce::roundToInt (y));
    }
}

// Measured on a large font, then scaled: the framework's font height is not
// the music font's em, so a known glyph sets the size.
juce::Font CTPStaffBox::MusicFontFitting (juce::juce_wchar glyph, float height)
{
    TFontInfo musicInfo = gMusicFont;
    musicInfo.m_size = 100;
    const juce::Font reference = MakeFont (musicInfo);
    juce::GlyphArrangement shapes;
    shapes.addLineOfText (reference, juce::String::charToString (glyph), 0.0f, 0.0f);
    juce::Path outline;
    shapes.createPath (outline);
    const float measured = outline.getBounds().getHeight();
    if (measured <= 0.0f || height <= 0.0f)
        return reference;
    return reference.withHeight (reference.getHeight() * height / measured);
}

// The elements that the Show switches draw, left to right: a treble clef,
// a key signature of two sharps, a 4/4 time signature, a note under the
// staff on its ledger line, a bar line, two beamed eighths (flat or sloped
// beam), a filled quarter rest and the closing bar line.
void CTPStaffBox::PaintPreview (juce::Graphics& g, const CTrack& track)
{
    // A black note head is one staff space high.
    g.setFont (MusicFontFitting (0xE0A4, static_cast<float> (PREVIEW_GAP)));
    g.setColour (juce::Colours::black);
    const float right = static_cast<float> (getWidth() - 20);
    const float top = StepY (8);
    const float bottom = StepY (0);

    if (track.GetStaffFlag (SHOW_CLEFS))
        Glyph (g, 0xE050, 24.0f, StepY (2));                      // G clef on the second line
    if (track.GetStaffFlag (SHOW_KEY_SIGNATURE))
    {
        Glyph (g, 0xE262, 52.0f, StepY (8));                      // F sharp
        Glyph (g, 0xE262, 61.0f, StepY (5));                      // C sharp
    }
    if (track.GetStaffFlag (SHOW_TIME_SIGNATURE))
    {
        Glyph (g, 0xE084, 80.0f, StepY (6));
        Glyph (g, 0xE084, 80.0f, StepY (2));
    }

    // Middle C below the staff, its ledger line when ledger lines show.
    const float noteX = 104.0f;
    const float headWidth = 1.18f * PREVIEW_GAP;
    if (track.GetStaffFlag (SHOW_LEDGER_LINES))
        g.drawLine (noteX - 3.0f, StepY (-2), noteX + headWidth + 3.0f, StepY (-2), 1.0f);
    Glyph (g, 0xE0A4, noteX, StepY (-2));

    const bool barLines = track.GetStaffFlag (SHOW_BAR_LINES);
    if (barLines)
        g.drawLine (126.0f, top, 126.0f, bottom, 1.0f);

    // Two eighths, E and G, stems up, beamed flat or sloping with them.
    const float xs[] = { 140.0f, 166.0f };
    const int steps[] = { 0, 2 };
    const float stemLength = 3.5f * PREVIEW_GAP;
    const bool flat = track.GetStaffFlag (SHOW_FLAT_BEAMS);
    float ends[2];
    for (int n = 0; n < 2; ++n)
    {
        Glyph (g, 0xE0A4, xs[n], StepY (steps[n]));
        ends[n] = StepY (steps[n]) - stemLength;
    }
    if (flat)
        ends[0] = ends[1] = std::min (ends[0], ends[1]);
    juce::Path beam;
    const float stemX[] = { xs[0] + headWidth - 0.6f, xs[1] + headWidth - 0.6f };
    for (int n = 0; n < 2; ++n)
        g.drawLine (stemX[n], StepY (steps[n]) - 1.0f, stemX[n], ends[n], 1.2f);
    beam.startNewSubPath (stemX[0], ends[0]);
    beam.lineTo (stemX[1], ends[1]);
    beam.lineTo (stemX[1], ends[1] + PREVIEW_GAP / 2.0f);
    beam.lineTo (stemX[0], ends[0] + PREVIEW_GAP / 2.0f);
    beam.closeSubPath();
    g.fillPath (beam);

    if (track.GetStaffFlag (SHOW_FILLED_RESTS))
        Glyph (g, 0xE4E5, 196.0f, StepY (4));                     // quarter rest on the middle line
    if (barLines)
        g.drawLine (right, top, right, bottom, 1.0f);
}

// Every marker under the press switches its line on every system.
void CTPStaffBox::mouseDown (const juce::MouseEvent& event)
{
    CTrack* track = CTrackInfoPanel::CurrentTrack();
    if (track == nullptr)
        return;
    int map = track->m_lineMap;
    for (int k = 0; k < 16; ++k)
        if (Marker (k).contains (event.getPosition()))
            map ^= 0x8000 >> k;
    if (map != track->m_lineMap)
    {
        track->SetLineMap (map, true);
        if (gCurrentScoreViews.repaintScoreView != nullptr)
            gCurrentScoreViews.repaintScoreView();
    }
    repaint();
}
