/*
 * Turns an XML document, from a file or from memory, into calls on a handler object.
 * loadXmlDatabase reads the whole file and passes the bytes to parseXmlDatabase, which runs expat
 * over them; the two static callbacks recover the handler from expat's user data. Handlers run
 * during the parse, so they have already seen the elements before an error when false comes back.
 */
#include "shell/xml_database.h"

#include "shell/log.h"
#include "shell/physfs_rwops.h"

#include <expat.h>
#include <physfs.h>
#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The attribute view wraps expat's own array, which is valid only during this callback; a handler
// must copy the text it wants to keep.
void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    static_cast<XmlDatabaseHandler*>(userData)->startElement(name, XmlAttributes(attributes));
}

void XMLCALL onEnd(void* userData, const XML_Char* name) { static_cast<XmlDatabaseHandler*>(userData)->endElement(name); }

}  // namespace

// A null never matches, not even another null.
bool namesEqual(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

const char* XmlAttributes::find(const char* name) const {
    // The array alternates name and value and ends with a null name, hence the step of two. The
    // first match wins, so of "Name" and "name" on one element the earlier is returned.
    for (const char** p = pairs_; p && p[0]; p += 2) {
        if (namesEqual(p[0], name)) {
            return p[1];
        }
    }
    return nullptr;
}

int XmlAttributes::getInt(const char* name, int fallback) const {
    const char* value = find(name);
    // The fallback covers only a missing attribute; text that is present but not a number converts
    // to 0.
    return value ? std::atoi(value) : fallback;
}

float XmlAttributes::getFloat(const char* name, float fallback) const {
    const char* value = find(name);
    return value ? static_cast<float>(std::atof(value)) : fallback;
}

std::string XmlAttributes::getString(const char* name, const char* fallback) const {
    const char* value = find(name);
    return value ? value : fallback;
}

bool parseXmlDatabase(const char* name, const char* data, size_t size, XmlDatabaseHandler& handler,
                      ParseAnnounce announce) {
    // XML_Parse takes its length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<size_t>(INT_MAX)) {
        logLine(std::string("The database ") + name + " is too large");
        return false;
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        logLine(std::string("Could not create an XML parser for ") + name);
        return false;
    }
    XML_SetUserData(parser, &handler);
    XML_SetElementHandler(parser, onStart, onEnd);
    if (announce == ParseAnnounce::Announce) std::printf("just before XML_Parse\n");
    // The final 1 marks this as the last piece of input, so expat also reports elements left
    // unclosed at the end.
    bool ok = XML_Parse(parser, data, static_cast<int>(size), 1) != XML_STATUS_ERROR;
    if (announce == ParseAnnounce::Announce) std::printf("just after XML_Parse\n");
    // The position and error code live in the parser, so the message is built before it is freed.
    if (!ok) {
        char where[64];
        std::snprintf(where, sizeof where, ":%lu:%lu: ", static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                      static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)));
        logLine(std::string("The database ") + name + " is malformed" + where + XML_ErrorString(XML_GetErrorCode(parser)));
    }
    XML_ParserFree(parser);
    return ok;
}

bool loadXmlDatabase(const char* path, XmlDatabaseHandler& handler, ParseAnnounce announce) {
    PHYSFS_File* file = PHYSFS_openRead(path);
    if (!file) {
        logLine(std::string("Could not open the database ") + path + ": " + physfsLastError());
        return false;
    }
    PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // PhysFS reports a length it cannot determine as -1.
    if (length < 0 || length > INT_MAX) {
        PHYSFS_close(file);
        logLine(std::string("Could not read the database ") + path);
        return false;
    }
    std::vector<char> bytes(static_cast<size_t>(length));
    // An empty file skips the read and still goes to the parser, which rejects it for having no
    // root element.
    PHYSFS_sint64 got = length > 0 ? PHYSFS_readBytes(file, bytes.data(), static_cast<PHYSFS_uint64>(length)) : 0;
    PHYSFS_close(file);
    if (got != length) {
        logLine(std::string("Could not read the database ") + path + ": " + physfsLastError());
        return false;
    }
    return parseXmlDatabase(path, bytes.data(), bytes.size(), handler, announce);
}
