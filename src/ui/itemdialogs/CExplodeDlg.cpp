/*
 * Collects the options for splitting a track over several staves and keeps them in program-wide
 * settings instead of a record. Radio clicks, the staves field and the track list write their
 * settings at once, and ShowSettings then lights the radios from them. The clef text is the
 * exception: it is parsed only on Done. Cancel therefore keeps the old clefs but does not take
 * back the other choices.
 */
#include "ui/itemdialogs/CExplodeDlg.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/CScore.h"
#include "tasks/edit/CExplodeTask.h"

#include <algorithm>

namespace
{
    constexpr int EXPLODE_NUM_CLEFS = 8;
    constexpr int EXPLODE_ROW_HEIGHT = 19;

    // A label as wide as its text.
    int ExplodeTextWidth (const juce::Font& font, const juce::String& text)
    {
        return juce::roundToInt (font.getStringWidthFloat (text)) + 2;
    }
}

// Bound to the score.
CExplodeDlg::CExplodeDlg (const CScore& score, int currentTrack)
    : CDialog ({}), m_score (score), m_currentTrack (currentTrack)
{
}

// See the header.
void CExplodeDlg::ParseClefs (const juce::String& text, std::int32_t (&clefs)[8])
{
    // Every code starts at -1, so staves beyond the digits given are already marked as having no
    // clef.
    std::fill (std::begin (clefs), std::end (clefs), -1);
    int next = 0;
    for (const juce::juce_wchar c : text)
    {
        if (next >= EXPLODE_NUM_CLEFS)
            break;
        // "0 3,71" gives 0, 3, 1 and then five times -1: the space, the comma and the 7 use up no
        // slot.
        if (c >= '0' && c <= '4')
            clefs[next++] = static_cast<std::int32_t> (c - '0');
    }
}

// See the header.
juce::String CExplodeDlg::FormatClefs (const std::int32_t (&clefs)[8])
{
    juce::String text;
    // Codes of -1 leave no trace in the text, so 0, -1, 3 shows as "03" and would be read back as
    // 0, 3. ParseClefs itself fills from the front and leaves no such gap.
    for (const std::int32_t clef : clefs)
        if (clef != -1)
            text << juce::String (clef);
    return text;
}

// The options group above, the destinations below it.
void CExplodeDlg::BuildControls()
{
    m_frame.centreWithSize (WIDTH, HEIGHT);
    CDialog::BuildControls();

    AddGroupBox (m_optionsBox, { 8, 8, 330, 228 }, 1, TRANS ("Options"));
    const juce::String split = TRANS ("Split track into");
    int x = 18;
    AddLabel (m_splitInto, { x, 28, ExplodeTextWidth (m_font, split), EXPLODE_ROW_HEIGHT }, true, split, juce::Justification::centredLeft);
    // x moves along by the width of each piece, so the row stays together when translated texts
    // are longer or shorter.
    x += ExplodeTextWidth (m_font, split) + 4;
    AddNumeric (m_staves, this, { x, 28, 30, EXPLODE_ROW_HEIGHT }, true, 0);
    // The stored number is clamped first, so the field opens within the range the task allows.
    m_staves.SetRange (CExplodeTask::MIN_STAVES, CExplodeTask::MAX_STAVES,
                       std::clamp<int> (gExplodeStaves, CExplodeTask::MIN_STAVES, CExplodeTask::MAX_STAVES));
    x += 34;
    const juce::String using_ = TRANS ("staves using clefs");
    AddLabel (m_usingClefs, { x, 28, ExplodeTextWidth (m_font, using_), EXPLODE_ROW_HEIGHT }, true, using_,
              juce::Justification::centredLeft);
    x += ExplodeTextWidth (m_font, using_) + 4;
    AddEditBox (m_clefs, this, { x, 28, 70, EXPLODE_ROW_HEIGHT }, true);
    m_clefs.setText (FormatClefs (gExplodeClefs), juce::dontSendNotification);

    AddButton (m_onePerStaff, this, { 26, 58, 100, 16 }, 0, TRANS ("One note per staff"), &m_font);
    m_onePerStaff.setToggleState (gExplodeOnePerStaff, juce::dontSendNotification);

    const juce::String direction = TRANS ("Explode direction from") + ":";
    AddLabel (m_directionText, { 26, 82, ExplodeTextWidth (m_font, direction), EXPLODE_ROW_HEIGHT }, true, direction,
              juce::Justification::centredLeft);
    const char* const directions[] = { "Top to bottom", "Bottom to top" };
    for (int i = 0; i < 2; ++i)
        AddButton (m_directions[static_cast<std::size_t> (i)], this, { 40, 102 + 20 * i, 200, 16 }, 0,
                   TRANS (directions[i]));

    const juce::String extras = TRANS ("Place extra notes") + ":";
    AddLabel (m_extrasText, { 26, 124 + 20, ExplodeTextWidth (m_font, extras), EXPLODE_ROW_HEIGHT }, true, extras,
              juce::Justification::centredLeft);
    const char* const extraTexts[] = { "In top staff", "In bottom Staff", "Discard" };
    for (int i = 0; i < 3; ++i)
        AddButton (m_extras[static_cast<std::size_t> (i)], this, { 40, 164 + 20 * i, 200, 16 }, 0,
                   TRANS (extraTexts[i]));

    AddGroupBox (m_placeBox, { 8, 244, 330, 90 }, 1, TRANS ("Place Music Into"));
    const char* const places[] = { "Newly added staves above", "Newly added staves below", "Existing staves starting at" };
    for (int i = 0; i < 3; ++i)
        AddButton (m_places[static_cast<std::size_t> (i)], this, { 18, 264 + 20 * i, 180, 16 }, 0, TRANS (places[i]),
                   &m_font);
    // The track list is placed from the last radio's bounds, so it follows that row if the group
    // is moved.
    const juce::Rectangle<int> last = m_places[2].getBounds();
    AddComboBox (m_tracks, this, { last.getRight() + 4, last.getY() - 2, 140, 20 }, true);
    const int numTracks = m_score.GetNumTracks();
    // Ids are the track index plus 1, because a JUCE combo box reserves id 0 for no selection. A
    // null track is left out without shifting the ids of the others.
    for (int t = 0; t < numTracks; ++t)
        if (const CTrack* track = m_score.GetTrack (t))
            m_tracks.addItem (CTrackNames::GetName (*track, false), t + 1);
    // The staff after the current one is proposed if yet another follows it, otherwise the one
    // before, but not below 0. With 4 tracks, current track 1 gives 2, and current track 3 gives 2
    // as well.
    const int start = m_currentTrack + 2 < numTracks ? m_currentTrack + 1 : std::max (0, m_currentTrack - 1);
    m_tracks.setSelectedId (start + 1, juce::dontSendNotification);
    // The silent selection above does not reach comboBoxChanged, so the setting is written here.
    // It is the one setting that starts from the current track and not from its last value;
    // without tracks it is -1.
    gExplodeFirstExisting = numTracks > 0 ? start : -1;

    // The radios must not toggle themselves: a click changes the setting, and ShowSettings lights
    // the matching button and clears the rest of its row.
    for (auto& radio : m_directions)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_extras)
        radio.setClickingTogglesState (false);
    for (auto& radio : m_places)
        radio.setClickingTogglesState (false);
    ShowSettings();
}

// See the header.
void CExplodeDlg::ShowSettings()
{
    // The array index is the stored value, so reordering the radios would change what a setting
    // means. A value outside the row lights none.
    for (std::size_t i = 0; i < m_directions.size(); ++i)
        m_directions[i].setToggleState (static_cast<int> (i) == gExplodeDirection, juce::dontSendNotification);
    for (std::size_t i = 0; i < m_extras.size(); ++i)
        m_extras[i].setToggleState (static_cast<int> (i) == gExplodeExtras, juce::dontSendNotification);
    for (std::size_t i = 0; i < m_places.size(); ++i)
        m_places[i].setToggleState (static_cast<int> (i) == gExplodePlacement, juce::dontSendNotification);
}

// See the header.
void CExplodeDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        ParseClefs (m_clefs.getText (true), gExplodeClefs);
        // Read again here, so the setting matches the field even if labelTextChanged has not been
        // called for the latest entry.
        gExplodeStaves = m_staves.GetValue();
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_onePerStaff)
    {
        gExplodeOnePerStaff = m_onePerStaff.getToggleState();
        return;
    }
    for (std::size_t i = 0; i < m_directions.size(); ++i)
        if (button == &m_directions[i])
            gExplodeDirection = static_cast<std::int32_t> (i);
    for (std::size_t i = 0; i < m_extras.size(); ++i)
        if (button == &m_extras[i])
            gExplodeExtras = static_cast<std::int32_t> (i);
    for (std::size_t i = 0; i < m_places.size(); ++i)
        if (button == &m_places[i])
            gExplodePlacement = static_cast<std::int32_t> (i);
    // Needed after each radio click, since the radios do not light themselves.
    ShowSettings();
}

// See the header.
void CExplodeDlg::labelTextChanged (juce::Label* label)
{
    if (label == &m_staves)
        gExplodeStaves = m_staves.GetValue();
}

// See the header.
void CExplodeDlg::comboBoxChanged (juce::ComboBox* box)
{
    // An id of 0 or less means no track is selected, and the settings stay as they are.
    if (box != &m_tracks || m_tracks.getSelectedId() <= 0)
        return;
    gExplodeFirstExisting = m_tracks.getSelectedId() - 1;
    // Goes through the click handler, so picking a track also sets the placement to 2 and
    // refreshes the radios.
    buttonClicked (&m_places[2]);
}

// On the shown score's current track.
bool RunExplodeDlg()
{
    // The dialog holds a reference to the score, so it cannot open without one.
    if (gScore == nullptr)
        return false;
    CExplodeDlg dialog (*gScore, gScore->GetContext().m_track);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Explode Track")) > 0;
}
