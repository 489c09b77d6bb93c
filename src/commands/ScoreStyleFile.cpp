/*
 * Writes the look of a score as an XML style document and applies such a document to a score, part
 * by part. Saving builds the whole tree before it touches the target file; loading parses first,
 * then files an undo step holding the whole score, and only then changes it. The writing and
 * reading halves must agree on the element names, on the order of the unnamed font children and on
 * the role names. Dialogs, panels and views are reached through gDocumentLinks. The listing of
 * style files stands apart and changes no score.
 */
#include "commands/ScoreStyleFile.h"
#include "platform/AsciiCase.h"

#include "commands/CLoadStyleTask.h"
#include "commands/DocumentLinks.h"
#include "model/items/AlertLinks.h"
#include "model/items/CXmlAttr.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "platform/CSafeXmlReader.h"
#include "platform/DataFolders.h"
#include "platform/ScopedCMessages.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "render/FontTable.h"

#include <algorithm>
#include <map>
#include <memory>

namespace
{
    // The music-font families by font set.
    constexpr const char* kFontFamilies[] = { "Corvane", "Corvane Raziro", "Bravura" };

    // Title blocks and header or footer records in a style.
    constexpr int NUM_TITLE_BLOCKS = 4;
    // This many of each kind: headers take the indexes 0 and 1 of GetHeaderFooter, footers 2 and
    // 3.
    constexpr int NUM_HEADERS = 2;

    // The font of the index-th "font" child, else of the attribute
    // "font<index + 1>": the shape written here and the older one.
    void ReadIndexedFont (const juce::XmlElement& element, int index, TFontInfo& font)
    {
        // Counts only the "font" children, so other elements between them do not shift the index.
        // For index 1 the first child is passed over with seen at 0, and the second is read with
        // seen at 1.
        int seen = 0;
        for (auto* child : element.getChildWithTagNameIterator ("font"))
        {
            if (seen++ == index)
            {
                GetFontAttribute (*child, "style", font);
                return;
            }
        }
        // Reached when there are too few "font" children. The attributes count from 1, so index 0
        // reads "font1" and index 3 reads "font4".
        GetFontAttribute (element, "font" + juce::String (index + 1), font);
    }

    // The four title blocks' fonts: block t takes line t's font.
    void ReadTitleFonts (CScore& score, const juce::XmlElement& title)
    {
        for (int t = 0; t < NUM_TITLE_BLOCKS; ++t)
        {
            // The block is fetched, given its font and stored back, so the rest of its content
            // goes back as it came. The index serves twice: block 2 takes the third font of the
            // title into its m_fonts[2].
            TTextBlock block;
            score.GetTitleText (t, block);
            ReadIndexedFont (title, t, block.m_fonts[t]);
            score.SetTitleText (t, block);
        }
    }

    // Headers (index 0-1) or footers (2-3) take their fonts.
    void ReadHeaderFonts (CScore& score, const juce::XmlElement& element, bool footers)
    {
        for (int i = 0; i < NUM_HEADERS; ++i)
        {
            THeaderFooter record;
            // The getter numbers footers after the headers, while SetFooter counts from 0 again:
            // the second footer is read as record 3 and stored as footer 1.
            score.GetHeaderFooter (footers ? i + 2 : i, record);
            ReadIndexedFont (element, i, record.m_font);
            if (footers)
                score.SetFooter (i, record);
            else
                score.SetHeaderFooter (i, record);
        }
    }

    // The eleven roles into the active font set.
    void ReadRoleFonts (CScore& score, const juce::XmlElement& element)
    {
        // All sets are copied out and stored back together, but only the active one is altered.
        // m_fontType is used as the index unclamped, so it must be below NUM_FONT_SETS. A role the
        // document lacks keeps its present font.
        TFontSet sets[CScore::NUM_FONT_SETS];
        score.GetFontSet (sets);
        TFontSet& active = sets[score.m_fontType];
        for (const TStyleRole& role : kStyleRoles)
            ReadStyleFont (element, role.name, active.m_fonts[role.slot]);
        score.SetFontSets (sets, false);
    }

    // The fonts of "Fonts".
    void ReadTextFonts (CScore& score, const juce::XmlElement& fonts)
    {
        // Each section is optional; one that is missing leaves its fonts in the score alone.
        if (const auto* title = CXmlAttr::FindChild (fonts, "Title"))
            ReadTitleFonts (score, *title);
        if (const auto* header = CXmlAttr::FindChild (fonts, "Header"))
            ReadHeaderFonts (score, *header, false);
        if (const auto* footer = CXmlAttr::FindChild (fonts, "Footer"))
            ReadHeaderFonts (score, *footer, true);
        if (const auto* roles = CXmlAttr::FindChild (fonts, "Score"))
            ReadRoleFonts (score, *roles);
    }

    // A "font" child with its "style".
    void AddStyleChild (juce::XmlElement& parent, const TFontInfo& font)
    {
        // The child carries no name, so its position is all that identifies it to ReadIndexedFont.
        // Callers must add these children in index order.
        SetFontAttribute (*parent.createNewChildElement ("font"), "style", font);
    }
}

// The document in the order of its elements.
std::unique_ptr<juce::XmlElement> WriteScoreStyle (const CScore& mainScore, const CScore& shownScore)
{
    auto root = std::make_unique<juce::XmlElement> ("ScoreStyle");
    // The clamp keeps the index inside the family table, so a font type of 5 would be written as
    // set 2. The same clamped value picks the role fonts at the end, which keeps the family and
    // its fonts together.
    const int set = juce::jlimit (0, 2, static_cast<int> (mainScore.m_fontType));
    root->createNewChildElement ("FontStyle")->setAttribute ("MainFont", kFontFamilies[set]);

    TEngraverSettings engraver;
    // The engraver settings alone come from the shown score, which may be a part; the rest is
    // taken from the main score.
    shownScore.GetEngraverSettings (engraver);
    WriteEngraverSettings (engraver, *root->createNewChildElement ("Engraver"));

    TNoteSpacing spacing;
    mainScore.GetNoteSpacingTable (spacing);
    WriteNoteSpacing (spacing, *root->createNewChildElement ("NoteSpacing"));

    auto* fonts = root->createNewChildElement ("Fonts");
    auto* title = fonts->createNewChildElement ("Title");
    for (int t = 0; t < NUM_TITLE_BLOCKS; ++t)
    {
        TTextBlock block;
        mainScore.GetTitleText (t, block);
        AddStyleChild (*title, block.m_fonts[t]);
    }

    // Headers are written first, then footers, with the same index shift that ReadHeaderFonts
    // uses.
    for (const bool footers : { false, true })
    {
        auto* element = fonts->createNewChildElement (footers ? "Footer" : "Header");
        for (int i = 0; i < NUM_HEADERS; ++i)
        {
            THeaderFooter record;
            mainScore.GetHeaderFooter (footers ? i + 2 : i, record);
            AddStyleChild (*element, record.m_font);
        }
    }

    TFontSet sets[CScore::NUM_FONT_SETS];
    mainScore.GetFontSet (sets);
    auto* roles = fonts->createNewChildElement ("Score");
    for (const TStyleRole& role : kStyleRoles)
        WriteStyleFont (*roles, role.name, sets[set].m_fonts[role.slot]);
    return root;
}

// The family first, then the other parts asked for.
void ReadScoreStyle (CScore& score, const juce::XmlElement& root, const TStyleParts& parts)
{
    // The family goes first because ReadRoleFonts later writes into whichever set is active by
    // then. A family name that matches none of the three leaves the music font unchanged.
    if (const auto* fontStyle = parts.musicFont ? CXmlAttr::FindChild (root, "FontStyle") : nullptr)
    {
        const juce::String family = fontStyle->getStringAttribute ("MainFont");
        for (int set = 0; set < 3; ++set)
            if (family == kFontFamilies[set])
                score.ChangeMusicFont (set);
    }

    if (const auto* element = parts.engraver ? CXmlAttr::FindChild (root, "Engraver") : nullptr)
    {
        TEngraverSettings settings;
        // The settings start from the defaults and not from the score, so nothing of the score's
        // earlier engraving carries over when the element is incomplete. Note spacing below works
        // the other way round.
        SetEngraverDefaults (settings);
        ReadEngraverSettings (settings, *element);
        // The score and the program-wide copy both get the new settings before the bars are
        // updated, so the two agree by then.
        score.m_engraver = settings;
        gEngraver = settings;
        score.UpdateBarAttributes();
    }

    // Read over the score's own spacing, so that missing attributes keep
    // their values.
    if (const auto* element = parts.spacing ? CXmlAttr::FindChild (root, "NoteSpacing") : nullptr)
    {
        TNoteSpacing table;
        score.GetNoteSpacingTable (table);
        ReadNoteSpacing (table, *element);
        // The new table must be in place before the beat charts are rebuilt.
        score.m_noteSpacing = table;
        score.RebuildBeatCharts();
    }

    if (const auto* fonts = parts.textFonts ? CXmlAttr::FindChild (root, "Fonts") : nullptr)
        ReadTextFonts (score, *fonts);
}

// The chooser in the user's styles folder, then the document.
void SaveScoreStyle()
{
    if (gMainScore == nullptr || gScore == nullptr || ! gDocumentLinks.chooseFile)
        return;

    const juce::File folder = GetUserScoreStylesFolder();
    {
        // The inner block ends the message scope before the chooser opens; a second one covers the
        // writing of the file.
        const ScopedCMessages cMessages;
        folder.createDirectory();
    }
    const juce::File chosen = gDocumentLinks.chooseFile (
        TFileChoice { TRANS ("Save Score Style As"), "*.xml", folder, true });
    // An empty File is how the chooser reports that nothing was picked.
    if (chosen == juce::File())
        return;

    // Any other extension is replaced, so both "Plain" and "Plain.old" are written as "Plain.xml".
    const juce::File target = chosen.withFileExtension (".xml");
    const auto root = WriteScoreStyle (*gMainScore, *gScore);
    const ScopedCMessages cMessages;
    if (! root->writeTo (target))
        ShowAlert (TRANS ("Error"), TRANS ("The score style could not be saved as \"") + target.getFullPathName() + "\".");
}

// The dialog, the parse, one undo step, then the parts.
void LoadScoreStyle()
{
    if (gMainScore == nullptr || ! gDocumentLinks.runScoreStyleDialog)
        return;

    juce::File file;
    // All three parts are switched on when the dialog opens, which can change them through the
    // references.
    bool textFonts = true, engraver = true, spacing = true;
    if (! gDocumentLinks.runScoreStyleDialog (file, textFonts, engraver, spacing) || ! file.existsAsFile())
        return;

    // A file that does not parse changes nothing, files no undo step and
    // says so.
    const auto root = CSafeXmlReader::ParseFile (file);
    if (root == nullptr)
    {
        ShowAlert (TRANS ("The score style could not be loaded"),
                   "\"" + file.getFileNameWithoutExtension() + "\" was not loaded: its text is not well-formed UTF-8 XML.");
        return;
    }

    CScore& score = *gMainScore;
    auto task = std::make_unique<CLoadStyleTask>();
    task->BeginTask (&score, TRANS ("Load Score Style"));
    // The save comes before ReadScoreStyle changes anything, as it is the state that Undo goes
    // back to.
    task->SaveWholeScore();
    // release() gives up the pointer here, so from this call on the task is no longer this
    // function's to delete.
    score.AddUndoTask (task.release());

    // The music font has no switch in the dialog and is always asked for; the other three follow
    // the user's choice.
    ReadScoreStyle (score, *root, TStyleParts { true, textFonts, engraver, spacing });

    // The refreshes come last so that the panel and the view show the new settings; a link that is
    // not installed is skipped.
    if (gDocumentLinks.refreshEngraverPanel)
        gDocumentLinks.refreshEngraverPanel();
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
}

// Beside the user's chord library.
juce::File GetUserScoreStylesFolder()
{
    // This only names the folder, which may not exist yet: SaveScoreStyle creates it and
    // ListScoreStyles passes over it when missing.
    return GetUserDataFile ("Libraries").getChildFile ("Score Styles");
}

// The shared styles, then the user's over them by name.
juce::Array<juce::File> ListScoreStyles (const std::function<bool (const juce::File&)>& isStyle)
{
    std::map<juce::String, juce::File> byName;
    // The order of the two folders decides who wins, since a later file replaces an earlier one
    // under the same key.
    for (const juce::File& folder : { GetLibrariesFolder ("Score Styles"), GetUserScoreStylesFolder() })
    {
        if (! folder.isDirectory())
            continue;
        // Subfolders are not searched. A file that isStyle turns down is not entered, so a
        // rejected user file does not hide the shared style of the same name. isStyle must hold a
        // function, as calling an empty std::function throws.
        for (const juce::File& file : folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
            if (isStyle (file))
                byName[AsciiCase::Lower (file.getFileNameWithoutExtension())] = file;
    }
    juce::Array<juce::File> files;
    for (const auto& [name, file] : byName)
        files.add (file);
    // The directory's own order differs between machines; the rows go by name.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        // Natural comparison reads digits as numbers, so "Style 2" comes before "Style 10"; the
        // map's own key order would put them the other way round.
        return a.getFileName().compareNatural (b.getFileName()) < 0;
    });
    return files;
}

// One role's font as a "font" child.
void WriteStyleFont (juce::XmlElement& element, const juce::String& role, const TFontInfo& font)
{
    auto* child = element.createNewChildElement ("font");
    // The name is what ReadStyleFont searches by, so unlike the title and header fonts, these may
    // stand in any order.
    child->setAttribute ("name", role);
    SetFontAttribute (*child, "style", font);
}

// The first child of the role's name.
void ReadStyleFont (const juce::XmlElement& element, const juce::String& role, TFontInfo& font)
{
    for (auto* child : element.getChildIterator())
    {
        // The tag is not checked, only the name. When a role occurs twice the first one counts,
        // and when it is absent the caller's font stays as it was.
        if (child->hasAttribute ("name") && child->getStringAttribute ("name") == role)
        {
            GetFontAttribute (*child, "style", font);
            return;
        }
    }
}
