/*
 * Reads an XML database into memory, feeds it to expat in one call and turns expat's callbacks
 * into calls on an XmlDatabaseHandler. The handler carries the state of the parse: the file name,
 * the current line and the first fault. Its checked reads turn attribute text into numbers and
 * record a fault on bad input; after each callback the glue class looks for a fault and stops
 * expat. The parse function then logs either that fault or expat's own error and returns false.
 * DatabaseNameCheck is separate and gathers faults across databases.
 */
#include "platform/xml_database.h"

#include "platform/log.h"
#include "platform/physfs_rwops.h"

#include <expat.h>
#include <physfs.h>
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only blanks from `p` to the end.
bool onlyBlanksFrom(const char* p) {
    while (isBlank(*p)) ++p;
    return *p == '\0';
}

// %g keeps six significant digits, so 60000 prints in full while INT_MAX prints as 2.14748e+09.
// The text is for messages only; range checks use the numbers themselves.
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string rangeText(const char* kind, double minimum, double maximum) {
    return std::string("it must be ") + kind + " from " + formatNumber(minimum) + " to " + formatNumber(maximum);
}

std::string attributeField(const XmlAttributes& a, const char* attribute) {
    return std::string("<") + a.element() + "> " + attribute;
}

}  // namespace

// One parse: expat calls back with the parser as its first argument, so the handler learns the
// line of every element and the first fault stops the parse.
class XmlParseRun {
public:
    // Clears what an earlier parse left, so one handler can read several files; an old fault would
    // stop the new parse at its first element. root_ stays, since setScope is called before the
    // parse.
    static void begin(const char* name, XmlDatabaseHandler& handler) {
        handler.fileName_ = name;
        handler.line_ = 0;
        handler.fault_.clear();
        handler.rootSeen_ = false;
    }

    static void XMLCALL onStart(void* parserArg, const XML_Char* name, const XML_Char** attributes) {
        XML_Parser parser = static_cast<XML_Parser>(parserArg);
        XmlDatabaseHandler& handler = *static_cast<XmlDatabaseHandler*>(XML_GetUserData(parser));
        // Set before the handler runs, so that a fault or warning raised in startElement names
        // this element's line.
        handler.line_ = XML_GetCurrentLineNumber(parser);
        if (!handler.rootSeen_) {
            handler.rootSeen_ = true;
            // Another document read as this database would leave it empty without a word.
            if (handler.root_ && !namesEqual(name, handler.root_)) {
                handler.reportFault(std::string("the root element is <") + name + ">; it must be <" + handler.root_ + ">");
            }
        }
        // The root element is passed on like the others. The attributes point into expat's memory,
        // so a handler must copy any text it keeps beyond this call.
        if (!handler.faulted()) handler.startElement(name, XmlAttributes(name, attributes));
        // XML_FALSE makes the stop final, and XML_Parse then returns an error. Expat may still
        // deliver the end of an empty element such as <a/>, so endElement can run once after a
        // fault.
        if (handler.faulted()) XML_StopParser(parser, XML_FALSE);
    }

    static void XMLCALL onEnd(void* parserArg, const XML_Char* name) {
        XML_Parser parser = static_cast<XML_Parser>(parserArg);
        XmlDatabaseHandler& handler = *static_cast<XmlDatabaseHandler*>(XML_GetUserData(parser));
        handler.line_ = XML_GetCurrentLineNumber(parser);
        handler.endElement(name);
        if (handler.faulted()) XML_StopParser(parser, XML_FALSE);
    }
};

bool namesEqual(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// Leaves `out` untouched on failure. " +12 " gives 12; "0x10" fails because strtoll stops at the
// x, and "+ 5" fails the digit test after the sign.
bool parseWholeNumber(const char* text, long long& out) {
    if (!text) return false;
    while (isBlank(*text)) ++text;
    // strtoll would also take a base prefix or skip further blanks; only digits are numbers here.
    const char* digits = (*text == '+' || *text == '-') ? text + 1 : text;
    if (*digits < '0' || *digits > '9') return false;
    // strtoll sets errno only on failure, so a stale ERANGE would reject a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno == ERANGE || !onlyBlanksFrom(end)) return false;
    out = value;
    return true;
}

// Accepts the forms strtod does, so "1e3" gives 1000. "inf" and "nan" parse but fail the finite
// test, and "1e999" fails with ERANGE; `out` then keeps its value.
bool parseDecimalNumber(const char* text, double& out) {
    if (!text) return false;
    while (isBlank(*text)) ++text;
    if (*text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !onlyBlanksFrom(end) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The array alternates name and value and ends with a null name, hence the step of two. XML
// forbids exact duplicates, but names differing only in case can both occur; the first one wins.
const char* XmlAttributes::find(const char* name) const {
    for (const char** p = pairs_; p && p[0]; p += 2) {
        if (namesEqual(p[0], name)) {
            return p[1];
        }
    }
    return nullptr;
}

// The fallback covers only an absent attribute: text that is not a number gives 0.
int XmlAttributes::getInt(const char* name, int fallback) const {
    const char* value = find(name);
    return value ? std::atoi(value) : fallback;
}

std::string XmlAttributes::getString(const char* name, const char* fallback) const {
    const char* value = find(name);
    return value ? value : fallback;
}

// Absence is settled here, because checkInt treats null text as a missing value and faults.
int XmlDatabaseHandler::readInt(const XmlAttributes& a, const char* attribute, int minimum, int maximum, int fallback) {
    const char* text = a.find(attribute);
    return text ? checkInt(attributeField(a, attribute), text, minimum, maximum, fallback) : fallback;
}

float XmlDatabaseHandler::readFloat(const XmlAttributes& a, const char* attribute, float minimum, float maximum,
                                    float fallback) {
    const char* text = a.find(attribute);
    return text ? checkFloat(attributeField(a, attribute), text, minimum, maximum, fallback) : fallback;
}

bool XmlDatabaseHandler::readFlag(const XmlAttributes& a, const char* attribute) {
    return readInt(a, attribute, INT_MIN, INT_MAX, 0) != 0;
}

// The range is compared in long long before the cast, so 5000000000 is reported as out of range
// instead of being cut down to some other int.
int XmlDatabaseHandler::checkInt(const std::string& field, const char* text, int minimum, int maximum, int fallback) {
    long long value = 0;
    if (text && parseWholeNumber(text, value) && value >= minimum && value <= maximum) {
        return static_cast<int>(value);
    }
    const std::string found = text ? " is \"" + std::string(text) + "\"" : " is missing";
    reportFault(field + found + "; " + rangeText("a whole number", minimum, maximum));
    return fallback;
}

float XmlDatabaseHandler::checkFloat(const std::string& field, const char* text, float minimum, float maximum,
                                     float fallback) {
    double value = 0.0;
    if (text && parseDecimalNumber(text, value) && value >= minimum && value <= maximum) {
        return static_cast<float>(value);
    }
    const std::string found = text ? " is \"" + std::string(text) + "\"" : " is missing";
    reportFault(field + found + "; " + rangeText("a number", minimum, maximum));
    return fallback;
}

// The fallback goes through the same test, so a fallback of 5 also comes back as 1.
int XmlDatabaseHandler::readFlag(const XmlAttributes& a, const char* attribute, int fallback) {
    return readInt(a, attribute, INT_MIN, INT_MAX, fallback) != 0 ? 1 : 0;
}

// The id is parsed apart from readInt because a bad id has two outcomes: text that is no whole
// number is a fault, while a number outside the array is only a warning. With count 5, id 5 is
// skipped as "not from 0 to 4".
void XmlDatabaseHandler::readIdAmount(const XmlAttributes& a, int* values, int count, int minimum, int maximum) {
    long long id = 0;
    const char* idText = a.find("id");
    if (idText && !parseWholeNumber(idText, id)) {
        reportFault(attributeField(a, "id") + " is \"" + idText + "\"; it must be a whole number");
        return;
    }
    const int amount = readInt(a, "amount", minimum, maximum, 0);
    // A bad amount returns 0 as its fallback; stopping here keeps that 0 out of the array.
    if (faulted()) return;
    if (id < 0 || id >= count) {
        warn(attributeField(a, "id") + " " + std::to_string(id) + " is not from 0 to " + std::to_string(count - 1));
        return;
    }
    values[id] = amount;
}

// Names that indexOf does not know are ignored without a warning. When two attributes map to one
// index the later wins, and a bad value leaves the entry as it was, since the entry is its own
// fallback.
void XmlDatabaseHandler::readNamedAmounts(const XmlAttributes& a, int* values, int (*indexOf)(const std::string&),
                                          int minimum, int maximum) {
    a.forEach([&](const char* name, const char* text) {
        const int index = indexOf(name);
        if (index >= 0) values[index] = checkInt(attributeField(a, name), text, minimum, maximum, values[index]);
    });
}

void XmlDatabaseHandler::warn(const std::string& message) const {
    std::string line = "The database " + fileName_;
    if (line_ > 0) line += ", line " + std::to_string(line_);
    logLine(line + ": " + message + " (skipped)");
}

void XmlDatabaseHandler::reportFault(const std::string& message) {
    // The first fault is the one reported; the parse stops at it.
    if (faulted()) return;
    fault_ = "The database " + fileName_;
    if (line_ > 0) fault_ += ", line " + std::to_string(line_);
    fault_ += ": " + message;
}

// Only the pointer is kept, so the root name must outlive the parses that use it. A null root
// reads as a fragment even when the scope is Whole.
void XmlDatabaseHandler::setScope(DatabaseScope scope, const char* root) {
    root_ = scope == DatabaseScope::Whole ? root : nullptr;
}

bool XmlDatabaseHandler::requireAttribute(const XmlAttributes& a, const char* attribute) {
    if (!readingWhole()) return true;
    const char* value = a.find(attribute);
    if (value && *value) return true;
    reportFault(std::string("<") + a.element() + "> has no \"" + attribute + "\"; every <" + a.element() + "> needs one");
    return false;
}

void DatabaseNameCheck::fault(const char* database, const std::string& what) {
    const std::string message = std::string("The database ") + database + ": " + what;
    logLine(message);
    if (faults_++ == 0) first_ = message;
}

void DatabaseNameCheck::note(const char* database, const std::string& what) {
    logLine(std::string("The database ") + database + ": " + what + " (the game goes on without it)");
}

// With three faults this gives the first message and "(and 2 more in the log)"; with none, first_
// is still empty.
std::string DatabaseNameCheck::summary() const {
    if (faults_ <= 1) return first_;
    return first_ + "\n(and " + std::to_string(faults_ - 1) + " more in the log)";
}

bool parseXmlDatabase(const char* name, const char* data, size_t size, XmlDatabaseHandler& handler,
                      ParseAnnounce announce) {
    XmlParseRun::begin(name, handler);
    // XML_Parse takes its length as an int.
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
    // From here the callbacks receive the parser instead of the handler; they need it for the line
    // number and to stop the parse, and fetch the handler through XML_GetUserData.
    XML_UseParserAsHandlerArg(parser);
    XML_SetElementHandler(parser, XmlParseRun::onStart, XmlParseRun::onEnd);
    if (announce == ParseAnnounce::Announce) std::printf("just before XML_Parse\n");
    // The last argument marks this as the final piece, so an element left open at the end is an
    // error.
    bool ok = XML_Parse(parser, data, static_cast<int>(size), 1) != XML_STATUS_ERROR;
    if (announce == ParseAnnounce::Announce) std::printf("just after XML_Parse\n");
    // Tested before expat's own error: a stop requested by the handler also makes XML_Parse fail,
    // and expat would report merely that parsing was aborted.
    if (handler.faulted()) {
        logLine(handler.fault());
        ok = false;
    } else if (!ok) {
        char where[64];
        std::snprintf(where, sizeof where, ":%lu:%lu: ", static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                      static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)));
        logLine(std::string("The database ") + name + " is malformed" + where + XML_ErrorString(XML_GetErrorCode(parser)));
    }
    XML_ParserFree(parser);
    return ok;
}

bool loadXmlDatabase(const char* path, XmlDatabaseHandler& handler, ParseAnnounce announce) {
    PHYSFS_File* file = openVirtualFile(path);
    if (!file) {
        logLine(std::string("Could not open the database ") + path + ": " + physfsLastError());
        return false;
    }
    PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // PhysFS gives a negative length when it cannot tell the size; the upper limit is the one the
    // parser's int length sets.
    if (length < 0 || length > INT_MAX) {
        PHYSFS_close(file);
        logLine(std::string("Could not read the database ") + path);
        return false;
    }
    std::vector<char> bytes(static_cast<size_t>(length));
    // An empty file skips the read but still goes to the parser, which rejects it for having no
    // root element.
    PHYSFS_sint64 got = length > 0 ? PHYSFS_readBytes(file, bytes.data(), static_cast<PHYSFS_uint64>(length)) : 0;
    PHYSFS_close(file);
    if (got != length) {
        logLine(std::string("Could not read the database ") + path + ": " + physfsLastError());
        return false;
    }
    return parseXmlDatabase(path, bytes.data(), bytes.size(), handler, announce);
}
