#pragma once
// Reads what names the game's assets. The databases (data/game/*.xml): every element with its
// attributes, in file order, with its enclosing elements, so a module can tell what a path is
// for (a monster's attack sprite, an item's icon, a sound's file). And the list of names the
// code builds at run time (tests/data/required_paths.txt), which the tests check too.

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

// Every name of tests/data/required_paths.txt below `sourceDir`, patterns expanded, in list
// order; blank lines and lines starting with '#' are skipped. Empty when the list is missing.
std::vector<std::string> requiredDataPaths(const std::string& sourceDir);
// The names a list pattern stands for: "{a,b}" chooses, "{1..3}" counts and "{0001..0003}"
// counts keeping the width; several braces multiply.
std::vector<std::string> expandPattern(const std::string& pattern);

}  // namespace gen
