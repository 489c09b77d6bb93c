#pragma once

#include "support/CLinkScan.h"

#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

// The index of the program's links: every link table and standalone link
// global, the folder whose header declares it, its entries, and for each
// entry the places of src/ that install an answer in it (or what it waits
// for). docs/LINKS.md is its text; LinkCensusTest keeps that file equal to
// what the sources say.
//
// An installer is found as the program writes one: an assignment of an
// answer to the entry by its full name (`gTaskLinks.releaseNode = …`), or to
// the member of a local table of the entry's type that is then assigned
// whole (`TAudioSystem system; system.openMidiOutput = …`). Assignments of
// nullptr or of an empty table are resets, not installers. Like CLinkScan
// it reads our own style of code and is no C++ parser.
class CLinkIndex
{
public:
    // A place that installs an answer: the file (as given to AddSource) and
    // the function whose body holds the assignment.
    struct TInstaller
    {
        std::string file;
        std::string function;

        bool operator== (const TInstaller&) const = default;
        bool operator< (const TInstaller& other) const
        {
            return file != other.file ? file < other.file : function < other.function;
        }
    };

    // What the index says of one entry besides its installers.
    struct TEntryNotes
    {
        std::string ownAnswer;   // what the module does while the entry is empty; empty when nothing
        std::string waitsFor;    // what will answer it (the unwired list); empty when nothing
    };

    // Reads one source file of src/ (headers for the tables' types, .cpp
    // files for the installers), each once; file is named from src/.
    void AddSource (const std::string& file, const std::string& text);

    // The places that install an answer in the entry, in file order.
    std::vector<TInstaller> FindInstallers (const std::string& entry) const;

    // The index's text (Markdown): the scanned entries grouped by folder and
    // table, each with its installers and notes.
    std::string Write (const std::vector<CLinkScan::TEntry>& entries,
                       const std::map<std::string, TEntryNotes>& notes) const;

private:
    // A table's struct in a header: the file, the lines of its first line
    // and of its closing brace, and the comment above it.
    struct TStructBlock
    {
        const std::string* file = nullptr;
        std::size_t begin = 0;
        std::size_t end = 0;
        std::string comment;
    };

    // The struct of a link global's table type; no file when none is read.
    TStructBlock FindStruct (const std::string& global) const;

    // What the struct's comment says of a member; empty when nothing.
    std::string MemberComment (const TStructBlock& block, const std::string& member) const;

    // What the header says of a standalone global above its declaration.
    std::string DeclarationComment (const std::string& header, const std::string& global) const;

    // The assignments of an answer to target (a full name, or a local
    // table's member) in one file's lines, with their functions.
    static void FindAssignments (const std::string& file, const std::vector<std::string>& lines,
                                 const std::string& target, std::vector<TInstaller>& found);

    // The function whose body holds the line at index: the nearest line
    // above it, at most one level indented, that opens a definition.
    static std::string EnclosingFunction (const std::vector<std::string>& lines, std::size_t index);

    // The names of the local variables that a file declares of the type.
    static std::vector<std::string> LocalTablesOf (const std::vector<std::string>& lines, const std::string& type);

    std::map<std::string, std::string> m_texts;                     // file -> its text, which the views below see
    std::map<std::string, std::unordered_set<std::string_view>> m_wordsOfFile;           // file -> the names it holds
    std::unordered_map<std::string_view, std::vector<const std::string*>> m_filesOfWord; // name -> the files holding it
    std::map<std::string, std::vector<std::string>> m_lines;       // file -> its lines
    std::map<std::string, std::string> m_globalTypes;               // link global -> its declared type
    mutable std::map<std::string, std::map<std::string, std::vector<std::string>>> m_localTables;   // type -> file -> locals
};
