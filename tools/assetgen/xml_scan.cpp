/*
 * Turns the XML databases and the required-path list into flat lists in memory. For the databases,
 * expat calls the start and end handlers while it parses, and both work on a shared ParseState:
 * one appends elements to the output list, the other only unwinds the nesting. The path list is
 * read line by line, and each kept line passes through the recursive pattern expander.
 */
#include "xml_scan.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gen {

namespace {

// The cast to unsigned char matters because tolower is undefined for negative char values other
// than EOF.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct ParseState {
    std::vector<XmlElement>* out;
    std::string file;
    // Holds indices of the open elements, innermost last; pointers would dangle when the output
    // vector reallocates.
    std::vector<int> stack;
};

void onStart(void* data, const char* name, const char** attrs) {
    ParseState* st = static_cast<ParseState*>(data);
    XmlElement e;
    e.file = st->file;
    e.name = lower(name);
    e.parent = st->stack.empty() ? -1 : st->stack.back();
    // Expat passes names and values alternately, ending with a null pointer, hence the step of
    // two.
    for (int i = 0; attrs[i]; i += 2) e.attrs[lower(attrs[i])] = attrs[i + 1];
    st->out->push_back(std::move(e));
    // Indices count across all files: if earlier files gave 10 elements, the next root gets index
    // 10 and its children get parent 10.
    st->stack.push_back(static_cast<int>(st->out->size()) - 1);
}

void onEnd(void* data, const char*) {
    ParseState* st = static_cast<ParseState*>(data);
    if (!st->stack.empty()) st->stack.pop_back();
}

}  // namespace

std::vector<XmlElement> scanDatabases(const std::string& folder) {
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* ent = readdir(dir)) {
            std::string n = ent->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".xml") == 0) files.push_back(n);
        }
        closedir(dir);
    }
    // readdir promises no order, so sorting keeps element indices repeatable.
    std::sort(files.begin(), files.end());
    std::vector<XmlElement> out;
    for (const std::string& f : files) {
        std::ifstream in(folder + "/" + f, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A new stack per file keeps elements left open by a malformed file from becoming parents
        // in the next.
        ParseState st{&out, f, {}};
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &st);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1);
        XML_ParserFree(parser);
    }
    return out;
}

bool looksLikeDataPath(const std::string& value) {
    static const char* const extensions[] = {".png", ".jpg", ".spr", ".wav", ".ogg", ".pal"};
    for (const char* ext : extensions) {
        size_t n = std::char_traits<char>::length(ext);
        if (value.size() > n && value.compare(value.size() - n, n, ext) == 0) return true;
    }
    return false;
}

std::vector<std::string> requiredDataPaths(const std::string& sourceDir) {
    std::ifstream in(sourceDir + "/tests/data/required_paths.txt");
    std::vector<std::string> paths;
    std::string line;
    while (std::getline(in, line)) {
        // On a blank line the search returns npos, so erase clears the whole line.
        line.erase(0, line.find_first_not_of(" \t"));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        for (const std::string& path : expandPattern(line)) paths.push_back(path);
    }
    return paths;
}

std::vector<std::string> expandPattern(const std::string& pattern) {
    size_t open = pattern.find('{');
    if (open == std::string::npos) return {pattern};
    size_t close = pattern.find('}', open);
    if (close == std::string::npos) return {pattern};
    std::string inside = pattern.substr(open + 1, close - open - 1), head = pattern.substr(0, open), tail = pattern.substr(close + 1);
    std::vector<std::string> choices;
    size_t dots = inside.find("..");
    if (dots != std::string::npos) {
        std::string a = inside.substr(0, dots);
        int from = std::atoi(a.c_str()), to = std::atoi(inside.substr(dots + 2).c_str());
        for (int v = from; v <= to; ++v) {
            std::string s = std::to_string(v);
            // Pads only when the start has a leading zero: "{08..11}" gives 08, 09, 10, 11, while
            // "{8..11}" starts with plain 8.
            if (a.size() > 1 && a[0] == '0' && s.size() < a.size()) s = std::string(a.size() - s.size(), '0') + s;
            choices.push_back(s);
        }
    } else {
        std::stringstream ss(inside);
        std::string item;
        while (std::getline(ss, item, ',')) choices.push_back(item);
    }
    std::vector<std::string> out;
    for (const std::string& c : choices)
        for (const std::string& rest : expandPattern(head + c + tail)) out.push_back(rest);
    return out;
}

}  // namespace gen
