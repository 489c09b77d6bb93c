/*
 * Edits a part's name and its track names in place, through the pointer taken at construction.
 * BuildControls fills the fields from the part, and nothing goes back until Done, so Cancel has
 * nothing to undo. The part must outlive the dialog.
 */
#include "ui/itemdialogs/CEditPartNameDlg.h"

#include "model/score/TPart.h"
#include "ui/panels/PartRows.h"

#include <algorithm>

// Bound to the part.
CEditPartNameDlg::CEditPartNameDlg (TPart& part) : CDialog ({}), m_pPart (&part)
{
}

// Each label is as wide as its text in the dialog font.
void CEditPartNameDlg::BuildControls()
{
    // The clamped count sets both the frame height and the number of fields: 3 tracks give 3 * 24
    // + 180 = 252 pixels.
    const int tracks = std::clamp (m_pPart->numTracks, 0, TPart::MAX_TRACKS);
    m_frame.centreWithSize (WIDTH, tracks * TRACK_ROW + BASE_HEIGHT);
    CDialog::BuildControls();

    const auto fitted = [this] (CLabel& label, int x, int y, const juce::String& text) {
        const int w = juce::roundToInt (m_font.getStringWidthFloat (text)) + 2;
        AddLabel (label, { x, y, w, 19 }, true, text, juce::Justification::centredLeft);
        // Returning the right edge lets the track's name start where the "Current Track" caption
        // ends, whatever the translation's length.
        return x + w;
    };
    const int right = fitted (m_labels[0], 16, 16, TRANS ("Current Track") + ": ");
    fitted (m_labels[1], right, 16, PartRows::TrackNameById (m_pPart->tracks[0].trackId));
    fitted (m_labels[2], 16, 46, TRANS ("Part Name") + ": ");
    AddEditBox (m_partName, this, { 16, 66, 200, 19 }, true);
    m_partName.setText (m_pPart->GetName(), juce::dontSendNotification);
    fitted (m_labels[3], 16, 90, TRANS ("Track Names"));

    for (int i = 0; i < tracks; ++i)
    {
        CEditBox& box = m_trackNames[static_cast<std::size_t> (i)];
        AddEditBox (box, this, { 16, 110 + TRACK_ROW * i, 200, 19 }, true);
        box.setText (m_pPart->GetTrackName (i), juce::dontSendNotification);
    }
    m_pEditLabel = &m_partName;
    startTimer (1);
}

// See the header.
void CEditPartNameDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        m_partName.hideEditor (false);   // text still being typed counts
        m_pPart->SetName (m_partName.getText (true));
        // This runs over all slots, not just the shown fields. Fields past the part's tracks were
        // never filled, so their empty text clears those slots.
        for (int i = 0; i < TPart::MAX_TRACKS; ++i)
        {
            CEditBox& box = m_trackNames[static_cast<std::size_t> (i)];
            // False keeps what is being typed; true would discard it.
            box.hideEditor (false);
            m_pPart->SetTrackName (i, box.getText (true));
        }
        EndDialog (1);
    }
    else if (button == &m_cancel)
    {
        EndDialog (0);
    }
}

// Built over the part and run titled.
bool RunEditPartNameDlg (TPart& part)
{
    CEditPartNameDlg dialog (part);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Edit Part Name")) > 0;
}
