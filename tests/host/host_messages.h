// A host message as a test records it from its window procedure: the step it
// came in, the message and its two values.
#pragma once
#include <cstdint>
#include <ostream>

struct Msg {
    long step;
    int msg;
    intptr_t a, b;
    bool operator==(const Msg& o) const { return step == o.step && msg == o.msg && a == o.a && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const Msg& m) {
    return os << "{step " << m.step << " msg " << m.msg << " a " << m.a << " b " << m.b << "}";
}
