#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 96-byte record that an ".iqbin" file of version 2 carries at the start
// of its header extra. Its members are kept as the file's own little-endian
// bytes; only their places matter here.
class CKModFileInfo
{
public:
    static constexpr size_t size = 96;

    CKModFileInfo() { Reset(); }

    // First int32 1, every other byte 0.
    void Reset();
    // Copies the common values and then the members of from's kind; the other
    // bytes keep their values. null: nothing happens.
    void Copy(const CKModFileInfo* from);

    int32_t GetKind() const;
    const uint8_t* Bytes() const { return bytes.data(); }
    void SetBytes(const uint8_t* source);

private:
    std::array<uint8_t, size> bytes;
};
