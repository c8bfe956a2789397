#pragma once
// Reads the game's databases (data/game/*.xml) for the assets they name: every element with its
// attributes, in file order, with its enclosing elements, so a module can tell what a path is
// for (a monster's attack sprite, an item's icon, a sound's file).

#include <map>
#include <string>
#include <vector>

namespace gen {

struct XmlElement {
    std::string file;   // file name without folder, e.g. "monDB.xml"
    std::string name;   // element name, lower case
    std::map<std::string, std::string> attrs;  // attribute names in lower case
    int parent = -1;    // index of the enclosing element in the same list, -1 at the root
    std::string attr(const std::string& key) const {
        auto it = attrs.find(key);
        return it == attrs.end() ? std::string() : it->second;
    }
};

// Every element of every database in `folder` (files in name order). Unreadable or malformed
// files contribute what was parsed before the error.
std::vector<XmlElement> scanDatabases(const std::string& folder);

// True when the value names a data file: a known extension or a known data folder.
bool looksLikeDataPath(const std::string& value);

}  // namespace gen
