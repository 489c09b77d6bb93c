#include "model/score/TPart.h"

#include "model/items/CXmlAttr.h"
#include "model/items/Utf8Field.h"
#include "model/items/XmlListAttributes.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "platform/XmlNames.h"

namespace
{
    // The attributes of "staff", for the writer and the reader alike; a
    // missing one reads 0.
    template <typename TRecord, typename TVisitor>
    void ForEachStaffField (TRecord& p, TVisitor&& f)
    {
        f.Int ("leftEdge", p.leftEdge);
        f.Int ("showClefs", p.showClefs);
        f.Int ("showKeySigs", p.showKeySigs);
        f.Int ("trackChords", p.trackChords);
        f.Int ("size", p.size);
    }

    // The attributes of "layout". One attribute used to carry both bar
    // counts per system, so the minimum was lost on every save; it now has
    // "minBarsPerSystem" of its own (read apart, see TPart::ReadXml).
    template <typename TRecord, typename TVisitor>
    void ForEachLayoutField (TRecord& p, TVisitor&& f)
    {
        f.Int ("multiRests", p.multiRests);
        f.Int ("showMRRange", p.showMRRange);
        f.Int ("showMRBelow", p.showMRBelow);
        f.Int ("minMulti", p.minMulti);
        f.Int ("maxMulti", p.maxMulti);
        f.Int ("barsPerSystem", p.barsPerSystem);
        f.Int ("barsEvenly", p.barsEvenly);
        f.Int ("maxBarsPerSystem", p.maxBarsPerSystem);
        f.Int ("systemsPerPage", p.systemsPerPage);
        f.Int ("minSystemsPerPage", p.minSystemsPerPage);
        f.Int ("maxSystemsPerPage", p.maxSystemsPerPage);
    }

    // The attributes of "page"; the margins and the margin type keep their
    // values when missing.
    template <typename TRecord, typename TVisitor>
    void ForEachPageField (TRecord& p, TVisitor&& f)
    {
        f.Int ("width", p.width);
        f.Int ("height", p.height);
        f.Int ("topMargin", CXmlAttr::Kept (p.topMargin));
        f.Int ("bottomMargin", CXmlAttr::Kept (p.bottomMargin));
        f.Int ("leftMargin", CXmlAttr::Kept (p.leftMargin));
        f.Int ("rightMargin", CXmlAttr::Kept (p.rightMargin));
        f.Int ("marginType", CXmlAttr::Kept (p.marginType));
        f.Int ("scoreSize", p.scoreSize);
        f.Int ("viewPct", p.viewPct);
        f.Int ("textureIndex", p.textureIndex);
        f.Int ("landScape", p.landScape);
    }

    // The numbers of "Printer" (its name is read apart); the scale and the
    // source keep their values when missing.
    template <typename TRecord, typename TVisitor>
    void ForEachPrinterField (TRecord& p, TVisitor&& f)
    {
        f.Int ("duplex", p.duplex);
        f.Int ("sizeIndex", p.sizeIndex);
        f.Int ("scale", CXmlAttr::Kept (p.scale));
        f.Int ("source", CXmlAttr::Kept (p.source));
    }

    // The numbers of a "track" child (its lists are read apart).
    template <typename TRecord, typename TVisitor>
    void ForEachTrackField (TRecord& t, TVisitor&& f)
    {
        f.Int ("trackId", t.trackId);
        f.Int ("splitVoices", t.splitVoices);
        f.Int ("divisiType", t.divisiType);
    }

    // Writes a field list onto a new child.
    template <typename TList>
    juce::XmlElement& WriteChild (juce::XmlElement& parent, const char* name, TList list)
    {
        juce::XmlElement& child = CXmlAttr::NewChild (parent, name);
        CXmlAttr::CFieldWriter writer (child);
        list (writer);
        return child;
    }

    // Reads a field list from the named child, when there is one (a missing
    // attribute reads 0 unless the list keeps it).
    template <typename TList>
    const juce::XmlElement* ReadChild (const juce::XmlElement& parent, const char* name, TList list)
    {
        const juce::XmlElement* child = FindChildNamed (parent, name);
        if (child != nullptr)
        {
            CXmlAttr::CFieldReader reader (*child, CXmlAttr::TMissing::ZERO);
            list (reader);
        }
        return child;
    }

    // Reads the i-th children of a list element into up to count items.
    template <typename TFill>
    void ReadItems (const juce::XmlElement& parent, const char* name, int count, TFill fill)
    {
        const juce::XmlElement* list = FindChildNamed (parent, name);
        if (list == nullptr)
            return;
        int i = 0;
        for (const auto* item : list->getChildIterator())
        {
            if (i >= count)
                break;
            fill (i++, *item);
        }
    }
}

// The member defaults, with the settings that come from the program.
TPart::TPart()
{
    engraver = gEngraver;
    tracks[0].unisonType[0] = 1;
}

// See the constructor.
void TPart::Init() { *this = TPart(); }

// See the header.
juce::String TPart::GetName() const { return ReadUtf8Field (name, NAME_SIZE); }
// The file's limit, cut on a character boundary.
void TPart::SetName (const juce::String& text) { StoreUtf8Field (name, MAX_NAME_BYTES + 1, text); }
// Outside 0-7 nothing.
juce::String TPart::GetTrackName (int track) const
{
    if (track < 0 || track >= MAX_TRACKS)
        return {};
    return ReadUtf8Field (trackNames[track], TRACK_NAME_SIZE);
}
// Outside 0-7 nothing.
void TPart::SetTrackName (int track, const juce::String& text)
{
    if (track >= 0 && track < MAX_TRACKS)
        StoreUtf8Field (trackNames[track], TRACK_NAME_SIZE, text);
}
// See the header.
juce::String TPart::GetPrinterName() const { return ReadUtf8Field (printerName, PRINTER_NAME_SIZE); }
// Cut on a character boundary.
void TPart::SetPrinterName (const juce::String& text) { StoreUtf8Field (printerName, PRINTER_NAME_SIZE, text); }

// See the header.
void TPart::GetBarsPerSystem (TBarsPerSystem& out) const
{
    out.barsPerSystem = barsPerSystem != 0;
    out.barsEvenly = barsEvenly != 0;
    out.lowerBarCount = minBarsPerSystem;
    out.upperBarCount = maxBarsPerSystem;
    out.systemsPerPage = systemsPerPage != 0;
    out.minSystemsPerPage = minSystemsPerPage;
    out.maxSystemsPerPage = maxSystemsPerPage;
}

// The element in its fixed order; "voiceTable" is eight zeros, kept for
// the readers that look for it.
void TPart::WriteXml (juce::XmlElement& element) const
{
    element.setAttribute (CXmlAttr::Name ("name"), GetName());
    CXmlAttr::SetInt (element, "fontType", fontType);

    auto& titles = CXmlAttr::NewChild (element, "titleItems");
    for (const auto& item : titleItems)
    {
        auto& child = CXmlAttr::NewChild (titles, "item");
        for (const auto& font : item.fonts)
            SetFontAttribute (CXmlAttr::NewChild (child, "font"), "font", font);
        CXmlAttr::SetInt (child, "allPages", item.allPages);
        CXmlAttr::SetInt (child, "x", item.x);
        CXmlAttr::SetInt (child, "y", item.y);
    }
    const auto writeTexts = [&element] (const char* name, const TPartTextItem* items, int count) {
        auto& list = CXmlAttr::NewChild (element, name);
        for (int i = 0; i < count; ++i)
        {
            auto& child = CXmlAttr::NewChild (list, "item");
            SetFontAttribute (child, "font", items[i].font);
            CXmlAttr::SetInt (child, "x", items[i].x);
            CXmlAttr::SetInt (child, "y", items[i].y);
        }
    };
    writeTexts ("headerItems", headerItems, NUM_HEADER_ITEMS);
    writeTexts ("instrumentItems", instrumentItems, NUM_INSTRUMENT_ITEMS);

    WriteChild (element, "staff", [this] (auto& f) { ForEachStaffField (*this, f); });
    auto& layout = WriteChild (element, "layout", [this] (auto& f) { ForEachLayoutField (*this, f); });
    CXmlAttr::SetInt (layout, "minBarsPerSystem", minBarsPerSystem);
    auto& page = WriteChild (element, "page", [this] (auto& f) { ForEachPageField (*this, f); });
    auto& printer = WriteChild (page, "Printer", [this] (auto& f) { ForEachPrinterField (*this, f); });
    printer.setAttribute (CXmlAttr::Name ("name"), GetPrinterName());

    WriteNoteSpacing (noteSpacing, CXmlAttr::NewChild (element, "noteSpacing"));
    WriteEngraverSettings (engraver, CXmlAttr::NewChild (element, "engraver"));
    const std::int32_t voiceTable[8] = {};
    SetIntListAttribute (CXmlAttr::NewChild (element, "voiceTable"), "values", voiceTable, 8);

    auto& list = CXmlAttr::NewChild (element, "tracks");
    for (int i = 0; i < juce::jlimit (0, MAX_TRACKS, static_cast<int> (numTracks)); ++i)
    {
        auto& child = CXmlAttr::NewChild (list, "track");
        CXmlAttr::CFieldWriter writer (child);
        ForEachTrackField (tracks[i], writer);
        SetIntListAttribute (child, "unisonType", tracks[i].unisonType, TPartTrack::NUM_UNISON);
        SetIntListAttribute (child, "diviSelection", tracks[i].diviSelection, TPartTrack::NUM_DIVISI);
    }
}

// See the header. A name longer than the file's limit is cut on a
// character boundary, so no character is left half.
void TPart::ReadXml (const juce::XmlElement& element)
{
    const juce::String* text = CXmlAttr::Find (element, "name");
    SetName (text != nullptr ? *text : juce::String());
    fontType = CXmlAttr::GetInt (element, "fontType", 0);

    ReadItems (element, "titleItems", NUM_TITLE_ITEMS, [this] (int i, const juce::XmlElement& item) {
        int j = 0;
        for (const auto* font : item.getChildIterator())
        {
            if (j >= 4)
                break;
            GetFontAttribute (*font, "font", titleItems[i].fonts[j++]);
        }
        titleItems[i].allPages = CXmlAttr::GetBool (item, "allPages", false) ? 1 : 0;
        titleItems[i].x = CXmlAttr::GetInt (item, "x", 0);
        titleItems[i].y = CXmlAttr::GetInt (item, "y", 0);
    });
    const auto readTexts = [&element] (const char* name, TPartTextItem* items, int count) {
        ReadItems (element, name, count, [items] (int i, const juce::XmlElement& item) {
            GetFontAttribute (item, "font", items[i].font);
            items[i].x = CXmlAttr::GetInt (item, "x", 0);
            items[i].y = CXmlAttr::GetInt (item, "y", 0);
        });
    };
    readTexts ("headerItems", headerItems, NUM_HEADER_ITEMS);
    readTexts ("instrumentItems", instrumentItems, NUM_INSTRUMENT_ITEMS);

    ReadChild (element, "staff", [this] (auto& f) { ForEachStaffField (*this, f); });
    if (const auto* layout = ReadChild (element, "layout", [this] (auto& f) { ForEachLayoutField (*this, f); }))
        minBarsPerSystem = CXmlAttr::GetInt (*layout, "minBarsPerSystem", maxBarsPerSystem);
    if (const auto* page = ReadChild (element, "page", [this] (auto& f) { ForEachPageField (*this, f); }))
        if (const auto* printer = ReadChild (*page, "Printer", [this] (auto& f) { ForEachPrinterField (*this, f); }))
        {
            const juce::String* printerText = CXmlAttr::Find (*printer, "name");
            SetPrinterName (printerText != nullptr ? *printerText : juce::String());
        }

    if (const auto* spacing = FindChildNamed (element, "noteSpacing"))
        ReadNoteSpacing (noteSpacing, *spacing);
    if (const auto* settings = FindChildNamed (element, "engraver"))
        ReadEngraverSettings (engraver, *settings);

    // The record holds eight track entries: a longer list keeps its first
    // eight and drops the rest rather than writing past the array.
    if (const auto* list = FindChildNamed (element, "tracks"))
    {
        numTracks = 0;
        for (const auto* child : list->getChildIterator())
        {
            if (numTracks >= MAX_TRACKS)
                break;
            TPartTrack& entry = tracks[numTracks++];
            CXmlAttr::CFieldReader reader (*child, CXmlAttr::TMissing::ZERO);
            ForEachTrackField (entry, reader);
            GetIntListAttribute (*child, "unisonType", entry.unisonType, TPartTrack::NUM_UNISON);
            GetIntListAttribute (*child, "diviSelection", entry.diviSelection, TPartTrack::NUM_DIVISI);
        }
    }
    if (const auto* voiceTable = FindChildNamed (element, "voiceTable"); voiceTable != nullptr && voiceTable->hasAttribute ("values"))
        for (int i = 0; i < numTracks; ++i)
            tracks[i].unisonType[0] = 1;
}
