#include "app/LibraryPanelLinks.h"

#include "app/CAlert.h"
#include "app/PageDrops.h"
#include "commands/CTrackPresets.h"
#include "commands/DocumentLinks.h"
#include "commands/InsertLibraryTracks.h"
#include "commands/TrackMixerOps.h"
#include "ui/panels/CLibraryPanel.h"

namespace
{
    // The panel's record of its clicked item, placed where the drop
    // request says (track, device, channel) and after the track when the
    // drop lay below its staff.
    TInstrumentDrop LinksDropRecord (const TInstrumentRequest& request, bool below)
    {
        TInstrumentDrop drop;
        gLibraryPanel->FillInstrumentDrop (drop);
        drop.m_track = request.track;
        drop.m_voice = -1;
        drop.m_port = request.device;
        drop.m_channel = request.channel;
        drop.m_bAfter = below ? 1 : 0;
        return drop;
    }
}

// See the header.
void InstallLibraryPanelLinks()
{
    gDocumentLinks.refreshLibraryDevice = [] {
        if (gLibraryPanel != nullptr)
            gLibraryPanel->ScoreChanged();
    };
    gPresetLinks.refreshUserPresets = [] {
        if (gLibraryPanel != nullptr)
            gLibraryPanel->UpdateTree (true);
    };
    // No instrument is dropped while the last clicked item is a preset.
    gPageDropLinks.libraryInstrument = []() -> std::optional<TInstrumentRequest> {
        if (gLibraryPanel == nullptr)
            return std::nullopt;
        TInstrumentDrop drop;
        gLibraryPanel->FillInstrumentDrop (drop);
        if (drop.m_number < 0)
            return std::nullopt;
        TInstrumentRequest request;
        request.device = drop.m_port;
        request.channel = drop.m_channel;
        request.sound = drop.m_soundId;
        return request;
    };
    gPageDropLinks.libraryPreset = [] { return gLibraryPanel != nullptr ? gLibraryPanel->GetClickedPresetPath() : juce::String(); };
    // A preset dropped on a staff replaces that track's sound; dropped
    // beside it, its patches become new tracks above or below. A path
    // that names no file changes nothing; a file whose bytes are refused
    // changes nothing and says why.
    gPageDropLinks.applyPreset = [] (int track, bool onStaff, bool below, const juce::String& preset) {
        if (preset.isEmpty() || ! juce::File::isAbsolutePath (preset))
            return;
        const juce::File file (preset);
        if (! file.existsAsFile())
            return;
        juce::String problem;
        const auto patches = CTrackPresets::ReadPresetFile (file, problem);
        if (patches == nullptr)
        {
            CAlert::Show (TRANS ("The preset could not be applied"),
                          "\"" + file.getFileNameWithoutExtension() + "\" was not read: " + problem);
            return;
        }
        RemapTrackSounds (track, *patches, onStaff, below);
    };
    gPageDropLinks.insertTrack = [] (const TInstrumentRequest& request, bool below) {
        if (gLibraryPanel != nullptr)
            InsertLibraryTracks (LinksDropRecord (request, below));
    };
    gPageDropLinks.changeTrackDevice = [] (const TInstrumentRequest& request) {
        if (gLibraryPanel == nullptr)
            return;
        TInstrumentChoice choice = ToInstrumentChoice (LinksDropRecord (request, false));
        ChangeTrackDevice (request.track, choice);
    };
}
