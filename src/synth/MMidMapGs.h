#pragma once

#include <cstdint>

class MMidModuleGs;

// One GS rhythm map of a port: the drum set (program), its bank select
// bytes and tone map-0 number, shared by every part that plays the map.
// The parts that play it write the bank bytes directly.
class MMidMapGs
{
public:
    MMidMapGs (int port, int mapIndex, MMidModuleGs* module);
    virtual ~MMidMapGs();

    MMidMapGs (const MMidMapGs&) = delete;
    MMidMapGs& operator= (const MMidMapGs&) = delete;

    virtual void Reset();
    virtual void SetProgram (int program);

    int GetPort() const { return m_port; }
    int GetMapIndex() const { return m_mapIndex; }
    MMidModuleGs* GetModule() const { return m_module; }
    int GetProgram() const { return m_program; }
    int GetBankSelectMsb() const { return m_bankSelectMsb; }
    int GetBankSelectLsb() const { return m_bankSelectLsb; }
    int GetToneMap0() const { return m_toneMap0; }
    void SetBankSelectMsb (int value) { m_bankSelectMsb = static_cast<std::uint8_t> (value); }
    void SetBankSelectLsb (int value) { m_bankSelectLsb = static_cast<std::uint8_t> (value); }
    void SetToneMap0 (int value) { m_toneMap0 = static_cast<std::uint8_t> (value); }

private:
    std::int32_t m_port;
    std::int32_t m_mapIndex;              // 0 or 1
    MMidModuleGs* m_module;
    std::uint8_t m_program = 0;
    std::uint8_t m_bankSelectMsb = 0;
    std::uint8_t m_bankSelectLsb = 0;
    std::uint8_t m_toneMap0 = 2;
};
