#pragma once

#include <string>
#include <vector>

// Reads a C++ source file for what it keeps to itself and what it leaks to a
// following file of the same compilation unit. The build compiles the sources
// of one folder in batches (one unit includes several .cpp files), so:
// - a name a file defines at file scope in an anonymous namespace, or as a
//   static, must be unique in its folder, else the batch fails or a call
//   quietly picks a neighbour's overload;
// - a using-directive at file scope (or in an anonymous namespace) and a
//   macro the file defines but never undefines reach the next file.
//
// It is a scanner for our own style of code, not a C++ parser: comments,
// string and character literals and preprocessor lines are skipped, braces are
// tracked, and each declaration at namespace scope is read up to its `;` or
// its body's `{`.
class CSourceScan
{
public:
    // A name a file keeps to itself. A using-declaration carries what it
    // names ("RawItems::Fill"); files that bring in the same thing do not clash.
    struct TLocalName
    {
        std::string name;
        std::string target {};  // empty for a definition of the file's own

        bool operator== (const TLocalName&) const = default;
    };

    // Scans one file's text.
    explicit CSourceScan (const std::string& text);

    // Names the file defines for itself: types, functions, variables and
    // using-declarations in an anonymous namespace, statics and
    // using-declarations at file scope.
    // Each name once, in order of first appearance.
    const std::vector<TLocalName>& GetFileLocalNames() const { return m_localNames; }

    // Namespaces named by using-directives at file scope or in an anonymous
    // namespace.
    const std::vector<std::string>& GetLeakingDirectives() const { return m_directives; }

    // Macros defined and not undefined later in the file.
    const std::vector<std::string>& GetOpenMacros() const { return m_openMacros; }

    // The file's tokens, comments, literals and preprocessor lines gone:
    // identifiers and numbers, `::`, and every other mark alone (so `>>`
    // is two `>`); a string or character literal is one `""`.
    const std::vector<std::string>& GetTokens() const { return m_tokens; }

private:
    enum class TScope
    {
        NAMED_NAMESPACE,
        ANONYMOUS_NAMESPACE,
        OTHER
    };

    // Strips comments and literals, keeping line breaks; reads preprocessor lines.
    std::string StripText (const std::string& text);

    // Splits the stripped text into identifiers and single punctuation marks.
    static std::vector<std::string> Tokenise (const std::string& text);

    // Walks the tokens, reading each declaration at namespace scope.
    void ReadDeclarations (const std::vector<std::string>& tokens);

    // Reads one declaration (its tokens up to `;` or `{`); gives the scope a
    // body that follows it opens.
    TScope ReadDeclaration (const std::vector<std::string>& decl);

    // True inside namespaces only, one of them anonymous.
    bool InAnonymousNamespace() const;

    // True at file scope, outside every brace.
    bool AtFileScope() const { return m_scopes.empty(); }

    // Records a file-local name once.
    void AddName (const std::string& name, const std::string& target = {});

    std::vector<std::string> m_tokens;
    std::vector<TScope> m_scopes;
    std::vector<TLocalName> m_localNames;
    std::vector<std::string> m_directives;
    std::vector<std::string> m_openMacros;
};
