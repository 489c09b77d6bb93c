// Every file of the MusicXML conformance suite, imported, exported and
// imported again, keeps the count of every kind of thing it holds: notes,
// rests, grace notes, ties, slurs, tuplets, lyrics, chord symbols, beams,
// words, hairpins, octave lines, pedals, tempo marks, jumps, endings and
// dynamics by kind. The test prints a table of the file's own count (read
// from its XML, a container's from its score entry), the import's and the
// re-import's, and lists every loss. The table is also written beside the
// test program ("suite-import-counts.txt"), so that two builds' counts can
// be compared with diff.

#include "interchange/CMusicXmlExport.h"
#include "items/CDynamic.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "render/MusicNameTables.h"
#include "support/MusicXmlExportFixture.h"

#include <iostream>
#include <map>

namespace
{
    using MusicXmlRoundTripKindsTest = MusicXmlExportFixture::Test;
    using Counts = std::map<juce::String, int>;

    // The kind a score item is counted as; empty for kinds the table leaves out.
    juce::String ItemKind (const CBarItem& item)
    {
        switch (item.GetType())
        {
            case REST_OBJ: return "rest";
            case TIE_OBJ: return "tie";
            case SLUR_OBJ: return "slur";
            case TUPLET_OBJ: return "tuplet";
            case LYRIC_OBJ: return "lyric";
            case GUITARFRAME_OBJ: return "harmony";
            case BEAM_OBJ: return "beam";
            case TEXT_OBJ:
            case EXPRESSION_OBJ: return "words";
            case HAIRPIN_OBJ: return "wedge";
            case OTTAVA_OBJ: return "octave";
            case PEDAL_OBJ: return "pedal";
            case GLISSANDO_OBJ: return "gliss";
            case TEMPO_OBJ: return "tempo";
            case JUMPER_OBJ:
            case TEXTJUMPER_OBJ: return "jump";
            case ENDING_OBJ: return "ending";
            case DYNAMIC_OBJ:
            {
                const int index = static_cast<const CDynamic&> (item).m_index;
                return index >= 0 && index < static_cast<int> (gXmlDynamicNames.size()) ? juce::String ("dyn ") + gXmlDynamicNames[static_cast<std::size_t> (index)]
                                                                                        : juce::String ("dyn ?");
            }
            default: return {};
        }
    }

    // What the imported score holds, by kind. A staff of a measure with
    // neither notes (nor heads of another staff's chords) nor rests shows
    // the measure's rest, as one whose only rest lasts to the bar line
    // does: both count as a "measure rest".
    Counts ScoreCounts (CScore& score)
    {
        Counts counts;
        for (int m = 0; m < score.GetNumBars(); ++m)
        {
            CBarItem* cursor = nullptr;
            while (score.GetBar (m)->FindItemAt (cursor, ANY_ITEM_TYPE))
                if (const juce::String kind = ItemKind (*cursor); kind.isNotEmpty())
                    ++counts[kind];
            for (int t = 0; t < score.GetNumTracks(); ++t)
            {
                CTrkBar& trkBar = *score.GetTrkBar (t, m);
                const int barClocks = static_cast<int> (score.GetBar (m)->m_meter.m_barClocks);
                std::map<int, int> notesOfStaff;
                std::map<int, std::vector<const CBarItem*>> restsOfStaff;
                cursor = nullptr;
                while (trkBar.GetNextItem (cursor, { -1, -1 }))
                {
                    if (cursor->GetType() == NOTE_OBJ)
                    {
                        const auto& note = static_cast<CRawNote&> (*cursor);
                        counts[cursor->IsGrace() ? "grace" : "note"] += note.m_numParts;
                        ++notesOfStaff[cursor->GetStaff()];
                        // A head that a voice reaches over to another staff
                        // fills that staff too: the page shows no rest there.
                        for (int h = 0; h < note.m_numParts; ++h)
                            if (const THeadPart* head = note.GetPart (h); head != nullptr)
                                ++notesOfStaff[head->GetStaff()];
                    }
                    else if (cursor->GetType() == REST_OBJ)
                        restsOfStaff[cursor->GetStaff()].push_back (cursor);
                    else if (const juce::String kind = ItemKind (*cursor); kind.isNotEmpty())
                        ++counts[kind];
                }
                for (int staff = 0; staff < score.GetTrack (t)->GetNumStaves(); ++staff)
                {
                    const auto& rests = restsOfStaff[staff];
                    // (A pickup's content ends at the bar line.)
                    const bool wholeRest = rests.size() == 1
                                           && rests.front()->GetClock() + static_cast<const CRawHead&> (*rests.front()).GetDuration() >= barClocks;
                    if (notesOfStaff[staff] == 0 && (rests.empty() || wholeRest))
                        ++counts["measure rest"];
                    else
                        counts["rest"] += static_cast<int> (rests.size());
                }
            }
        }
        return counts;
    }

    // The file's own count of each kind, read from its elements.
    void CountElements (const juce::XmlElement& element, Counts& counts)
    {
        for (const auto* child : element.getChildIterator())
        {
            if (child->isTextElement())
                continue;
            const juce::String tag = child->getTagName();
            const juce::String type = child->getStringAttribute ("type");
            if (tag == "note")
                ++counts[child->getChildByName ("rest") != nullptr    ? "rest"
                         : child->getChildByName ("grace") != nullptr ? "grace"
                                                                      : "note"];
            else if ((tag == "tied" || tag == "slur" || tag == "tuplet" || tag == "glissando") && type == "start")
                ++counts[tag == "tied" ? "tie" : tag == "glissando" ? "gliss" : tag];
            else if (tag == "lyric" && child->getChildByName ("text") != nullptr)
                ++counts["lyric"];
            else if (tag == "harmony")
                ++counts["harmony"];
            else if (tag == "beam" && child->getIntAttribute ("number", 1) == 1 && child->getAllSubText().trim() == "begin")
                ++counts["beam"];
            else if (tag == "words" && child->getAllSubText().trim().isNotEmpty())
                ++counts["words"];
            else if (tag == "wedge" && (type == "crescendo" || type == "diminuendo"))
                ++counts["wedge"];
            else if (tag == "octave-shift" && (type == "up" || type == "down"))
                ++counts["octave"];
            else if (tag == "pedal" && type == "start")
                ++counts["pedal"];
            else if (tag == "metronome")
                ++counts["tempo"];
            else if ((tag == "segno" || tag == "coda") && element.getTagName() == "direction-type")
                ++counts["jump"];
            else if (tag == "ending" && type == "start")
                ++counts["ending"];
            else if (tag == "dynamics")
            {
                for (const auto* mark : child->getChildIterator())
                    if (! mark->isTextElement())
                        ++counts["dyn " + mark->getTagName()];
                continue;
            }
            CountElements (*child, counts);
        }
    }

    // The file's own document: its text, or a container's first entry
    // outside META-INF; null when there is none.
    std::unique_ptr<juce::XmlElement> OwnDocument (const juce::File& file)
    {
        if (! file.hasFileExtension ("mxl"))
            return juce::XmlDocument::parse (file);
        juce::ZipFile zip (file);
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const juce::String name = zip.getEntry (i)->filename;
            if (name.startsWith ("META-INF") || ! name.endsWithIgnoreCase (".xml"))
                continue;
            const std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (i));
            return entry != nullptr ? juce::XmlDocument::parse (entry->readEntireStreamAsString()) : nullptr;
        }
        return nullptr;
    }

    // Losses known and not mended yet, by file and kind, with their cause.
    // A loss outside this list fails the test; one of the list that is gone
    // is only reported, so that mends elsewhere need not touch it.
    const std::map<juce::String, const char*> kKnownLosses {
        { "23f-Tuplets-DurationButNoBracket.xml tuplet", "a gain: the number a beam shows is written as a tuplet without bracket, read back as a tuplet" },
        { "31f-Direction-Multiline-Compounds.xml words", "not a loss: the words of a direction written back as one words element of several lines, read back as one text" },
        { "33a-Spanners.xml pedal", "a gain: pedal signs written back (sign yes, line no) are read as a pedal line" },
        { "33k-Tie-Types.xml tie", "a tie with no note at its end (let ring, or into another voice) is written as a start, the written version having no let-ring tie, and reads back as nothing" },
    };

    // One row per kind: the file's count, the import's and the re-import's.
    juce::String TableRows (const juce::String& file, const Counts& own, const Counts& first, const Counts& again)
    {
        std::map<juce::String, bool> kinds;
        for (const Counts* counts : { &own, &first, &again })
            for (const auto& [kind, n] : *counts)
                kinds[kind] = true;
        juce::String rows;
        for (const auto& entry : kinds)
        {
            const juce::String& kind = entry.first;
            const auto at = [&kind] (const Counts& counts) {
                const auto it = counts.find (kind);
                return it == counts.end() ? 0 : it->second;
            };
            rows << file.paddedRight (' ', 52) << kind.paddedRight (' ', 10) << juce::String (at (own)).paddedLeft (' ', 6)
                 << juce::String (at (first)).paddedLeft (' ', 6) << juce::String (at (again)).paddedLeft (' ', 6)
                 << (at (first) != at (again) ? "  LOSS" : at (own) != at (first) ? "  differs" : "") << "\n";
        }
        return rows;
    }
}

TEST_F (MusicXmlRoundTripKindsTest, EverySuiteFileKeepsItsCountsByKindThroughExportAndImport)
{
    auto files = SuiteFile ("").findChildFiles (juce::File::findFiles, false, "*.xml;*.mxl");
    files.sort();
    ASSERT_GT (files.size(), 100);
    juce::String table = juce::String ("file").paddedRight (' ', 52) + juce::String ("kind").paddedRight (' ', 10)
                         + "  file import again\n";
    juce::StringArray losses;
    juce::StringArray known;
    int readBack = 0;
    const auto loss = [&losses, &known] (const juce::String& file, const juce::String& kind, int before, int after) {
        const juce::String line = file + " " + kind + ": " + juce::String (before) + " -> " + juce::String (after);
        const auto reason = kKnownLosses.find (file + " " + kind);
        if (reason == kKnownLosses.end())
            losses.add (line);
        else
            known.add (line + " (" + reason->second + ")");
    };
    for (const juce::File& file : files)
    {
        const auto document = OwnDocument (file);
        if (document == nullptr || Import (file) != 0)
            continue;
        Counts own;
        CountElements (*document, own);
        const Counts first = ScoreCounts (*m_score);
        if (Import (WriteFile ("again.xml", ExportText())) != 0)
        {
            losses.add (file.getFileName() + ": not read back");
            continue;
        }
        ++readBack;
        const Counts again = ScoreCounts (*m_score);
        table << TableRows (file.getFileName(), own, first, again);
        for (const auto& [kind, n] : first)
            if (again.count (kind) == 0 || again.at (kind) != n)
                loss (file.getFileName(), kind, n, again.count (kind) == 0 ? 0 : again.at (kind));
        for (const auto& [kind, n] : again)
            if (first.count (kind) == 0)
                loss (file.getFileName(), kind, 0, n);
    }
    std::cout << table << "\nKnown losses:\n" << known.joinIntoString ("\n") << "\n" << std::flush;
    juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("suite-import-counts.txt").replaceWithText (table);
    EXPECT_GT (readBack, 100);
    EXPECT_TRUE (losses.isEmpty()) << losses.size() << " kinds changed:\n" << losses.joinIntoString ("\n");
}
