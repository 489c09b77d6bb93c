#include "files/CScoreXml.h"

#include "model/items/TemplatePreview.h"
#include "files/CScoreListsXml.h"
#include "platform/CSafeXmlReader.h"
#include "files/CScoreSettingsXml.h"
#include "files/CXmlSink.h"
#include "files/CXmlTreeSink.h"
#include "model/items/FileVersion.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreRepairs.h"
#include "model/items/CTrkBar.h"
#include "platform/CXmlAppender.h"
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

    // A section of one element per entry: each entry writes its element
    // into a scratch parent, from where it goes to the sink.
    template <typename TWrite>
    void WriteEntries (CXmlSink& sink, const juce::XmlElement& head, int count, TWrite write)
    {
        sink.Begin (head);
        juce::XmlElement scratch (head.getTagName());
        for (int i = 0; i < count; ++i)
        {
            write (i, scratch);
            sink.AddChildrenOf (scratch);
        }
        sink.End();
    }

    // "Tracks", "Pages", "Systems", "Measures": one element per entry, by
    // the entry's own writer.
    void WriteStructure (CScore& score, CXmlSink& sink)
    {
        const juce::XmlElement tracksHead ("Tracks");
        const juce::XmlElement pagesHead ("Pages");
        const juce::XmlElement systemsHead ("Systems");
        const juce::XmlElement measuresHead ("Measures");
        WriteEntries (sink, tracksHead, score.GetNumTracks(),
                      [&score] (int t, juce::XmlElement& parent) { (*score.m_pTracks)[t].WriteXml (parent); });

        if (score.IsLinearView())
        {
            WriteEntries (sink, pagesHead, 1, [&score] (int, juce::XmlElement& parent) { score.m_linePage.WriteXml (parent); });
            WriteEntries (sink, systemsHead, 1, [&score] (int, juce::XmlElement& parent) { score.m_line.WriteXml (parent); });
        }
        else
        {
            WriteEntries (sink, pagesHead, score.m_pPages->GetCount(),
                          [&score] (int p, juce::XmlElement& parent) { (*score.m_pPages)[p].WriteXml (parent); });
            WriteEntries (sink, systemsHead, score.m_pLines->GetCount(),
                          [&score] (int l, juce::XmlElement& parent) { (*score.m_pLines)[l].WriteXml (parent); });
        }

        WriteEntries (sink, measuresHead, score.GetNumBars(),
                      [&score] (int b, juce::XmlElement& parent) { (*score.m_pBars)[b].WriteXml (parent); });
    }

    // "TrackData": one "Track" per track with its track-bars in measure order.
    void WriteTrackData (CScore& score, CXmlSink& sink)
    {
        const juce::XmlElement dataHead ("TrackData");
        sink.Begin (dataHead);
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            juce::XmlElement trackHead ("Track");
            CXmlAttr::SetInt (trackHead, "number", t);
            WriteEntries (sink, trackHead, score.GetNumBars(), [&score, t] (int b, juce::XmlElement& parent) {
                if (const CTrkBar* trkBar = score.GetTrkBar (t, b))
                    trkBar->WriteXml (parent);
            });
        }
        sink.End();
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

    // The children of a section in order, one step each: the next child
    // element (text ones included, as the framework counts children), or
    // null after the last one or when there is no section.
    class CChildWalk
    {
    public:
        explicit CChildWalk (const juce::XmlElement* section)
            : m_next (section != nullptr ? section->getFirstChildElement() : nullptr) {}
        const juce::XmlElement* Next()
        {
            const juce::XmlElement* child = m_next;
            if (child != nullptr)
                m_next = child->getNextElement();
            return child;
        }

    private:
        const juce::XmlElement* m_next;
    };

    // One array section: the array sized to the count, each entry
    // initialised, then read from the child at its position when there is one.
    template <typename TArray, typename TInit>
    void ReadSection (const juce::XmlElement& root, const char* name, TArray& array, int count, TInit init)
    {
        CChildWalk children (CXmlAttr::FindChild (root, name));
        array.Resize (count);
        for (int i = 0; i < count; ++i)
        {
            init (array[i]);
            if (const auto* e = children.Next())
                array[i].ReadXml (*e);
        }
    }

    // Tracks, pages, systems and measures, each array sized by the counts
    // and every entry initialised before its element (when there is one)
    // is read.
    void ReadStructure (CScore& score, const juce::XmlElement& root, const TCounts& counts)
    {
        ReadSection (root, "Tracks", *score.m_pTracks, counts.tracks, [&score] (CTrack& track) { track.SetDefaults (&score); });

        ReadSection (root, "Pages", *score.m_pPages, counts.pages, [&score] (CPage& page) { page.Init (&score); });
        ReadSection (root, "Systems", *score.m_pLines, counts.lines,
                     [&score, &counts] (CLine& line) { line.Init (&score, counts.tracks); });
        ReadSection (root, "Measures", *score.m_pBars, counts.bars, [&score] (CBar& bar) { bar.Init (&score); });
    }

    // The track-bars of a track: as many as the measures, each initialised,
    // then read from the next child of the track's element when next gives
    // one (null once there is none).
    template <typename TNext>
    void ReadTrackBars (CScore& score, int t, const TCounts& counts, TNext next)
    {
        CTrack& track = (*score.m_pTracks)[t];
        track.SetNumTrkBars (counts.bars);
        for (int b = 0; b < counts.bars; ++b)
        {
            CTrkBar& trkBar = *track.GetTrkBar (b);
            if (trkBar.InitializeAt (&score, t, b) == nullptr)
                ThrowMemoryError();
            if (const juce::XmlElement* e = next())
                trkBar.ReadXml (*e);
        }
    }

    // A track without an element: every track-bar initialised.
    const juce::XmlElement* NoTrkBarElement() { return nullptr; }

    // The track-bars of every track from the tree's "TrackData": the t-th
    // child for track t.
    void ReadTrackData (CScore& score, const juce::XmlElement& root, const TCounts& counts)
    {
        CChildWalk tracks (CXmlAttr::FindChild (root, "TrackData"));
        for (int t = 0; t < counts.tracks; ++t)
        {
            CChildWalk trkBars (tracks.Next());
            ReadTrackBars (score, t, counts, [&trkBars] { return trkBars.Next(); });
        }
    }

    // The track-bars of every track as the reader hands "TrackData" over
    // (entered): the t-th child for track t, each of its track-bars taken
    // whole and given back to the reader once read; children past the
    // counts are read past.
    void ReadTrackData (CScore& score, CSafeXmlReader& reader, const TCounts& counts)
    {
        int t = 0;
        for (; reader.NextChild(); ++t)
        {
            if (t >= counts.tracks)
                continue;
            if (reader.Current().isTextElement())
            {
                ReadTrackBars (score, t, counts, NoTrkBarElement);
                continue;
            }
            reader.EnterCurrent();
            bool open = true;
            std::unique_ptr<juce::XmlElement> held;
            ReadTrackBars (score, t, counts, [&reader, &open, &held] () -> const juce::XmlElement* {
                open = open && reader.NextChild();
                reader.Recycle (std::move (held));
                held = open ? reader.TakeCurrent() : nullptr;
                return held.get();
            });
            reader.Recycle (std::move (held));
            while (open && reader.NextChild())
            {
            }
        }
        for (; t < counts.tracks; ++t)
            ReadTrackBars (score, t, counts, NoTrkBarElement);
    }

    // The sections read before the track-bars, all of which must come
    // before "TrackData" for it to be read as it comes.
    bool HasSectionsBeforeTrackData (const juce::XmlElement& root)
    {
        for (const char* name : { "Settings", "Engraver", "TitlePage", "Tracks", "Pages", "Systems", "Measures" })
            if (CXmlAttr::FindChild (root, name) == nullptr)
                return false;
        return true;
    }

    // The root's counts and attributes, the settings, engraver, title page
    // and the structure but the track-bars; false when the counts refuse
    // the file.
    bool ReadHead (CScore& score, const juce::XmlElement& root, TCounts& counts)
    {
        if (! ReadCounts (root, counts))
            return false;

        gFileVersion = CScoreXml::TextToVersion (root.getStringAttribute ("version"));
        score.m_settings.version[0] = static_cast<std::int16_t> (gFileVersion);
        score.m_settings.version[1] = static_cast<std::int16_t> (CScoreXml::TextToVersion (root.getStringAttribute ("minVersion")));
        CXmlAttr::ReadInto (root, "release", score.m_settings.version[2]);
        score.m_extractPath = root.getStringAttribute ("extractPath");
        score.m_extractNames = root.getStringAttribute ("extractNames");

        if (! gPreviewOpen && gScoreFileLinks.showScoreGraph)
            gScoreFileLinks.showScoreGraph (score);

        CScoreSettingsXml::ReadSettings (score, root, gFileVersion);
        CScoreListsXml::ReadEngraver (score, root, gFileVersion);
        CScoreSettingsXml::ReadTitlePage (score, root);

        ReadStructure (score, root, counts);
        return true;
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
    // The sections after the track data in the reading order: page items,
    // instrument name, parts, devices, lists, the linear view's page and
    // system, note spacing, audio graph, device re-binding, repairs.
    void ReadTail (CScore& score, const juce::XmlElement& root, const TCounts& counts)
    {
        ReadPageItems (score, root);

        CScoreSettingsXml::ReadInstrumentName (score, root);
        if (gScoreFileLinks.readParts)
            gScoreFileLinks.readParts (score, root);
        const std::vector<CScoreListsXml::TDeviceRecord> devices = CScoreListsXml::ReadDevices (root);
        CScoreListsXml::ReadVideo (root);
        CScoreListsXml::ReadImages (score, root);
        if (gScoreFileLinks.readHitPoints)
            gScoreFileLinks.readHitPoints (score, root);
        CScoreListsXml::ReadGroupNames (score, root);
        CScoreListsXml::ReadTrackSets (score, root);

        score.m_line.Init (&score, counts.tracks);
        score.m_linePage.Init (&score);

        CScoreListsXml::ReadNoteSpacing (score, root);
        if (! gPreviewOpen)
        {
            if (const auto* audio = CXmlAttr::FindChild (root, "AudioEngine"); audio != nullptr && gScoreFileLinks.readAudioGraph)
                gScoreFileLinks.readAudioGraph (score, *audio);
            CScoreListsXml::RebindDevices (score, devices);
        }

        ScoreRepairs::RepairItems (score, counts.tracks, counts.bars);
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

// The tree of the document under the root.
void CScoreXml::WriteXml (CScore& score, juce::XmlElement& root)
{
    CXmlTreeSink sink (root);
    WriteXml (score, sink);
}

// Root attributes, then the sections in the file order; the small sections
// are written into a scratch root and handed over from there.
void CScoreXml::WriteXml (CScore& score, CXmlSink& sink)
{
    score.m_settings.version[0] = CScore::PROGRAM_VERSION;
    score.m_settings.version[1] = CScore::PROGRAM_MIN_VERSION;
    score.m_settings.version[2] = CScore::PROGRAM_RELEASE;

    juce::XmlElement root ("Score");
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
    sink.Begin (root);

    CScoreSettingsXml::WriteSettings (score, root);
    CScoreListsXml::WriteEngraver (score, root);
    CScoreSettingsXml::WriteTitlePage (score, root);
    sink.AddChildrenOf (root);
    WriteStructure (score, sink);
    WriteTrackData (score, sink);
    WritePageItems (score, root);
    CScoreSettingsXml::WriteInstrumentName (score, root);
    if (gScoreFileLinks.writeParts)
        gScoreFileLinks.writeParts (score, root);
    CScoreListsXml::WriteDevices (score, root);
    CScoreListsXml::WriteVideo (root);
    CScoreListsXml::WriteImages (score, root);
    if (gScoreFileLinks.writeHitPoints)
        gScoreFileLinks.writeHitPoints (score, root);
    CScoreListsXml::WriteGroupNames (score, root);
    CScoreListsXml::WriteTrackSets (score, root);
    CScoreListsXml::WriteNoteSpacing (score, root);
    auto* audio = root.createNewChildElement ("AudioEngine");
    if (gScoreFileLinks.writeAudioGraph)
        gScoreFileLinks.writeAudioGraph (score, *audio);
    sink.AddChildrenOf (root);
    sink.End();
}

// The reading order: attributes, settings, engraver, title page, structure,
// page items, instrument name, parts, devices, lists, the linear view's page
// and system, note spacing, audio graph, device re-binding, repairs.
TErrorCode CScoreXml::ReadXml (CScore& score, const juce::XmlElement& root)
{
    TCounts counts;
    if (! ReadHead (score, root, counts))
        return ERROR_INVALID_FILE;
    ReadTrackData (score, root, counts);
    ReadTail (score, root, counts);
    return ERROR_NONE;
}

// The root's children are gathered whole into a tree, but for the first
// "TrackData": when every section read before it has come, the head is
// read from the tree and the track-bars as they come. The rest of the text
// is read (and must be accepted) before the sections after the track data.
TErrorCode CScoreXml::ReadXml (CScore& score, CSafeXmlReader& reader, const juce::XmlElement& rootHead)
{
    juce::XmlElement root (rootHead.getTagName());
    for (int i = 0; i < rootHead.getNumAttributes(); ++i)
        root.setAttribute (rootHead.getAttributeName (i), rootHead.getAttributeValue (i));
    CXmlAppender children (root);
    TCounts counts;
    bool trackDataSeen = false;
    bool streamed = false;
    while (reader.NextChild())
    {
        const juce::XmlElement& child = reader.Current();
        if (! trackDataSeen && ! child.isTextElement() && CXmlAttr::HasName (child, "TrackData"))
        {
            trackDataSeen = true;
            children.Flush();
            if (HasSectionsBeforeTrackData (root))
            {
                if (! ReadHead (score, root, counts))
                    return ERROR_INVALID_FILE;
                streamed = true;
                reader.EnterCurrent();
                ReadTrackData (score, reader, counts);
                continue;
            }
        }
        if (std::unique_ptr<juce::XmlElement> taken = reader.TakeCurrent())
            children.Add (std::move (taken));
    }
    if (! reader.Finish())
        return ERROR_INVALID_FILE;
    children.Flush();
    if (! streamed)
        return ReadXml (score, root);
    ReadTail (score, root, counts);
    return ERROR_NONE;
}
