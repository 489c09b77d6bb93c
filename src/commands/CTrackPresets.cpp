/*
 * Saves score tracks as XML presets and applies a preset's patch to a track. Saving runs from the
 * menu through the choice of tracks and file to one "Patch" per accepted track, written under a
 * "Patches" root; loading first checks and parses a file, then applies a single patch to a track.
 * Device lookups, plug-in state and dialogs go through the function table gPresetLinks, whose
 * entries are tested before use, so a missing one leads to a default or a skipped step.
 * InstallTrackPresets has to fill that table before device names and ports can be resolved. The
 * folder of the last chosen file is kept in gLastPresetFolder between saves.
 */
#include "commands/CTrackPresets.h"

#include "commands/DocumentLinks.h"
#include "platform/ScopedCMessages.h"

#include "audio/CAudioEngine.h"
#include "devices/DevicePatchLookups.h"
#include "devices/DevicePortLinks.h"
#include "devices/DeviceTagScanner.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrackXml.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "platform/CSafeXmlReader.h"
#include "platform/DataFolders.h"
#include "tasks/core/CSelect.h"
#include "platform/XmlNames.h"
#include "platform/AsciiCase.h"

#include <cerrno>
#include <string_view>

TPresetLinks gPresetLinks;
juce::String gLastPresetFolder;

// No links, no folder chosen.
void ResetTrackPresets()
{
    gPresetLinks = TPresetLinks {};
    gLastPresetFolder = {};
}

namespace
{
    // A plug-in's node name, or the output's or built-in player's.
    juce::String PresetDeviceName (int deviceId, int pluginIndex)
    {
        // Below FIRST_PLUGIN_DEVICE the id itself names a port and pluginIndex is ignored; from
        // there on only pluginIndex counts. Without an audio engine a plug-in's name is empty,
        // which makes AddPatch refuse the track.
        if (deviceId < CTrackPresets::FIRST_PLUGIN_DEVICE)
            return GetPortName (deviceId, false);
        return gAudioEngine != nullptr ? gAudioEngine->GetAudioNodeName (pluginIndex) : juce::String();
    }

    // The node's state block in Base64, as the preset's "State" keeps it;
    // empty without the node.
    juce::String PresetPluginState (int pluginIndex)
    {
        juce::AudioProcessor* processor = gAudioEngine != nullptr ? gAudioEngine->GetNodeProcessor (pluginIndex) : nullptr;
        if (processor == nullptr)
            return {};
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        // This is JUCE's own Base64 form, with the byte count in front, so it has to be decoded
        // with MemoryBlock::fromBase64Encoding and not with a standard decoder.
        return state.toBase64Encoding();
    }

    // "Save Preset", XML files, asking before an existing file is replaced.
    // Through the document links' chooser; nothing chosen without one.
    juce::File ChoosePresetFile (const juce::File& defaultFile)
    {
        if (! gDocumentLinks.chooseFile)
            return {};
        return gDocumentLinks.chooseFile (TFileChoice { "Save Preset", "*.xml", defaultFile, true });
    }
}

// See the header.
void InstallTrackPresets()
{
    // The entries for the save chooser, the menu and the refresh are not set here. Without them
    // SavePreset uses ChoosePresetFile, ShowUserPresetMenu shows the menu itself, and the refresh
    // is skipped.
    gPresetLinks.getDeviceName = PresetDeviceName;
    gPresetLinks.getLibraryName = GetPortDeviceName;
    gPresetLinks.getPluginState = PresetPluginState;
    gPresetLinks.findPortByName = FindPortByName;
    gPresetLinks.findDeviceIndexByName = FindDeviceIndexByName;
    gPresetLinks.setupPlayer = [] (CTrack& track, int port, int libraryIndex) { track.SetupPlayer (port, libraryIndex, -1, -1); };
    gPresetLinks.setPluginState = [] (const juce::XmlElement& state, int pluginIndex) {
        // The engine is looked up at each call, not at installation, so the links may be installed
        // before the engine exists.
        if (gAudioEngine != nullptr)
            gAudioEngine->SetPluginStateFromXml (&state, pluginIndex);
    };
}

// "<user data>/User Presets".
juce::File CTrackPresets::GetUserPresetFolder()
{
    return GetUserDataFile ("User Presets");
}

// The dialog, the tracks to save and the file.
bool CTrackPresets::SavePreset (int first, int count, int mode)
{
    CScore* score = gMainScore;
    if (score == nullptr)
        return false;
    // A count of one always saves the start track, whatever is selected. In a score with a single
    // track, "Save Selected Tracks" arrives as (0, 1, 1) and is therefore treated as mode 0 for
    // track 0.
    if (count == 1)
        mode = 0;

    juce::File folder = GetUserPresetFolder();
    {
        const ScopedCMessages cMessages;
        folder.createDirectory();
    }
    // The remembered folder may have been removed since the last save, so it is used only while it
    // is still a directory; otherwise the user preset folder stays the default.
    if (gLastPresetFolder.isNotEmpty() && juce::File (gLastPresetFolder).isDirectory())
        folder = juce::File (gLastPresetFolder);

    // A negative first stands for the track at the cursor. In the selection mode this track only
    // supplies the suggested file name.
    const int start = first < 0 ? score->GetContext().m_track : first;
    CTrack* startTrack = score->GetTrack (start);
    if (startTrack == nullptr)
        return false;
    const juce::File defaultFile = folder.getChildFile (CTrackNames::GetName (*startTrack, false));

    const juce::File file = gPresetLinks.chooseSaveFile ? gPresetLinks.chooseSaveFile (defaultFile) : ChoosePresetFile (defaultFile);
    // An empty File means that nothing was chosen. It leaves the remembered folder as it was.
    if (file == juce::File())
        return false;
    gLastPresetFolder = file.getParentDirectory().getFullPathName();

    juce::Array<CTrack*> tracks;
    if (mode == 0)
    {
        tracks.add (startTrack);
    }
    else
    {
        for (int j = 0; j < score->GetNumTracks(); ++j)
        {
            CTrack* track = score->GetTrack (j);
            CTrkBar* first = track != nullptr ? track->GetTrkBar (0) : nullptr;
            // Selection is judged by measure 0 alone: a track joins when at least one staff of its
            // first track-bar is selected. The local first hides the parameter of the same name.
            if (first != nullptr && first->IsAnyStaffSelected())
                tracks.add (track);
        }
    }
    return WritePresetFile (file, tracks);
}

// The patches into a new file beside the old one, which it then replaces.
bool CTrackPresets::WritePresetFile (const juce::File& file, const juce::Array<CTrack*>& tracks)
{
    juce::XmlElement root ("Patches");
    // Every patch of the file gets the same "name", taken from the file name without its
    // extension.
    const juce::String name = file.getFileNameWithoutExtension();
    for (CTrack* track : tracks)
        AddPatch (root, *track, name);

    const ScopedCMessages cMessages;
    // The temporary file lies in the target's folder and is deleted when this object goes. If
    // writing fails, the existing preset has not been touched.
    juce::TemporaryFile temp (file);
    if (! root.writeTo (temp.getFile()))
        return false;
    return temp.overwriteTargetFileWithTemporary();
}

// "Info", "Track" and, for a plug-in, "State".
bool CTrackPresets::AddPatch (juce::XmlElement& root, CTrack& track, const juce::String& presetName)
{
    TTrackVoice& voice = track.m_voices[0];
    juce::XmlElement trackElement ("Track");
    CTrackXml::WriteXml (track, trackElement);
    if (voice.libraryIndex > MAX_LIBRARY_INDEX)
        voice.libraryIndex = 0;

    const juce::String device = gPresetLinks.getDeviceName ? gPresetLinks.getDeviceName (voice.deviceId, voice.pluginIndex)
                                                           : juce::String();
    const bool plugin = voice.deviceId >= FIRST_PLUGIN_DEVICE;
    // Refused before anything is added to root, so no half-built patch remains. LoadPreset could
    // not use such a patch either, since it needs a device name.
    if (plugin && device.isEmpty())
        return false;
    const juce::String library = gPresetLinks.getLibraryName ? gPresetLinks.getLibraryName (voice.deviceId, voice.libraryIndex)
                                                             : juce::String();

    auto* patch = root.createNewChildElement ("Patch");
    auto* info = patch->createNewChildElement ("Info");
    info->setAttribute ("name", presetName);
    info->setAttribute ("device", device);
    info->setAttribute ("library", library);
    // WriteXml puts its "Track" element inside the one it is given. The inner element is copied
    // because trackElement owns it and is destroyed on return, while patch takes ownership of the
    // copy.
    if (auto* written = FindChildNamed (trackElement, "Track"))
        patch->addChildElement (new juce::XmlElement (*written));
    if (plugin)
    {
        const juce::String state = gPresetLinks.getPluginState ? gPresetLinks.getPluginState (voice.pluginIndex) : juce::String();
        patch->createNewChildElement ("State")->addTextElement (state);
    }
    return true;
}

// Size first, then the bytes as text, then the document; nothing of a
// refused file reaches the parser or the tracks.
std::unique_ptr<juce::XmlElement> CTrackPresets::ReadPresetFile (const juce::File& file, juce::String& problem)
{
    const juce::String tooLarge = "it is larger than " + juce::String (MAX_PRESET_FILE_BYTES / (1024 * 1024)) + " MB.";
    if (file.getSize() > MAX_PRESET_FILE_BYTES)
    {
        problem = tooLarge;
        return nullptr;
    }
    const ScopedCMessages cMessages;
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
    {
        problem = "it cannot be read (" + ScopedCMessages::Words (errno) + ").";
        return nullptr;
    }
    juce::MemoryBlock bytes;
    // One byte more than the limit is requested, so a file that grew after the size check is still
    // noticed: exactly the limit passes, one byte above it is refused, and no more than that is
    // held in memory.
    stream.readIntoMemoryBlock (bytes, MAX_PRESET_FILE_BYTES + 1);
    if (static_cast<juce::int64> (bytes.getSize()) > MAX_PRESET_FILE_BYTES)
    {
        problem = tooLarge;
        return nullptr;
    }

    const std::string_view text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const std::size_t bom = text.starts_with ("\xEF\xBB\xBF") ? 3 : 0;
    // The byte order mark is skipped for the check but counted in the offset. With a mark and ten
    // good bytes after it, valid is 13, and the message names byte 13, counted from zero.
    const std::size_t valid = bom + ValidUtf8Length (text.substr (bom));
    if (valid < text.size())
    {
        problem = "its text is not UTF-8 (byte " + juce::String (static_cast<juce::int64> (valid)) + " begins no character).";
        return nullptr;
    }
    // A zero byte is valid UTF-8, so the check above lets it through and it needs a test of its
    // own.
    if (const auto zero = text.find ('\0'); zero != std::string_view::npos)
    {
        problem = "its text holds a zero byte (byte " + juce::String (static_cast<juce::int64> (zero)) + ").";
        return nullptr;
    }

    // The stream reads bytes in place without copying, so bytes must outlive it.
    juce::MemoryInputStream input (bytes, false);
    auto root = CSafeXmlReader::Parse (input, static_cast<juce::int64> (bytes.getSize()), CSafeXmlReader::TDocumentType::NAMED);
    if (root == nullptr)
    {
        problem = "its text is not well-formed XML.";
        return nullptr;
    }
    if (! IsNamed (*root, "Patches") || root->getNumChildElements() == 0)
    {
        problem = "it holds no patch in \"Patches\".";
        return nullptr;
    }
    return root;
}

// Info's device decides; the track takes the preset's settings on a known port.
bool CTrackPresets::LoadPreset (CTrack& track, const juce::XmlElement& patch)
{
    const juce::XmlElement* info = nullptr;
    for (auto* child : patch.getChildIterator())
        if (AsciiCase::Equal (child->getTagName(), "Info"))
        {
            info = child;
            break;
        }
    if (info == nullptr)
        return false;
    const juce::String device = info->getStringAttribute ("device");
    const juce::String library = info->getStringAttribute ("library");
    if (device.isEmpty())
        return false;

    const int port = gPresetLinks.findPortByName ? gPresetLinks.findPortByName (device) : -1;
    // An unknown port counts as handled: the result is true, but the track keeps all its settings.
    // False is kept for a patch without "Info" or without a device name.
    if (port < 0)
        return true;
    const int libraryIndex = gPresetLinks.findDeviceIndexByName ? gPresetLinks.findDeviceIndexByName (port, library) : -1;
    // The stored settings are read first, and the port and library index found on this system are
    // applied after them. The plug-in state comes last, because pluginIndex is taken from the
    // track once it has been set up.
    if (const auto* element = FindChildNamed (patch, "Track"))
        CTrackXml::ReadTrackXml (track, *element, true);
    if (gPresetLinks.setupPlayer)
        gPresetLinks.setupPlayer (track, port, libraryIndex);
    track.SetDefaultTuning();
    if (const auto* state = FindChildNamed (patch, "State"); state != nullptr && gPresetLinks.setPluginState)
        gPresetLinks.setPluginState (*state, track.m_voices[0].pluginIndex);
    return true;
}

// The two save items; the second only with selected measures.
juce::PopupMenu CTrackPresets::BuildUserPresetMenu (bool anySelected)
{
    juce::PopupMenu menu;
    menu.addItem (SAVE_CURRENT_ITEM, juce::String ("Save Current Track as a User Preset") + "...");
    menu.addItem (SAVE_SELECTED_ITEM, juce::String ("Save Selected Tracks as a User Preset") + "...", anySelected);
    return menu;
}

// Shows the menu for a main score and carries out the choice.
void CTrackPresets::ShowUserPresetMenu()
{
    CScore* score = gScore;
    // A score with a parent gets no menu.
    if (score == nullptr || score->m_pParent != nullptr)
        return;
    const juce::PopupMenu menu = BuildUserPresetMenu (CSelect::Of (*score).CountSelectedTrkBars() > 0);
    // show() is not const, so it runs on a copy of the menu. A result of 0 means that the menu was
    // closed without a choice.
    const int result = gPresetLinks.showMenu ? gPresetLinks.showMenu (menu) : juce::PopupMenu (menu).show();
    if (result == SAVE_CURRENT_ITEM)
        SavePreset (score->GetContext().m_track, 1, 0);
    else if (result == SAVE_SELECTED_ITEM)
        SavePreset (0, score->GetNumTracks(), 1);
    // The refresh follows either choice, even when the file dialog was cancelled or the save
    // failed, since SavePreset's result is not consulted.
    if (result != 0 && gPresetLinks.refreshUserPresets)
        gPresetLinks.refreshUserPresets();
}
