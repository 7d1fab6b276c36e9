#include "platform/web/web_input.h"

#include <emscripten.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/keys.h"
#include "platform/text_picture.h"

namespace {

chess::web::WebInput* g_input = nullptr;

// Two short strings handed in by the page: an event's key and code.
char g_text[2][64];

// clang-format off
EM_JS(double, chess_now_ms, (), { return performance.now(); });

EM_JS(void, chess_present_rows, (const std::uint8_t* rgba, int first, int count), {
    chessPage.present(rgba, first, count);
});

EM_JS(void, chess_present_view, (const std::uint32_t* pixels, int width, int height, int x, int y, int w, int h), {
    chessPage.presentView(pixels, width, height, x, y, w, h);
});

EM_JS(void, chess_set_status, (const char* text, int promoting), {
    chessPage.setStatus(UTF8ToString(text), promoting);
});

EM_JS(void, chess_console_warn, (const char* text), {
    console.warn(UTF8ToString(text));
});

// clang-format on

std::uint64_t NowMs() {
    return chess::web::PageNowMs();
}

}  // namespace

// What the page calls, with the strings in chess_text(0) and chess_text(1).
extern "C" {

EMSCRIPTEN_KEEPALIVE char* chess_text(int index) {
    return g_text[index & 1];
}

EMSCRIPTEN_KEEPALIVE int chess_key_down(unsigned modifiers, int repeat) {
    if (g_input == nullptr) return 0;
    return static_cast<int>(
        g_input->queue().KeyDown(g_text[0], g_text[1], modifiers, repeat != 0, NowMs()));
}

EMSCRIPTEN_KEEPALIVE void chess_key_up() {
    if (g_input != nullptr) g_input->queue().KeyUp(g_text[1]);
}

EMSCRIPTEN_KEEPALIVE void chess_blur() {
    if (g_input != nullptr) g_input->queue().Blur();
}

EMSCRIPTEN_KEEPALIVE int chess_press(int down) {
    if (g_input == nullptr) return 0;
    if (down == 0) {
        g_input->queue().ReleaseNamed(g_text[0]);
        return 1;
    }
    return g_input->queue().PressNamed(g_text[0], NowMs()) ? 1 : 0;
}

// A finger on the canvas: 0 down, 1 moved, 2 lifted, 3 cancelled; at picture
// pixel (x, y), or off the picture when x is negative.
EMSCRIPTEN_KEEPALIVE void chess_touch(int what, double finger, int x, int y) {
    if (g_input == nullptr) return;
    chess::web::KeyQueue& queue = g_input->queue();
    const auto id = static_cast<std::int64_t>(finger);
    std::optional<chess::PicturePixel> at;
    if (x >= 0 && y >= 0) at = chess::PicturePixel{x, y};
    switch (what) {
        case 0:
            if (g_input->OnTextScreen()) {
                g_input->Press(chess::PointerPress{x, y, false});
            } else {
                queue.TouchDown(id, at, NowMs());
            }
            break;
        case 1:
            queue.TouchMove(id, at);
            break;
        case 2:
            queue.TouchUp(id, NowMs());
            break;
        default:
            queue.TouchCancel();
            break;
    }
}

// The shown canvas: width x height device pixels, device_per_css of them a
// CSS pixel; look 0 square pixels, 1 the monitor's 4:3, 2 board first, 3
// board beside.
EMSCRIPTEN_KEEPALIVE void chess_view_layout(int width, int height, int look,
                                            double device_per_css) {
    if (g_input == nullptr) return;
    const auto view_look = look == 3   ? chess::web::ViewLook::BoardBeside
                           : look == 2 ? chess::web::ViewLook::BoardFirst
                           : look == 1 ? chess::web::ViewLook::Monitor4x3
                                       : chess::web::ViewLook::Square;
    g_input->SetView(chess::web::LayoutView(width, height, view_look, device_per_css));
}

// The picture pixel shown at device pixel (x, y) of the shown canvas, as
// y * 640 + x, or -1 off the picture.
EMSCRIPTEN_KEEPALIVE int chess_view_at(int x, int y) {
    if (g_input == nullptr) return -1;
    const auto at = chess::web::PictureAt(g_input->view_layout(), x, y);
    return at ? at->y * chess::Screen::kWidth + at->x : -1;
}

// Piece `index` of the layout: its area's x, y, w, h (field 0..3), its
// look (field 4) and how many pieces there are (field 5).
EMSCRIPTEN_KEEPALIVE int chess_view_piece(int index, int field) {
    if (g_input == nullptr) return 0;
    const chess::web::ViewLayout& layout = g_input->view_layout();
    if (field == 4) return static_cast<int>(layout.look);
    if (field == 5) return layout.count;
    const chess::Rect& area = layout.pieces[static_cast<std::size_t>(index & 1)].area;
    const int values[4] = {area.x, area.y, area.w, area.h};
    return values[field & 3];
}

// A mouse press on the canvas, in picture pixels.
EMSCRIPTEN_KEEPALIVE void chess_pointer(int x, int y, int secondary) {
    if (g_input != nullptr) g_input->Press(chess::PointerPress{x, y, secondary != 0});
}

// The top of the wasm's heap (for a benchmark: it stays where it is as game
// after game is played).
EMSCRIPTEN_KEEPALIVE double chess_heap_top() {
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(sbrk(0)));
}

}  // extern "C"

namespace chess::web {

void SayInConsole(const std::string& line) {
    chess_console_warn(line.c_str());
}

std::uint64_t PageNowMs() {
    return static_cast<std::uint64_t>(chess_now_ms());
}

WebInput::WebInput(Screen& screen) : screen_(screen) {
    g_input = this;
}

WebInput::~WebInput() {
    if (g_input == this) g_input = nullptr;
}

const Screen::Picture& WebInput::Shown() {
    if (picture_ != nullptr) return *picture_;
    if (screen_.mode() == ScreenMode::TextMode) {
        DrawTextScreen(screen_.text(), text_picture_);
        return text_picture_;
    }
    return screen_.picture();
}

void WebInput::PresentView(const Screen::Picture& picture, RowRange rows) {
    const ViewLayout& layout = view_.layout();
    for (const Rect& area : view_.Update(picture, rows.first, rows.count)) {
        chess_present_view(view_.pixels(), layout.width, layout.height, area.x, area.y, area.w,
                           area.h);
    }
}

void WebInput::SetView(const ViewLayout& layout) {
    view_.SetLayout(layout);
    PresentView(Shown(), {0, Screen::kHeight});
}

void WebInput::Present(const std::string& status, bool promoting) {
    const Screen::Picture& picture = Shown();
    // Only the rows the screen's record says changed are sent; all of them
    // the first time and around the text screen, which the record does not
    // cover.
    const bool text = screen_.mode() == ScreenMode::TextMode && picture_ == nullptr;
    const bool whole = !presented_ || text || shown_text_ || picture_ != nullptr;
    const auto rows = frame_.Update(picture, whole ? nullptr : &screen_.changes());
    screen_.ForgetChanges();
    presented_ = true;
    shown_text_ = text;
    // The shown canvas looks only at those rows.
    if (rows) chess_present_rows(frame_.rgba().data(), rows->first, rows->count);
    PresentView(picture, rows.value_or(RowRange{}));
    if (status != shown_status_ || static_cast<int>(promoting) != shown_promoting_) {
        chess_set_status(status.c_str(), promoting ? 1 : 0);
        shown_status_ = status;
        shown_promoting_ = promoting ? 1 : 0;
    }
}

void WebInput::Press(PointerPress press) {
    if (OnTextScreen()) {
        queue_.Push(std::string(1, kSpaceChar));
    } else {
        queue_.Push(press);
    }
}

std::optional<int> WebInput::NextDueInMs() const {
    const auto due = queue_.NextDueMs();
    if (!due) return std::nullopt;
    const std::uint64_t now = NowMs();
    return static_cast<int>(std::min<std::uint64_t>(*due > now ? *due - now : 0, 60000));
}

}  // namespace chess::web
