// "profiles.ini" of any content: loaded into the table (every field within
// what the table holds), saved, and loaded again; a second save and load must
// then give the same table (what the game writes, it reads back).
#include "fuzz_common.h"
#include "res/ini.h"
#include "res/prof.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
void checkTable(const ProfileTable& t) {
    FUZZ_CHECK(t.count >= 0 && t.count <= PROF_MAX);
    FUZZ_CHECK(t.current >= -1 && (t.current < t.count || (t.count == 0 && t.current <= 0)));
    for (int i = 0; i < t.count; ++i) {
        const Profile& p = t.records[i];
        FUZZ_CHECK(std::memchr(p.name, 0, sizeof p.name));
        FUZZ_CHECK(p.effectsVolume >= 0.0f && p.effectsVolume <= 1.0f);
        FUZZ_CHECK(p.musicVolume >= 0.0f && p.musicVolume <= 1.0f);
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 3; ++b) FUZZ_CHECK(std::memchr(p.data[a][b], 0, sizeof p.data[a][b]));
    }
}

bool sameTable(const ProfileTable& x, const ProfileTable& y) {
    if (x.count != y.count || x.current != y.current) return false;
    for (int i = 0; i < x.count; ++i) {
        const Profile& p = x.records[i];
        const Profile& q = y.records[i];
        if (std::strcmp(p.name, q.name) || std::memcmp(&p.effectsVolume, &q.effectsVolume, 4) ||
            std::memcmp(&p.musicVolume, &q.musicVolume, 4) || p.started != q.started || p.balls != q.balls ||
            p.small != q.small || p.type != q.type || std::memcmp(p.scores, q.scores, sizeof p.scores) ||
            std::memcmp(p.levels, q.levels, sizeof p.levels))
            return false;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 3; ++b)
                if (std::strcmp(p.data[a][b], q.data[a][b])) return false;
    }
    return true;
}

// The section names the store lists for this text, read here on their own
// (one reading less per input than asking the store, which reads the file
// afresh for its list, and a second opinion on what the load makes of the
// file): after any byte-order marks, a line whose first character other than
// blanks is '[' and that has a ']' before its end names the section between
// them; empty names and names holding a zero byte are left out.
std::vector<std::string> sectionNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    size_t i = 0;
    while (size - i >= 3 && std::memcmp(data + i, "\xEF\xBB\xBF", 3) == 0) i += 3;
    auto blank = [](uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (;;) {
        while (i < size && blank(data[i])) ++i;
        if (i >= size) break;
        if (data[i] == '[') {
            size_t e = i + 1;
            while (e < size && data[e] != ']' && data[e] != '\r' && data[e] != '\n') ++e;
            if (e < size && data[e] == ']' && e > i + 1 && !std::memchr(data + i + 1, 0, e - i - 1))
                names.emplace_back((const char*)data + i + 1, e - i - 1);
        }
        while (i < size && data[i] != '\r' && data[i] != '\n') ++i;
    }
    return names;
}

// The player sections among them, named as the game names them ("0", "17").
std::set<int> playerSections(const std::vector<std::string>& names) {
    std::set<int> found;
    for (const std::string& sec : names) {
        size_t n = sec.size();
        if (n && n <= 6 && std::strspn(sec.c_str(), "0123456789") == n && (sec[0] != '0' || n == 1))
            found.insert(std::atoi(sec.c_str()));
    }
    return found;
}
}  // namespace

// What one input may cost. A load reads each player from the section the file
// holds for it (never one it only states: a count beyond them marks the file
// damaged), finding each section by a scan of the file, so its cost grows
// with the players the file holds times its length; a save and load of n
// players is about n times a file that grows with n. Both are linear in what
// they do, so a few players show every fault that many would. Inputs above
// these are left out rather than run slowly: the count clamp (num_user beyond
// the table) stays reachable, since the stated count costs nothing.
enum { LOAD_BUDGET = 1 << 16, ROUND_TRIP_PLAYERS = 3 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    static auto a = std::make_unique<ProfileTable>(), b = std::make_unique<ProfileTable>();
    std::vector<std::string> names = sectionNames(data, size);
    size_t players = std::min(names.size(), (size_t)PROF_MAX);
    if (players * (size + 64) > LOAD_BUDGET) return -1;  // not kept in the corpus
    fuzz::put("profiles.ini", data, size);
    iniFree();
    profLoad(a.get());
    checkTable(*a);
    // What the file says, read through the store after the load (which left
    // the file's text in it).
    int stated = iniGetInt("profiles.ini", "main", "num_user");
    int wanted = stated < 0 ? 0 : stated > PROF_MAX ? PROF_MAX : stated;
    const char* said = iniGetString("profiles.ini", "main", "num_user");
    bool numberSaid = *said && std::strspn(said, "0123456789") == std::strlen(said);
    std::set<int> sections = playerSections(names);
    // Never a player the file does not hold. A sound file (clean text, a
    // number in num_user and a section for each player it states) loads
    // exactly those players; a damaged one loads what it holds, whatever
    // num_user says.
    FUZZ_CHECK(a->count <= (int)sections.size());
    bool sound = !iniCheckText((const char*)data, (int)size) && numberSaid && stated <= PROF_MAX &&
                 (int)std::distance(sections.begin(), sections.lower_bound(stated)) == stated;
    if (sound) FUZZ_CHECK(a->count == wanted);
    if (a->count <= ROUND_TRIP_PLAYERS) {
        profSave(a.get());
        iniFree();
        profLoad(a.get());
        checkTable(*a);
        profSave(a.get());
        iniFree();
        profLoad(b.get());
        FUZZ_CHECK(sameTable(*a, *b));
    }
    iniFree();
    return 0;
}
