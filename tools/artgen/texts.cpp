// The words drawn into pictures (page titles in backgrounds, the zooming
// titles) come from the game's own text files, so every language's pictures
// say exactly what its captions say and a new language needs no change here.
#include "art.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>

namespace {

// The "#key=text" lines before a file's first section, as the game reads them.
std::map<std::string, std::string> flatKeys(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::map<std::string, std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') break;
        size_t eq = line.find('=');
        if (line.empty() || line[0] != '#' || eq == std::string::npos) continue;
        keys.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return keys;
}

}  // namespace

const std::string& ArtLanguage::text(const std::string& key) const {
    auto it = keys.find(key);
    if (it == keys.end() || it->second.empty()) {
        std::fprintf(stderr, "artgen: %s has no text for %s\n", file.c_str(), key.c_str());
        std::exit(1);
    }
    return it->second;
}

std::vector<ArtLanguage> artLanguages(const std::string& textDir) {
    // English keeps its captions in translation.ini and its pictures in
    // data/ui/; every other language is one file <name>.ini whose pictures go
    // to data/ui/<name>/.
    std::vector<ArtLanguage> langs;
    langs.push_back({"", textDir + "/translation.ini", flatKeys(textDir + "/translation.ini")});
    std::vector<std::string> names;
    if (DIR* d = opendir(textDir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".ini") == 0 && n != "english.ini" &&
                n != "translation.ini")
                names.push_back(n.substr(0, n.size() - 4));
        }
        closedir(d);
    } else {
        std::fprintf(stderr, "artgen: cannot list %s\n", textDir.c_str());
        std::exit(1);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::string file = textDir + "/" + n + ".ini";
        langs.push_back({n, file, flatKeys(file)});
    }
    return langs;
}
