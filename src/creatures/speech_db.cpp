/*
 * Reads the speech XML into g_speechProfiles and checks the result. The handler builds one profile
 * at a time in current_, fills its lists as speech elements arrive and appends it at its closing
 * tag. One table of line types drives both the filling and the check, so a type added there is at
 * once accepted and required of the first profile.
 */
#include "creatures/speech_db.h"

#include "platform/log.h"
#include "platform/xml_database.h"

std::vector<std::unique_ptr<SpeechProfile>> g_speechProfiles;

namespace {


// The line types by their word in the file (compared exactly) and the list each fills.
struct LineType {
    const char* word;
    std::vector<std::string> SpeechProfile::*lines;
};
const LineType kLineTypes[] = {
    {"insult", &SpeechProfile::insultLines},
    {"injured", &SpeechProfile::injuredLines},
    {"dead", &SpeechProfile::deadLines},
};

class SpeechHandler : public XmlDatabaseHandler {
public:
    explicit SpeechHandler(DatabaseScope scope) { setScope(scope, "speech"); }
    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "profile")) {
            // A profile still open is abandoned.
            current_ = std::make_unique<SpeechProfile>();
            current_->name = a.getString("name");
        } else if (namesEqual(name, "speech") && current_) {
            // A type that matches no row of the table drops the line without a message.
            std::string type = a.getString("type");
            for (const LineType& t : kLineTypes) {
                if (type == t.word) ((*current_).*t.lines).push_back(a.getString("text"));
            }
        }
    }

    void endElement(const char* name) override {
        // The move leaves current_ null, so a speech element between two profiles is skipped
        // instead of landing in the profile before it.
        if (namesEqual(name, "profile") && current_) g_speechProfiles.push_back(std::move(current_));
    }

private:
    std::unique_ptr<SpeechProfile> current_;
};

}  // namespace

bool parseSpeech(const char* name, const char* data, size_t size, DatabaseScope scope) {
    SpeechHandler handler(scope);
    const bool ok = parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    // A failed parse returns before the check, but profiles closed before the failure stay in the
    // list.
    return ok && (scope == DatabaseScope::Fragment || checkSpeechProfiles(name));
}

bool checkSpeechProfiles(const char* name) {
    if (g_speechProfiles.empty()) {
        logLine(std::string("The database ") + name + " has no <profile>; the monsters need one");
        return false;
    }
    for (const LineType& t : kLineTypes) {
        if (((*g_speechProfiles.front()).*t.lines).empty()) {
            logLine(std::string("The database ") + name + ": its first profile has no <speech> of type \"" + t.word +
                    "\"");
            return false;
        }
    }
    return true;
}

bool loadSpeech() {
    SpeechHandler handler(DatabaseScope::Whole);
    return loadXmlDatabase(kSpeechPath, handler) && checkSpeechProfiles(kSpeechPath);
}

// The pointer stays good while more profiles are appended, since the vector moves only the owning
// pointers; freeSpeech ends it.
SpeechProfile* firstSpeechProfile() { return g_speechProfiles.empty() ? nullptr : g_speechProfiles.front().get(); }

void freeSpeech() { g_speechProfiles.clear(); }
