// A player that plays: asked for each key, it picks a piece of the side to move, steers the
// cursor to it, picks it up, steers to one of the squares the game offers,
// puts it down and chooses a piece when a pawn promotes. Now and then it
// also turns the board, shows or hides the circles, drops a held piece,
// asks to leave and stays, or presses a key the game ignores. Seeded, so a
// run can be repeated key for key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/game.h"

namespace chess {

struct PlayStats {
    std::uint64_t keys = 0;
    std::uint64_t games = 0;
    std::uint64_t moves = 0;
    std::uint64_t captures = 0;
    std::uint64_t castlings = 0;
    std::uint64_t promotions = 0;
    std::uint64_t turns = 0;
    std::uint64_t exits = 0;
};

class MovePlayer {
public:
    // Plays at most key_budget keys over all games; a game ends (NextKey
    // gives nothing) after max_moves moves or when the side to move has
    // nothing it can move.
    MovePlayer(std::uint64_t seed, std::uint64_t key_budget, int max_moves = 300);

    // The game to read before each key; call before the game starts.
    void Watch(const Game& game);
    // The key for the game as it stands now; nothing ends the game.
    std::optional<std::string> NextKey();

    bool budget_left() const { return stats_.keys < key_budget_; }
    const PlayStats& stats() const { return stats_; }

private:
    struct Square {
        int row = 0;
        int column = 0;
        bool operator==(const Square&) const = default;
    };

    std::uint64_t Random();
    int Below(int n) { return static_cast<int>(Random() % static_cast<std::uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
    std::optional<std::string> ChooseKey();
    std::optional<std::string> MainKey();
    std::string SteerTo(Square goal);
    bool ChooseGoalPiece();
    void NoteChanges();

    const Game* game_ = nullptr;
    std::uint64_t rng_ = 0;
    std::uint64_t key_budget_ = 0;
    int max_moves_ = 0;
    PlayStats stats_{};

    // The current game.
    int moves_ = 0;
    int last_side_ = -1;
    int alive_ = 0;
    Square piece_{};
    Square target_{};
    std::vector<Square> tried_;
};

}  // namespace chess
