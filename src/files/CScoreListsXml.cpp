#include "files/CScoreListsXml.h"

#include "model/items/TemplatePreview.h"
#include "files/ScoreFileLinks.h"
#include "model/items/XmlListAttributes.h"
#include "model/items/CXmlAttr.h"
#include "model/score/CScore.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace
{
    // Output ports from which a port is a plug-in, and an audio node.
    constexpr int FIRST_PLUGIN_PORT = 2000;
    constexpr int FIRST_AUDIO_PORT = 3000;
    // Stored library indexes above this are damaged and read as 0.
    constexpr int MAX_STORED_LIBRARY = 1000;

    // The port a device of the file has on this machine.
    int FindNewPort (int oldPort, const juce::String& name)
    {
        int found = -1;
        if (oldPort >= FIRST_PLUGIN_PORT)
        {
            const int index = gScoreFileLinks.findPluginByName ? gScoreFileLinks.findPluginByName (name) : -1;
            if (index >= 0)
                found = index + (oldPort >= FIRST_AUDIO_PORT ? FIRST_AUDIO_PORT : FIRST_PLUGIN_PORT);
        }
        else if (name.isEmpty())
            return 0;
        else
            found = gScoreFileLinks.findMidiOutputByName ? gScoreFileLinks.findMidiOutputByName (name) : -1;

        if (found >= 0)
            return found;
        if (oldPort == 0 || oldPort == 1)
            return oldPort;
        return gScoreFileLinks.getDefaultDevice ? gScoreFileLinks.getDefaultDevice() : 0;
    }
}

// The settings as attributes of "Engraver".
void CScoreListsXml::WriteEngraver (const CScore& score, juce::XmlElement& root)
{
    WriteEngraverSettings (score.m_engraver, *root.createNewChildElement ("Engraver"));
}

// Missing attributes keep their values.
void CScoreListsXml::ReadEngraver (CScore& score, const juce::XmlElement& root, int fileVersion)
{
    const auto* e = CXmlAttr::FindChild (root, "Engraver");
    if (e == nullptr)
        return;
    ReadEngraverSettings (score.m_engraver, *e);
    if (fileVersion <= TIE_OFFSET_VERSION)
    {
        if (score.m_engraver.tieXOffset == 0)
            score.m_engraver.tieXOffset = 20;
        if (score.m_engraver.tieYOffset == 0)
            score.m_engraver.tieYOffset = 20;
    }
}

// One "Device" per distinct port with its definitions as "Library".
void CScoreListsXml::WriteDevices (const CScore& score, juce::XmlElement& root)
{
    std::vector<int> ports;
    for (int t = 0; t < score.m_pTracks->GetCount(); ++t)
    {
        const int port = (*score.m_pTracks)[t].m_voices[0].deviceId;
        if (std::find (ports.begin(), ports.end(), port) == ports.end())
            ports.push_back (port);
    }
    auto* devices = root.createNewChildElement ("Devices");
    CXmlAttr::SetInt (*devices, "numItems", static_cast<int> (ports.size()));
    for (const int port : ports)
    {
        auto* device = devices->createNewChildElement ("Device");
        device->setAttribute ("Name", gScoreFileLinks.getPortName ? gScoreFileLinks.getPortName (port) : juce::String());
        CXmlAttr::SetInt (*device, "ID", port);
        if (gScoreFileLinks.getDeviceDefNames)
            for (const juce::String& name : gScoreFileLinks.getDeviceDefNames (port))
                device->createNewChildElement ("Library")->setAttribute ("name", name);
    }
}

// The first numItems children by position, at most 256 library names each.
std::vector<CScoreListsXml::TDeviceRecord> CScoreListsXml::ReadDevices (const juce::XmlElement& root)
{
    std::vector<TDeviceRecord> records;
    const auto* devices = CXmlAttr::FindChild (root, "Devices");
    if (devices == nullptr)
        return records;
    const int count = CXmlAttr::GetInt (*devices, "numItems", 0);
    for (int i = 0; i < count; ++i)
    {
        const auto* device = devices->getChildElement (i);
        if (device == nullptr)
            break;
        TDeviceRecord record;
        record.oldPort = CXmlAttr::GetInt (*device, "ID", 0);
        record.newPort = FindNewPort (record.oldPort, device->getStringAttribute ("Name"));
        for (const auto* library : device->getChildIterator())
            if (record.libraries.size() < MAX_LIBRARIES)
                record.libraries.add (library->getStringAttribute ("name"));
        records.push_back (std::move (record));
    }
    return records;
}

// Each track's voices take the port of the record of their old port and the
// library of the same name on it; an old library index past the record's
// names falls back to the record's first name.
void CScoreListsXml::RebindDevices (CScore& score, const std::vector<TDeviceRecord>& records)
{
    if (gPreviewOpen || records.empty())
        return;
    for (int t = 0; t < score.m_pTracks->GetCount(); ++t)
    {
        CTrack& track = (*score.m_pTracks)[t];
        const int oldPort = track.m_voices[0].deviceId;
        if (oldPort < FIRST_PLUGIN_PORT)
            track.SetVoicePluginIndexes (-1);
        const auto record = std::find_if (records.begin(), records.end(),
                                          [oldPort] (const TDeviceRecord& r) { return r.oldPort == oldPort; });
        if (record == records.end())
            continue;
        int port = record->newPort;
        if (port >= FIRST_AUDIO_PORT)
            port = FIRST_AUDIO_PORT + track.m_voices[0].pluginIndex;
        for (TTrackVoice& voice : track.m_voices)
            voice.deviceId = port;
        // A plug-in port names the plug-in, not the track's instance of it:
        // the instance is the node the track's bus plays, read back with the
        // graph at its saved id.
        if (oldPort >= FIRST_PLUGIN_PORT && oldPort < FIRST_AUDIO_PORT)
        {
            const int device = track.GetDeviceId();
            track.SetVoicePluginIndexes (device >= FIRST_PLUGIN_PORT ? device - FIRST_PLUGIN_PORT : -1);
        }
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
        {
            int library = track.m_voices[v].libraryIndex;
            if (library > MAX_STORED_LIBRARY || library < 0)
                library = 0;
            const juce::String name = record->libraries.isEmpty()
                                          ? juce::String()
                                          : record->libraries[library < record->libraries.size() ? library : 0];
            const int found = gScoreFileLinks.findDeviceIndexByName ? gScoreFileLinks.findDeviceIndexByName (port, name) : -1;
            track.SetVoiceLibrary (v, found);
        }
    }
}

// See the header.
void CScoreListsXml::WriteVideo (juce::XmlElement& root)
{
    const juce::String path = gScoreFileLinks.getVideoPath ? gScoreFileLinks.getVideoPath() : juce::String();
    if (path.isEmpty())
        return;
    auto* video = root.createNewChildElement ("Video");
    video->setAttribute ("path", path);
    CXmlAttr::SetInt (*video, "volume", gScoreFileLinks.getVideoVolume ? gScoreFileLinks.getVideoVolume() : 0);
}

// The volume is set even when the film could not be opened.
void CScoreListsXml::ReadVideo (const juce::XmlElement& root)
{
    if (gPreviewOpen)
        return;
    const auto* video = CXmlAttr::FindChild (root, "Video");
    if (video == nullptr)
        return;
    const juce::String path = video->getStringAttribute ("path");
    if (path.isNotEmpty() && gScoreFileLinks.openVideo)
        gScoreFileLinks.openVideo (path);
    if (gScoreFileLinks.setVideoVolume)
        gScoreFileLinks.setVideoVolume (CXmlAttr::GetInt (*video, "volume", 0));
}

// Each used picture encoded as PNG; "numItems" counts those written.
void CScoreListsXml::WriteImages (const CScore& score, juce::XmlElement& root)
{
    if (score.m_images.empty())
        return;
    auto* images = root.createNewChildElement ("Images");
    CXmlAttr::SetInt (*images, "numItems", 0);
    int count = 0;
    for (const TScoreImage& image : score.m_images)
    {
        if (! const_cast<CScore&> (score).IsImageUsed (image.uniqueId))
            continue;
        juce::MemoryOutputStream png;
        if (image.picture.isValid())
            juce::PNGImageFormat().writeImageToStream (image.picture, png);
        auto* entry = images->createNewChildElement ("Image");
        CXmlAttr::SetInt (*entry, "uniqueId", image.uniqueId);
        entry->setAttribute ("data", png.getMemoryBlock().toBase64Encoding());
        ++count;
    }
    CXmlAttr::SetInt (*images, "numItems", count);
}

// The first numItems children by position; a text that does not decode
// adds nothing.
void CScoreListsXml::ReadImages (CScore& score, const juce::XmlElement& root)
{
    if (gPreviewOpen)
        return;
    score.m_images.clear();
    const auto* images = CXmlAttr::FindChild (root, "Images");
    if (images == nullptr)
        return;
    const int count = CXmlAttr::GetInt (*images, "numItems", 0);
    for (int i = 0; i < count; ++i)
    {
        const auto* entry = images->getChildElement (i);
        if (entry == nullptr)
            break;
        juce::MemoryBlock bytes;
        if (! bytes.fromBase64Encoding (entry->getStringAttribute ("data")))
            continue;
        const juce::Image picture = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        score.m_images.push_back ({ picture, CXmlAttr::GetInt (*entry, "uniqueId", 0) });
    }
}

// "numItems" and a "GroupName" per name.
void CScoreListsXml::WriteGroupNames (const CScore& score, juce::XmlElement& root)
{
    if (score.m_groupNames.empty())
        return;
    auto* names = root.createNewChildElement ("GroupNames");
    CXmlAttr::SetInt (*names, "numItems", static_cast<int> (score.m_groupNames.size()));
    for (const TGroupName& name : score.m_groupNames)
        name.WriteXml (*names->createNewChildElement ("GroupName"));
}

// The first numItems children, by position, each into a zeroed record.
void CScoreListsXml::ReadGroupNames (CScore& score, const juce::XmlElement& root)
{
    const auto* names = CXmlAttr::FindChild (root, "GroupNames");
    if (names == nullptr)
        return;
    const int count = CXmlAttr::GetInt (*names, "numItems", 0);
    for (int i = 0; i < count; ++i)
        if (const auto* e = names->getChildElement (i))
        {
            TGroupName name;
            name.ReadXml (*e);
            score.m_groupNames.push_back (std::move (name));
        }
}

// "Set" children with name, count and the ids as a list.
void CScoreListsXml::WriteTrackSets (const CScore& score, juce::XmlElement& root)
{
    if (score.m_trackSets.empty())
        return;
    auto* sets = root.createNewChildElement ("TrackSets");
    for (const CScore::TTrackSet& set : score.m_trackSets)
    {
        if (set.trackIds.empty())
            continue;
        auto* e = sets->createNewChildElement ("Set");
        const int count = std::min (static_cast<int> (set.trackIds.size()), CScore::TTrackSet::MAX_TRACK_IDS);
        e->setAttribute ("name", set.name);
        CXmlAttr::SetInt (*e, "count", count);
        SetIntListAttribute (*e, "trackIDs", set.trackIds.data(), count);
    }
}

// Each child in order; counts are kept to 256 ids.
void CScoreListsXml::ReadTrackSets (CScore& score, const juce::XmlElement& root)
{
    const auto* sets = CXmlAttr::FindChild (root, "TrackSets");
    if (sets == nullptr)
        return;
    int position = 0;
    for (const auto* e : sets->getChildIterator())
    {
        ++position;
        if (! CXmlAttr::Has (*e, "count"))
            continue;
        const int count = std::clamp (CXmlAttr::GetInt (*e, "count", 0), 0, CScore::TTrackSet::MAX_TRACK_IDS);
        if (count == 0)
            continue;
        CScore::TTrackSet set;
        set.name = e->hasAttribute ("name") ? e->getStringAttribute ("name") : "Track Set " + juce::String (position);
        set.trackIds.resize (static_cast<std::size_t> (count));
        GetIntListAttribute (*e, "trackIDs", set.trackIds.data(), count);
        score.m_trackSets.push_back (std::move (set));
    }
}

// The table as attributes of "NoteSpacing".
void CScoreListsXml::WriteNoteSpacing (const CScore& score, juce::XmlElement& root)
{
    ::WriteNoteSpacing (score.m_noteSpacing, *root.createNewChildElement ("NoteSpacing"));
}

// Missing attributes keep their values.
void CScoreListsXml::ReadNoteSpacing (CScore& score, const juce::XmlElement& root)
{
    if (const auto* e = CXmlAttr::FindChild (root, "NoteSpacing"))
        ::ReadNoteSpacing (score.m_noteSpacing, *e);
}
