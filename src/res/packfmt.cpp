#include "res/packfmt.h"
#include "res/file.h"
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <zlib.h>

// A name without its zero byte within this many bytes is skipped unread.
static const uint32_t kNameWindow = 1024;

int packWalk(FILE* f, uint32_t fileLength, const std::function<void(const packDirEntry&)>& visit,
             std::string* problem) {
    if (!f || fileLength == 0) return -1;
    uint8_t format = 0;
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(&format, 1, 1, f) != 1) {
        if (problem) *problem = "cannot read the format byte";
        return -1;
    }
    uint64_t off = 1;
    char name[kNameWindow];
    while (off < fileLength) {
        uint8_t len4[4];
        if (off + 4 > fileLength || std::fseek(f, (long)off, SEEK_SET) != 0 || std::fread(len4, 1, 4, f) != 4) {
            if (problem) *problem = "truncated entry header at offset " + std::to_string(off);
            break;
        }
        uint32_t L = len4[0] | (uint32_t)len4[1] << 8 | (uint32_t)len4[2] << 16 | (uint32_t)len4[3] << 24;
        off += 4;
        uint64_t avail = fileLength - off;
        size_t want = (size_t)(avail < kNameWindow ? avail : kNameWindow);
        size_t got = std::fread(name, 1, want, f);
        const char* zero = (const char*)std::memchr(name, 0, got);
        if (!zero) {
            if (got == kNameWindow) {  // an overlong name: carry on after it
                off += kNameWindow;
                continue;
            }
            if (problem) *problem = "entry name runs past the end at offset " + std::to_string(off);
            break;
        }
        size_t nameLen = (size_t)(zero - name);
        off += nameLen + 1;
        if (format >= 2 && (off & 1)) off++;
        if (off + L > fileLength) {
            if (problem) *problem = "entry '" + std::string(name, nameLen) + "' is cut short by the end of the file";
            break;
        }
        packDirEntry e;
        e.name.assign(name, nameLen);
        for (char& c : e.name)
            if (c == '\\') c = '/';
        e.offset = (uint32_t)off;
        e.length = L;
        visit(e);
        off += L;
    }
    return format;
}

std::vector<uint8_t> packBuild(const std::vector<packItem>& items, int format) {
    std::vector<uint8_t> out;
    out.push_back((uint8_t)format);
    for (const packItem& it : items) {
        uint32_t L = (uint32_t)it.data.size();
        for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(L >> (8 * i)));
        out.insert(out.end(), it.name.begin(), it.name.end());
        out.push_back(0);
        if (format >= 2 && (out.size() & 1)) out.push_back(0);
        out.insert(out.end(), it.data.begin(), it.data.end());
    }
    return out;
}

std::vector<uint8_t> packZ(const void* data, size_t n) {
    uLongf cap = compressBound((uLong)n);
    std::vector<uint8_t> out(16 + cap);
    // The first eight bytes are ours to choose; nothing reads them.
    std::memcpy(out.data(), "CANOPYZ1", 8);
    char size[9];
    std::snprintf(size, sizeof size, "%8lu", (unsigned long)n);
    std::memcpy(out.data() + 8, size, 8);
    compress2(out.data() + 16, &cap, (const Bytef*)data, (uLong)n, Z_BEST_COMPRESSION);
    out.resize(16 + cap);
    return out;
}

static bool readWhole(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

static bool collect(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
    DIR* d = opendir((root + (rel.empty() ? "" : "/" + rel)).c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string r = rel.empty() ? n : rel + "/" + n;
        struct stat st;
        if (stat((root + "/" + r).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) collect(root, r, out);
        else if (S_ISREG(st.st_mode)) out.push_back(r);
    }
    closedir(d);
    return true;
}

bool packBuildFolder(const std::string& dir, const std::vector<std::string>& zPatterns, int format,
                     std::vector<uint8_t>* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (format < 1 || format > 255) return fail("format must be 1 to 255");
    std::vector<std::string> files;
    if (!collect(dir, "", files)) return fail("cannot read the folder " + dir);
    std::sort(files.begin(), files.end());  // the same folder always gives the same pack
    if (files.size() > FILE_MAX_ENTRIES)
        return fail(std::to_string(files.size()) + " files, the game reads at most " + std::to_string(FILE_MAX_ENTRIES) + " entries");
    std::vector<packItem> items;
    for (const std::string& rel : files) {
        packItem it;
        if (!readWhole(dir + "/" + rel, it.data)) return fail("cannot read " + dir + "/" + rel);
        it.name = rel;
        for (const std::string& p : zPatterns)
            if (fnmatch(p.c_str(), rel.c_str(), 0) == 0) {
                it.data = packZ(it.data.data(), it.data.size());
                it.name += ".zz";
                break;
            }
        if (it.name.size() >= FILE_NAME_LEN)
            return fail("entry name longer than " + std::to_string(FILE_NAME_LEN - 1) + " characters: " + it.name);
        items.push_back(std::move(it));
    }
    *out = packBuild(items, format);
    if (out->size() > FILE_MAX_LENGTH)
        return fail("the pack would be " + std::to_string(out->size()) + " bytes; the game reads packs below 16 MiB");
    return true;
}
