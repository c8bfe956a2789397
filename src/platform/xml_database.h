#pragma once
// The one shape of every XML database loader: the whole file is read through the virtual file
// system, parsed by expat in a single call, and handed element by element to the database's own
// start and end handlers. Element and attribute names compare without regard to case.
//
// Numbers from a file are outside input: a database reads each numeric field through its
// handler's checked reads (`readInt`, `readFloat`), which stop the load with a message naming the
// file, the line, the element and the field and giving the allowed range.

#include <cstddef>
#include <string>

bool namesEqual(const char* a, const char* b);

// How much of a database a parse holds the bytes to. A fragment (tests, fuzzing) is read as it
// stands, whatever encloses its entries. A whole database, as the game loads it, must also have
// its own root element, every attribute an entry cannot do without, and the entries the game
// needs.
enum class DatabaseScope { Fragment, Whole };

// The text of a number as the checked reads take it: blanks around it allowed, nothing else.
// A whole number is decimal with an optional sign; a decimal number is what strtod reads.
bool parseWholeNumber(const char* text, long long& out);
bool parseDecimalNumber(const char* text, double& out);

class XmlAttributes {
public:
    XmlAttributes(const char* element, const char** pairs) : element_(element ? element : ""), pairs_(pairs) {}
    explicit XmlAttributes(const char** pairs) : XmlAttributes("", pairs) {}
    // The element these attributes belong to.
    const char* element() const { return element_; }
    // The value of the attribute, or null when the element lacks it.
    const char* find(const char* name) const;
    bool has(const char* name) const { return find(name) != nullptr; }
    // Unchecked, as atoi and atof read: only for values that are not numbers of the file's own.
    int getInt(const char* name, int fallback = 0) const;
    std::string getString(const char* name, const char* fallback = "") const;
    // Every attribute in document order, for databases where a later one overrides an earlier.
    template <class Visit>
    void forEach(Visit visit) const {
        for (const char** p = pairs_; p && p[0]; p += 2) visit(p[0], p[1]);
    }

private:
    const char* element_;
    const char** pairs_;
};

class XmlDatabaseHandler {
public:
    virtual ~XmlDatabaseHandler() = default;
    virtual void startElement(const char* name, const XmlAttributes& attributes) = 0;
    virtual void endElement(const char* name) {}

    // Checked numbers. An absent attribute gives `fallback`. A present one must be a whole number
    // (readFloat: a decimal number) from `minimum` to `maximum`, both included; anything else is a
    // fault: the parse stops, the load fails with a message such as
    //   The database game//branchDB.xml, line 12: <tile> framerate is "-5"; it must be a whole number from 0 to 60000
    // and `fallback` is returned.
    int readInt(const XmlAttributes& a, const char* attribute, int minimum, int maximum, int fallback);
    float readFloat(const XmlAttributes& a, const char* attribute, float minimum, float maximum, float fallback);
    // A flag: absent is false, else any whole number, true when it is not 0 (the same faults).
    bool readFlag(const XmlAttributes& a, const char* attribute);
    // The same checks over a text the database took itself (null: missing, which is a fault);
    // `field` names the value in the message, e.g. "<tweak> \"numstairs\" ival".
    int checkInt(const std::string& field, const char* text, int minimum, int maximum, int fallback);
    float checkFloat(const std::string& field, const char* text, float minimum, float maximum, float fallback);
    // 1 for any non-zero whole number, 0 for zero; `fallback` when absent.
    int readFlag(const XmlAttributes& a, const char* attribute, int fallback);
    // Entry "id" of `values` (count entries) set to the checked "amount" (both 0 when absent, in
    // either order). An id outside the array is skipped with a warning, never written past it.
    void readIdAmount(const XmlAttributes& a, int* values, int count, int minimum, int maximum);
    // Every attribute whose name `indexOf` knows (an index into `values`, else -1) sets that entry.
    void readNamedAmounts(const XmlAttributes& a, int* values, int (*indexOf)(const std::string&), int minimum,
                          int maximum);
    // A fault the database found by its own rules; the message is prefixed with the file and line.
    void reportFault(const std::string& message);
    // Read as a whole database whose root element is `root` (see DatabaseScope); a fragment
    // otherwise.
    void setScope(DatabaseScope scope, const char* root);
    bool readingWhole() const { return root_ != nullptr; }
    // In a whole database, a fault when the attribute is missing or empty, such as
    //   <monster> has no "name"; every <monster> needs one
    // True when the entry may be read on (always, in a fragment).
    bool requireAttribute(const XmlAttributes& a, const char* attribute);
    // Something the database skips and goes on without, written to the log with the file and line.
    void warn(const std::string& message) const;
    bool faulted() const { return !fault_.empty(); }
    const std::string& fault() const { return fault_; }

private:
    friend class XmlParseRun;
    std::string fileName_;
    unsigned long line_ = 0;
    std::string fault_;
    const char* root_ = nullptr;
    bool rootSeen_ = false;
};

enum class ParseAnnounce { Quiet, Announce };

// Loads `path` from the virtual file system. False, with a message naming the file on standard
// error and in the log, when the file is missing, unreadable, not well-formed XML, or when the
// handler found a fault in it.
bool loadXmlDatabase(const char* path, XmlDatabaseHandler& handler, ParseAnnounce announce = ParseAnnounce::Announce);
// The same over bytes in memory; `name` only labels the messages.
bool parseXmlDatabase(const char* name, const char* data, size_t size, XmlDatabaseHandler& handler,
                      ParseAnnounce announce = ParseAnnounce::Announce);

// The check, once every database is loaded, of the names one database gives another. A name
// that must resolve and does not is a fault, which ends start-up; one the game is meant to go
// on without is a note. Each is logged as it is found, prefixed with the database that gives it.
class DatabaseNameCheck {
public:
    void fault(const char* database, const std::string& what);
    void note(const char* database, const std::string& what);
    bool passed() const { return faults_ == 0; }
    // The first fault, and how many more the log holds; empty when none.
    std::string summary() const;

private:
    std::string first_;
    int faults_ = 0;
};
