#pragma once

#include "prefs/TPrefs.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/controls/CSlider.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

// What the preferences dialog asks of modules above it; empty entries are
// skipped (the sync menu then answers "nothing chosen").
struct TPrefDialogLinks
{
    // Shows the output-port menu at the button: a port id, 10000 for
    // "None", or a negative number when nothing was chosen.
    std::function<int (juce::Component& button)> showPortMenu;
    // The display name of an output port.
    std::function<juce::String (int port)> portName;
    // A folder chooser with its title, starting in a folder; an empty file
    // when cancelled.
    std::function<juce::File (const juce::String& title, const juce::File& start)> chooseFolder;
    // "Done": the main view, tool panel and transport re-lay out, the
    // on-screen keyboard numbers middle C's octave, the main window repaints.
    std::function<void()> applyLayout;
    // The main window repaints (theme, opacity and "Cancel").
    std::function<void()> repaintMainWindow;
};

extern TPrefDialogLinks gPrefDialogLinks;

// The tab shown when the preferences dialog last closed (0 at start).
extern int gPrefsTab;

// Copies every field of a preferences record into another; the dialog keeps
// such a copy to put back on "Cancel".
TPrefs& CopyPrefs (TPrefs& destination, const TPrefs& source);

// The preferences dialog: the fields of gPrefs the user edits, on the pages
// "General", "Playback", "Record" and "Colors". Every control writes its
// field at once; "Done" keeps the edits, "Cancel" puts back the record the
// dialog found.
class CPrefDlg : public CDialog, public juce::Slider::Listener
{
public:
    // A page of the tabs, lightly shaded.
    class CTabPane : public CPane
    {
    public:
        // Silver at 10 % opacity.
        void paint (juce::Graphics& g) override;
    };

    // The eight voice colours as swatches; a click picks a palette colour.
    class CColorPane : public CPane
    {
    public:
        // Two rows of four labelled swatches.
        void paint (juce::Graphics& g) override;
        // The palette picker for the swatch under the click.
        void mouseUp (const juce::MouseEvent& event) override;

        std::array<juce::Rectangle<int>, 8> m_swatches {};
    };

    CPrefDlg();
    ~CPrefDlg() override;

    // The language list, the size, the copy, the four pages and the tab.
    void BuildControls() override;

    // Check boxes, radio rows, menus, "Browse", "Done" and "Cancel".
    void buttonClicked (juce::Button* button) override;
    // The dialog opacity.
    void sliderValueChanged (juce::Slider* slider) override;
    // The numeric fields.
    void labelTextChanged (juce::Label* label) override;

    // A choice of the "Note Type" menu (items 1-3).
    void ChooseNoteType (int item);
    // A choice of the "Language" menu (item id = language index + 1).
    void ChooseLanguage (int itemId);
    // An answer of the sync port menu.
    void ChooseSyncPort (int answer);
    // The two menus as they are shown.
    juce::PopupMenu NoteTypeMenu() const;
    juce::PopupMenu LanguageMenu() const;

    // The pairs (language index, file name without extension) found in
    // "Resources/Languages".
    juce::Array<std::pair<int, juce::String>> m_languages;
    TPrefs m_copy;
    std::unique_ptr<juce::TabbedComponent> m_pTabs;
    CTabPane m_general, m_playback, m_record, m_colors;

    // "General".
    CLabel m_folderLabel, m_middleCLabel, m_noteTypeLabel, m_minutesLabel, m_languageLabel, m_restartLabel;
    CEditBox m_folder, m_autoSaveFolder;
    CButton m_browse, m_browseAutoSave;
    std::array<CRadioBtn, 3> m_middleC;
    CMenuButton m_noteType, m_language;
    std::array<CCheckBox, 18> m_generalChecks;
    CCheckBox m_autoSave;
    CNumeric m_saveMinutes;
    // "Playback".
    std::array<CCheckBox, 5> m_playbackChecks;
    CMenuButton m_syncPort;
    // "Record".
    CCheckBox m_split, m_transcribe, m_oneVoice, m_tuplets, m_staccato, m_tenuto;
    CNumeric m_splitPitch, m_staccatoValue, m_tenutoValue;
    CLabel m_staccatoPct, m_tenutoPct, m_recordLabel;
    std::array<CRadioBtn, 3> m_filterType;
    std::array<CCheckBox, 14> m_filterKinds;
    // "Colors".
    CGroupBox m_themeGroup, m_voiceGroup;
    std::array<CRadioBtn, 2> m_themes;
    CLabel m_opacityLabel;
    CSlider m_opacity;
    CCheckBox m_showBorder;
    CColorPane m_voiceColors;

private:
    void BuildGeneralPage();
    void BuildPlaybackPage();
    void BuildRecordPage();
    void BuildColorsPage();
    void FindLanguages();
    // A check box on a page, showing its field.
    void AddCheck (CPane& page, CCheckBox& box, juce::Rectangle<int> bounds, const juce::String& text, bool TPrefs::*field);
    // The field a check box writes, or null.
    bool TPrefs::*FieldOf (const juce::Button* button) const;
    void ShowToggles();
    void ChooseFolder (bool autoSave);
    void ApplyTheme();
    void RememberTab();

    juce::Array<std::pair<const juce::Button*, bool TPrefs::*>> m_checkFields;
};

// Builds, titles and runs the dialog; 1 after "Done", 0 otherwise.
int ShowPreferences();
