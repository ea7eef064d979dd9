// Recorded games of any content through their reader. What it accepts is a
// game the player can run: a known version, start lines with values in
// range, events in step order, every part ended; written again it reads back
// as the same text. What it refuses is told in one line naming a line.
#include "fuzz_common.h"
#include "app/record.h"

#include <algorithm>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text((const char*)data, size);
    const long lines = (long)std::count(text.begin(), text.end(), '\n') + 1;
    recRecording r;
    std::string error;
    if (!recParse(text, &r, &error)) {
        long n = -1;
        FUZZ_CHECK(std::sscanf(error.c_str(), "line %ld: ", &n) == 1);
        FUZZ_CHECK(n >= 0 && n <= lines);
        FUZZ_CHECK(error.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(!r.segments.empty());
    long events = 0;
    for (const recSegment& s : r.segments) {
        FUZZ_CHECK(s.start.mode >= 0 && s.start.mode < 3 && s.start.scheme >= 0 && s.start.scheme < 2);
        FUZZ_CHECK(s.endStep >= 0 && s.start.history.size() <= 31);
        for (size_t i = 0; i < s.events.size(); ++i) {
            FUZZ_CHECK(s.events[i].step >= 0 && s.events[i].step <= s.endStep);
            FUZZ_CHECK(i == 0 || s.events[i - 1].step <= s.events[i].step);
        }
        events += (long)s.events.size();
    }
    FUZZ_CHECK(events <= 2 * REC_MAX_EVENTS);
    FUZZ_CHECK(r.score >= 0 && r.name.size() <= 11);
    // Written again, it reads back and writes the same text.
    const std::string once = recWrite(r);
    recRecording back;
    FUZZ_CHECK(recParse(once, &back, &error));
    FUZZ_CHECK(recWrite(back) == once);
    return 0;
}
