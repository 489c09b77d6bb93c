#include "app/ChordPageLinks.h"

#include "app/CPagePane.h"
#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "commands/ScoreAccessors.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/palettes/CChordPanel.h"

namespace
{
    // The finish code of a chord the entry takes and moves on from by the
    // chord interval (as a typed space does).
    constexpr int NEXT_CHORD_CODE = 3;

    // The chord of a typed symbol: the chosen library frame, else the page's
    // current chord, with the typed spellings; the page shows the chord.
    // Without the page, the library's frame of the name.
    bool ParseTypedChord (const juce::String& text, CGuitarFrame& frame)
    {
        if (gChordPanel == nullptr)
        {
            const int kept = gCurChordIndex;
            const bool found = FindChordByName (text);
            const CGuitarFrame* entry = found ? gGuitarLib.GetChord (gCurChordIndex) : nullptr;
            gCurChordIndex = kept;
            if (entry == nullptr)
                return false;
            const TTypedChord chord = ReadTypedChord (text.trim());
            frame.CopyChord (*entry);
            frame.m_enharmonic = chord.rootFlat ? 1 : 0;
            frame.m_bassEnharmonic = chord.bassFlat ? 1 : 0;
            return true;
        }
        // The entry makes its own chord symbol: the page's choice does not
        // change a selected one as well.
        const bool loading = gChordPanel->m_bLoading;
        gChordPanel->m_bLoading = true;
        const bool chosen = gChordPanel->ParseChordText (text);
        gChordPanel->m_bLoading = loading;
        const CGuitarFrame* entry = chosen ? gGuitarLib.GetChord (gCurChordIndex) : nullptr;
        frame.CopyChord (entry != nullptr ? *entry : gCurChord);
        frame.m_enharmonic = gRootFlat ? 1 : 0;
        frame.m_bassEnharmonic = gBassFlat ? 1 : 0;
        return entry != nullptr;
    }
}

// See the header.
void InstallChordPageLinks()
{
    gPageEditLinks.parseChord = ParseTypedChord;
    gPageEditLinks.loadChordPanel = [] (const CGuitarFrame& frame) {
        if (gChordPanel != nullptr)
            gChordPanel->LoadFrame (frame);
    };
    gPageMouseLinks.chordFramesEdited = [] { return gChordPanel != nullptr && gChordPanel->isShowing(); };
    gScoreAccessLinks.refreshChordPanel = [] {
        if (gChordPanel != nullptr)
            gChordPanel->UpdateSuffixSettings();
    };
    gChordPanelLinks.enterChordText = [] (const juce::String& text) {
        if (gTextInputBox == nullptr || gTextInputBox->m_bLyric)
            return;
        if (auto* pane = dynamic_cast<CPagePane*> (gTextInputBox->getParentComponent()))
            pane->ChordTyped (text, NEXT_CHORD_CODE);
    };
}
