// The speech database loader over arbitrary bytes, then its check and the first profile's lines:
// it must reject or accept, never crash or leak.
#include "creatures/speech_db.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseSpeech("fuzz", reinterpret_cast<const char*>(data), size);
    if (checkSpeechProfiles("fuzz")) {
        SpeechProfile* profile = firstSpeechProfile();
        size_t total = 0;
        for (const auto* lines : {&profile->insultLines, &profile->injuredLines, &profile->deadLines})
            for (const std::string& line : *lines) total += line.size();
        (void)total;
    }
    freeSpeech();
    return 0;
}
