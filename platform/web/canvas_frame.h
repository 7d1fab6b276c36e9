// The picture as the canvas gets it: 640x350 RGBA pixels through the EGA
// palette, converted and handed over only for the rows that changed since
// the last frame (as the screen's change record says).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/change_record.h"
#include "platform/screen.h"

namespace chess::web {

struct RowRange {
    int first = 0;
    int count = 0;
    bool operator==(const RowRange&) const = default;
};

class CanvasFrame {
public:
    static constexpr int kBytesPerPixel = 4;

    CanvasFrame();
    using Rgba = std::array<std::uint8_t, Screen::kWidth * Screen::kHeight * kBytesPerPixel>;

    // Converts the rows of `picture` that `changes` says changed (every row
    // for none) and returns the band of rows that holds them, or nothing
    // when no pixel changed.
    std::optional<RowRange> Update(const Screen::Picture& picture, const ChangeRecord* changes);

    const Rgba& rgba() const { return rgba_; }

private:
    // Not cleared: the first Update writes every byte, and clearing 1.1 MB
    // is a good part of the tab's start-up in freshly loaded wasm.
    Rgba rgba_;
    // The RGBA bytes of two pixels side by side, for each pair of colour
    // indices (the left one in the low four bits).
    std::array<std::uint64_t, 256> pairs_;
};

}  // namespace chess::web
