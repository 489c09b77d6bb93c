#include "model/items/ExpressionLibrary.h"

#include "model/items/AlertLinks.h"
#include "platform/DataFolders.h"
#include "platform/ScopedCMessages.h"
#include "prefs/SettingFiles.h"
#include "render/TFontInfo.h"

#include <algorithm>
#include <cstring>

std::vector<TExpressionDef> gExpressionLibrary;

namespace
{
    constexpr const char* ROOT_NAME = "Expressions";
    constexpr const char* ENTRY_NAME = "Expression";
    constexpr std::uint8_t BOLD_ITALIC = 3;

    // The built-in expressions in their order of insertion, with their font styles.
    const struct
    {
        const char* m_pName;
        std::uint8_t m_style;
    } BUILT_INS[NUM_BUILT_IN_EXPRESSIONS] = {
        { "a tempo", BOLD_ITALIC }, { "Accelerando", BOLD_ITALIC }, { "Adagio", 0 }, { "Adagietto", 0 },
        { "ad. lib", BOLD_ITALIC }, { "agitato", BOLD_ITALIC }, { "Allegretto", 0 }, { "Allegro", 0 },
        { "Allegro Assai", 0 }, { "Adante", 0 }, { "Andantino", 0 }, { "arco", BOLD_ITALIC },
        { "cresc.", BOLD_ITALIC }, { "decresc.", BOLD_ITALIC }, { "diminuendo", BOLD_ITALIC }, { "dolce", 0 },
        { "Grave", 0 }, { "Larghetto", 0 }, { "Largo", 0 }, { "Legato", 0 },
        { "Lento", 0 }, { "marcato", BOLD_ITALIC }, { "Moderato", 0 }, { "pizz.", BOLD_ITALIC },
        { "poco a poco", BOLD_ITALIC }, { "Prestissimo", 0 }, { "Presto", 0 }, { "rit.", BOLD_ITALIC },
        { "ritardanto", BOLD_ITALIC }, { "staccato", BOLD_ITALIC }, { "Vivace", 0 }, { "Vivo", 0 },
        { "Tranquillo", 0 }, { "perdendosi", 0 }, { "sotto voce", 0 }, { "espress", 0 },
        { "attacca subito", 0 }, { "Presto agitato", 0 }, { "leggieramente", 0 }, { "Gradioso", 0 },
        { "detache", 0 }, { "con brio", 0 }, { "Amoroso", 0 }, { "rubato", 0 },
        { "tenuto", 0 }, { "soto voce", 0 },
    };

    // Compares two stored names byte by byte with ASCII capitals folded.
    int CompareNames (const char* a, const char* b)
    {
        for (int i = 0; i < TExpressionDef::NAME_SIZE; ++i)
        {
            auto fold = [] (char c) {
                const auto u = static_cast<unsigned char> (c);
                return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : static_cast<int> (u);
            };
            const int ca = fold (a[i]);
            const int cb = fold (b[i]);
            if (ca != cb)
                return ca - cb;
            if (ca == 0)
                return 0;
        }
        return 0;
    }

    // The first entry with exactly this stored name; -1 when none.
    int FindExactName (const char* name)
    {
        for (std::size_t i = 0; i < gExpressionLibrary.size(); ++i)
            if (std::strncmp (gExpressionLibrary[i].m_name, name, TExpressionDef::NAME_SIZE) == 0)
                return static_cast<int> (i);
        return -1;
    }

    // Replaces the library by the built-ins and writes the factory file from them.
    void BuildFactoryLibrary (const juce::File& factoryFile)
    {
        for (const auto& builtIn : BUILT_INS)
        {
            TExpressionDef entry;
            entry.Init();
            entry.SetName (builtIn.m_pName);
            entry.m_font.m_style = builtIn.m_style;
            AddExpression (entry);
        }
        juce::XmlElement root (ROOT_NAME);
        WriteExpressions (root, true);
        const ScopedCMessages cMessages;
        factoryFile.getParentDirectory().createDirectory();
        WriteSettingFile (root, factoryFile);
    }
}

// Factory file (or the built-ins), then the user file.
void LoadExpressionLibrary()
{
    std::vector<TExpressionDef>().swap (gExpressionLibrary);
    const juce::File factoryFile = GetExpressionLibraryPath (true);
    if (! factoryFile.existsAsFile())
    {
        BuildFactoryLibrary (factoryFile);
        return;
    }

    const auto factory = ReadSettingFile (factoryFile, ROOT_NAME);
    if (factory == nullptr)
        return;
    ReadExpressions (*factory, true);
    if (const auto user = ReadSettingFile (GetExpressionLibraryPath (false), ROOT_NAME))
        ReadExpressions (*user, false);
}

// The user entries replace the user file only once they are completely written.
bool SaveExpressionLibrary()
{
    juce::XmlElement root (ROOT_NAME);
    WriteExpressions (root, false);
    const juce::File userFile = GetExpressionLibraryPath (false);
    const ScopedCMessages cMessages;
    userFile.getParentDirectory().createDirectory();
    if (WriteSettingFile (root, userFile))
        return true;
    ShowAlert (TRANS ("The expression library could not be written."));
    return false;
}

// Each child becomes an entry over the default one, then replaces or is inserted.
void ReadExpressions (const juce::XmlElement& element, bool factory)
{
    for (const auto* child : element.getChildIterator())
    {
        TExpressionDef entry;
        entry.Init();
        entry.ReadXml (*child);
        if (factory)
            entry.m_printText = 1;
        if ((entry.m_default != 0) != factory)
            continue;
        const int existing = FindExactName (entry.m_name);
        if (existing >= 0)
            UpdateExpression (existing, entry);
        else
            AddExpression (entry);
    }
}

// One child per entry of the wanted kind, in library order.
void WriteExpressions (juce::XmlElement& element, bool factory)
{
    for (const TExpressionDef& entry : gExpressionLibrary)
        if ((entry.m_default != 0) == factory)
            entry.WriteXml (*element.createNewChildElement (ENTRY_NAME));
}

// Inserts at the sorted place.
int AddExpression (const TExpressionDef& entry)
{
    const int index = FindExpressionInsertPos (entry);
    gExpressionLibrary.insert (gExpressionLibrary.begin() + index, entry);
    return index;
}

// Replaces, re-sorts, and finds the entry again by a binary search of its name.
int UpdateExpression (int index, const TExpressionDef& entry)
{
    if (index < 0 || index >= CountExpressions())
        return index;
    if (std::memcmp (&gExpressionLibrary[static_cast<std::size_t> (index)], &entry, sizeof (entry)) == 0)
        return index;
    gExpressionLibrary[static_cast<std::size_t> (index)] = entry;
    std::sort (gExpressionLibrary.begin(), gExpressionLibrary.end(),
               [] (const TExpressionDef& a, const TExpressionDef& b) { return CompareNames (a.m_name, b.m_name) < 0; });

    int lo = 0;
    int hi = CountExpressions() - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const int order = CompareNames (entry.m_name, gExpressionLibrary[static_cast<std::size_t> (mid)].m_name);
        if (order == 0)
            return mid;
        if (order < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// The first exact match of the name.
int FindExpressionByName (const juce::String& name)
{
    TExpressionDef probe {};
    probe.SetName (name);
    return name == probe.GetName() ? FindExactName (probe.m_name) : -1;
}

// A binary search that puts an equal name (ignoring case) after the one found.
int FindExpressionInsertPos (const TExpressionDef& entry)
{
    const int n = CountExpressions();
    if (n == 0)
        return 0;
    int lo = 0;
    int hi = n;
    while (lo < hi)
    {
        const auto nameAt = [] (int i) { return gExpressionLibrary[static_cast<std::size_t> (i)].m_name; };
        if (CompareNames (entry.m_name, nameAt (lo)) == 0)
            return lo + 1;
        const int mid = (lo + hi) / 2;
        if (mid == lo)
            return CompareNames (entry.m_name, nameAt (lo)) < 0 ? lo : lo + 1;
        if (CompareNames (entry.m_name, nameAt (mid)) >= 0)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

int CountExpressions()
{
    return static_cast<int> (gExpressionLibrary.size());
}

// A copy, or an all-zero entry outside the library.
TExpressionDef GetExpression (int index)
{
    if (index < 0 || index >= CountExpressions())
        return {};
    return gExpressionLibrary[static_cast<std::size_t> (index)];
}

// Removes the entry when the index is inside the library.
void RemoveExpression (int index)
{
    if (index >= 0 && index < CountExpressions())
        gExpressionLibrary.erase (gExpressionLibrary.begin() + index);
}

// The shared factory file or the user's own.
juce::File GetExpressionLibraryPath (bool factory)
{
    if (factory)
        return GetLibrariesFolder ("Expressions").getChildFile ("Expressions.xml");
    return GetUserDataFile ("Libraries").getChildFile ("UserExpressions.xml");
}

// Releases the library.
void ResetExpressionLibrary()
{
    std::vector<TExpressionDef>().swap (gExpressionLibrary);
}
