/*
 * Keeps the 96-byte record as raw bytes and copies between records by byte range: first bytes 0 to
 * 11 and 16 to 43, then the ranges listed for the source's kind, read as an int32 at byte 4. Bytes
 * outside these ranges, such as 12 to 15 and 44 to 47, keep the target's own values.
 */
#include "iqfiles/CKModFileInfo.h"

#include <cstring>
#include <span>
#include <utility>

namespace {

using Range = std::pair<size_t, size_t>; // [first, last)

// The byte ranges of each kind's own members from offset 48 on.
std::span<const Range> KindRanges(int32_t kind)
{
    static constexpr Range kind4[] = { { 48, 49 }, { 52, 56 } };
    static constexpr Range kind5[] = { { 48, 74 }, { 76, 96 } };
    static constexpr Range kind7[] = { { 48, 80 } };
    static constexpr Range kind8[] = { { 48, 73 }, { 76, 88 } };
    static constexpr Range kind9[] = { { 48, 60 } };
    static constexpr Range kind10[] = { { 48, 68 } };
    switch (kind) {
    case 4: return kind4;
    case 5: return kind5;
    case 7: return kind7;
    case 8: return kind8;
    case 9: return kind9;
    case 10: return kind10;
    // Any other kind, such as 6 or anything above 10, copies nothing beyond the common ranges.
    default: return {};
    }
}

} // namespace

void CKModFileInfo::Reset()
{
    bytes.fill(0);
    bytes[0] = 1;
}

int32_t CKModFileInfo::GetKind() const
{
    int32_t kind;
    std::memcpy(&kind, bytes.data() + 4, sizeof kind);
    return kind;
}

void CKModFileInfo::SetBytes(const uint8_t* source)
{
    std::memcpy(bytes.data(), source, size);
}

void CKModFileInfo::Copy(const CKModFileInfo* from)
{
    // Returning on self-copy also keeps memcpy from being handed overlapping source and target.
    if (from == nullptr || from == this)
        return;
    const auto copyRange = [&](Range r) {
        std::memcpy(bytes.data() + r.first, from->bytes.data() + r.first, r.second - r.first);
    };
    copyRange({ 0, 12 });
    copyRange({ 16, 44 });
    for (const Range& r : KindRanges(from->GetKind()))
        copyRange(r);
}
