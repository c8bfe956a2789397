/*
 * Runs a table of bad inputs through a parser and checks that each is refused with the right
 * message.
 */
#include "support/malformed_input.h"

#include <gtest/gtest.h>

namespace testsupport {

void expectEachRefused(const std::vector<MalformedCase>& cases, const std::string& label,
                       const std::function<bool(const std::string&)>& parse, const std::function<void()>& reset) {
    for (const MalformedCase& c : cases) {
        // Captured anew for each case, so a message from one cannot satisfy the next.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(c.input)) << c.input;
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find(label), std::string::npos) << c.input << "\n" << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.input << "\n" << error;
        reset();
    }
}

}  // namespace testsupport
