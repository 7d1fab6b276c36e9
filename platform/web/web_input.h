// The game's input in a browser tab. Present() puts the rows of the picture
// that changed on the canvas and the status line under it, to be called
// before each poll; a poll hands out what the player did (a key or a press on the canvas); with
// nothing waiting the game is suspended on a promise that the page's next
// event (or the held key's next repeat) settles, so a tab that waits for a
// key costs no CPU.
#pragma once

#include <string>

#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/web/canvas_frame.h"
#include "platform/web/device_view.h"
#include "platform/web/key_queue.h"

namespace chess::web {

// A line in the browser's console, as a warning.
void SayInConsole(const std::string& line);

class WebInput final : public InputSource {
public:
    // The status line's text now.
    using StatusText = std::string (*)();

    // Takes the page's events from here on: one input in the tab.
    WebInput();
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The screen to show and the status line's text, for the game about to
    // start. Both must outlive the polls of that game.
    void Show(const Screen& screen, StatusText status);

    Input PollInput() override;
    void Present();

    KeyQueue& queue() { return queue_; }
    // A press on the canvas, in picture pixels. On the text screen a game
    // has left, any press starts the next game, as any key does.
    void Press(PointerPress press);
    // Whether the text screen of a game left is showing.
    bool OnTextScreen() const;

    // The shown canvas's layout (its size in device pixels and the look):
    // the whole of it is painted again at once.
    void SetView(const ViewLayout& layout);
    const ViewLayout& view_layout() const { return view_.layout(); }

private:
    const Screen::Picture* Shown();
    void PresentView(const Screen::Picture& picture, RowRange rows);
    KeyQueue queue_;
    CanvasFrame frame_;
    DeviceView view_;
    // Not cleared: DrawTextScreen paints every pixel of it before it is
    // shown, and clearing 224 KB is a good part of the tab's start in its
    // size build, whose memset goes byte by byte.
    Screen::Picture text_picture_;
    const Screen* screen_ = nullptr;
    StatusText status_ = nullptr;
    std::string shown_status_;
};

}  // namespace chess::web
