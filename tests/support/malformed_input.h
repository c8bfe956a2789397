#pragma once
// The malformed-input table every database loader gets: each case must be refused, with a
// message on standard error naming the data and saying what is wrong.

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct MalformedCase {
    std::string input;
    // A piece of the message the case must give.
    std::string message;
};

// Parses each case with `parse` (which labels its messages `label`), expects it refused with both
// the label and the case's message on standard error, and calls `reset` after each.
void expectEachRefused(const std::vector<MalformedCase>& cases, const std::string& label,
                       const std::function<bool(const std::string&)>& parse, const std::function<void()>& reset);

}  // namespace testsupport
