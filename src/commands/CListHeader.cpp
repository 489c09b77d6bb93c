/*
 * Paints the heading over the event list in two halves, the current measure's figures above and
 * the column titles below. paint binds gArtist to the component's context and PaintHeader then
 * works from a width and height alone, so it can also draw on an artist bound elsewhere. The
 * column lines come from gListColumns, which the list uses too, so the lines of both panes meet.
 */
#include "commands/CListHeader.h"

#include "commands/CListView.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/FontTable.h"

namespace
{
    constexpr std::uint32_t HEADER_BACKGROUND = 0xffe0e0e0;
    constexpr float HEADER_TEXT_SIZE = 8.0f;

    // One label and its value on the upper baseline.
    void DrawField (int labelX, int valueX, int y, const juce::String& label, int value)
    {
        gArtist->TextLeft (static_cast<float> (labelX), static_cast<float> (y), label);
        gArtist->DrawNumberLeft (static_cast<float> (valueX), static_cast<float> (y), value);
    }
}

// The saved graphics context comes back afterwards.
void CListHeader::paint (juce::Graphics& g)
{
    const CArtistScope drawing (g);
    PaintHeader (getWidth(), getHeight());
}

// Background and middle line, the measure's numbers, the column lines and
// their titles.
void CListHeader::PaintHeader (int width, int height)
{
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);
    const float middle = h / 2.0f;
    gArtist->SetColour (juce::Colour (HEADER_BACKGROUND));
    gArtist->FillRectF (0.0f, 0.0f, w, h);
    gArtist->SetColour (juce::Colours::black);
    gArtist->DrawThickLine (0.0f, middle, w, middle, 1.0f);
    if (gScore == nullptr)
        return;

    CScore& score = *gScore;
    gArtist->SetFont (gTextFont.m_id, HEADER_TEXT_SIZE, 1, 0);
    // Without a current measure the figures are left out, but the column lines and titles still
    // follow.
    if (CBar* bar = score.GetContext().GetBar (score))
    {
        const int y = height / 2 - 3;
        DrawField (4, 64, y, "PixWidth = ", bar->GetWidth());
        DrawField (94, 154, y, "LogWidth = ", bar->m_userWidth);
        DrawField (194, 254, y, "BCWidth = ", bar->m_bcWidth);
        DrawField (294, 364, y, "TotalClocks = ", bar->GetLength());
        // Held in hundredths: a stored 150 reads "1.50".
        gArtist->TextLeft (404.0f, static_cast<float> (y),
                           "Space Width = " + juce::String (bar->m_firstSlotSpace / 100.0, 2));
    }
    for (const std::int16_t x : gListColumns)
        gArtist->DrawThickLine (x, middle, x, h, 1.0f);

    // The titles are placed by hand beside the lines, such as "Track" at 214 after the line at
    // 210, so a change to gListColumns means moving them too.
    const float base = h - 3.0f;
    gArtist->TextLeft (4.0f, base, "Type");
    gArtist->TextLeft (104.0f, base, "BBC");
    // Ends where the list's right-aligned clock values end, 2 pixels before the line at 210.
    gArtist->TextRight (208.0f, base, "+/-  Clock");
    gArtist->TextLeft (214.0f, base, "Track");
    gArtist->TextLeft (246.0f, base, "Staff");
    gArtist->TextLeft (278.0f, base, "Voice");
    gArtist->TextLeft (313.0f, base, "Slot");
    gArtist->TextLeft (342.0f, base, "ESlot");
    gArtist->TextLeft (374.0f, base, "SPos");
    gArtist->TextLeft (406.0f, base, "Parameters");
}
