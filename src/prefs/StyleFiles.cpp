#include "prefs/StyleFiles.h"

#include "platform/DataFolders.h"
#include "prefs/SettingFiles.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"

TStyleFileLinks gStyleFileLinks;

namespace
{
    struct TStyleKind
    {
        const char* m_pFolder;
        const char* m_pRoot;
    };

    const TStyleKind STYLE_KINDS[] = {
        { "Note Spacing", "NoteSpacing" },
        { "Engraving", "Engraver" },
        { "Font Map", "FontMap" },
    };

    // Writes a document of the root into a chosen file of the kind's folder.
    bool SaveStyleAs (int kind, const std::function<void (juce::XmlElement&)>& fill)
    {
        const juce::File chosen = ChooseStyleFile (TRANS ("Save Settings As"), GetStyleFolder (kind), true);
        if (chosen == juce::File())
            return false;
        juce::XmlElement root (STYLE_KINDS[kind].m_pRoot);
        fill (root);
        return WriteSettingFile (root, WithXmlExtension (chosen));
    }
}

// "Libraries/<folder of the kind>" in the shared data.
juce::File GetStyleFolder (int kind)
{
    if (kind < STYLE_NOTE_SPACING || kind > STYLE_FONT_MAP)
        return {};
    return GetLibrariesFolder (STYLE_KINDS[kind].m_pFolder);
}

// The fitting files of the folder, in listing order, as a menu.
bool LoadStyleLibrary (int kind, juce::File& file)
{
    const juce::File folder = GetStyleFolder (kind);
    if (folder == juce::File())
        return false;

    juce::Array<juce::File> kept;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.xml", juce::File::findFiles))
        if (ReadSettingFile (entry.getFile(), STYLE_KINDS[kind].m_pRoot) != nullptr)
            kept.add (entry.getFile());
    if (kept.isEmpty())
        return false;

    juce::PopupMenu menu;
    for (int i = 0; i < kept.size(); ++i)
        menu.addItem (i + 1, kept[i].getFileNameWithoutExtension());
    const int chosen = gStyleFileLinks.showMenu ? gStyleFileLinks.showMenu (menu) : menu.show();
    if (chosen < 1 || chosen > kept.size())
        return false;
    file = kept[chosen - 1];
    return true;
}

// The engraver settings into a chosen file.
bool SaveEngraverSettingsAs (const TEngraverSettings& settings)
{
    return SaveStyleAs (STYLE_ENGRAVING, [&settings] (juce::XmlElement& root) { WriteEngraverSettings (settings, root); });
}

// The file's attributes over the record when its root is "Engraver".
bool LoadEngraverSettings (TEngraverSettings& settings, const juce::File& file)
{
    const auto root = ReadSettingFile (file, STYLE_KINDS[STYLE_ENGRAVING].m_pRoot);
    if (root == nullptr)
        return false;
    ReadEngraverSettings (settings, *root);
    return true;
}

// The note spacing into a chosen file.
bool SaveNoteSpacingAs (const TNoteSpacing& spacing)
{
    return SaveStyleAs (STYLE_NOTE_SPACING, [&spacing] (juce::XmlElement& root) { WriteNoteSpacing (spacing, root); });
}

// The file's attributes over the record when its root is "NoteSpacing".
bool LoadNoteSpacing (TNoteSpacing& spacing, const juce::File& file)
{
    const auto root = ReadSettingFile (file, STYLE_KINDS[STYLE_NOTE_SPACING].m_pRoot);
    if (root == nullptr)
        return false;
    ReadNoteSpacing (spacing, *root);
    return true;
}

// The program's chooser; nothing chosen without one.
juce::File ChooseStyleFile (const juce::String& title, const juce::File& folder, bool save)
{
    if (! gStyleFileLinks.chooseFile)
        return {};
    return gStyleFileLinks.chooseFile (title, folder, save);
}

// Back to no chooser and the framework's menu.
void ResetStyleFileLinks()
{
    gStyleFileLinks = {};
}
