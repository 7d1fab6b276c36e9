#include "platform/web/dom_keys.h"

#include <array>
#include <cstdint>

#include "platform/keys.h"

namespace chess::web {

namespace {

struct DomName {
    std::string_view dom;
    std::string_view named;  // in the table of named keys
};

// DOM key values of the keys that have a name. The keypad gives the cursor
// keys under these names while Num Lock is off, and digits while it is on.
constexpr std::array<DomName, 15> kDomNames{{
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"ArrowRight", "Right"},
    {"ArrowLeft", "Left"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "PgUp"},
    {"PageDown", "PgDn"},
    {"Insert", "Ins"},
    {"Delete", "Del"},
    {" ", "Space"},
    {"Escape", "Esc"},
    {"Enter", "Enter"},
    {"Tab", "Tab"},
    {"Backspace", "Backspace"},
}};

bool IsFunctionKey(std::string_view key, int& number) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return false;
    number = 0;
    for (const char ch : key.substr(1)) {
        if (ch < '0' || ch > '9') return false;
        number = number * 10 + (ch - '0');
    }
    return key[1] != '0';
}

}  // namespace

TabCommand TabCommandFor(std::string_view key, unsigned modifiers) {
    const bool chord = (modifiers & (kDomCtrl | kDomAlt | kDomMeta)) != 0;
    if (key == "F11" && !chord) return TabCommand::ToggleFullscreen;
    if (key == "F12" && !chord) return TabCommand::ToggleLook;
    if (key == "Enter" && (modifiers & kDomAlt) != 0) return TabCommand::ToggleFullscreen;
    return TabCommand::None;
}

std::string KeyStringForDomKey(std::string_view key, unsigned modifiers) {
    const bool shift = (modifiers & kDomShift) != 0;
    const bool alt_graph = (modifiers & kDomAltGraph) != 0;
    // With Ctrl or Alt a DOS keyboard gives other codes, none of which the
    // game knows. AltGr types characters, and some systems report it as
    // Ctrl and Alt together.
    if (!alt_graph && (modifiers & (kDomCtrl | kDomAlt | kDomMeta)) != 0) return {};
    for (const DomName& name : kDomNames) {
        if (key != name.dom) continue;
        // Shift+Tab is the back-tab, another key.
        if (name.named == "Tab" && shift) return {};
        return KeyStringForName(name.named);
    }
    int number = 0;
    if (IsFunctionKey(key, number)) {
        // F1..F10; with Shift they are other keys.
        if (number > 10 || shift) return {};
        return ExtendedKey(static_cast<char>(kF1Code + number - 1));
    }
    if (key.size() == 1 && key[0] > ' ' && key[0] <= '~') return std::string(key);
    return {};
}

std::string KeyStringForName(std::string_view name) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == name) return named.KeyString();
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] <= '~') return std::string(name);
    return {};
}

int KeyPositionId(std::string_view code) {
    // FNV-1a, folded to a positive int.
    std::uint32_t hash = 2166136261u;
    for (const char ch : code) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 16777619u;
    }
    const int id = static_cast<int>(hash & 0x7fffffffu);
    return id == 0 ? 1 : id;
}

}  // namespace chess::web
