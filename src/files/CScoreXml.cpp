#include "files/CScoreXml.h"

#include "model/items/TemplatePreview.h"
#include "files/CScoreListsXml.h"
#include "files/CScoreSettingsXml.h"
#include "model/items/FileVersion.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreRepairs.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/score/CScore.h"
#include "model/items/TError.h"

#include <algorithm>

namespace
{
    // The counts the root states.
    struct TCounts
    {
        int tracks = 0;
        int pages = 0;
        int lines = 0;
        int bars = 0;
    };

    // The major and minor numbers of an "M.m" text; missing or non-numeric
    // parts are 0.
    void SplitVersion (const juce::String& text, int& major, int& minor)
    {
        major = CXmlAttr::ParseInt (text.upToFirstOccurrenceOf (".", false, false));
        minor = text.containsChar ('.') ? CXmlAttr::ParseInt (text.fromFirstOccurrenceOf (".", false, false)) : 0;
    }

    // "Tracks", "Pages", "Systems", "Measures": one element per entry, by
    // the entry's own writer.
    void WriteStructure (CScore& score, juce::XmlElement& root)
    {
        auto* tracks = root.createNewChildElement ("Tracks");
        for (int t = 0; t < score.GetNumTracks(); ++t)
            (*score.m_pTracks)[t].WriteXml (*tracks);

        auto* pages = root.createNewChildElement ("Pages");
        auto* systems = root.createNewChildElement ("Systems");
        if (score.IsLinearView())
        {
            score.m_linePage.WriteXml (*pages);
            score.m_line.WriteXml (*systems);
        }
        else
        {
            for (int p = 0; p < score.m_pPages->GetCount(); ++p)
                (*score.m_pPages)[p].WriteXml (*pages);
            for (int l = 0; l < score.m_pLines->GetCount(); ++l)
                (*score.m_pLines)[l].WriteXml (*systems);
        }

        auto* measures = root.createNewChildElement ("Measures");
        for (int b = 0; b < score.GetNumBars(); ++b)
            (*score.m_pBars)[b].WriteXml (*measures);
    }

    // "TrackData": one "Track" per track with its track-bars in measure order.
    void WriteTrackData (CScore& score, juce::XmlElement& root)
    {
        auto* data = root.createNewChildElement ("TrackData");
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            auto* track = data->createNewChildElement ("Track");
            CXmlAttr::SetInt (*track, "number", t);
            for (int b = 0; b < score.GetNumBars(); ++b)
                if (const CTrkBar* trkBar = score.GetTrkBar (t, b))
                    trkBar->WriteXml (*track);
        }
    }

    // "PageItems" when there are any: the live items with a type name;
    // "numItems" counts what was written.
    void WritePageItems (CScore& score, juce::XmlElement& root)
    {
        if (score.GetNumPageItems() == 0)
            return;
        auto* list = root.createNewChildElement ("PageItems");
        CXmlAttr::SetInt (*list, "numItems", score.GetNumPageItems());
        const int written = CTrkBar::WriteItemsXml (*list, score.m_pPageItems->GetLiveRecords());
        CXmlAttr::SetInt (*list, "numItems", written);
    }

    // A stated count held near the elements its section holds: a few
    // missing entries are read as defaults, as before, but a few bytes
    // cannot ask for thousands of them.
    int CountHeld (const juce::XmlElement& root, const char* name, int count)
    {
        const auto* section = CXmlAttr::FindChild (root, name);
        const int present = section != nullptr ? section->getNumChildElements() : 0;
        return std::min (count, present + CScoreXml::MAX_MISSING_ENTRIES);
    }

    // The root's counts, kept to the limits and to the elements present;
    // false when a count is negative or the score would be larger than a
    // score can be.
    bool ReadCounts (const juce::XmlElement& root, TCounts& counts)
    {
        counts.tracks = std::min (CXmlAttr::GetInt (root, "numTracks", 0), CScoreXml::MAX_TRACKS);
        counts.pages = CXmlAttr::GetInt (root, "numPages", 0);
        counts.lines = CXmlAttr::GetInt (root, "numLines", 0);
        counts.bars = CXmlAttr::GetInt (root, "numBars", 0);
        for (const int count : { counts.tracks, counts.pages, counts.lines, counts.bars })
            if (count < 0 || count > CScoreXml::MAX_COUNT)
                return false;
        if (static_cast<long long> (counts.tracks) * counts.bars > CScoreXml::MAX_TRKBARS)
            return false;
        counts.tracks = CountHeld (root, "Tracks", counts.tracks);
        counts.pages = CountHeld (root, "Pages", counts.pages);
        counts.lines = CountHeld (root, "Systems", counts.lines);
        counts.bars = CountHeld (root, "Measures", counts.bars);
        return true;
    }

    // The i-th child element of a section, or null.
    const juce::XmlElement* NthChild (const juce::XmlElement* section, int i)
    {
        return section != nullptr ? section->getChildElement (i) : nullptr;
    }

    // One array section: the array sized to the count, each entry
    // initialised, then read from the child at its position when there is one.
    template <typename TArray, typename TInit>
    void ReadSection (const juce::XmlElement& root, const char* name, TArray& array, int count, TInit init)
    {
        const auto* section = CXmlAttr::FindChild (root, name);
        array.Resize (count);
        for (int i = 0; i < count; ++i)
        {
            init (array[i]);
            if (const auto* e = NthChild (section, i))
                array[i].ReadXml (*e);
        }
    }

    // Tracks, pages, systems, measures and track-bars, each array sized by
    // the counts and every entry initialised before its element (when
    // there is one) is read.
    void ReadStructure (CScore& score, const juce::XmlElement& root, const TCounts& counts)
    {
        ReadSection (root, "Tracks", *score.m_pTracks, counts.tracks, [&score] (CTrack& track) { track.SetDefaults (&score); });

        ReadSection (root, "Pages", *score.m_pPages, counts.pages, [&score] (CPage& page) { page.Init (&score); });
        ReadSection (root, "Systems", *score.m_pLines, counts.lines,
                     [&score, &counts] (CLine& line) { line.Init (&score, counts.tracks); });
        ReadSection (root, "Measures", *score.m_pBars, counts.bars, [&score] (CBar& bar) { bar.Init (&score); });

        const auto* data = CXmlAttr::FindChild (root, "TrackData");
        for (int t = 0; t < counts.tracks; ++t)
        {
            CTrack& track = (*score.m_pTracks)[t];
            const auto* trackData = NthChild (data, t);
            track.SetNumTrkBars (counts.bars);
            for (int b = 0; b < counts.bars; ++b)
            {
                CTrkBar& trkBar = *track.GetTrkBar (b);
                if (trkBar.InitializeAt (&score, t, b) == nullptr)
                    ThrowMemoryError();
                if (const auto* e = NthChild (trackData, b))
                    trkBar.ReadXml (*e);
            }
        }
    }

    // The page items of "PageItems", each rebuilt from its "status" code;
    // codes that are no bar item (end of bar included) are skipped.
    void ReadPageItems (CScore& score, const juce::XmlElement& root)
    {
        score.m_pPageItems = std::make_unique<CPageItemArray>();
        const auto* list = CXmlAttr::FindChild (root, "PageItems");
        if (list == nullptr || ! CXmlAttr::Has (*list, "numItems"))
            return;
        CTrkBar::ReadItemsXml (*list, [&score] (CBarItem& item) {
            if (score.m_pPageItems->InsertItemAt (score.m_pPageItems->GetCount(), item) == nullptr)
                ThrowMemoryError();
        });
    }
}

// The version as major.minor in decimal.
juce::String CScoreXml::VersionToText (int version)
{
    return juce::String ((version >> 8) & 0xFF) + "." + juce::String (version & 0xFF);
}

// Major x 256 + minor, cut to 16 bits; reckoned without sign, so that any
// number a file gives wraps instead of overflowing.
int CScoreXml::TextToVersion (const juce::String& text)
{
    int major = 0;
    int minor = 0;
    SplitVersion (text, major, minor);
    return static_cast<std::int16_t> (static_cast<std::uint32_t> (major) * 256u + static_cast<std::uint32_t> (minor));
}

// Compared part by part.
bool CScoreXml::IsLaterThanProgram (const juce::String& text)
{
    int major = 0;
    int minor = 0;
    SplitVersion (text, major, minor);
    const int programMajor = CScore::PROGRAM_VERSION >> 8;
    const int programMinor = CScore::PROGRAM_VERSION & 0xFF;
    return major > programMajor || (major == programMajor && minor > programMinor);
}

// Root attributes, then the sections in the file order.
void CScoreXml::WriteXml (CScore& score, juce::XmlElement& root)
{
    score.m_settings.version[0] = CScore::PROGRAM_VERSION;
    score.m_settings.version[1] = CScore::PROGRAM_MIN_VERSION;
    score.m_settings.version[2] = CScore::PROGRAM_RELEASE;

    root.setAttribute ("version", VersionToText (CScore::PROGRAM_VERSION));
    root.setAttribute ("minVersion", VersionToText (CScore::PROGRAM_MIN_VERSION));
    CXmlAttr::SetInt (root, "release", CScore::PROGRAM_RELEASE);
    CXmlAttr::SetInt (root, "fileType", score.m_settings.fileType);
    CXmlAttr::SetInt (root, "numTracks", score.GetNumTracks());
    CXmlAttr::SetInt (root, "numPages", score.GetNumPages());
    CXmlAttr::SetInt (root, "numLines", score.GetNumLines());
    CXmlAttr::SetInt (root, "numBars", score.GetNumBars());
    if (score.m_extractPath.isNotEmpty())
        root.setAttribute ("extractPath", score.m_extractPath);
    if (score.m_extractNames.isNotEmpty())
        root.setAttribute ("extractNames", score.m_extractNames);

    CScoreSettingsXml::WriteSettings (score, root);
    CScoreListsXml::WriteEngraver (score, root);
    CScoreSettingsXml::WriteTitlePage (score, root);
    WriteStructure (score, root);
    WriteTrackData (score, root);
    WritePageItems (score, root);
    CScoreSettingsXml::WriteInstrumentName (score, root);
    if (gScoreFileLinks.writeParts)
        gScoreFileLinks.writeParts (score, root);
    CScoreListsXml::WriteDevices (score, root);
    if (gScoreFileLinks.writeHitPoints)
        gScoreFileLinks.writeHitPoints (score, root);
    CScoreListsXml::WriteGroupNames (score, root);
    CScoreListsXml::WriteTrackSets (score, root);
    CScoreListsXml::WriteNoteSpacing (score, root);
    auto* audio = root.createNewChildElement ("AudioEngine");
    if (gScoreFileLinks.writeAudioGraph)
        gScoreFileLinks.writeAudioGraph (score, *audio);
}

// The reading order: attributes, settings, engraver, title page, structure,
// page items, instrument name, parts, devices, lists, the linear view's page
// and system, note spacing, audio graph, device re-binding, repairs.
TErrorCode CScoreXml::ReadXml (CScore& score, const juce::XmlElement& root)
{
    TCounts counts;
    if (! ReadCounts (root, counts))
        return ERROR_INVALID_FILE;

    gFileVersion = TextToVersion (root.getStringAttribute ("version"));
    score.m_settings.version[0] = static_cast<std::int16_t> (gFileVersion);
    score.m_settings.version[1] = static_cast<std::int16_t> (TextToVersion (root.getStringAttribute ("minVersion")));
    CXmlAttr::ReadInto (root, "release", score.m_settings.version[2]);
    score.m_extractPath = root.getStringAttribute ("extractPath");
    score.m_extractNames = root.getStringAttribute ("extractNames");

    CScoreSettingsXml::ReadSettings (score, root, gFileVersion);
    CScoreListsXml::ReadEngraver (score, root, gFileVersion);
    CScoreSettingsXml::ReadTitlePage (score, root);

    ReadStructure (score, root, counts);
    ReadPageItems (score, root);

    CScoreSettingsXml::ReadInstrumentName (score, root);
    if (gScoreFileLinks.readParts)
        gScoreFileLinks.readParts (score, root);
    const std::vector<CScoreListsXml::TDeviceRecord> devices = CScoreListsXml::ReadDevices (root);
    if (gScoreFileLinks.readHitPoints)
        gScoreFileLinks.readHitPoints (score, root);
    CScoreListsXml::ReadGroupNames (score, root);
    CScoreListsXml::ReadTrackSets (score, root);

    score.m_line.Init (&score, counts.tracks);
    score.m_linePage.Init (&score);

    CScoreListsXml::ReadNoteSpacing (score, root);
    if (! gTemplatePreview)
    {
        if (const auto* audio = CXmlAttr::FindChild (root, "AudioEngine"); audio != nullptr && gScoreFileLinks.readAudioGraph)
            gScoreFileLinks.readAudioGraph (score, *audio);
        CScoreListsXml::RebindDevices (score, devices);
    }

    ScoreRepairs::RepairItems (score, counts.tracks, counts.bars);
    return ERROR_NONE;
}
