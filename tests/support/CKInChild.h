#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs body in a forked child process (another run of the program, or work
// that may exhaust a limit set there) and returns what body returned: empty
// when the child ended before body did, nothing when the child could not
// run, threw or did not exit cleanly.
std::optional<std::string> CKInChild(const std::function<std::string()>& body);
