/*
 * Edits the global preferences live: the controls start from gPrefs and write back to it as they
 * are used, so a change can show before the dialog closes. BuildControls first takes a snapshot in
 * m_copy and then fills four tab pages; Cancel copies the snapshot back, while Done leaves the
 * edits standing. Clicks arrive in buttonClicked, which finds a check box's field through a table
 * of member pointers and tells the other buttons apart by address; menu, port and folder answers
 * end in the Choose methods. Layout, repainting, port names and the folder chooser are reached
 * through gPrefDialogLinks.
 */
#include "ui/dialogs/CPrefDlg.h"

#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "render/Palette.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/FacePainters.h"
#include "ui/dialogs/CColorPicker.h"

// Each callback is tested before it is called, so the dialog also runs with none set: the sync
// output button then gets the answer -1, which changes nothing, and the browse buttons do nothing.
TPrefDialogLinks gPrefDialogLinks;
// The tab to open on, 0 to 3 in the order of the addTab calls. It lives outside TPrefs, so Cancel
// does not put it back.
int gPrefsTab = 0;

namespace
{
    constexpr int PREFS_DIALOG_WIDTH = 740;
    constexpr int PREFS_DIALOG_HEIGHT = 450;
    constexpr int PAGE_WIDTH = 600;
    // "General" holds its language row at 356: the page is tall enough to
    // show it whole.
    constexpr int GENERAL_HEIGHT = 380;
    // The port menu's answer for "None". ChooseSyncPort must test it before its general "0 and up"
    // case, which would otherwise store 10000 as a port.
    constexpr int NO_PORT = 10000;

    // A check box of the dialog with its field.
    struct TCheck
    {
        // The untranslated text; the pages pass it through TRANS when they build the box, so it
        // also serves as the translation key.
        const char* text;
        // A pointer to member rather than an address, so the same row serves to read the field
        // when the box is built and to write it on a click.
        bool TPrefs::*field;
    };

    // "General", first column then second.
    const TCheck kGeneralChecks[18] = {
        { "Drag notes chromatically", &TPrefs::m_dragChromatic },
        { "Skip tied notes in lyrics", &TPrefs::m_skipTiedNotes },
        { "Add double bar for key changes", &TPrefs::m_doubleBar },
        { "Advance cursor when entering notes", &TPrefs::m_advanceCursor },
        { "Advance cursor after paste", &TPrefs::m_advanceAfterPaste },
        { "Don't draw rehearsal mark enclosures", &TPrefs::m_noRehearsalBox },
        { "Show all controller and key switch names", &TPrefs::m_showAllPopupNames },
        { "Save palette positions with score", &TPrefs::m_palettesWithScore },
        { "Draw slurs while inserting", &TPrefs::m_manualSlurs },
        { "Leave inserted symbol selected", &TPrefs::m_leaveHilighted },
        { "Show Undo/Redo buttons", &TPrefs::m_showUndoBtns },
        { "Show large symbol palettes", &TPrefs::m_largeTools },
        { "Use full screen during playback", &TPrefs::m_playInFullScreen },
        { "Open graphic data with linear view", &TPrefs::m_linearHasData },
        { "Fit imported files entirely in view", &TPrefs::m_fitImportedScores },
        { "Enter note directly in Step Input", &TPrefs::m_stepEnterTypedPitch },
        { "Place plugin windows on top", &TPrefs::m_pluginsOnTop },
        { "Show guitar frames on new scores", &TPrefs::m_showGuitarFrames },
    };

    // The order matters: BuildPlaybackPage makes row 2 only as wide as its text and puts the sync
    // output button beside it.
    const TCheck kPlaybackChecks[5] = {
        { "Play notes while inserting", &TPrefs::m_dragNote },
        { "Play entire chord while dragging notes", &TPrefs::m_dragChord },
        { "Send sync on", &TPrefs::m_sendSync },
        { "Send Local off at startup", &TPrefs::m_localOff },
        { "Send Local on at exit", &TPrefs::m_localOn },
    };

    // The recording filter's event kinds, in the record's order.
    const TCheck kFilterKinds[14] = {
        { "Notes", &TPrefs::m_filterNotes },
        { "Program Changes", &TPrefs::m_filterProgramChange },
        { "Pitch Bends", &TPrefs::m_filterPitchBend },
        { "Channel Pressure", &TPrefs::m_filterChannelPressure },
        { "After Touch", &TPrefs::m_filterAfterTouch },
        { "Old DX 7 After Touch", &TPrefs::m_filterDX7AfterTouch },
        { "Mod Wheel", &TPrefs::m_filterModWheel },
        { "Breath Controller", &TPrefs::m_filterBreath },
        { "Foot Controller", &TPrefs::m_filterFoot },
        { "Portamento Time", &TPrefs::m_filterPortamentoTime },
        { "Volume", &TPrefs::m_filterVolume },
        { "Pan", &TPrefs::m_filterPan },
        { "Sustain Pedal", &TPrefs::m_filterSustain },
        { "Portamento Pedal", &TPrefs::m_filterPortamentoPedal },
    };
    // Runs parallel to kFilterKinds and must keep its order. The number is appended after
    // translation, so it stays out of the translation key: entry 6 gives "Mod Wheel" plus " (1)".
    const char* const kControllerNumbers[14] = { "", "", "", "", "", "", " (1)", " (2)", " (4)", " (5)", " (7)", " (10)", " (64)", " (65)" };

    // Indexed by m_noteNameType, 0 to 2; the menu's item ids are one higher.
    const char* const kNoteTypes[3] = { "Standard", "B=H", "Solfege" };

    // The width of a text in the dialog font, with room for a check box.
    int TextWidth (const juce::String& text)
    {
        // This is the bare text width, rounded. Callers add their own allowance, 30 for a check
        // box and 4 for a label.
        return juce::roundToInt (InterfaceFont (15.0f).getStringWidthFloat (text));
    }
}

// The record, field by field, as the framework copies it.
TPrefs& CopyPrefs (TPrefs& destination, const TPrefs& source)
{
    // Used in both directions: gPrefs into m_copy when the dialog is built, and m_copy into gPrefs
    // on Cancel.
    destination = source;
    return destination;
}

// Silver over the page.
void CPrefDlg::CTabPane::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffc0c0c0).withAlpha (0.1f));
}

// "Voice n" under each swatch; the palette colour inside its face.
void CPrefDlg::CColorPane::paint (juce::Graphics& g)
{
    g.setFont (InterfaceFont (15.0f));
    for (int i = 0; i < 8; ++i)
    {
        // Four columns 70 apart in two rows 100 apart: voice index 5 lands at x = 70, y = 100.
        const int x = 70 * (i % 4);
        const int y = i < 4 ? 0 : 100;
        g.setColour (juce::Colours::white);
        // The text area is 80 wide and starts 10 to the left, which centres it under the 60 wide
        // face.
        g.drawText (TRANS ("Voice") + " " + juce::String (i + 1), x - 10, y + 62, 80, 18, juce::Justification::centred);
        DrawButtonFace (g, juce::Rectangle<float> (static_cast<float> (x), static_cast<float> (y), 60.0f, 60.0f), true, false);
        // m_voiceColors holds palette indices, not colours. The fill is inset by 4 on each side,
        // so the button face stays visible as a border.
        g.setColour (gPalette[gPrefs.m_voiceColors[i]]);
        g.fillRect (x + 4, y + 4, 52, 52);
        // The hit area is recorded while painting, from the same x and y as the drawing, so
        // mouseUp follows the layout without a second calculation.
        m_swatches[static_cast<size_t> (i)] = { x, y, 60, 60 };
    }
}

// "Set Color" below the swatch; a choice becomes the voice's colour.
void CPrefDlg::CColorPane::mouseUp (const juce::MouseEvent& event)
{
    // The release position decides which swatch is meant; a release between the swatches changes
    // nothing.
    for (int i = 0; i < 8; ++i)
    {
        const auto swatch = m_swatches[static_cast<size_t> (i)];
        if (! swatch.contains (event.getPosition()))
            continue;

        CColorPicker picker (gPrefs.m_voiceColors[i], true);
        picker.setSize (340, 220);
        picker.setName (TRANS ("Set Color"));
        // Ten below the middle of the swatch's lower edge, converted to screen coordinates because
        // the picker is placed independently of this pane.
        const auto below = localPointToGlobal (juce::Point<int> (swatch.getCentreX(), swatch.getBottom() + 10));
        const int result = picker.ShowAtRect (TRANS ("Set Color"), below);
        if (result > 0)
        {
            // The picker's answer is one higher than the palette index, which leaves 0 free for
            // "no choice": an answer of 1 stores index 0.
            gPrefs.m_voiceColors[i] = static_cast<std::uint8_t> (result - 1);
            repaint();
        }
        // The swatches do not overlap, so the first hit ends the search.
        return;
    }
}

// The controls are built at once.
CPrefDlg::CPrefDlg() : CDialog ({})
{
    // Called from the constructor, this resolves to CPrefDlg's own version, which calls the base
    // class's version itself at its end.
    BuildControls();
}

CPrefDlg::~CPrefDlg()
{
    // Pairs with the addListener in BuildColorsPage and runs before the members are destroyed.
    m_opacity.removeListener (this);
}

// Languages, size, copy, pages in their tabs, the remembered tab.
void CPrefDlg::BuildControls()
{
    // The folder is read once here; the language menu later shows this list and not the folder's
    // state at that moment.
    FindLanguages();
    // Without a primary display a fixed 1280 x 1024 area stands in, so the centring below still
    // has something to work with.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                          ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea
                          : juce::Rectangle<int> (0, 0, 1280, 1024);
    SetDialogSize (PREFS_DIALOG_WIDTH, PREFS_DIALOG_HEIGHT);
    // Half the dialog's size, and a further 10 and 34, are taken off the centre. On the 1280 x
    // 1024 area the frame goes to x = 640 - 370 - 10 = 260 and y = 512 - 225 - 34 = 253.
    m_frame.setTopLeftPosition (area.getCentreX() - PREFS_DIALOG_WIDTH / 2 - 10, area.getCentreY() - PREFS_DIALOG_HEIGHT / 2 - 34);
    // This must come before the pages are built and before a control can write, since it is the
    // state Cancel restores. The sync device name that BuildPlaybackPage refreshes is therefore
    // undone by Cancel too.
    CopyPrefs (m_copy, gPrefs);

    m_general.setSize (PAGE_WIDTH, GENERAL_HEIGHT);
    m_playback.setSize (PAGE_WIDTH, 130);
    m_record.setSize (PAGE_WIDTH, 320);
    m_colors.setSize (PAGE_WIDTH, 340);

    m_pTabs = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    m_pTabs->setColour (juce::TabbedComponent::backgroundColourId, juce::Colours::transparentWhite);
    m_pTabs->setColour (juce::TabbedComponent::outlineColourId, juce::Colours::silver.withAlpha (0.5f));
    // The last argument, false, leaves ownership of the page with the dialog: the pages are
    // members and must not be deleted by the tab component. The order of these calls fixes the
    // numbers kept in gPrefsTab.
    m_pTabs->addTab (TRANS ("General"), juce::Colours::grey, &m_general, false);
    m_pTabs->addTab (TRANS ("Playback"), juce::Colours::grey, &m_playback, false);
    m_pTabs->addTab (TRANS ("Record"), juce::Colours::grey, &m_record, false);
    m_pTabs->addTab (TRANS ("Colors"), juce::Colours::grey, &m_colors, false);
    AddChild (m_pTabs.get(), 16, 10, PAGE_WIDTH, 430);
    for (int i = 0; i < m_pTabs->getNumTabs(); ++i)
        m_pTabs->setTabBackgroundColour (i, juce::Colours::transparentWhite);

    BuildGeneralPage();
    BuildPlaybackPage();
    BuildRecordPage();
    BuildColorsPage();

    // Adding the first tab already selects it, and selecting the current tab again does nothing.
    // Deselecting first makes the next call a real change even for tab 0.
    m_pTabs->setCurrentTabIndex (-1);
    // The limit must follow the number of tabs added above; an index out of range is pulled to the
    // nearest tab.
    m_pTabs->setCurrentTabIndex (juce::jlimit (0, 3, gPrefsTab));

    CDialog::BuildControls();
}

// Every "*.txt" of the languages folder whose name begins with a
// language's name.
void CPrefDlg::FindLanguages()
{
    m_languages.clear();
    const auto folder = GetSharedDataFolder ("Resources/Languages");
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.txt"))
    {
        // Only the beginning of the name has to match, so a file may carry more text after the
        // language's name.
        const auto name = file.getFileNameWithoutExtension();
        for (int index = 0; index < 10; ++index)
            if (name.startsWith (GetLanguageName (index, false)))
            {
                // The first matching index wins and ends the inner loop, so a file gives at most
                // one entry; a file matching none of the ten names is left out.
                m_languages.add ({ index, name });
                break;
            }
    }
}

// A check box showing its field, remembered for the click.
void CPrefDlg::AddCheck (CPane& page, CCheckBox& box, juce::Rectangle<int> bounds, const juce::String& text,
                         bool TPrefs::*field)
{
    page.AddButton (box, this, bounds, 1, text);
    // Setting the start state must not look like a click, hence no notification.
    box.setToggleState (gPrefs.*field, juce::dontSendNotification);
    // FieldOf searches these pairs, so a box added through here needs no code of its own in
    // buttonClicked. The box is kept by address and has to stay in place as long as the dialog
    // lives.
    m_checkFields.add ({ &box, field });
}

// Folders, middle C, note names, the two columns, auto save, language.
void CPrefDlg::BuildGeneralPage()
{
    auto& page = m_general;
    page.AddLabel (m_folderLabel, { 16, 16, 300, 19 }, true, TRANS ("Default document folder"), juce::Justification::centredLeft);
    page.AddEditBox (m_folder, this, { 16, 36, 500, 20 }, true);
    m_folder.setText (gPrefs.m_musicFolder, juce::dontSendNotification);
    page.AddButton (m_browse, this, { 524, 34, 60, 25 }, 0, TRANS ("Browse"));

    const auto middleC = TRANS ("Middle C is");
    // The label is measured in the current language and the buttons start from its right edge, so
    // a longer translation pushes them along instead of covering them.
    page.AddLabel (m_middleCLabel, { 16, 76, TextWidth (middleC) + 4, 19 }, true, middleC, juce::Justification::centredLeft);
    const char* const octaves[3] = { "C3", "C4", "C5" };
    for (int i = 0; i < 3; ++i)
        page.AddButton (m_middleC[static_cast<size_t> (i)], this, { m_middleCLabel.getRight() + 6 + 50 * i, 78, 50, 16 }, 1, octaves[i]);

    const auto noteType = TRANS ("Note Type");
    page.AddLabel (m_noteTypeLabel, { 270, 76, TextWidth (noteType) + 4, 19 }, true, noteType, juce::Justification::centredLeft);
    // The stored value is limited before it indexes the three names.
    page.AddButton (m_noteType, this, { m_noteTypeLabel.getRight() + 6, 76, 100, 20 }, 0,
                    TRANS (kNoteTypes[juce::jlimit (0, 2, gPrefs.m_noteNameType)]));

    // The test uses gLanguage, the language of this run, and not gPrefs.m_language, which the
    // language menu on this page may change for the next start.
    const int secondX = gLanguage == 1 || gLanguage == 8 ? 400 : 350;
    for (int i = 0; i < 18; ++i)
    {
        const bool first = i < 9;
        const int row = first ? i : i - 9;
        // The widths go by position in kGeneralChecks: entries 6 and 17 get more room, so
        // reordering the table means changing these numbers.
        const int width = i == 6 ? 370 : (i == 17 ? 350 : 270);
        // Nine rows to a column, 20 apart: entry 11 is row 2 of the second column, at y = 106 + 40
        // = 146.
        AddCheck (page, m_generalChecks[static_cast<size_t> (i)], { first ? 16 : secondX, 106 + 20 * row, width, 16 },
                  TRANS (kGeneralChecks[i].text), kGeneralChecks[i].field);
    }

    const auto autoSave = TRANS ("Auto save score every");
    AddCheck (page, m_autoSave, { 16, 296, TextWidth (autoSave) + 30, 16 }, autoSave, &TPrefs::m_autoSave);
    // Box, number and "minute(s)" are chained by their right edges, so the row closes up around
    // the translated text.
    page.AddNumeric (m_saveMinutes, this, { m_autoSave.getRight() + 4, 295, 30, 19 }, true, 0);
    m_saveMinutes.SetRange (1, 60, gPrefs.m_saveMinutes);
    page.AddLabel (m_minutesLabel, { m_saveMinutes.getRight() + 4, 295, 80, 19 }, true, TRANS ("minute(s)"), juce::Justification::centredLeft);
    page.AddEditBox (m_autoSaveFolder, this, { 16, 326, 500, 20 }, true);
    m_autoSaveFolder.setText (gPrefs.m_autoSaveFolder, juce::dontSendNotification);
    page.AddButton (m_browseAutoSave, this, { 524, 324, 60, 25 }, 0, TRANS ("Browse"));

    const auto language = TRANS ("Language");
    page.AddLabel (m_languageLabel, { 16, 356, TextWidth (language) + 4, 19 }, true, language, juce::Justification::centredLeft);
    page.AddButton (m_language, this, { m_languageLabel.getRight() + 6, 356, 200, 20 }, 0,
                    GetLanguageName (gPrefs.m_language, true));
    page.AddLabel (m_restartLabel, { m_language.getRight() + 6, 356, 160, 19 }, true, TRANS ("(Requires rebooting)"),
                   juce::Justification::centredLeft);
    // The radio buttons were added without a state; this sets them from gPrefs. The rows of pages
    // built later are set again when those pages end.
    ShowToggles();
}

// Playing while editing, sync with its output, Local off and on.
void CPrefDlg::BuildPlaybackPage()
{
    // With a port number stored, the name is looked up afresh before the button below shows it.
    // Without the portName callback the stored name stays.
    if (gPrefs.m_syncPort >= 0 && gPrefDialogLinks.portName)
        gPrefs.m_syncDevice = gPrefDialogLinks.portName (gPrefs.m_syncPort);

    for (int i = 0; i < 5; ++i)
    {
        // "Send sync on" is as wide as its text: its output follows on the row.
        const auto text = TRANS (kPlaybackChecks[i].text);
        AddCheck (m_playback, m_playbackChecks[static_cast<size_t> (i)], { 16, 16 + 20 * i, i == 2 ? TextWidth (text) + 30 : 270, 16 },
                  text, kPlaybackChecks[i].field);
    }
    // Row 2 has its check box at y = 56 with a height of 16; starting at 54 with a height of 20
    // puts both on the same centre line, 64.
    m_playback.AddButton (m_syncPort, this, { m_playbackChecks[2].getRight() + 4, 54, 270, 20 }, 0,
                          gPrefs.m_syncDevice.isNotEmpty() ? gPrefs.m_syncDevice : TRANS ("None"));
}

// Splitting, transcription, marks, and the recording filter.
void CPrefDlg::BuildRecordPage()
{
    auto& page = m_record;
    const auto split = TRANS ("Split point is");
    AddCheck (page, m_split, { 16, 16, TextWidth (split) + 30, 16 }, split, &TPrefs::m_splitEnabled);
    page.AddNumeric (m_splitPitch, this, { m_split.getRight() + 4, 15, 40, 19 }, true, 0x10000);
    // 0 to 127 is the range of MIDI note numbers.
    m_splitPitch.SetRange (0, 127, gPrefs.m_splitPitch);
    AddCheck (page, m_transcribe, { 16, 36, 270, 16 }, TRANS ("Auto transcribe"), &TPrefs::m_transcribe);
    AddCheck (page, m_oneVoice, { 16, 56, 270, 16 }, TRANS ("One voice per staff"), &TPrefs::m_oneVoice);
    AddCheck (page, m_tuplets, { 16, 76, 270, 16 }, TRANS ("Tuplets"), &TPrefs::m_tuplets);

    const auto staccato = TRANS ("Add stacatto on notes shorter than");
    AddCheck (page, m_staccato, { 16, 96, TextWidth (staccato) + 30, 16 }, staccato, &TPrefs::m_staccato);
    page.AddNumeric (m_staccatoValue, this, { m_staccato.getRight() + 4, 95, 30, 19 }, true, 0);
    m_staccatoValue.SetRange (1, 100, gPrefs.m_staccatoValue);
    page.AddLabel (m_staccatoPct, { m_staccatoValue.getRight() + 4, 95, 20, 19 }, true, "%", juce::Justification::centredLeft);
    const auto tenuto = TRANS ("Add tenuto on notes longer than");
    AddCheck (page, m_tenuto, { 16, 116, TextWidth (tenuto) + 30, 16 }, tenuto, &TPrefs::m_tenuto);
    page.AddNumeric (m_tenutoValue, this, { m_tenuto.getRight() + 4, 115, 30, 19 }, true, 0);
    m_tenutoValue.SetRange (1, 100, gPrefs.m_tenutoValue);
    page.AddLabel (m_tenutoPct, { m_tenutoValue.getRight() + 4, 115, 20, 19 }, true, "%", juce::Justification::centredLeft);

    page.AddLabel (m_recordLabel, { 16, 146, 80, 19 }, true, TRANS ("Record"), juce::Justification::centredLeft);
    // The position is the value stored in m_filterType: 0 for "All", 1 for "Only", 2 for "All
    // Except".
    const char* const types[3] = { "All", "Only", "All Except" };
    for (int i = 0; i < 3; ++i)
        page.AddButton (m_filterType[static_cast<size_t> (i)], this, { 100 + 100 * i, 148, 95, 16 }, 1, TRANS (types[i]));
    // The kinds run down columns of five, 190 apart: kind 7 is row 2 of the second column, at x =
    // 206, y = 216. Fourteen kinds fill columns of 5, 5 and 4.
    for (int i = 0; i < 14; ++i)
        AddCheck (page, m_filterKinds[static_cast<size_t> (i)], { 16 + 190 * (i / 5), 176 + 20 * (i % 5), 190, 16 },
                  TRANS (kFilterKinds[i].text) + kControllerNumbers[i], kFilterKinds[i].field);
    ShowToggles();
}

// Theme, opacity, side borders and the voice colours.
void CPrefDlg::BuildColorsPage()
{
    auto& page = m_colors;
    page.AddGroupBox (m_voiceGroup, { 20, 10, 320, 300 }, 1, TRANS ("Voice Colors"));
    m_voiceGroup.AddChild (&m_voiceColors, 20, 40, 280, 180);
    page.AddGroupBox (m_themeGroup, { 360, 10, 220, 90 }, 1, TRANS ("Theme"));
    // The button sits inside the group box, but the dialog is passed as its listener, so its click
    // still arrives in buttonClicked.
    m_themeGroup.AddButton (m_themes[0], this, { 16, 36, 180, 16 }, 1, TRANS ("Dark Grey"));
    m_themeGroup.AddButton (m_themes[1], this, { 16, 60, 180, 16 }, 1, TRANS ("Slate Grey"));
    page.AddLabel (m_opacityLabel, { 360, 116, 200, 19 }, true, TRANS ("Dialog Opacity"), juce::Justification::centredLeft);
    m_opacity.setSliderStyle (juce::Slider::LinearHorizontal);
    m_opacity.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Steps of a tenth; the lower end of 0.1 keeps the slider from storing an opacity of zero.
    m_opacity.setRange (0.1, 1.0, 0.1);
    m_opacity.setValue (gPrefs.m_dialogOpacity, juce::dontSendNotification);
    // Attached after the start value is set, which is itself set without notification, so merely
    // opening the dialog does not run ApplyTheme.
    m_opacity.addListener (this);
    page.AddChild (&m_opacity, 360, 138, 130, 20);
    AddCheck (page, m_showBorder, { 360, 176, 220, 16 }, TRANS ("Show side borders"), &TPrefs::m_showBorder);
    ShowToggles();
}

// The radio rows as the record holds them.
void CPrefDlg::ShowToggles()
{
    // Comparing each position with the stored value makes a row exclusive: one button at most is
    // down, and none if the value matches no position. No notification is sent, so buttonClicked
    // can call this without being entered again.
    for (int i = 0; i < 3; ++i)
    {
        m_middleC[static_cast<size_t> (i)].setToggleState (gPrefs.m_middleC == i, juce::dontSendNotification);
        m_filterType[static_cast<size_t> (i)].setToggleState (gPrefs.m_filterType == i, juce::dontSendNotification);
    }
    for (int i = 0; i < 2; ++i)
        m_themes[static_cast<size_t> (i)].setToggleState (gPrefs.m_themeIndex == i, juce::dontSendNotification);
}

// The field of a check box.
bool TPrefs::*CPrefDlg::FieldOf (const juce::Button* button) const
{
    for (const auto& [box, field] : m_checkFields)
        if (box == button)
            return field;
    // Reached for buttons that did not come through AddCheck, such as radio buttons, menu buttons,
    // Done and Cancel.
    return nullptr;
}

// Each control writes its field at once.
void CPrefDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        // gPrefs already holds the edits by now, so Done has nothing to copy; it only lets the
        // layout follow them before the dialog ends.
        if (gPrefDialogLinks.applyLayout)
            gPrefDialogLinks.applyLayout();
        RememberTab();
        EndDialog (1);
        return;
    }
    if (button == &m_cancel)
    {
        RememberTab();
        // The snapshot goes back before ApplyTheme, so the colours are worked out from the
        // restored theme and opacity and a previewed theme disappears.
        CopyPrefs (gPrefs, m_copy);
        ApplyTheme();
        EndDialog (0);
        return;
    }

    // A null member pointer tests false, while a pointer to the record's first field still tests
    // true, so a field's position in TPrefs does not matter here.
    if (auto field = FieldOf (button))
    {
        // The box's state is copied rather than the field inverted, so what is shown and what is
        // stored cannot drift apart.
        gPrefs.*field = button->getToggleState();
        // The side borders belong to the main window, which is repainted at once to show the
        // change.
        if (field == &TPrefs::m_showBorder && gPrefDialogLinks.repaintMainWindow)
            gPrefDialogLinks.repaintMainWindow();
    }

    // These comparisons run for check boxes and menu buttons too; they match nothing there and
    // leave the values alone.
    for (int i = 0; i < 3; ++i)
    {
        if (button == &m_middleC[static_cast<size_t> (i)])
            gPrefs.m_middleC = i;
        if (button == &m_filterType[static_cast<size_t> (i)])
            gPrefs.m_filterType = i;
    }
    for (int i = 0; i < 2; ++i)
        if (button == &m_themes[static_cast<size_t> (i)])
        {
            gPrefs.m_themeIndex = i;
            ApplyTheme();
        }
    // Sets the whole row from the stored value, which releases the button that was down before and
    // keeps a button down that is clicked a second time.
    ShowToggles();

    if (button == &m_noteType)
        NoteTypeMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (m_noteType),
                                      [safe = juce::Component::SafePointer<CPrefDlg> (this)] (int item) {
                                          // The answer comes after buttonClicked has returned,
                                          // when the dialog may already be gone; the safe pointer
                                          // is null then. Item 0 means the menu was dismissed.
                                          if (safe != nullptr && item > 0)
                                              safe->ChooseNoteType (item);
                                      });
    else if (button == &m_language)
        LanguageMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (m_language),
                                      [safe = juce::Component::SafePointer<CPrefDlg> (this)] (int item) {
                                          // The same guard as for the note type: no call on a
                                          // closed dialog, and no change for a dismissed menu.
                                          if (safe != nullptr && item > 0)
                                              safe->ChooseLanguage (item);
                                      });
    else if (button == &m_syncPort)
        ChooseSyncPort (gPrefDialogLinks.showPortMenu ? gPrefDialogLinks.showPortMenu (m_syncPort) : -1);
    else if (button == &m_browse || button == &m_browseAutoSave)
        ChooseFolder (button == &m_browseAutoSave);
}

// The opacity, shown at once.
void CPrefDlg::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &m_opacity)
        return;
    gPrefs.m_dialogOpacity = static_cast<float> (m_opacity.getValue());
    // Runs for each change of the slider's value, so the dialog and the main window follow while
    // it is dragged.
    ApplyTheme();
}

// The numeric fields' values.
void CPrefDlg::labelTextChanged (juce::Label* label)
{
    // The sender's address picks the field; the number is taken from the control's GetValue, not
    // from the label's text.
    if (label == &m_saveMinutes)
        gPrefs.m_saveMinutes = m_saveMinutes.GetValue();
    else if (label == &m_splitPitch)
        gPrefs.m_splitPitch = m_splitPitch.GetValue();
    else if (label == &m_staccatoValue)
        gPrefs.m_staccatoValue = m_staccatoValue.GetValue();
    else if (label == &m_tenutoValue)
        gPrefs.m_tenutoValue = m_tenutoValue.GetValue();
}

// "Standard", "B=H", "Solfege", the current one ticked.
juce::PopupMenu CPrefDlg::NoteTypeMenu() const
{
    juce::PopupMenu menu;
    // Ids start at 1 because a popup menu answers 0 when it is dismissed; ChooseNoteType takes the
    // one off again.
    for (int i = 0; i < 3; ++i)
        menu.addItem (i + 1, TRANS (kNoteTypes[i]), true, gPrefs.m_noteNameType == i);
    return menu;
}

// "English", then the languages found, the chosen one ticked.
juce::PopupMenu CPrefDlg::LanguageMenu() const
{
    juce::PopupMenu menu;
    // Language 0 is offered even if no language file was found.
    menu.addItem (1, GetLanguageName (0, true), true, gPrefs.m_language == 0);
    // The id comes from the language's index, not its place in the menu: language 3 has id 4 even
    // when 1 and 2 are absent, so ChooseLanguage needs no look at the list.
    for (const auto& [index, file] : m_languages)
        menu.addItem (index + 1, GetLanguageName (index, true), true, gPrefs.m_language == index);
    return menu;
}

// The note names' kind and the button's text.
void CPrefDlg::ChooseNoteType (int item)
{
    // Item 1 stores 0 and item 3 stores 2; the limit keeps the value usable as an index on the
    // next line.
    gPrefs.m_noteNameType = juce::jlimit (0, 2, item - 1);
    m_noteType.setButtonText (TRANS (kNoteTypes[gPrefs.m_noteNameType]));
}

// The language of the next start; this run keeps its own.
void CPrefDlg::ChooseLanguage (int itemId)
{
    // Undoes the offset of LanguageMenu: id 4 stores language 3. gLanguage is left alone.
    gPrefs.m_language = itemId - 1;
    m_language.setButtonText (GetLanguageName (gPrefs.m_language, true));
}

// "None" clears the sync output, a port sets it, nothing chosen keeps it.
void CPrefDlg::ChooseSyncPort (int answer)
{
    if (answer == NO_PORT)
    {
        // Number and name are cleared together: a negative port stops BuildPlaybackPage from
        // looking up a name, and the empty name makes its button read "None".
        gPrefs.m_syncPort = -1;
        gPrefs.m_syncDevice.clear();
        m_syncPort.setButtonText (TRANS ("None"));
    }
    else if (answer >= 0)
    {
        // An answer of -1, as given when there is no port menu, reaches neither branch and keeps
        // both values.
        gPrefs.m_syncPort = answer;
        gPrefs.m_syncDevice = gPrefDialogLinks.portName ? gPrefDialogLinks.portName (answer) : juce::String();
        m_syncPort.setButtonText (gPrefs.m_syncDevice);
    }
}

// The document or auto-save folder from the chooser.
void CPrefDlg::ChooseFolder (bool autoSave)
{
    if (! gPrefDialogLinks.chooseFolder)
        return;

    // A reference into gPrefs, so the assignment further down writes the preference itself and one
    // path serves both folders.
    auto& folder = autoSave ? gPrefs.m_autoSaveFolder : gPrefs.m_musicFolder;
    // The chooser opens on the folder already set, or on the user's music folder when none is.
    const juce::File start = folder.isNotEmpty() ? juce::File (folder)
                                                 : juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    const auto chosen = gPrefDialogLinks.chooseFolder (autoSave ? TRANS ("Choose Auto Save Folder") : TRANS ("Choose Folder"), start);
    // An empty file means no folder was chosen; preference and edit box stay as they were.
    if (chosen == juce::File())
        return;

    folder = chosen.getFullPathName();
    (autoSave ? m_autoSaveFolder : m_folder).setText (folder, juce::dontSendNotification);
}

// New colours everywhere at once.
void CPrefDlg::ApplyTheme()
{
    // The colours must be set before the repaints below, which draw with them. The theme buttons,
    // the opacity slider and Cancel all come through here.
    gPrefs.SetThemeColours();
    if (gPrefDialogLinks.repaintMainWindow)
        gPrefDialogLinks.repaintMainWindow();
    repaint();
}

// The tab the next dialog opens on.
void CPrefDlg::RememberTab()
{
    // With no tab selected the index is -1, which is stored as 0, the first tab.
    if (m_pTabs != nullptr)
        gPrefsTab = juce::jmax (0, m_pTabs->getCurrentTabIndex());
}

// Made, titled, run and gone.
int ShowPreferences()
{
    // Building the dialog takes the snapshot of gPrefs, so each run has its own state to go back
    // to. It closes itself with 1 from Done and 0 from Cancel.
    CPrefDlg dialog;
    return dialog.RunWithTitle (TRANS ("Preferences"));
}
