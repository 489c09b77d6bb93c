#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Finds the link entries that the headers of the program declare. An entry
// is a place a lower layer calls through and a higher one fills in:
// - each std::function member and each function-pointer member of a struct
//   whose global a header declares `extern TLinks gLinks;` ("gLinks.member");
// - each global a header declares extern whose type is a std::function or a
//   function pointer ("gHook"), written out or through a `using` alias.
// A member or global of an alias type counts when the alias names a
// std::function or a function pointer. Constants, pointers to tables and
// arrays are not entries: nothing installs them.
//
// Like CSourceScan (whose tokens it reads) it is a scanner for our own style
// of code, not a C++ parser: it knows several names in one declaration
// (`std::function<void()> a, b;`), default initialisers (`= nullptr`, `{}`),
// templates nested in a signature, inline function bodies, comments and
// access labels. A table's struct and its global may sit in different
// headers, so every header is read before the entries are asked for.
class CLinkScan
{
public:
    // An entry and the header (as given to AddHeader) that declares its global.
    struct TEntry
    {
        std::string name;
        std::string file;

        bool operator== (const TEntry&) const = default;
    };

    // Reads one header's text.
    void AddHeader (const std::string& file, const std::string& text);

    // Every entry of the headers read: globals in the order read, a table's
    // members in the order its struct declares them.
    std::vector<TEntry> GetEntries() const;

private:
    // What one declaration declares: names of one type. A std::function or
    // a function pointer is FUNCTION_TYPE; otherwise the type's last name
    // (an alias or a struct resolved once every header is read), empty
    // when it can be neither.
    struct TDeclaration
    {
        std::string type;
        std::vector<std::string> names;
    };

    // An extern global as declared, resolved by GetEntries.
    struct TExternGlobal
    {
        TDeclaration declaration;
        std::string file;
    };

    static constexpr const char* FUNCTION_TYPE = "<function>";

    // Reads the statements from begin to end: namespace bodies are entered,
    // struct bodies read as tables, other bodies skipped. structName is
    // empty at namespace scope.
    void ReadScope (const std::vector<std::string>& tokens, std::size_t begin, std::size_t end,
                    const std::string& structName, const std::string& file);

    // Takes one statement (its braces replaced by one "{}" token) of a
    // struct body or of namespace scope.
    void ReadStatement (std::vector<std::string> statement, const std::string& structName, const std::string& file);

    // Reads the type and the declared names of a declaration; no names for
    // a function, a constant or anything else that is no variable.
    static TDeclaration ReadDeclaration (const std::vector<std::string>& statement);

    // The function pointer's names in a declaration like `R (*name) (args)`.
    static std::vector<std::string> FunctionPointerNames (const std::vector<std::string>& statement);

    // The link members of a struct with its alias and nested-table members
    // resolved, each prefixed with prefix; depth stops a struct that holds
    // itself.
    void AddTableMembers (const std::string& structName, const std::string& prefix, const std::string& file,
                          std::vector<TEntry>& entries, int depth) const;

    // True when a type name is a std::function or function-pointer alias.
    bool IsFunctionType (const std::string& type) const;

    std::map<std::string, std::vector<TDeclaration>> m_structMembers;
    std::set<std::string> m_functionAliases;
    std::vector<TExternGlobal> m_externs;
};
