#include "prefs/PreferencesStore.h"

#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"

#include <algorithm>

std::unique_ptr<juce::PropertiesFile> gSettings;
int gLanguageIndex = 0;
juce::String gInterfaceFontName;
std::function<std::unique_ptr<juce::XmlElement>()> gKeyMappingsWriter;

namespace
{
    constexpr int MAX_RECENT_ENTRIES = 10;

    const char* const kLanguageFiles[] = { "", "French", "Italian", "German", "Japanese", "Chinese-Simplified",
                                           "Chinese-Traditional", "Norwegian", "Spanish", "Russian" };

    // Installs the translation of a language from the shared "Languages"
    // folder (none for English or a missing file) and picks the font.
    void SetInterfaceLanguage (int index)
    {
        gLanguageIndex = index >= 0 && index < static_cast<int> (std::size (kLanguageFiles)) ? index : 0;
        gInterfaceFontName = (gLanguageIndex == 5 || gLanguageIndex == 6) ? "SimSun" : "Arial";
        juce::LocalisedStrings::setCurrentMappings (nullptr);

        if (gLanguageIndex == 0)
            return;

        const auto file = GetSharedDataFolder ("Resources/Languages")
                              .getChildFile (juce::String (kLanguageFiles[gLanguageIndex]) + ".txt");

        if (file.existsAsFile())
            juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (file, false));
    }

    // A switch of the record under its key.
    struct TFlagKey
    {
        const char* key;
        bool TPrefs::*field;
    };

    // The switches of "AutoFlags", in the document's order.
    const TFlagKey kAutoFlags[] = {
        { "Beam", &TPrefs::m_beam },
        { "Space", &TPrefs::m_space },
        { "Correct", &TPrefs::m_correct },
        { "Collisions", &TPrefs::m_collisions },
        { "Transcribe", &TPrefs::m_transcribe },
        { "Wrap", &TPrefs::m_wrap },
        { "Rests", &TPrefs::m_rests },
        { "ShowTrackVoiceNames", &TPrefs::m_showTrackVoiceNames },
        { "ShowSecondaryNames", &TPrefs::m_showSecondaryNames },
        { "PluginsOnTop", &TPrefs::m_pluginsOnTop },
        { "ShowTitleHolders", &TPrefs::m_showTitleHolders },
        { "ShowBreaks", &TPrefs::m_showBreaks },
        { "NoRehearsalBox", &TPrefs::m_noRehearsalBox },
        { "AdvanceCursor", &TPrefs::m_advanceCursor },
        { "AdvanceAfterPaste", &TPrefs::m_advanceAfterPaste },
        { "NewDialog", &TPrefs::m_newDialog },
    };

    // The switches of "Playback" and of its "Metronome".
    const TFlagKey kPlaybackFlags[] = {
        { "ThruOn", &TPrefs::m_thruOn },
        { "SendSync", &TPrefs::m_sendSync },
        { "LocalOff", &TPrefs::m_localOff },
        { "LocalOn", &TPrefs::m_localOn },
    };
    const TFlagKey kMetronomeFlags[] = {
        { "ClickInRecord", &TPrefs::m_clickInRecord },
        { "ClickInPlay", &TPrefs::m_clickInPlay },
        { "ClickInCountoff", &TPrefs::m_clickInCountoff },
    };

    // Each switch from its attribute; a missing one keeps its value.
    template <std::size_t N>
    void ReadFlags (const juce::XmlElement& element, const TFlagKey (&keys)[N])
    {
        for (const TFlagKey& k : keys)
            gPrefs.*k.field = element.getBoolAttribute (k.key, gPrefs.*k.field);
    }

    // Each switch as "0" or "1".
    template <std::size_t N>
    void WriteFlags (juce::XmlElement& element, const TFlagKey (&keys)[N])
    {
        for (const TFlagKey& k : keys)
            element.setAttribute (k.key, gPrefs.*k.field ? 1 : 0);
    }

    // "Playback" with its "Metronome": MIDI thru, the sync output (empty
    // when missing), the clicks and the count-in.
    void ReadPlaybackPrefs (const juce::XmlElement& playback)
    {
        ReadFlags (playback, kPlaybackFlags);
        gPrefs.m_syncDevice = playback.getStringAttribute ("SyncDevice");

        if (const auto* metronome = playback.getChildByName ("Metronome"))
        {
            ReadFlags (*metronome, kMetronomeFlags);
            gPrefs.m_countBars = metronome->getIntAttribute ("CountBars", gPrefs.m_countBars);
        }
    }

    // What the notation of performed notes reads: the grid's note value (a
    // half to a hundred-twenty-eighth), voice separation, triplets and the
    // staccato and tenuto marks with their percentages, kept in range.
    void ReadNotationPrefs (const juce::XmlElement& prefs)
    {
        gPrefs.m_quantizeIndex = std::clamp (prefs.getIntAttribute ("QuantizeIndex", gPrefs.m_quantizeIndex), 2, 8);
        gPrefs.m_oneVoice = prefs.getBoolAttribute ("OneVoice", gPrefs.m_oneVoice);
        gPrefs.m_tuplets = prefs.getBoolAttribute ("Tuplets", gPrefs.m_tuplets);
        gPrefs.m_staccato = prefs.getBoolAttribute ("Staccato", gPrefs.m_staccato);
        gPrefs.m_staccatoValue = std::clamp (prefs.getIntAttribute ("StaccatoValue", gPrefs.m_staccatoValue), 0, 100);
        gPrefs.m_tenuto = prefs.getBoolAttribute ("Tenuto", gPrefs.m_tenuto);
        gPrefs.m_tenutoValue = std::clamp (prefs.getIntAttribute ("TenutoValue", gPrefs.m_tenutoValue), 0, 100);
        if (const auto* filter = prefs.getChildByName ("Filter"))
        {
            gPrefs.m_filterType = std::clamp (filter->getIntAttribute ("Type", gPrefs.m_filterType), 0, 2);
            gPrefs.m_filterNotes = filter->getBoolAttribute ("Notes", gPrefs.m_filterNotes);
        }
    }

    // The notation keys as ReadNotationPrefs reads them.
    void WriteNotationPrefs (juce::XmlElement& prefs)
    {
        prefs.setAttribute ("QuantizeIndex", gPrefs.m_quantizeIndex);
        prefs.setAttribute ("OneVoice", gPrefs.m_oneVoice ? 1 : 0);
        prefs.setAttribute ("Tuplets", gPrefs.m_tuplets ? 1 : 0);
        prefs.setAttribute ("Staccato", gPrefs.m_staccato ? 1 : 0);
        prefs.setAttribute ("StaccatoValue", gPrefs.m_staccatoValue);
        prefs.setAttribute ("Tenuto", gPrefs.m_tenuto ? 1 : 0);
        prefs.setAttribute ("TenutoValue", gPrefs.m_tenutoValue);
        auto* filter = prefs.getChildByName ("Filter");
        if (filter == nullptr)
            filter = prefs.createNewChildElement ("Filter");
        filter->setAttribute ("Type", gPrefs.m_filterType);
        filter->setAttribute ("Notes", gPrefs.m_filterNotes ? 1 : 0);
    }

    // The window state and switches the shell reads, from "Prefs".
    void ReadShellPrefs (const juce::XmlElement& prefs)
    {
        gPrefs.m_version = prefs.getIntAttribute ("Version", 0);
        gPrefs.m_isFullScreen = prefs.getBoolAttribute ("IsFullScreen", true);
        gPrefs.m_showBorder = prefs.getBoolAttribute ("ShowBorder", true);
        gPrefs.m_playInFullScreen = prefs.getBoolAttribute ("PlayInFullScreen", gPrefs.m_playInFullScreen);
        gPrefs.m_showUndoBtns = prefs.getBoolAttribute ("ShowUndoBtns", gPrefs.m_showUndoBtns);
        gPrefs.m_showTempo = prefs.getBoolAttribute ("ShowTempo", gPrefs.m_showTempo);
        gPrefs.m_showTimeCode = prefs.getBoolAttribute ("ShowTimeCode", gPrefs.m_showTimeCode);
        gPrefs.m_largeTools = prefs.getBoolAttribute ("LargeTools", gPrefs.m_largeTools);
        gPrefs.m_linearHasData = prefs.getBoolAttribute ("LinearHasData", gPrefs.m_linearHasData);
        gPrefs.m_autoSave = prefs.getBoolAttribute ("Save", gPrefs.m_autoSave);
        gPrefs.m_saveMinutes = prefs.getIntAttribute ("SaveMinutes", gPrefs.m_saveMinutes);
        gPrefs.m_autoSaveFolder = prefs.getStringAttribute ("AutoSaveFolder", gPrefs.m_autoSaveFolder);
        gPrefs.m_musicFolder = prefs.getStringAttribute ("MusicFolder", gPrefs.m_musicFolder);
        gPrefs.m_splitStaves = prefs.getBoolAttribute ("SplitStaves", gPrefs.m_splitStaves);
        gPrefs.m_dialogOpacity = static_cast<float> (prefs.getDoubleAttribute ("DialogOpacity", gPrefs.m_dialogOpacity));
        gPrefs.m_themeIndex = prefs.getIntAttribute ("Theme", gPrefs.m_themeIndex);

        const auto bounds = juce::Rectangle<int>::fromString (prefs.getStringAttribute ("MainWindowBounds"));
        gPrefs.m_mainWindowBounds = bounds;
        ReadNotationPrefs (prefs);

        if (const auto* autoFlags = prefs.getChildByName ("AutoFlags"))
            ReadFlags (*autoFlags, kAutoFlags);

        if (const auto* playback = prefs.getChildByName ("Playback"))
            ReadPlaybackPrefs (*playback);
    }

    // The "Prefs" document of what the shell keeps, with the key mappings.
    std::unique_ptr<juce::XmlElement> WriteShellPrefs()
    {
        auto prefs = std::make_unique<juce::XmlElement> ("Prefs");
        prefs->setAttribute ("Version", gPrefs.m_version);
        prefs->setAttribute ("Theme", gPrefs.m_themeIndex);
        prefs->setAttribute ("DialogOpacity", gPrefs.m_dialogOpacity);
        prefs->setAttribute ("IsFullScreen", gPrefs.m_isFullScreen ? 1 : 0);
        prefs->setAttribute ("PlayInFullScreen", gPrefs.m_playInFullScreen ? 1 : 0);
        prefs->setAttribute ("ShowUndoBtns", gPrefs.m_showUndoBtns ? 1 : 0);
        prefs->setAttribute ("ShowTempo", gPrefs.m_showTempo ? 1 : 0);
        prefs->setAttribute ("ShowTimeCode", gPrefs.m_showTimeCode ? 1 : 0);
        prefs->setAttribute ("MainWindowBounds", gPrefs.m_mainWindowBounds.toString());
        prefs->setAttribute ("ShowBorder", gPrefs.m_showBorder ? 1 : 0);
        prefs->setAttribute ("LargeTools", gPrefs.m_largeTools ? 1 : 0);
        prefs->setAttribute ("LinearHasData", gPrefs.m_linearHasData ? 1 : 0);
        prefs->setAttribute ("Save", gPrefs.m_autoSave ? 1 : 0);
        prefs->setAttribute ("SaveMinutes", gPrefs.m_saveMinutes);
        prefs->setAttribute ("AutoSaveFolder", gPrefs.m_autoSaveFolder);
        prefs->setAttribute ("MusicFolder", gPrefs.m_musicFolder);
        prefs->setAttribute ("SplitStaves", gPrefs.m_splitStaves ? 1 : 0);
        WriteNotationPrefs (*prefs);

        WriteFlags (*prefs->createNewChildElement ("AutoFlags"), kAutoFlags);

        auto* playback = prefs->createNewChildElement ("Playback");
        WriteFlags (*playback, kPlaybackFlags);
        playback->setAttribute ("SyncDevice", gPrefs.m_syncDevice);
        auto* metronome = playback->createNewChildElement ("Metronome");
        WriteFlags (*metronome, kMetronomeFlags);
        metronome->setAttribute ("CountBars", gPrefs.m_countBars);

        if (gKeyMappingsWriter)
            if (auto mappings = gKeyMappingsWriter())
                prefs->addChildElement (mappings.release());

        return prefs;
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

// Opens "Preferences.settings"; the stored language is taken over.
void InitPreferences()
{
    gSettings = std::make_unique<juce::PropertiesFile> (GetUserDataFile ("Preferences.settings"), GetSettingsOptions());

    if (! gSettings->isValidFile())
    {
        // The file is there but cannot be read: the defaults, no store.
        gSettings = nullptr;
        SetInterfaceLanguage (0);
        return;
    }

    SetInterfaceLanguage (gSettings->getIntValue ("Language", 0));
}

// The recent files, newest first, then the shell's part of "Prefs".
void LoadPreferences()
{
    if (gSettings == nullptr)
        return;

    if (auto recent = gSettings->getXmlValue ("RecentList"))
    {
        for (int i = MAX_RECENT_ENTRIES; i >= 1; --i)
        {
            const auto path = recent->getStringAttribute ("RecentFile_" + juce::String (i));

            if (path.isNotEmpty())
                gRecentFiles.insert (0, path);
        }
    }

    if (auto prefs = ReadPrefsDocument())
        ReadShellPrefs (*prefs);
}

// Writes the three values and lets the store go, which saves it.
void SavePreferences()
{
    if (gSettings == nullptr)
        return;

    gSettings->setValue ("Language", gLanguageIndex);

    juce::XmlElement recent ("RecentList");
    for (int i = 0; i < gRecentFiles.size() && i < MAX_RECENT_ENTRIES; ++i)
        recent.setAttribute ("RecentFile_" + juce::String (i + 1), gRecentFiles[i]);
    gSettings->setValue ("RecentList", &recent);

    const auto prefs = WriteShellPrefs();
    gSettings->setValue ("Prefs", prefs.get());

    gSettings->saveIfNeeded();
    gSettings = nullptr;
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
    gLanguageIndex = 0;
    gInterfaceFontName.clear();
    gKeyMappingsWriter = nullptr;
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}
