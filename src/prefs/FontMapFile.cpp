#include "prefs/FontMapFile.h"

#include "platform/DataFolders.h"
#include "prefs/SettingFiles.h"
#include "prefs/StyleFiles.h"
#include "render/FontTable.h"

namespace
{
    constexpr const char* FONT_MAP_ROOT = "FontMap";
    constexpr const char* FONT_MAP_FOLDER = "Font Map";
    constexpr int DEFAULT_SIZE = 24;
    constexpr int FIRST_DEFAULT_SYMBOL = 32;

    // A leading decimal integer of the attribute (none gives the default), cut to 16 bits.
    std::uint16_t Read16 (const juce::XmlElement& e, const char* name, int byDefault)
    {
        const int value = e.hasAttribute (name) ? e.getStringAttribute (name).getIntValue() : byDefault;
        return static_cast<std::uint16_t> (value);
    }
}

// One entry per child, in document order; the old content is released first.
void ReadFontMap (std::vector<TFontMapEntry>& map, const juce::XmlElement& element)
{
    std::vector<TFontMapEntry>().swap (map);
    int position = 0;
    for (const auto* child : element.getChildIterator())
    {
        TFontMapEntry entry;
        int id = child->hasAttribute ("fontName") ? GetFontId (child->getStringAttribute ("fontName"), false) : -1;
        if (id == -1)
            id = gMusicFont.m_id;
        entry.m_fontId = static_cast<std::uint16_t> (id);
        entry.m_symbol = static_cast<std::int16_t> (Read16 (*child, "symbol", FIRST_DEFAULT_SYMBOL + position));
        entry.m_size = Read16 (*child, "fontSize", DEFAULT_SIZE);
        entry.m_char = Read16 (*child, "fontChar", 0);
        entry.m_xOffset = static_cast<std::int16_t> (Read16 (*child, "xOffset", 0));
        entry.m_yOffset = static_cast<std::int16_t> (Read16 (*child, "yOffset", 0));
        map.push_back (entry);
        ++position;
    }
}

// A "character" child per entry, attributes in their fixed order.
void WriteFontMap (const std::vector<TFontMapEntry>& map, juce::XmlElement& element)
{
    for (const TFontMapEntry& entry : map)
    {
        auto* child = element.createNewChildElement ("character");
        child->setAttribute ("fontName", GetFontName (entry.m_fontId));
        child->setAttribute ("symbol", static_cast<int> (static_cast<std::uint16_t> (entry.m_symbol)));
        child->setAttribute ("fontSize", static_cast<int> (entry.m_size));
        child->setAttribute ("fontChar", static_cast<int> (entry.m_char));
        child->setAttribute ("xOffset", static_cast<int> (entry.m_xOffset));
        child->setAttribute ("yOffset", static_cast<int> (entry.m_yOffset));
    }
}

// A "FontMap" root with the entries, written through a temporary file.
bool SaveFontMapFile (const std::vector<TFontMapEntry>& map, const juce::File& file)
{
    juce::XmlElement root (FONT_MAP_ROOT);
    WriteFontMap (map, root);
    return WriteSettingFile (root, WithXmlExtension (file));
}

// The file's entries replace the map only when its root is a font map.
bool LoadFontMapFile (std::vector<TFontMapEntry>& map, const juce::File& file)
{
    const auto root = ReadSettingFile (file, FONT_MAP_ROOT);
    if (root == nullptr)
        return false;
    ReadFontMap (map, *root);
    return true;
}

// The save chooser in the "Font Map" library folder; a failed write is not reported.
void SaveFontMapAs (const std::vector<TFontMapEntry>& map)
{
    const juce::File chosen = ChooseStyleFile (TRANS ("Save Font Map As"), GetLibrariesFolder (FONT_MAP_FOLDER), true);
    if (chosen != juce::File())
        SaveFontMapFile (map, chosen);
}

// The open chooser in the same folder.
void LoadFontMap (std::vector<TFontMapEntry>& map)
{
    const juce::File chosen = ChooseStyleFile (TRANS ("Load Font Map"), GetLibrariesFolder (FONT_MAP_FOLDER), false);
    if (chosen != juce::File())
        LoadFontMapFile (map, chosen);
}
