#pragma once
// The one shape of every XML database loader: the whole file is read through the virtual file
// system, parsed by expat in a single call, and handed element by element to the database's own
// start and end handlers. Element and attribute names compare without regard to case; values
// convert as atoi and atof do.

#include <cstddef>
#include <string>

bool namesEqual(const char* a, const char* b);

class XmlAttributes {
public:
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
    // The value of the attribute, or null when the element lacks it.
    const char* find(const char* name) const;
    bool has(const char* name) const { return find(name) != nullptr; }
    int getInt(const char* name, int fallback = 0) const;
    float getFloat(const char* name, float fallback = 0.0f) const;
    std::string getString(const char* name, const char* fallback = "") const;
    // Every attribute in document order, for databases where a later one overrides an earlier.
    template <class Visit>
    void forEach(Visit visit) const {
        for (const char** p = pairs_; p && p[0]; p += 2) visit(p[0], p[1]);
    }

private:
    const char** pairs_;
};

class XmlDatabaseHandler {
public:
    virtual ~XmlDatabaseHandler() = default;
    virtual void startElement(const char* name, const XmlAttributes& attributes) = 0;
    virtual void endElement(const char* name) {}
};

enum class ParseAnnounce { Quiet, Announce };

// Loads `path` from the virtual file system. False, with a message naming the file on standard
// error and in the log, when the file is missing, unreadable or not well-formed XML.
bool loadXmlDatabase(const char* path, XmlDatabaseHandler& handler, ParseAnnounce announce = ParseAnnounce::Announce);
// The same over bytes in memory; `name` only labels the messages.
bool parseXmlDatabase(const char* name, const char* data, size_t size, XmlDatabaseHandler& handler,
                      ParseAnnounce announce = ParseAnnounce::Announce);
