// The shared loader shape over arbitrary bytes: it must reject, never crash.
#include "platform/xml_database.h"

#include <cstdint>

namespace {
struct CountingHandler : XmlDatabaseHandler {
    void startElement(const char* name, const XmlAttributes& attributes) override {
        count += attributes.getInt("n") + static_cast<int>(attributes.getString("name").size());
    }
    int count = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CountingHandler handler;
    parseXmlDatabase("fuzz", reinterpret_cast<const char*>(data), size, handler, ParseAnnounce::Quiet);
    return 0;
}
