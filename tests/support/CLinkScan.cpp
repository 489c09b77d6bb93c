#include "support/CLinkScan.h"

#include "support/CSourceScan.h"

#include <algorithm>
#include <cctype>

namespace
{
    // True for an identifier token.
    bool IsLinkScanWord (const std::string& token)
    {
        return ! token.empty() && (std::isalpha (static_cast<unsigned char> (token[0])) != 0 || token[0] == '_');
    }

    // The index after the bracket group that opens at begin ("(", "[", "{"
    // or "<"), or the end when it does not close.
    std::size_t AfterGroup (const std::vector<std::string>& tokens, std::size_t begin, std::size_t end)
    {
        const std::string open = tokens[begin];
        const std::string close = open == "(" ? ")" : open == "[" ? "]" : open == "{" ? "}" : ">";
        int depth = 0;
        for (std::size_t i = begin; i < end; ++i)
        {
            if (tokens[i] == open)
                ++depth;
            else if (tokens[i] == close && --depth == 0)
                return i + 1;
        }
        return end;
    }

    // True when the tokens from at on spell `std :: function <`.
    bool StartsStdFunction (const std::vector<std::string>& tokens, std::size_t at)
    {
        return at + 3 < tokens.size() && tokens[at] == "std" && tokens[at + 1] == "::" && tokens[at + 2] == "function"
               && tokens[at + 3] == "<";
    }

    // The statement without what comes before its declaration proper:
    // access labels, attributes, template heads and the specifiers that do
    // not change what is declared.
    std::vector<std::string> DeclarationProper (const std::vector<std::string>& statement)
    {
        std::size_t at = 0;
        for (bool skipped = true; skipped && at < statement.size();)
        {
            const auto& t = statement[at];
            skipped = true;
            if ((t == "public" || t == "private" || t == "protected") && at + 1 < statement.size()
                && statement[at + 1] == ":")
                at += 2;
            else if (t == "[" && at + 1 < statement.size() && statement[at + 1] == "[")
                at = AfterGroup (statement, at, statement.size());
            else if (t == "template" && at + 1 < statement.size() && statement[at + 1] == "<")
                at = AfterGroup (statement, at + 1, statement.size());
            else if (t == "static" || t == "inline" || t == "mutable" || t == "thread_local")
                ++at;
            else
                skipped = false;
        }
        return { statement.begin() + static_cast<long> (at), statement.end() };
    }

    // True when a statement read up to a brace is a function's head: it has
    // a parameter list outside template arguments and no initialiser, or it
    // declares an operator.
    bool IsFunctionHead (const std::vector<std::string>& statement)
    {
        int angles = 0;
        bool parameters = false;
        for (std::size_t i = 0; i < statement.size(); ++i)
        {
            const auto& t = statement[i];
            if (t == "operator")
                return true;
            if (t == "<")
                ++angles;
            else if (t == ">")
                angles = std::max (0, angles - 1);
            else if (angles == 0 && t == "=")
                return false;
            else if (angles == 0 && t == "(")
            {
                parameters = true;
                i = AfterGroup (statement, i, statement.size()) - 1;
            }
        }
        return parameters;
    }
}

// Reads the header's statements.
void CLinkScan::AddHeader (const std::string& file, const std::string& text)
{
    const CSourceScan scan (text);
    ReadScope (scan.GetTokens(), 0, scan.GetTokens().size(), {}, file);
}

// Resolves the extern globals: function globals are entries themselves,
// table globals give one entry per link member.
std::vector<CLinkScan::TEntry> CLinkScan::GetEntries() const
{
    std::vector<TEntry> entries;
    for (const auto& global : m_externs)
    {
        for (const auto& name : global.declaration.names)
        {
            if (IsFunctionType (global.declaration.type))
                entries.push_back ({ name, global.file });
            else
                AddTableMembers (global.declaration.type, name + ".", global.file, entries, 0);
        }
    }
    return entries;
}

// Walks the statements; a brace group is entered (namespace), read as a
// table (struct) or stands as one "{}" token in its statement (bodies and
// initialisers), a function's body ending its statement.
void CLinkScan::ReadScope (const std::vector<std::string>& tokens, std::size_t begin, std::size_t end,
                           const std::string& structName, const std::string& file)
{
    std::vector<std::string> statement;
    for (std::size_t i = begin; i < end; ++i)
    {
        const auto& t = tokens[i];
        if (t == ";")
        {
            ReadStatement (statement, structName, file);
            statement.clear();
        }
        else if (t == "{")
        {
            const auto after = AfterGroup (tokens, i, end);
            const auto head = DeclarationProper (statement);
            const bool isNamespace = (! head.empty() && head[0] == "namespace")
                                     || (head.size() == 2 && head[0] == "extern" && head[1] == "\"\"");
            const bool isStruct = ! head.empty() && (head[0] == "struct" || head[0] == "class" || head[0] == "union")
                                  && head.size() > 1 && IsLinkScanWord (head[1]) && ! IsFunctionHead (head);
            if (isNamespace)
            {
                ReadScope (tokens, i + 1, after - 1, {}, file);
                statement.clear();
            }
            else if (isStruct)
            {
                // Only a struct's own members count; a class keeps its
                // function members to itself.
                if (head[0] == "struct")
                    m_structMembers[head[1]];
                ReadScope (tokens, i + 1, after - 1, head[0] == "struct" ? head[1] : std::string ("-"), file);
                statement = { "{}" };
            }
            else
            {
                const bool function = IsFunctionHead (head);
                statement.emplace_back ("{}");
                // A constructor's brace initialisers are followed by ',' or
                // the body's '{'; the body by the next declaration.
                const bool more = after < end && (tokens[after] == "," || tokens[after] == ";" || tokens[after] == "{");
                if (function && ! more)
                    statement.clear();
            }
            i = after - 1;
        }
        else
            statement.push_back (t);
    }
}

// Records an extern global at namespace scope, a link member in a struct
// body, or a function alias in either.
void CLinkScan::ReadStatement (std::vector<std::string> statement, const std::string& structName,
                               const std::string& file)
{
    statement = DeclarationProper (statement);
    if (statement.empty())
        return;

    if ((statement[0] == "using" && statement.size() > 3 && statement[2] == "=")
        || (statement[0] == "typedef"))
    {
        const std::vector<std::string> rhs (statement.begin() + (statement[0] == "using" ? 3 : 1), statement.end());
        if (StartsStdFunction (rhs, 0))
        {
            if (statement[0] == "using")
                m_functionAliases.insert (statement[1]);
        }
        else if (statement[0] == "using")
        {
            // `using T = R (*) (args);`
            for (std::size_t i = 0; i + 2 < rhs.size(); ++i)
                if (rhs[i] == "(" && rhs[i + 1] == "*" && rhs[i + 2] == ")")
                    m_functionAliases.insert (statement[1]);
        }
        else
        {
            for (const auto& name : FunctionPointerNames (rhs))
                m_functionAliases.insert (name);
        }
        return;
    }

    if (structName.empty())
    {
        if (statement[0] != "extern" || statement.size() < 2 || statement[1] == "\"\"")
            return;
        const auto declaration = ReadDeclaration ({ statement.begin() + 1, statement.end() });
        if (! declaration.names.empty() && ! declaration.type.empty())
            m_externs.push_back ({ declaration, file });
        return;
    }

    if (structName == "-")
        return;
    const auto declaration = ReadDeclaration (statement);
    if (! declaration.names.empty() && ! declaration.type.empty())
        m_structMembers[structName].push_back (declaration);
}

// The declaration's type and its plain names: each declarator that is a
// name, optionally with an initialiser. A declarator with a parameter list
// makes the statement a function (nothing); pointers, references and arrays
// are passed over.
CLinkScan::TDeclaration CLinkScan::ReadDeclaration (const std::vector<std::string>& statement)
{
    static const char* const notDeclarations[] = { "constexpr", "constinit", "enum", "struct", "class", "union",
                                                   "using", "typedef", "friend", "namespace", "static_assert",
                                                   "return", "virtual", "explicit" };
    if (statement.empty()
        || std::find (std::begin (notDeclarations), std::end (notDeclarations), statement[0]) != std::end (notDeclarations)
        || std::find (statement.begin(), statement.end(), "operator") != statement.end())
        return {};
    // A constant is never installed; a function pointer's const belongs to
    // what its function returns.
    if (statement[0] == "const")
    {
        const auto pointers = FunctionPointerNames (statement);
        return pointers.empty() ? TDeclaration() : TDeclaration { FUNCTION_TYPE, pointers };
    }

    TDeclaration declaration;
    std::size_t at = 0;
    if (StartsStdFunction (statement, 0))
    {
        declaration.type = FUNCTION_TYPE;
        at = AfterGroup (statement, 3, statement.size());
    }
    else
    {
        const auto pointers = FunctionPointerNames (statement);
        if (! pointers.empty())
            return { FUNCTION_TYPE, pointers };

        // A type name, maybe qualified; template arguments make it a type
        // that is no table and no alias.
        if (statement[0] == "::")
            ++at;
        while (at < statement.size() && IsLinkScanWord (statement[at]))
        {
            declaration.type = statement[at++];
            if (at < statement.size() && statement[at] == "::")
                ++at;
            else
                break;
        }
        if (at < statement.size() && statement[at] == "<")
        {
            declaration.type.clear();
            at = AfterGroup (statement, at, statement.size());
        }
        if (declaration.type.empty())
            return {};
    }

    // The declarators, split at commas outside brackets.
    while (at < statement.size())
    {
        std::size_t stop = at;
        while (stop < statement.size() && statement[stop] != ",")
        {
            if (statement[stop] == "(" || statement[stop] == "[" || statement[stop] == "<")
                stop = AfterGroup (statement, stop, statement.size());
            else
                ++stop;
        }
        const auto& first = statement[at];
        const std::string next = at + 1 < stop ? statement[at + 1] : std::string();
        if (IsLinkScanWord (first) && next == "(")
            return {};
        if (IsLinkScanWord (first) && (next.empty() || next == "=" || next == "{}"))
            declaration.names.push_back (first);
        at = stop + 1;
    }
    return declaration;
}

// Each `( * name ) (` outside brackets of the declaration.
std::vector<std::string> CLinkScan::FunctionPointerNames (const std::vector<std::string>& statement)
{
    std::vector<std::string> names;
    int angles = 0;
    for (std::size_t i = 0; i < statement.size(); ++i)
    {
        const auto& t = statement[i];
        if (t == "<")
            ++angles;
        else if (t == ">")
            angles = std::max (0, angles - 1);
        else if (angles == 0 && t == "(")
        {
            const auto after = AfterGroup (statement, i, statement.size());
            if (after == i + 4 && statement[i + 1] == "*" && IsLinkScanWord (statement[i + 2])
                && after < statement.size() && statement[after] == "(")
                names.push_back (statement[i + 2]);
            i = after - 1;
        }
    }
    return names;
}

// Adds the struct's function members, and the members of a member that is
// itself a table, under the prefix.
void CLinkScan::AddTableMembers (const std::string& structName, const std::string& prefix, const std::string& file,
                                 std::vector<TEntry>& entries, int depth) const
{
    const auto members = m_structMembers.find (structName);
    if (members == m_structMembers.end() || depth > 4)
        return;
    for (const auto& declaration : members->second)
        for (const auto& name : declaration.names)
        {
            if (IsFunctionType (declaration.type))
                entries.push_back ({ prefix + name, file });
            else
                AddTableMembers (declaration.type, prefix + name + ".", file, entries, depth + 1);
        }
}

// A std::function or function pointer, written out or by its alias.
bool CLinkScan::IsFunctionType (const std::string& type) const
{
    return type == FUNCTION_TYPE || m_functionAliases.count (type) == 1;
}
