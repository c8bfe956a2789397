// The quest database loader over arbitrary bytes, then its check and the records' texts: it
// must reject or accept, never crash or leak.
#include "things/quest.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (parseQuests("fuzz", reinterpret_cast<const char*>(data), size, DatabaseScope::Whole)) {
        size_t total = 0;
        for (const QuestBlockerDef& def : g_questBlockerDefs) total += def.name.size() + def.text.size();
        for (const QuestItemDef& def : g_questItemDefs) total += def.name.size();
        (void)total;
    }
    freeQuests();
    return 0;
}
