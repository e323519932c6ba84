#pragma once

#include <string>

// The calling thread's name as the system shows it (/proc/self/task/*/comm,
// debuggers, top): the system keeps at most 15 characters, so a longer name
// is cut there.
class CKThreadName
{
public:
    static constexpr size_t kMaxLength = 15;
    static void SetOwn(const std::string& name);
};
