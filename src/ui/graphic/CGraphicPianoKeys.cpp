/*
 * Draws a scrolled column of 128 pitch rows, 127 at the top, as a keyboard or, for a drum track,
 * as a list of names, and lets the mouse sound and select pitches. Painting and hit testing share
 * RowHeight and m_scrollY, so a row is found where it was drawn. A press stores its pitch in
 * m_playPitch, a drag moves the note along and the release ends it; -1 there means that no key is
 * sounding. The info bar leads to the data area, which receives the mouse moves and holds the
 * piano roll that is scrolled from here.
 */
#include "ui/graphic/CGraphicPianoKeys.h"

#include "commands/CurrentScore.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "notation/CRawNote.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"
#include "ui/graphic/CGraphicData.h"
#include "ui/graphic/CGraphicInfo.h"

#include <algorithm>

namespace
{
    constexpr std::uint32_t KEYS_GREY = 0xff808080;
    constexpr std::uint32_t KEYS_DARK_GREY = 0xff555555;
    constexpr std::uint32_t KEYS_SILVER = 0xffc0c0c0;
    constexpr std::uint32_t KEYS_FACE = 0xffb0b0b0;
    // Compared with m_trackType; it switches both the labels and the whole painting to the drum
    // list.
    constexpr int KEYS_DRUM_TRACK = 3;
    const char* const KEYS_NOTE_NAMES[12] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };

    // Whether a pitch class is a black key.
    bool KeysIsBlack (int pitchClass)
    {
        return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
    }
}

// Named; the mouse's moves are wanted.
CGraphicPianoKeys::CGraphicPianoKeys()
{
    setName ("Piano Keys");
}

// Through the info bar.
CGraphicData* CGraphicPianoKeys::Data() const
{
    return m_pInfo != nullptr ? m_pInfo->m_pData : nullptr;
}

// See the header.
int CGraphicPianoKeys::RowHeight() const
{
    // Never below 1, because PitchAt divides by it.
    return std::max (1, m_pInfo != nullptr ? m_pInfo->m_rowHeight : 14);
}

// 127 less the rows above the scrolled y.
int CGraphicPianoKeys::PitchAt (int y) const
{
    // With rows of 14, offset 30 is row 2 and gives 125. Offset -1 becomes (-1 - 13) / 14 = -1 and
    // gives 128; plain division would truncate to 0 and report 127 for a point above the top row.
    const int offset = m_scrollY + y;
    const int row = RowHeight();
    // Rows above the first count downward too, so the pitch passes 127.
    return 127 - (offset >= 0 ? offset / row : (offset - row + 1) / row);
}

// See the header.
juce::String CGraphicPianoKeys::KeyLabel (CTrack* track, int pitch)
{
    if (pitch < 0 || pitch > 127)
        return {};
    if (track != nullptr && track->m_trackType == KEYS_DRUM_TRACK)
    {
        const juce::String name = CTrackNames::GetDrumSoundName (*track, pitch);
        if (name.isNotEmpty())
            return name;
        // A drum without a name gets pitch class and octave, so 36 is "C1"; the middle C
        // preference is not added here.
        return juce::String (KEYS_NOTE_NAMES[pitch % 12]) + juce::String (pitch / 12 - 2);
    }
    // On a keyboard just the Cs are labelled. Pitch 60 gives 60 / 12 - 2 = 3, shifted by the
    // middle C preference.
    if (pitch % 12 != 0)
        return {};
    return "C" + juce::String (gPrefs.m_middleC + pitch / 12 - 2);
}

// The keys, or the drum names, with the hovered key marked.
void CGraphicPianoKeys::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int f = RowHeight();
    const int h = getHeight();
    // From here on y counts from the top of pitch 127's row, not from the top of the component, so
    // fills that start at 0 need m_scrollY added to their height to reach the visible bottom.
    g.setOrigin (0, -m_scrollY);
    g.setColour (juce::Colour (KEYS_FACE).brighter (0.5f));
    g.fillRect (0, 0, w, h + m_scrollY);
    CTrack* track = gScore != nullptr ? GetCurrentTrackRecord() : nullptr;
    // Without a track the keyboard is painted, as for a track that is not a drum track.
    if (gScore != nullptr && gScore->GetNumTracks() <= 0)
        track = nullptr;
    if (track != nullptr && track->m_trackType == KEYS_DRUM_TRACK)
    {
        g.setFont (std::min (0.8f * static_cast<float> (f), 11.0f));
        for (int n = 127; n >= 0; --n)
        {
            const int y = (127 - n) * f;
            g.setColour (juce::Colour (KEYS_DARK_GREY));
            // One pixel taller than the row, so neighbouring frames share a line.
            g.drawRect (0, y, w, f + 1);
            g.drawText (KeyLabel (track, n), 4, y, w - 4, f, juce::Justification::centredLeft, true);
        }
    }
    else
    {
        g.setFont (static_cast<float> (f));
        // A line across the keys with a three pixel tick at the right edge.
        auto separator = [&g, w] (int y) {
            g.setColour (juce::Colours::black);
            g.fillRect (0, y, w, 1);
            g.drawLine (static_cast<float> (w - 1), static_cast<float> (y - 1), static_cast<float> (w - 1), static_cast<float> (y + 2));
        };
        for (int i = 127; i >= 0; --i)
        {
            const int m = -1 + (127 - i) * f;
            const int pc = i % 12;
            // The rows are equal in height but nudged by up to two pixels by pitch class. For
            // pitch 60 and rows of 14, m is 937 and t is 938.
            const int t = (pc == 1 || pc == 6) ? m : (pc == 3 || pc == 10) ? m + 2 : m + 1;
            if (pc == 0)
            {
                g.setColour (juce::Colour (KEYS_GREY));
                g.drawSingleLineText (KeyLabel (nullptr, i), w - 4, t + f - 4, juce::Justification::right);
                // C and F have a white key directly below them, so their border lies at the bottom
                // of the row. The other white keys meet behind a black key, whose branch draws the
                // border at half its height.
                separator (t + f);
            }
            else if (pc == 5)
                separator (t + f);
            else if (KeysIsBlack (pc))
            {
                g.setColour (juce::Colours::black);
                g.fillRoundedRectangle (-2.0f, static_cast<float> (t + 1), 0.65f * static_cast<float> (w), static_cast<float> (f - 2), 2.0f);
                separator (t + f / 2);
            }
            // Drawn after the key itself, or the black key's fill would cover the mark.
            if (i == m_hoverPitch)
            {
                if (KeysIsBlack (pc))
                {
                    g.setColour (juce::Colour (KEYS_SILVER));
                    g.fillRect (26, t + 2, 16, f - 4);
                }
                else
                {
                    // A white key reaches half a row into each black neighbour, so the mark is
                    // shifted to its visual middle: lowest for E and B, which have a black key
                    // below, highest for C and F, which have one above, and between for D, G and
                    // A.
                    const int d = (pc == 2 || pc == 7 || pc == 9) ? 3 : (pc == 4 || pc == 11) ? 5 : 1;
                    g.setColour (juce::Colour (KEYS_GREY));
                    g.fillRect (60, t + d, 16, f - 4);
                }
            }
        }
    }
    g.setColour (juce::Colour (KEYS_DARK_GREY));
    g.fillRect (w - 1, 0, 1, h + m_scrollY + 128 * f);
    g.fillRect (0, 0, 1, h + m_scrollY + 128 * f);
}

// The hovered key marked; the piano lane shows the position.
void CGraphicPianoKeys::mouseMove (const juce::MouseEvent& event)
{
    const int pitch = PitchAt (event.y);
    // Repaints just on a change of row. The value may lie outside 0..127; it then matches no row
    // in paint.
    if (pitch != m_hoverPitch)
    {
        m_hoverPitch = pitch;
        repaint();
    }
    if (CGraphicData* data = Data())
        data->ForwardMouseMove (event.getEventRelativeTo (data));
}

// No key marked.
void CGraphicPianoKeys::mouseExit (const juce::MouseEvent&)
{
    m_hoverPitch = -1;
    repaint();
}

// The current track's note on (velocity 0 ends it); no waiting.
void CGraphicPianoKeys::Sound (int pitch, int velocity)
{
    if (gScore == nullptr || gScore->GetNumTracks() <= 0)
        return;
    if (CTrack* track = GetCurrentTrackRecord())
        track->PlayNote (pitch, velocity, gScore->GetContext().m_voice, false);
}

// A single click sounds the key; a double click selects the pitch's notes.
void CGraphicPianoKeys::mouseDown (const juce::MouseEvent& event)
{
    // A refused press leaves m_playPitch alone; after a release that is -1, so the drag that
    // follows stays silent.
    if (gPlaying.load() || gWritingScore)
        return;
    const int pitch = PitchAt (event.y);
    if (event.getNumberOfClicks() == 1)
    {
        if (pitch < 0 || pitch > 127)
            return;
        // Kept so that the drag and the release can end this very pitch, wherever the mouse is by
        // then.
        m_playPitch = pitch;
        Sound (pitch, PLAY_VELOCITY);
        return;
    }
    // A repeated click first silences a key that is still sounding. A third click does no more
    // than that.
    if (m_playPitch != -1)
        Sound (m_playPitch, 0);
    m_playPitch = -1;
    // With Ctrl the notes are added to the selection instead of replacing it.
    if (event.getNumberOfClicks() == 2 && pitch >= 0 && pitch <= 127)
        SelectPitch (pitch, ! event.mods.isCtrlDown());
}

// Each new key under the mouse sounds in place of the last; the roll
// scrolls near its edges.
void CGraphicPianoKeys::mouseDrag (const juce::MouseEvent& event)
{
    // JUCE sends no mouseMove while a button is down, so the hover mark and the position display
    // are updated from here.
    mouseMove (event);
    const int pitch = PitchAt (event.y);
    // Outside 0..127 the last key goes on sounding until the mouse returns to another key or is
    // released.
    if (m_playPitch != -1 && pitch != m_playPitch && pitch >= 0 && pitch <= 127)
    {
        Sound (m_playPitch, 0);
        m_playPitch = pitch;
        Sound (pitch, PLAY_VELOCITY);
    }
    if (CGraphicData* data = Data(); data != nullptr && data->m_pianoView.isVisible())
    {
        // autoScroll expects a point in the viewport's own coordinates; it acts within 3 pixels of
        // an edge, with 50 as its top speed.
        const auto p = data->m_pianoView.getLocalPoint (this, event.getPosition());
        data->m_pianoView.autoScroll (p.x, p.y, 3, 50);
    }
}

// The sounding key ends.
void CGraphicPianoKeys::mouseUp (const juce::MouseEvent&)
{
    // Playback is not checked here, so a key held while the score starts playing still gets its
    // note-off.
    if (m_playPitch != -1)
        Sound (m_playPitch, 0);
    m_playPitch = -1;
}

// The piano roll scrolls, and the keys with it.
void CGraphicPianoKeys::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (CGraphicData* data = Data())
        data->m_pianoView.useMouseWheelMoveIfNeeded (event.getEventRelativeTo (&data->m_pianoView), wheel);
}

// Every live note's heads of the pitch in the current track's measures.
void CGraphicPianoKeys::SelectPitch (int pitch, bool replace)
{
    if (gScore == nullptr || gScore->GetNumTracks() <= 0)
        return;
    // Must come before the walk, or it would undo the ranges added below.
    if (replace)
        DeselectAll();
    const int track = GetCurrentTrack();
    CSelect& select = CSelect::Of (*gScore);
    for (int b = 0; b < gScore->GetNumBars(); ++b)
    {
        CTrkBar* trkBar = gScore->GetTrkBar (track, b);
        if (trkBar == nullptr)
            continue;
        trkBar->LinkChain();
        // The walk starts at null and GetNextItem advances item itself.
        for (CBarItem* item = nullptr; trkBar->GetNextItem (item, { -1, -1 });)
        {
            // The type test has to precede the static_cast below, which checks nothing.
            if (item->IsDeleted() || (item->GetType() != RAWNOTE_OBJ && item->GetType() != NOTE_OBJ))
                continue;
            auto* note = static_cast<CRawNote*> (item);
            // Heads are selected one by one by index, so a chord's other pitches are not added.
            for (int n = 0; n < GetNumHeadParts (*item); ++n)
                if (const THeadPart* part = note->GetPart (n); part != nullptr && part->m_pitch == pitch)
                    select.ExtendRange (item, n, trkBar);
        }
    }
    // Counted once after all measures are walked, before the views are repainted.
    select.CountItems();
    // The view hooks may be unset, so each is tested before its call.
    if (gCurrentScoreViews.repaintScoreView != nullptr)
        gCurrentScoreViews.repaintScoreView();
    if (gCurrentScoreViews.repaintTrackView != nullptr)
        gCurrentScoreViews.repaintTrackView();
    if (CGraphicData* data = Data())
        data->RepaintAll();
}
