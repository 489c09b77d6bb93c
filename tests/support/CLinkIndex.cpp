#include "support/CLinkIndex.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>

namespace
{
    // True for a character of an identifier.
    bool IsNameChar (char c)
    {
        return std::isalnum (static_cast<unsigned char> (c)) != 0 || c == '_';
    }

    // The count of blanks a line begins with.
    std::size_t Indent (const std::string& line)
    {
        std::size_t at = 0;
        while (at < line.size() && line[at] == ' ')
            ++at;
        return at;
    }

    // The line without its leading and trailing blanks.
    std::string Trimmed (const std::string& line)
    {
        const auto begin = line.find_first_not_of (" \t\r");
        if (begin == std::string::npos)
            return {};
        const auto end = line.find_last_not_of (" \t\r");
        return line.substr (begin, end - begin + 1);
    }

    // The text's lines.
    std::vector<std::string> SplitLines (const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in (text);
        for (std::string line; std::getline (in, line);)
            lines.push_back (line);
        return lines;
    }

    // True when the trimmed line begins with a word that starts a statement
    // or a declaration that is no function definition.
    bool StartsWithKeyword (const std::string& trimmed)
    {
        static const char* const keywords[] = { "if", "for", "while", "switch", "return", "else", "case", "do",
                                                "namespace", "using", "struct", "class", "enum", "template",
                                                "static_assert", "catch", "try" };
        for (const char* keyword : keywords)
        {
            const std::string word (keyword);
            if (trimmed.compare (0, word.size(), word) == 0
                && (trimmed.size() == word.size() || ! IsNameChar (trimmed[word.size()])))
                return true;
        }
        return false;
    }

    // The folder part of a file named from src/ ("model/score" of
    // "model/score/CScoreTask.h"); "." for a file at the top.
    std::string FolderOf (const std::string& file)
    {
        const auto slash = file.rfind ('/');
        return slash == std::string::npos ? std::string (".") : file.substr (0, slash);
    }

    // The comment lines right above the line at index, as one paragraph.
    std::string CommentAbove (const std::vector<std::string>& lines, std::size_t index)
    {
        std::vector<std::string> comment;
        for (std::size_t above = index; above-- > 0;)
        {
            const auto trimmed = Trimmed (lines[above]);
            if (trimmed.rfind ("//", 0) != 0)
                break;
            comment.insert (comment.begin(), Trimmed (trimmed.substr (2)));
        }
        std::string text;
        for (const auto& line : comment)
            text += (text.empty() || line.empty() ? "" : " ") + line;
        return text;
    }

    // True when the name stands in the line as a declared name: a whole
    // word followed by the end of a declarator, or a function pointer's name.
    bool DeclaresName (const std::string& line, const std::string& name)
    {
        for (auto at = line.find (name); at != std::string::npos; at = line.find (name, at + 1))
        {
            const auto end = at + name.size();
            if ((at > 0 && IsNameChar (line[at - 1])) || (end < line.size() && IsNameChar (line[end])))
                continue;
            if (at >= 2 && line.compare (at - 2, 2, "(*") == 0)
                return true;
            auto next = end;
            while (next < line.size() && line[next] == ' ')
                ++next;
            if (next >= line.size() || std::string (";=,{").find (line[next]) != std::string::npos)
                return true;
        }
        return false;
    }

    // The entry's place in a Markdown line: its installers, or what it does
    // while empty, or what it waits for.
    std::string DescribeEntry (const std::vector<CLinkIndex::TInstaller>& installers, const CLinkIndex::TEntryNotes* notes)
    {
        std::string text;
        for (const auto& installer : installers)
            text += (text.empty() ? "Installed by " : "; ") + installer.file
                    + (installer.function.empty() ? std::string() : " `" + installer.function + "`");
        if (notes != nullptr && ! notes->ownAnswer.empty())
            text += (text.empty() ? "" : "; ") + std::string (text.empty() ? "While empty: " : "while empty: ") + notes->ownAnswer;
        if (notes != nullptr && ! notes->waitsFor.empty())
            text += (text.empty() ? "" : "; ") + std::string (text.empty() ? "Waits for: " : "waits for: ") + notes->waitsFor;
        return text.empty() ? "No installer found" : text;
    }
}

// Keeps the file's lines, and the type of every link global a header declares.
void CLinkIndex::AddSource (const std::string& file, const std::string& text)
{
    const auto kept = m_texts.insert_or_assign (file, text).first;
    m_lines[file] = SplitLines (text);
    auto& words = m_wordsOfFile[file];
    const std::string_view view (kept->second);
    for (std::size_t at = 0; at < view.size();)
    {
        if (! IsNameChar (view[at]))
        {
            ++at;
            continue;
        }
        auto end = at;
        while (end < view.size() && IsNameChar (view[end]))
            ++end;
        if (words.insert (view.substr (at, end - at)).second)
            m_filesOfWord[view.substr (at, end - at)].push_back (&kept->first);
        at = end;
    }
    static const std::regex externGlobal (R"(^\s*extern\s+(?:const\s+)?([A-Za-z_]\w*)\s+(g[A-Za-z_]\w*)\s*;)");
    for (const auto& line : m_lines[file])
    {
        std::smatch match;
        if (line.find ("extern") != std::string::npos && std::regex_search (line, match, externGlobal))
            m_globalTypes[match[2].str()] = match[1].str();
    }
}

// The assignments by full name, then those to local tables of the entry's type.
std::vector<CLinkIndex::TInstaller> CLinkIndex::FindInstallers (const std::string& entry) const
{
    std::vector<TInstaller> found;
    const auto dot = entry.find ('.');
    const auto global = entry.substr (0, dot);
    const auto type = m_globalTypes.find (global);
    const auto member = dot == std::string::npos ? entry : entry.substr (entry.rfind ('.') + 1);
    const auto files = m_filesOfWord.find (member);
    if (files == m_filesOfWord.end())
        return found;
    for (const std::string* name : files->second)
    {
        const auto& file = *name;
        const auto& lines = m_lines.at (file);
        const auto& words = m_wordsOfFile.at (file);
        if (words.count (global) != 0)
            FindAssignments (file, lines, entry, found);
        if (dot == std::string::npos || type == m_globalTypes.end() || words.count (type->second) == 0)
            continue;
        auto& locals = m_localTables[type->second];
        if (locals.count (file) == 0)
            locals[file] = LocalTablesOf (lines, type->second);
        for (const auto& local : locals[file])
            FindAssignments (file, lines, local + entry.substr (dot), found);
    }
    std::sort (found.begin(), found.end());
    found.erase (std::unique (found.begin(), found.end()), found.end());
    return found;
}

// An occurrence counts when the target stands alone (no name or member
// access before it, no longer name after it) and is followed by a single
// '=' whose value is no reset.
void CLinkIndex::FindAssignments (const std::string& file, const std::vector<std::string>& lines,
                                  const std::string& target, std::vector<TInstaller>& found)
{
    for (std::size_t index = 0; index < lines.size(); ++index)
    {
        const auto& line = lines[index];
        const auto comment = line.find ("//");
        for (auto at = line.find (target); at != std::string::npos && at < comment; at = line.find (target, at + 1))
        {
            if (at > 0 && (IsNameChar (line[at - 1]) || line[at - 1] == '.' || line[at - 1] == '>' || line[at - 1] == ':'))
                continue;
            auto after = at + target.size();
            if (after < line.size() && (IsNameChar (line[after]) || line[after] == '.'))
                continue;
            while (after < line.size() && line[after] == ' ')
                ++after;
            if (after >= line.size() || line[after] != '=' || (after + 1 < line.size() && line[after + 1] == '='))
                continue;
            const auto value = Trimmed (line.substr (after + 1));
            if (value.rfind ("nullptr", 0) == 0 || value.rfind ("{}", 0) == 0 || value.rfind ("{ }", 0) == 0)
                continue;
            found.push_back ({ file, EnclosingFunction (lines, index) });
        }
    }
}

// A definition's first line stands at most one level in (a function at the
// top or in a namespace), holds an opening parenthesis, is no statement,
// and its body's brace follows at the same indent before any statement ends.
std::string CLinkIndex::EnclosingFunction (const std::vector<std::string>& lines, std::size_t index)
{
    for (std::size_t above = index + 1; above-- > 0;)
    {
        const auto& line = lines[above];
        const auto indent = Indent (line);
        const auto trimmed = Trimmed (line);
        if (trimmed.empty() || indent > 4 || trimmed[0] == '{' || trimmed[0] == '}' || trimmed[0] == '/'
            || trimmed[0] == '#' || trimmed[0] == ':' || trimmed[0] == '*' || trimmed.back() == ';'
            || StartsWithKeyword (trimmed))
            continue;
        const auto paren = trimmed.find ('(');
        if (paren == std::string::npos || paren == 0)
            continue;
        bool opensBody = false;
        for (std::size_t next = above + 1; next < lines.size() && next <= above + 12; ++next)
        {
            const auto nextTrimmed = Trimmed (lines[next]);
            if (Indent (lines[next]) == indent && nextTrimmed == "{")
            {
                opensBody = true;
                break;
            }
            if (Indent (lines[next]) <= indent && ! nextTrimmed.empty())
                break;
        }
        if (! opensBody && trimmed.back() != '{')
            continue;
        auto end = paren;
        while (end > 0 && trimmed[end - 1] == ' ')
            --end;
        auto begin = end;
        while (begin > 0 && (IsNameChar (trimmed[begin - 1]) || trimmed[begin - 1] == ':' || trimmed[begin - 1] == '~'))
            --begin;
        if (begin < end)
            return trimmed.substr (begin, end - begin);
    }
    return {};
}

// Declarations like `TAudioSystem system;`, `TAudioSystem system {};` and
// parameters like `TTaskLinks& links`.
std::vector<std::string> CLinkIndex::LocalTablesOf (const std::vector<std::string>& lines, const std::string& type)
{
    std::set<std::string> names;
    const std::regex local ("(?:^|[^\\w:])" + type + R"(\s*&?\s+([a-z]\w*)\s*(?:[;={,)]))");
    for (const auto& line : lines)
        if (line.find (type) != std::string::npos)
            for (std::sregex_iterator it (line.begin(), line.end(), local), end; it != end; ++it)
                names.insert ((*it)[1].str());
    return { names.begin(), names.end() };
}

// Folders in name order, tables in name order within a folder, entries in
// the order their struct declares them.
std::string CLinkIndex::Write (const std::vector<CLinkScan::TEntry>& entries,
                               const std::map<std::string, TEntryNotes>& notes) const
{
    std::map<std::string, std::map<std::string, std::vector<const CLinkScan::TEntry*>>> byFolder;
    std::map<std::string, std::string> tableHeaders;
    for (const auto& entry : entries)
    {
        const auto table = entry.name.substr (0, entry.name.find ('.'));
        byFolder[FolderOf (entry.file)][table].push_back (&entry);
        tableHeaders[table] = entry.file;
    }

    std::ostringstream out;
    out << "# The link index\n\n"
        << "Every link table and standalone link global of the program, under the folder of src/ whose header\n"
        << "declares it, with each entry and who answers it: the functions of src/ that install an answer in it,\n"
        << "what its module does while it is empty, or what it waits for (tests/unwired_links.txt).\n"
        << "Generated from the sources: `LinkCensusTest.LinkIndexIsCurrent` fails while this file differs from\n"
        << "them, and rewrites it when run with STAVERLY_WRITE_LINK_INDEX=1.\n";
    for (const auto& [folder, tables] : byFolder)
    {
        out << "\n## " << folder << "\n";
        for (const auto& [table, members] : tables)
        {
            const bool standalone = members.size() == 1 && members.front()->name == table;
            out << "\n### `" << table << "` (" << tableHeaders[table] << (standalone ? ", standalone" : "") << ")\n\n";
            const auto block = standalone ? TStructBlock {} : FindStruct (table);
            if (const auto what = standalone ? DeclarationComment (tableHeaders[table], table) : block.comment; ! what.empty())
                out << what << "\n\n";
            for (const auto* entry : members)
            {
                const auto note = notes.find (entry->name);
                const auto member = standalone ? entry->name : entry->name.substr (table.size() + 1);
                const auto what = standalone ? std::string() : MemberComment (block, member.substr (member.rfind ('.') + 1));
                out << "- `" << member << "`: " << (what.empty() ? "" : what + "\n  ")
                    << DescribeEntry (FindInstallers (entry->name), note == notes.end() ? nullptr : &note->second) << ".\n";
            }
        }
    }
    return out.str();
}

// The struct of the global's type in any header read: its lines and the
// comment above it.
CLinkIndex::TStructBlock CLinkIndex::FindStruct (const std::string& global) const
{
    const auto type = m_globalTypes.find (global);
    if (type == m_globalTypes.end())
        return {};
    const auto files = m_filesOfWord.find (type->second);
    if (files == m_filesOfWord.end())
        return {};
    static const std::regex structLine (R"(^(\s*)struct\s+(\w+)(?:\s+final)?\s*(?:\{.*)?$)");
    for (const std::string* file : files->second)
    {
        const auto& lines = m_lines.at (*file);
        for (std::size_t index = 0; index < lines.size(); ++index)
        {
            std::smatch match;
            if (lines[index].find (type->second) == std::string::npos || ! std::regex_match (lines[index], match, structLine)
                || match[2].str() != type->second)
                continue;
            TStructBlock block { file, index, index, CommentAbove (lines, index) };
            const auto closing = match[1].str() + "};";
            while (block.end < lines.size() && lines[block.end].rfind (closing, 0) != 0)
                ++block.end;
            return block;
        }
    }
    return {};
}

// The comment above the first line of the struct that declares the member.
std::string CLinkIndex::MemberComment (const TStructBlock& block, const std::string& member) const
{
    if (block.file == nullptr)
        return {};
    const auto& lines = m_lines.at (*block.file);
    for (auto index = block.begin + 1; index < block.end && index < lines.size(); ++index)
        if (Trimmed (lines[index]).rfind ("//", 0) != 0 && DeclaresName (lines[index], member))
            return CommentAbove (lines, index);
    return {};
}

// The comment above the header's extern declaration of a standalone global.
std::string CLinkIndex::DeclarationComment (const std::string& header, const std::string& global) const
{
    const auto lines = m_lines.find (header);
    if (lines == m_lines.end())
        return {};
    for (std::size_t index = 0; index < lines->second.size(); ++index)
        if (lines->second[index].find ("extern") != std::string::npos && DeclaresName (lines->second[index], global))
            return CommentAbove (lines->second, index);
    return {};
}
