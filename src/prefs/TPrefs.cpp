#include "prefs/TPrefs.h"

#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/CPrefsDocument.h"
#include "prefs/PaletteKeyMaps.h"
#include "prefs/PreferencesStore.h"

TPrefs gPrefs;
juce::StringArray gRecentFiles;
int gRecentFileLimit = 10;

// Front of the list, equal entries removed, the rest cut to the limit.
void AddRecentFile (const juce::String& path)
{
    gRecentFiles.removeString (path);
    gRecentFiles.insert (0, path);
    gRecentFiles.removeRange (std::max (1, gRecentFileLimit), gRecentFiles.size());
}

// The factory defaults, the libraries' files and the user's folders.
void TPrefs::InitResourcePaths()
{
    CPrefsDocument::SetDefaults (*this);
    gRecentFileLimit = 10;
    gRecentFiles.removeRange (gRecentFileLimit, gRecentFiles.size());
    SetEngraverDefaults (m_engraver);

    const auto scores = GetScoresFolder ({});
    m_chordLibraryPath = GetLibrariesFolder ("Chord Symbols").getChildFile ("Guitar Frames.xml").getFullPathName();
    m_expressionLibraryPath = GetLibrariesFolder ("Expressions").getChildFile ("Expressions.xml").getFullPathName();
    m_musicFolder = scores.getFullPathName();
    m_audioExport = scores.getChildFile ("Audio").getFullPathName();
    m_imageInputFolder = GetPicturesFolder().getFullPathName();
    m_importInputFolder = CSystemFolders::Documents().getFullPathName();
    m_autoSaveFolder = scores.getChildFile ("Auto Save").getFullPathName();
    m_lastDevice.clear();
    m_lastLibrary.clear();
    m_syncDevice.clear();

    gToolPanelLayout = nullptr;
    gEngraver = m_engraver;
}

// The theme's colours, then the windows and the look-and-feel follow.
void TPrefs::SetThemeColours()
{
    m_theme.SetTheme (m_themeIndex, m_dialogOpacity);

    if (gThemeLinks.applyToMainWindow)
        gThemeLinks.applyToMainWindow();
    if (gThemeLinks.applyToMainView)
        gThemeLinks.applyToMainView();
    if (gThemeLinks.applyToLookAndFeel)
        gThemeLinks.applyToLookAndFeel (m_theme.comboTextC);
}

namespace
{
    // The document of the record with a copy of the stored tool-panel
    // layout, the command keys and the palette keys, stored as "Prefs".
    void StoreDocument (TPrefs& prefs)
    {
        auto document = CPrefsDocument::Write (prefs);

        if (gToolPanelLayout != nullptr)
            document->addChildElement (new juce::XmlElement (*gToolPanelLayout));

        if (gKeyMappingsWriter)
            if (auto mappings = gKeyMappingsWriter())
                document->addChildElement (mappings.release());

        WriteMetaKeys (*document);

        if (gSettings != nullptr)
            gSettings->setValue ("Prefs", document.get());
    }
}

// Stored, then the tool-panel layout let go.
void TPrefs::WritePrefs()
{
    StoreDocument (*this);
    gToolPanelLayout = nullptr;
}

// Stored; the layout stays for the scores opened later.
void TPrefs::StorePrefs()
{
    StoreDocument (*this);
}

// The stored document into gPrefs with its tool-panel layout and palette
// keys, then the theme's colours.
bool ReadPrefs()
{
    const auto document = ReadPrefsDocument();
    if (document == nullptr)
        return false;

    CPrefsDocument::Read (gPrefs, *document);

    if (const auto* panel = CPrefsDocument::FindChild (*document, "ToolPanel"))
        gToolPanelLayout = std::make_unique<juce::XmlElement> (*panel);

    ReadMetaKeys (*document);
    gPrefs.SetThemeColours();
    return true;
}

// The start values of a run.
void ResetPrefs()
{
    gPrefs = TPrefs {};
    gRecentFiles.clear();
    gRecentFileLimit = 10;
}
