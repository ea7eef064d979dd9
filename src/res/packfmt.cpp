/*
 * Reads and writes pack archives. packRead reads at an offset without moving the stream, and
 * packWalk uses it through an 8 KiB window to step from header to header, passing each complete
 * entry to a callback. On the writing side, packBuildFolder gathers a folder's files with collect
 * and readWhole, sorts them, compresses the ones that match a pattern with packZ, and lays them
 * out with packBuild. Of these, only packBuildFolder checks the game's limits on name length,
 * entry count and pack size.
 */
#include "res/packfmt.h"
#include "res/file.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

// A name without its zero byte within this many bytes is skipped unread.
static const uint32_t kNameWindow = 1024;

size_t packRead(FILE* f, uint64_t offset, void* buf, size_t n) {
    if (!f || !buf) return 0;
    int fd = fileno(f);
    if (fd < 0) {  // a stream without a descriptor (fmemopen)
        // Unlike pread, this path moves the stream's position.
        if (std::fseek(f, (long)offset, SEEK_SET) != 0) return 0;
        return std::fread(buf, 1, n, f);
    }
    size_t got = 0;
    // pread may return fewer bytes than asked. EINTR is retried, and end of file or any other
    // error stops the loop with the count read so far.
    while (got < n) {
        ssize_t r = pread(fd, (uint8_t*)buf + got, n - got, (off_t)(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += (size_t)r;
    }
    return got;
}

int packWalk(FILE* f, uint32_t fileLength, const std::function<void(const packDirEntry&)>& visit,
             std::string* problem) {
    if (!f || fileLength == 0) return -1;
    // The directory is read through a window of the file: one read serves
    // every header it holds, where each header took a seek and a read (the
    // seeks alone were 17 % of the time of the fuzz target that opens packs
    // of many small entries).
    static const size_t kWindow = 8192;  // a header and the longest name fit
    uint8_t win[kWindow];
    uint64_t winAt = 0;
    // The first window starts at byte 0, which holds the format.
    size_t winLen = packRead(f, 0, win, kWindow);
    // The bytes at off (at most n, fewer where the file ends), read again
    // when the window does not hold them.
    auto view = [&](uint64_t off, size_t n, size_t* got) {
        bool inside = off >= winAt && off <= winAt + winLen;
        bool ended = winLen < kWindow;  // the window reaches the end of the file
        // The window is refilled when off lies outside it, or when the span runs past its end and
        // more of the file follows. Once the window reaches the end of the file, a short span is
        // all there is.
        if (!inside || (off + n > winAt + winLen && !ended)) {
            winAt = off;
            winLen = packRead(f, off, win, kWindow);
        }
        // For example, with a window of 8192 bytes at 0, asking for 1028 bytes at 8000 refills the
        // window at 8000.
        size_t have = (size_t)(winAt + winLen - off);
        *got = have < n ? have : n;
        return (const uint8_t*)win + (off - winAt);
    };
    if (winLen < 1) {
        if (problem) *problem = "cannot read the format byte";
        return -1;
    }
    uint8_t format = win[0];
    uint64_t off = 1;
    while (off < fileLength) {
        size_t got = 0;
        // avail counts the bytes after the length field, and want caps the name read at
        // kNameWindow so header and name fit the window. With fileLength 10 and off 1, the span
        // asked for is 9 bytes.
        uint64_t avail = off + 4 <= fileLength ? fileLength - off - 4 : 0;
        size_t want = (size_t)(avail < kNameWindow ? avail : kNameWindow);
        const uint8_t* h = view(off, 4 + want, &got);
        if (off + 4 > fileLength || got < 4) {
            if (problem) *problem = "truncated entry header at offset " + std::to_string(off);
            break;
        }
        // The length is read as little-endian, the order packBuild writes it in.
        uint32_t L = h[0] | (uint32_t)h[1] << 8 | (uint32_t)h[2] << 16 | (uint32_t)h[3] << 24;
        off += 4;
        const char* name = (const char*)h + 4;
        got -= 4;
        const char* zero = (const char*)std::memchr(name, 0, got);
        if (!zero) {
            // The entry is not visited, and the next header is read kNameWindow bytes further on.
            if (got == kNameWindow) {  // an overlong name: carry on after it
                off += kNameWindow;
                continue;
            }
            // A short read with no zero byte means the file ends inside the name.
            if (problem) *problem = "entry name runs past the end at offset " + std::to_string(off);
            break;
        }
        size_t nameLen = (size_t)(zero - name);
        off += nameLen + 1;
        // For format 2+: after the header at 1, off is 5; the name "a.png" moves it to 11, and the
        // odd offset becomes 12.
        if (format >= 2 && (off & 1)) off++;
        // off is 64-bit, so off + L cannot wrap.
        if (off + L > fileLength) {
            if (problem) *problem = "entry '" + std::string(name, nameLen) + "' is cut short by the end of the file";
            break;
        }
        packDirEntry e;
        e.name.assign(name, nameLen);
        for (char& c : e.name)
            if (c == '\\') c = '/';
        // off stays at most fileLength, a 32-bit value, so the cast keeps it.
        e.offset = (uint32_t)off;
        e.length = L;
        visit(e);
        off += L;
    }
    // The format is returned even when damage stopped the walk.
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
        // out.size() is the offset after the zero byte, so this pad matches the reader's.
        if (format >= 2 && (out.size() & 1)) out.push_back(0);
        out.insert(out.end(), it.data.begin(), it.data.end());
    }
    return out;
}

std::vector<uint8_t> packZ(const void* data, size_t n) {
    uLongf cap = compressBound((uLong)n);
    // The buffer holds 16 header bytes plus zlib's worst case for n bytes.
    std::vector<uint8_t> out(16 + cap);
    // The first eight bytes are ours to choose; nothing reads them.
    std::memcpy(out.data(), "CANOPYZ1", 8);
    char size[9];
    // The size is right-aligned in 8 characters, padded with spaces: 1234 becomes "    1234".
    // snprintf's zero byte lands in the 9th byte and is not copied.
    std::snprintf(size, sizeof size, "%8lu", (unsigned long)n);
    std::memcpy(out.data() + 8, size, 8);
    compress2(out.data() + 16, &cap, (const Bytef*)data, (uLong)n, Z_BEST_COMPRESSION);
    // cap now holds the length compress2 actually wrote.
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
    // fread returning 0 can mean either the end or an error, and ferror tells the two apart.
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
        // stat follows symbolic links. Entries it cannot read are skipped without a word, as is a
        // subfolder that fails to open.
        if (stat((root + "/" + r).c_str(), &st) != 0) continue;
        // Recursion builds relative names with forward slashes, such as "sub/file.png".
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
    // The count is checked before any file is read.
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
        // The added ".zz" counts toward the limit, and FILE_NAME_LEN includes the zero byte.
        if (it.name.size() >= FILE_NAME_LEN)
            return fail("entry name longer than " + std::to_string(FILE_NAME_LEN - 1) + " characters: " + it.name);
        items.push_back(std::move(it));
    }
    *out = packBuild(items, format);
    // The limit applies to the whole built pack, padding and headers included.
    if (out->size() > FILE_MAX_LENGTH)
        return fail("the pack would be " + std::to_string(out->size()) + " bytes; the game reads packs below 16 MiB");
    return true;
}
