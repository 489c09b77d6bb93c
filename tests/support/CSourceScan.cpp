#include "support/CSourceScan.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace
{
    // True for a character that may be part of an identifier.
    bool IsWordChar (char c)
    {
        return std::isalnum (static_cast<unsigned char> (c)) != 0 || c == '_';
    }

    // True for an identifier token.
    bool IsWord (const std::string& token)
    {
        return ! token.empty() && (std::isalpha (static_cast<unsigned char> (token[0])) != 0 || token[0] == '_');
    }

    // True for a name written in capitals only, as macros are.
    bool IsCapitalsOnly (const std::string& token)
    {
        return std::all_of (token.begin(), token.end(), [] (char c)
                            { return std::isupper (static_cast<unsigned char> (c)) != 0
                                     || std::isdigit (static_cast<unsigned char> (c)) != 0 || c == '_'; });
    }

    // Words that come before a declaration's name and are never the name.
    bool IsKeyword (const std::string& token)
    {
        static const char* const words[] = {
            "static", "inline", "constexpr", "constinit", "consteval", "const", "volatile", "extern",
            "thread_local", "mutable", "unsigned", "signed", "typename", "template", "virtual",
            "explicit", "friend", "noexcept", "override", "final", "auto", "decltype", "return",
            "static_assert", "operator", "alignas", "sizeof" };
        return std::find (std::begin (words), std::end (words), token) != std::end (words);
    }
}

// Scans the text: strips it, splits it and reads its declarations.
CSourceScan::CSourceScan (const std::string& text)
{
    m_tokens = Tokenise (StripText (text));
    ReadDeclarations (m_tokens);
}

// Blanks comments, literals and preprocessor lines; #define and #undef lines
// keep the list of open macros.
std::string CSourceScan::StripText (const std::string& text)
{
    std::string out;
    out.reserve (text.size());
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/')
        {
            while (i < text.size() && text[i] != '\n')
                ++i;
        }
        else if (c == '/' && next == '*')
        {
            const auto end = text.find ("*/", i + 2);
            const auto stop = end == std::string::npos ? text.size() : end + 2;
            out.append (static_cast<std::size_t> (std::count (text.begin() + static_cast<long> (i),
                                                              text.begin() + static_cast<long> (stop), '\n')), '\n');
            i = stop;
        }
        else if (c == 'R' && next == '"' && (i == 0 || ! IsWordChar (text[i - 1])))
        {
            // A raw string: R"tag( ... )tag"
            const auto open = text.find ('(', i);
            const std::string close = ")" + text.substr (i + 2, open - i - 2) + "\"";
            const auto end = text.find (close, open);
            i = end == std::string::npos ? text.size() : end + close.size();
            out += "\"\"";
        }
        else if (c == '"' || (c == '\'' && (i == 0 || ! std::isxdigit (static_cast<unsigned char> (text[i - 1])))))
        {
            ++i;
            while (i < text.size() && text[i] != c && text[i] != '\n')
                i += text[i] == '\\' ? 2 : 1;
            ++i;
            out += "\"\"";
        }
        else if (c == '#' && lineStart)
        {
            std::string line;
            while (i < text.size() && text[i] != '\n')
            {
                // A continued line belongs to the directive.
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n')
                    i += 2;
                else
                    line += text[i++];
            }
            std::istringstream words (line.substr (1));
            std::string directive, name;
            words >> directive >> name;
            name = name.substr (0, name.find ('('));
            if (directive == "define")
                m_openMacros.push_back (name);
            else if (directive == "undef")
                std::erase (m_openMacros, name);
        }
        else
        {
            out += c;
            if (c == '\n')
                lineStart = true;
            else if (! std::isspace (static_cast<unsigned char> (c)))
                lineStart = false;
            ++i;
        }
    }
    return out;
}

// Splits into identifiers (and numbers) and single marks; `::` stays one token.
std::vector<std::string> CSourceScan::Tokenise (const std::string& text)
{
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < text.size();)
    {
        if (std::isspace (static_cast<unsigned char> (text[i])))
            ++i;
        else if (IsWordChar (text[i]))
        {
            const auto start = i;
            while (i < text.size() && IsWordChar (text[i]))
                ++i;
            tokens.push_back (text.substr (start, i - start));
        }
        else if (text.compare (i, 2, "::") == 0)
        {
            tokens.emplace_back ("::");
            i += 2;
        }
        else
            tokens.emplace_back (1, text[i++]);
    }
    return tokens;
}

// Reads the declarations at namespace scope; bodies of functions, classes and
// initialisers are skipped by their braces. A brace inside a parameter list
// (a default argument) or a body leaves the declaration being read alone.
void CSourceScan::ReadDeclarations (const std::vector<std::string>& tokens)
{
    std::vector<std::string> decl;
    int parens = 0;
    for (const auto& token : tokens)
    {
        const bool atNamespaceScope = std::all_of (m_scopes.begin(), m_scopes.end(),
                                                   [] (TScope s) { return s != TScope::OTHER; });
        if (token == "{")
        {
            const bool ends = atNamespaceScope && parens == 0;
            m_scopes.push_back (ends ? ReadDeclaration (decl) : TScope::OTHER);
            if (ends)
                decl.clear();
        }
        else if (token == "}")
        {
            if (! m_scopes.empty())
                m_scopes.pop_back();
        }
        else if (! atNamespaceScope)
            continue;
        else if (token == ";" && parens == 0)
        {
            ReadDeclaration (decl);
            decl.clear();
        }
        else
        {
            if (token == "(")
                ++parens;
            else if (token == ")")
                parens = std::max (0, parens - 1);
            decl.push_back (token);
        }
    }
}

// Takes the name out of one declaration at namespace scope.
CSourceScan::TScope CSourceScan::ReadDeclaration (const std::vector<std::string>& decl)
{
    if (decl.empty())
        return TScope::OTHER;

    // Attributes and template heads are skipped up to their closing marks.
    std::size_t at = 0;
    if (decl.size() > 1 && decl[0] == "[" && decl[1] == "[")
    {
        while (at < decl.size() && decl[at] != "]")
            ++at;
        at += 2;
    }
    while (at < decl.size() && decl[at] == "template")
    {
        int depth = 0;
        for (++at; at < decl.size(); ++at)
        {
            if (decl[at] == "<")
                ++depth;
            else if (decl[at] == ">" && --depth == 0)
            {
                ++at;
                break;
            }
        }
    }
    if (at >= decl.size())
        return TScope::OTHER;

    const std::string& first = decl[at];
    if (first == "namespace")
    {
        if (at + 1 == decl.size())
            return TScope::ANONYMOUS_NAMESPACE;
        return TScope::NAMED_NAMESPACE;
    }
    if (first == "extern" && at + 1 < decl.size() && decl[at + 1] == "\"")
        return TScope::NAMED_NAMESPACE;  // extern "C" { ... } keeps its scope

    const bool fileLocal = InAnonymousNamespace() || (AtFileScope() && first == "static");
    const bool leaks = InAnonymousNamespace() || AtFileScope();

    if (first == "using")
    {
        if (at + 1 < decl.size() && decl[at + 1] == "namespace")
        {
            if (leaks)
            {
                std::string name;
                for (std::size_t i = at + 2; i < decl.size(); ++i)
                    name += decl[i];
                m_directives.push_back (name);
            }
        }
        else if (leaks)
        {
            // using Name = ...;  or  using Outer::Name;
            const auto equals = std::find (decl.begin() + static_cast<long> (at), decl.end(), "=");
            if (equals != decl.end())
                AddName (decl[at + 1]);
            else
            {
                std::string target;
                for (std::size_t i = at + 1; i < decl.size(); ++i)
                    target += decl[i];
                AddName (decl.back(), target);
            }
        }
        return TScope::OTHER;
    }
    if (! fileLocal)
        return TScope::OTHER;

    // A macro call standing alone (a test, an assertion) declares nothing of
    // its own.
    if (IsCapitalsOnly (first) && at + 1 < decl.size() && decl[at + 1] == "(")
        return TScope::OTHER;

    if (first == "struct" || first == "class" || first == "union" || first == "enum")
    {
        std::size_t i = at + 1;
        if (first == "enum" && i < decl.size() && (decl[i] == "class" || decl[i] == "struct"))
            ++i;
        if (i < decl.size() && IsWord (decl[i]) && ! IsKeyword (decl[i]))
        {
            AddName (decl[i]);
            return TScope::OTHER;
        }
        // An unnamed type: the variable it declares follows the body.
        return TScope::OTHER;
    }

    // A function or a variable: the name is the last word before the first
    // '(', '=', '[' or '{' outside template arguments.
    std::string name;
    int angles = 0;
    for (std::size_t i = at; i < decl.size(); ++i)
    {
        const std::string& t = decl[i];
        if (t == "<")
            ++angles;
        else if (t == ">")
            angles = std::max (0, angles - 1);
        else if (angles == 0 && (t == "(" || t == "=" || t == "["))
            break;
        else if (t == "operator")
        {
            name = "operator";
            for (std::size_t j = i + 1; j < decl.size() && decl[j] != "("; ++j)
                name += decl[j];
            break;
        }
        else if (angles == 0 && IsWord (t) && ! IsKeyword (t))
            name = t;
    }
    if (! name.empty())
        AddName (name);
    return TScope::OTHER;
}

// True when every enclosing brace is a namespace and one is anonymous.
bool CSourceScan::InAnonymousNamespace() const
{
    bool anonymous = false;
    for (TScope scope : m_scopes)
    {
        if (scope == TScope::OTHER)
            return false;
        anonymous = anonymous || scope == TScope::ANONYMOUS_NAMESPACE;
    }
    return anonymous;
}

// Adds a name unless the file already has it (overloads of one file are fine).
void CSourceScan::AddName (const std::string& name, const std::string& target)
{
    if (std::none_of (m_localNames.begin(), m_localNames.end(),
                      [&] (const TLocalName& n) { return n.name == name; }))
        m_localNames.push_back ({ name, target });
}
