#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/CKError.h"
#include "core/CKUtf8.h"

// Little-endian byte builders and small helpers for the file-format tests.
namespace iqtest {

template <class T> std::string Bytes(T value)
{
    std::string out(sizeof(T), '\0');
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}

inline std::string Int16Pairs(std::initializer_list<int16_t> values)
{
    std::string out;
    for (int16_t v : values)
        out += Bytes(v);
    return out;
}

inline std::wstring Wide(const std::string& utf8)
{
    return CKUtf8::Decode(utf8);
}

// The message of the CKError that call throws; "" when it throws none.
template <class Call> std::string ErrorOf(Call call)
{
    try {
        call();
    } catch (CKError& e) {
        return e.GetMessageUTF8();
    }
    return "";
}

} // namespace iqtest
