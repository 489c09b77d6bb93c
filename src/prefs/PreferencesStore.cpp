#include "prefs/PreferencesStore.h"

#include "platform/DataFolders.h"
#include "platform/KeyText.h"
#include "prefs/CPrefsDocument.h"
#include "prefs/TPrefs.h"

std::unique_ptr<CSettingsFile> gSettings;
int gLanguage = 0;
juce::String gInterfaceFontName;
std::unique_ptr<juce::XmlElement> gToolPanelLayout;
std::function<std::unique_ptr<juce::XmlElement>()> gKeyMappingsWriter;
std::function<void (juce::XmlElement&)> gPaletteLayoutWriter;

namespace
{
    constexpr int NUM_LANGUAGES = 10;
    constexpr int CHINESE_SIMPLIFIED = LANGUAGE_CHINESE_SIMPLIFIED;

    const char* const kLanguageNames[NUM_LANGUAGES] = { "English", "French", "Italian", "German", "Japanese",
                                                        "Chinese-Simplified", "Chinese-Traditional",
                                                        "Norwegian", "Spanish", "Russian" };

    // The interface font as the framework's default sans-serif typeface.
    // The look-and-feel whose default sans-serif typeface was changed, and
    // the name given; the typeface cache is cleared when the name changes.
    juce::WeakReference<juce::LookAndFeel> changedLookAndFeel;
    juce::String lastSansName;

    void SetInterfaceFont (const juce::String& name)
    {
        auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
        lookAndFeel.setDefaultSansSerifTypefaceName (name);
        changedLookAndFeel = &lookAndFeel;
        if (lastSansName != name)
        {
            lastSansName = name;
            juce::Typeface::clearTypefaceCache();
        }
    }

    // The stored language with its translation from "Resources/Languages"
    // (a missing file gives an empty one). Chinese-Traditional has no file
    // and falls back to English, as does a negative index; an index past
    // the list is kept as read and changes nothing.
    void TakeLanguage (int index)
    {
        gPrefs.m_language = index;
        gInterfaceFontName = "Arial";

        if (index == 0 || index >= NUM_LANGUAGES)
            return;

        if (index < 0 || index == 6)
        {
            gPrefs.m_language = 0;
            gLanguage = 0;
            return;
        }

        if (index == CHINESE_SIMPLIFIED)
            gInterfaceFontName = "SimSun";

        gLanguage = index;
        const auto file = GetSharedDataFolder ("Resources/Languages")
                              .getChildFile (juce::String (kLanguageNames[index]) + ".txt");
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (file.loadFileAsString(), false));
        SetInterfaceFont (gInterfaceFontName);
    }
}

// XML in the user's folder under the program's names, saved 3 seconds after
// a change, case-sensitive keys, no process lock.
juce::PropertiesFile::Options GetSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = gAppName;
    options.filenameSuffix = "settings";
    options.folderName = gMakerName + juce::File::getSeparatorString() + gAppName;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

// Opens "Preferences.settings"; a store that loaded gives its language.
void InitPreferences()
{
    gSettings = std::make_unique<CSettingsFile> (GetUserDataFile ("Preferences.settings"), GetSettingsOptions());
    gInterfaceFontName = "Arial";

    if (gSettings->isValidFile())
        TakeLanguage (gSettings->getIntValue ("Language", 0));
}

// The recent files, numbered 1 first, then "Prefs".
void LoadPreferences()
{
    if (gSettings == nullptr)
        InitPreferences();
    if (gSettings == nullptr)
        return;

    if (! gSettings->isValidFile())
    {
        // The file is there but cannot be read: the run keeps its defaults
        // and the file is left as it is.
        gSettings->setNeedsToBeSaved (false);
        gSettings = nullptr;
        return;
    }

    if (auto recent = gSettings->getXmlValue ("RecentList"))
    {
        for (int i = 10; i >= 1; --i)
        {
            const auto path = recent->getStringAttribute ("RecentFile_" + juce::String (i));
            if (path.isNotEmpty())
                AddRecentFile (path);
        }
    }

    ReadPrefs();
}

namespace
{
    // The chosen language and the recent files, numbered 1 first.
    void StoreLanguageAndRecentFiles()
    {
        gSettings->setValue ("Language", gPrefs.m_language);

        juce::XmlElement recent ("RecentList");
        for (int i = 0; i < gRecentFiles.size() && i < gRecentFileLimit; ++i)
            recent.setAttribute ("RecentFile_" + juce::String (i + 1), gRecentFiles[i]);
        gSettings->setValue ("RecentList", &recent);
    }
}

// The store marks itself changed only for a value that differs, so an
// unchanged state writes nothing.
bool StorePreferences()
{
    if (gSettings == nullptr)
        return false;

    StoreLanguageAndRecentFiles();
    gPrefs.StorePrefs();
    return gSettings->saveIfNeeded();
}

// The chosen language, the recent files and "Prefs"; letting the store go
// writes the file.
void SavePreferences()
{
    if (gSettings == nullptr)
        return;

    StoreLanguageAndRecentFiles();
    gPrefs.WritePrefs();

    gSettings->saveIfNeeded();
    gSettings = nullptr;
}

// The language names of the settings' index.
juce::String GetLanguageName (int index, bool translate)
{
    const juce::String name = index >= 0 && index < NUM_LANGUAGES ? kLanguageNames[index] : kLanguageNames[0];
    return translate ? juce::translate (name) : name;
}

// The stored command keys, found ignoring case.
bool ReadKeyMappings (juce::KeyPressMappingSet& mappings)
{
    const auto document = ReadPrefsDocument();
    if (document == nullptr)
        return false;

    const auto* stored = CPrefsDocument::FindChild (*document, "KEYMAPPINGS");
    if (stored == nullptr)
        return false;

    return KeyText::ReadMappings (mappings, *stored);
}

// Tag, attributes and children of the stored layout.
bool GetToolPanelLayout (juce::XmlElement& target)
{
    if (gToolPanelLayout != nullptr)
        target = *gToolPanelLayout;
    return true;
}

// A fresh "ToolPanel" filled by the tool panel replaces the stored one.
void StoreToolPanelLayout()
{
    gToolPanelLayout = std::make_unique<juce::XmlElement> ("ToolPanel");
    if (gPaletteLayoutWriter)
        gPaletteLayoutWriter (*gToolPanelLayout);
}

// The stored document, when there is one.
std::unique_ptr<juce::XmlElement> ReadPrefsDocument()
{
    if (gSettings == nullptr)
        return nullptr;

    return gSettings->getXmlValue ("Prefs");
}

// Nothing open, English.
void ResetPreferencesStore()
{
    if (gSettings != nullptr)
        gSettings->setNeedsToBeSaved (false);

    gSettings = nullptr;
    gLanguage = 0;
    gInterfaceFontName.clear();
    gToolPanelLayout = nullptr;
    gKeyMappingsWriter = nullptr;
    gPaletteLayoutWriter = nullptr;
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    if (changedLookAndFeel != nullptr)
        changedLookAndFeel->setDefaultSansSerifTypefaceName ({});
    changedLookAndFeel = nullptr;
    lastSansName.clear();
}
