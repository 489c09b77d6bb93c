#pragma once

#include <cstdint>

// The base of the GS chorus and reverb parameter blocks: the default and
// current macro and whether a parameter was set since the last macro. The
// blocks only store what the GS messages send; the effects do not read them.
class MMidEftGs
{
public:
    explicit MMidEftGs (int defaultMacro);
    virtual ~MMidEftGs();

    // Records the macro number and clears the modified flag.
    virtual void SetMacro (int n);

    int GetDefaultMacro() const { return m_defaultMacro; }
    int GetMacro() const { return m_macro; }
    bool IsModified() const { return m_modified != 0; }

protected:
    // Stores a parameter; a changed value sets the modified flag.
    void StoreParameter (std::uint8_t& parameter, int value);

private:
    std::uint8_t m_defaultMacro;
    std::uint8_t m_macro;
    std::int32_t m_modified = 0;
};
