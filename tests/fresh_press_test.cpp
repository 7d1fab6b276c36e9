// The end of a game is a decision: after it, only a fresh press starts the
// next one, never the repeats of the key held for the Esc Esc.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/keys.h"
#include "platform/web/key_queue.h"

namespace chess::web {
namespace {

// What comes out of the queue from `from_ms` to `to_ms`, polled every 10 ms
// as the game's wait would.
std::vector<Input> Polled(KeyQueue& queue, std::uint64_t from_ms, std::uint64_t to_ms) {
    std::vector<Input> inputs;
    for (std::uint64_t now = from_ms; now <= to_ms; now += 10) {
        Input input = queue.Take(now);
        if (!IsNothing(input)) inputs.push_back(std::move(input));
    }
    return inputs;
}

struct FreshCase {
    const char* name;
    // What happens after the game ended at 1000 ms with the key still held.
    std::function<void(KeyQueue&)> then;
    std::size_t starts;  // inputs the wait sees until 4000 ms
};

TEST(FreshPressTest, OnlyAKeyPressedWithNoneHeldOrAPressStartsTheNextGame) {
    const FreshCase cases[] = {
        {"the keyboard's Esc held 3 s, the browser repeating it",
         [](KeyQueue& queue) {
             for (std::uint64_t t = 1030; t < 3000; t += 30)
                 queue.KeyDown("Escape", "Escape", 0, true, t);
         },
         0},
        {"another key pressed while Esc is held",
         [](KeyQueue& queue) { queue.KeyDown("ArrowUp", "ArrowUp", 0, false, 1500); }, 0},
        {"Esc let go, then pressed again",
         [](KeyQueue& queue) {
             queue.KeyUp("Escape");
             queue.KeyDown("Escape", "Escape", 0, false, 2000);
         },
         1},
        {"Esc let go, then the on-screen Space",
         [](KeyQueue& queue) {
             queue.KeyUp("Escape");
             queue.PressNamed("Space", 2000);
         },
         1},
        {"a press on the picture while Esc is held",
         [](KeyQueue& queue) {
             queue.Push(PointerPress{10, 10, false});
         },
         1},
        {"the page lost the focus, then a key",
         [](KeyQueue& queue) {
             queue.Blur();
             queue.KeyDown("ArrowUp", "ArrowUp", 0, false, 2000);
         },
         1},
    };
    for (const FreshCase& c : cases) {
        KeyQueue queue;
        queue.KeyDown("Escape", "Escape", 0, false, 0);
        // The Esc Esc: the key and its first repeat.
        ASSERT_EQ(Polled(queue, 0, 550).size(), 2u) << c.name;
        queue.AwaitFreshPress();
        c.then(queue);
        EXPECT_EQ(Polled(queue, 1000, 4000).size(), c.starts) << c.name;
    }
}

TEST(FreshPressTest, TheOnScreenKeyHeldNeverStartsOneAndTheFreshKeyDoesNotRepeat) {
    KeyQueue queue;
    queue.PressNamed("Esc", 0);
    ASSERT_EQ(Polled(queue, 0, 550).size(), 2u);
    queue.AwaitFreshPress();
    EXPECT_TRUE(Polled(queue, 560, 3000).empty());
    queue.ReleaseNamed("Esc");
    queue.PressNamed("Esc", 3000);
    EXPECT_EQ(Polled(queue, 3000, 6000), std::vector<Input>{std::string(1, kEscChar)});
    // Once the next game has its fresh key, keys are keys again.
    queue.ReleaseNamed("Esc");
    queue.PressNamed("Esc", 7000);
    EXPECT_EQ(Polled(queue, 7000, 7550).size(), 2u);
}

}  // namespace
}  // namespace chess::web
