// The tutorial database loader over arbitrary bytes, then every lesson read walked as the menu
// and the step runner use it: it must reject or accept, never crash or leak.
#include "creatures/hero_skills.h"
#include "things/tutorial_db.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseTutorialDB("fuzz", reinterpret_cast<const char*>(data), size, size % 2 ? DatabaseScope::Whole : DatabaseScope::Fragment);
    int skillLevel[kSkillCount] = {};
    size_t total = 0;
    for (const auto& lesson : g_tutorials) {
        if (lesson->skillIds.size() > 7) std::abort();
        for (int id : lesson->skillIds) skillLevel[id] = 1;
        for (const TutorialStep& step : lesson->steps) {
            if (step.trigger < kTutorialNoEvent || step.trigger > kTutorialSetActiveRecipe) std::abort();
            total += step.text.size() + step.value.size();
        }
        total += lesson->name.size() + lesson->roomName.size();
    }
    (void)total;
    freeTutorials();
    return 0;
}
