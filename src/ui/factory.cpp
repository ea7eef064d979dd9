// The control factory.
#include "ui/factory.h"

#include <new>

#include "core/names.h"
#include "ui/anim.h"
#include "ui/edit.h"
#include "ui/sprite.h"
#include "ui/switch.h"

// Keywords are tried in a fixed order with letter case ignored, so "IEEDIT" also makes an ieEdit.
// Allocation uses nothrow new, so running out of memory returns null just as an unknown keyword
// does, and the caller cannot tell the two apart.
ieWnd* ieCreateControl(const char* keyword) {
    if (!keyword) return nullptr;
    if (!strCompareNoCase(keyword, "sprite")) return new (std::nothrow) ieSprite;
    if (!strCompareNoCase(keyword, "ieButton")) return new (std::nothrow) ieButton;
    if (!strCompareNoCase(keyword, "text")) return new (std::nothrow) ieText;
    if (!strCompareNoCase(keyword, "switch")) return new (std::nothrow) ieSwitch;
    if (!strCompareNoCase(keyword, "progress")) return new (std::nothrow) ieProgress;
    if (!strCompareNoCase(keyword, "switchselect")) return new (std::nothrow) ieSwitchSelect;
    if (!strCompareNoCase(keyword, "ieEdit")) return new (std::nothrow) ieEdit;
    if (!strCompareNoCase(keyword, "AnimWnd")) return new (std::nothrow) AnimWnd;
    return nullptr;
}
