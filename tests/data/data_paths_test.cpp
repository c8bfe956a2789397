// Every data file the game can ask for must exist in the built data folder under exactly the name
// it is asked for: the names come from the code's string constants, from the databases in
// data/game, and from required_paths.txt (names the code builds from parts at run time).
// Linux file names are case-sensitive, so "Foo.png" does not stand in for "foo.png".

#include "support/test_support.h"
#include "xml_scan.h"

#include <gtest/gtest.h>

#include <expat.h>

#include <dirent.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kDataFolders[] = {"ui/", "sprites/", "dungeon/", "items/", "skills/", "tunes/", "sfx/", "tilesets/", "fonts/"};
const char* const kDataExtensions[] = {".png", ".jpg", ".spr", ".ogg", ".wav", ".pal", ".ttf"};

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool hasDataExtension(const std::string& s) {
    for (const char* ext : kDataExtensions)
        if (endsWith(s, ext)) return true;
    return false;
}

bool inDataFolder(const std::string& s) {
    for (const char* folder : kDataFolders)
        if (startsWith(s, folder)) return true;
    return false;
}

const std::set<std::string>& dataFiles() {
    static std::set<std::string> files = [] {
        std::vector<std::string> f = testsupport::filesBelow(testsupport::builtDataFolder());
        return std::set<std::string>(f.begin(), f.end());
    }();
    return files;
}

// A name with printf conversions ("ui/numeral_%i.spr") stands for every name that fills them in;
// at least one such file must exist.
bool existsAsPattern(const std::string& name) {
    std::string re;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%') {
            size_t j = i + 1;
            while (j < name.size() && (std::isdigit(static_cast<unsigned char>(name[j])) || name[j] == '.')) ++j;
            if (j < name.size() && (name[j] == 'd' || name[j] == 'i' || name[j] == 'u')) re += "-?[0-9]+";
            else if (j < name.size() && name[j] == 's') re += ".*";
            else re += "%";
            i = j;
        } else if (std::string(".[]()*+?^$|\\{}").find(c) != std::string::npos) {
            re += '\\';
            re += c;
        } else {
            re += c;
        }
    }
    std::regex pattern(re);
    for (const std::string& f : dataFiles())
        if (std::regex_match(f, pattern)) return true;
    return false;
}

// Whether the data folder answers the name: a file of that name; a printf pattern with at least
// one match; or, for a name without an extension, the base of a button ("0.png" appended) or of a
// numbered picture series ("0000.png" or "0001.png" appended).
bool present(const std::string& name) {
    const std::set<std::string>& files = dataFiles();
    if (name.find('%') != std::string::npos) return existsAsPattern(name);
    if (files.count(name)) return true;
    if (!hasDataExtension(name))
        for (const char* tail : {"0.png", "0000.png", "0001.png"})
            if (files.count(name + tail)) return true;
    return false;
}

// ---- names in the code

// The string literals of a source file (adjacent literals are not joined: data names are written
// whole).
std::vector<std::string> literals(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'') {
            i = text.find('\'', i + (text[i + 1] == '\\' ? 3 : 2));
            if (i == std::string::npos) break;
        } else if (c == '"') {
            std::string lit;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) lit += text[++i];
                else lit += text[i];
            }
            out.push_back(lit);
        }
    }
    return out;
}

bool namesDataFile(const std::string& lit) {
    if (lit.empty() || lit.back() == '/' || lit.find('\n') != std::string::npos) return false;
    return inDataFolder(lit) && (hasDataExtension(lit) || lit.find('.') == std::string::npos);
}

// ---- names in the databases

struct XmlNames {
    std::vector<std::pair<std::string, std::string>> values;  // (where, value)
    std::string file;
};

void onStart(void* data, const char* element, const char** attrs) {
    XmlNames* names = static_cast<XmlNames*>(data);
    for (int i = 0; attrs[i]; i += 2) {
        std::string value = attrs[i + 1];
        if (hasDataExtension(value) || (inDataFolder(value) && value.find('.') == std::string::npos))
            names->values.emplace_back(names->file + " <" + element + " " + attrs[i] + ">", value);
    }
}

void onEnd(void*, const char*) {}

}  // namespace

TEST(DataPaths, ExpandingTheListSyntax) {
    EXPECT_EQ(gen::expandPattern("a{1..3}.png"), (std::vector<std::string>{"a1.png", "a2.png", "a3.png"}));
    EXPECT_EQ(gen::expandPattern("s{0000..0002}.png"), (std::vector<std::string>{"s0000.png", "s0001.png", "s0002.png"}));
    EXPECT_EQ(gen::expandPattern("{x,y}_{0,1}"), (std::vector<std::string>{"x_0", "x_1", "y_0", "y_1"}));
    EXPECT_EQ(gen::expandPattern("plain.png"), (std::vector<std::string>{"plain.png"}));
}

TEST(DataPaths, EveryNameInTheCodeExists) {
    std::vector<std::string> sources = testsupport::gameSourceFiles();
    ASSERT_FALSE(sources.empty());
    std::vector<std::string> missing;
    for (const std::string& file : sources) {
        std::string text = testsupport::readFile(file);
        for (const std::string& lit : literals(text))
            if (namesDataFile(lit) && !present(lit)) missing.push_back(file.substr(testsupport::sourceFolder().size() + 1) + ": \"" + lit + "\"");
    }
    EXPECT_TRUE(missing.empty()) << "missing from the data folder:\n" << [&] {
        std::string s;
        for (const std::string& m : missing) s += "  " + m + "\n";
        return s;
    }();
}

TEST(DataPaths, EveryNameInTheDatabasesExists) {
    std::string folder = testsupport::sourceFolder() + "/data/game";
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (endsWith(e->d_name, ".xml")) files.push_back(e->d_name);
        closedir(dir);
    }
    std::vector<std::string> missing;
    for (const std::string& f : files) {
        XmlNames names;
        names.file = f;
        std::string bytes = testsupport::readFile(folder + "/" + f);
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &names);
        XML_SetElementHandler(parser, onStart, onEnd);
        bool ok = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
        XML_ParserFree(parser);
        EXPECT_TRUE(ok) << f << " is not well-formed XML";
        for (const auto& [where, value] : names.values)
            if (!present(value)) missing.push_back(where + " \"" + value + "\"");
    }
    EXPECT_TRUE(missing.empty()) << "missing from the data folder:\n" << [&] {
        std::string s;
        for (const std::string& m : missing) s += "  " + m + "\n";
        return s;
    }();
}

TEST(DataPaths, EveryNameBuiltAtRunTimeExists) {
    std::vector<std::string> names = gen::requiredDataPaths(testsupport::sourceFolder());
    ASSERT_FALSE(names.empty()) << "tests/data/required_paths.txt is missing or empty";
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!dataFiles().count(name)) missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << "missing from the data folder:\n" << [&] {
        std::string s;
        for (const std::string& m : missing) s += "  " + m + "\n";
        return s;
    }();
}
