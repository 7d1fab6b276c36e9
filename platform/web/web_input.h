// The game's input and output in a browser tab. The page's events go into
// the key queue (the type-ahead) through the functions the page calls; the
// tab then plays what waits in it and calls Present once, which puts the
// rows of the picture that changed on the canvas, the shown canvas's
// changed areas, and the status line under it. Nothing here waits: between
// events the page holds no wasm stack at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/web/canvas_frame.h"
#include "platform/web/device_view.h"
#include "platform/web/key_queue.h"

namespace chess::web {

// A line in the browser's console, as a warning.
void SayInConsole(const std::string& line);

// Milliseconds on the page's clock (performance.now()).
std::uint64_t PageNowMs();

class WebInput {
public:
    // Takes the page's events from here on: one input in the tab.
    explicit WebInput(Screen& screen);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Shows what changed of the screen, and the status line: `promoting`
    // while the game waits for a promotion's letter (the page's on-screen
    // keys give way to the four letters).
    void Present(const std::string& status, bool promoting);

    // A picture shown in place of the screen's (a kept game stepped
    // through, played elsewhere), whole at each Present; null for the
    // screen's again.
    void ShowPicture(const Screen::Picture* picture) {
        picture_ = picture;
        presented_ = false;
    }

    KeyQueue& queue() { return queue_; }
    // A press on the canvas, in picture pixels. On the text screen a game
    // has left, any press starts the next game, as any key does.
    void Press(PointerPress press);
    // Whether the text screen of a game left is showing.
    bool OnTextScreen() const { return screen_.mode() == ScreenMode::TextMode; }

    // The milliseconds until the queue next has something due by itself
    // (the held key's repeat, a finger held down), or nothing.
    std::optional<int> NextDueInMs() const;

    // The shown canvas's layout (its size in device pixels and the look):
    // the whole of it is painted again at once.
    void SetView(const ViewLayout& layout);
    const ViewLayout& view_layout() const { return view_.layout(); }

private:
    const Screen::Picture& Shown();
    void PresentView(const Screen::Picture& picture, RowRange rows);
    // Read, and told when the canvas has shown its changes.
    Screen& screen_;
    const Screen::Picture* picture_ = nullptr;
    bool presented_ = false;
    bool shown_text_ = false;
    KeyQueue queue_;
    CanvasFrame frame_;
    DeviceView view_;
    // Not cleared: DrawTextScreen paints every pixel of it before it is
    // shown, and clearing 224 KB is a good part of the tab's start in its
    // size build, whose memset goes byte by byte.
    Screen::Picture text_picture_;
    std::string shown_status_;
    int shown_promoting_ = -1;
};

}  // namespace chess::web
