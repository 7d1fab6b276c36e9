/*
 * Turns a game state and its screen into a list of broken rules, one line of text for each.
 * CheckState gathers the faults in the pieces, the square map, the target slots and the remaining
 * fields; CheckInvariants then adds at most one picture fault, and only in graphics mode. The
 * picture is scanned sixteen pixels at a time, and a slow pass looks for the pixel to report only
 * after that scan has found something. The checks never change the game; what lasts between calls
 * is the picture copy held by a PictureWatch.
 */
#include "checks/invariants.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "platform/keys.h"

namespace chess {

namespace {

// The board's squares and their outlines cover x and y 0..BoardPixels.
constexpr int kBoardEdge = BoardPixels;

// Must accept the same colours as BadOnBoard. A colour added only here would still trip the fast
// scan, but the slow pass would then find no pixel to report.
constexpr bool BoardColour(int c) {
    return c == 0 || c == DarkColour || c == LightColour || c == WhiteCode ||
           c == HeldCursorColour || c == MarkerColour || c == CursorColour;
}
constexpr bool TextColour(int c) {
    return c == 0 || c == 15;
}

// Sixteen pixels at a time (vector extensions of GCC and clang, SSE2 or
// better on x86-64): a lane of the result is non-zero where the pixel is not
// one of the allowed colours. With c | 1 the board colours other than 0
// fold onto 7, 11 and 15, while 1 stays 1.
using Lanes = std::uint8_t __attribute__((vector_size(16)));
constexpr int kLanes = 16;

// The picture loops below read whole rows of a fixed-size array, always in
// bounds; a sanitizer check on every 16-byte load would cost more than the
// check itself, after every cycle of every test.
#define CHESS_PICTURE_LOOP __attribute__((no_sanitize("address", "undefined")))

// memcpy lets p have any alignment; the caller must have sixteen readable bytes from p on.
CHESS_PICTURE_LOOP Lanes Load(const std::uint8_t* p) {
    Lanes lanes;
    std::memcpy(&lanes, p, sizeof lanes);
    return lanes;
}
// A comparison fills a lane with ones where it holds, so after the ~ an allowed pixel gives 0 and
// a bad one 255. For example 10 becomes 11 and passes, while 8 becomes 9 and fails. Zero is tested
// before the fold, because 0 | 1 is 1 and would look like the forbidden colour 1.
Lanes BadOnBoard(Lanes x) {
    const Lanes odd = x | 1;
    return reinterpret_cast<Lanes>(~((x == 0) | (odd == 7) | (odd == 11) | (odd == 15)));
}
Lanes BadInText(Lanes x) {
    return reinterpret_cast<Lanes>(~((x == 0) | (x == 15)));
}

// The rule for a single pixel, with both board edges included. AnyBadColour applies the same split
// in groups, so the two must change together.
bool AllowedAt(int x, int y, int colour) {
    return x <= kBoardEdge && y <= kBoardEdge ? BoardColour(colour) : TextColour(colour);
}

// Whether any pixel of rows first..last breaks the colour rule. The
// board's last column and the few pixels after it, up to the next group of
// lanes, are checked one by one.
CHESS_PICTURE_LOOP bool AnyBadColour(const Screen::Picture& picture, int first, int last) {
    // With a board edge of 320, twenty groups cover x 0..319, column 320 is tested alone by the
    // board rule, 321..335 one by one as text, and whole groups resume at 336. This relies on the
    // edge being a multiple of sixteen: otherwise the columns between the last board group and the
    // edge would go untested.
    constexpr int kBoardGroups = kBoardEdge / kLanes;
    constexpr int kTextStart = (kBoardEdge / kLanes + 1) * kLanes;
    constexpr int kGroups = Screen::kWidth / kLanes;
    static_assert(Screen::kWidth % kLanes == 0 && kTextStart <= Screen::kWidth);
    Lanes bad{};
    bool bad_pixel = false;
    for (int y = first; y <= last; ++y) {
        const std::uint8_t* row = picture.data() + y * Screen::kWidth;
        int g = 0;
        // Rows below the board skip this block, so g stays 0 and the text rule covers their full
        // width.
        if (y <= kBoardEdge) {
            for (; g < kBoardGroups; ++g)
                bad |= BadOnBoard(Load(row + g * kLanes));
            bad_pixel |= !BoardColour(row[kBoardEdge]);
            for (int x = kBoardEdge + 1; x < kTextStart; ++x)
                bad_pixel |= !TextColour(row[x]);
            g = kTextStart / kLanes;
        }
        for (; g < kGroups; ++g)
            bad |= BadInText(Load(row + g * kLanes));
    }
    // Bad lanes were only gathered by OR, without leaving the loops early, so the result says that
    // some pixel is wrong but not where.
    for (int lane = 0; lane < kLanes; ++lane)
        bad_pixel |= bad[lane] != 0;
    return bad_pixel;
}

// Whether two rows of the picture hold the same pixels. (A loop of our own
// rather than memcmp, which the sanitizers and libFuzzer intercept at a cost
// on every call.)
CHESS_PICTURE_LOOP bool SameRow(const std::uint8_t* a, const std::uint8_t* b) {
    // XOR leaves zero where two pixels agree, and OR keeps every difference seen along the row, so
    // one final look at the sixteen lanes settles it.
    Lanes differ{};
    for (int g = 0; g < Screen::kWidth / kLanes; ++g) {
        differ |= Load(a + g * kLanes) ^ Load(b + g * kLanes);
    }
    bool same = true;
    for (int lane = 0; lane < kLanes; ++lane)
        same &= differ[lane] == 0;
    return same;
}

// Collects the fault lines of one CheckState run; the check functions add to it in turn, and Take
// ends the run.
class Faults {
public:
    template <typename... Parts>
    void Add(const Parts&... parts) {
        std::ostringstream line;
        (line << ... << parts);
        lines_.push_back(line.str());
    }
    // Moves the lines out, so it is meant to be called once, after the last Add.
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

const char* SideName(int side) {
    return side == WhiteCode ? "White" : "Black";
}

// Checks each table entry by its Alive value: an alive piece must stand on a square of its own,
// and a dead one must be at 0,0 once a refresh has run. Any value other than AliveValue and
// DeadValue is itself a fault.
void CheckPieces(const GameState& s, CheckPoint point, Faults& faults) {
    // Nine by nine, so that rows and columns 1..8 index it directly.
    std::array<std::array<bool, 9>, 9> taken{};
    for (int side : {BlackCode, WhiteCode}) {
        const PieceTable& table = s.Pieces(side);
        for (int kind = 1; kind <= 6; ++kind) {
            for (int instance = 1; instance <= InstanceCount; ++instance) {
                const auto& piece = table[kind][instance];
                const int row = piece[Row];
                const int column = piece[Column];
                if (piece[Alive] == AliveValue) {
                    if (row < 1 || row > 8 || column < 1 || column > 8) {
                        faults.Add(SideName(side), " piece ", kind, "/", instance,
                                   " is alive off the board at ", row, ",", column);
                        // Skips the lookup below, which would otherwise index taken with a row or
                        // column outside its range.
                        continue;
                    }
                    if (taken[row][column]) {
                        faults.Add("two alive pieces on ", row, ",", column);
                    }
                    taken[row][column] = true;
                } else if (piece[Alive] != DeadValue) {
                    faults.Add(SideName(side), " piece ", kind, "/", instance, " has Alive ",
                               piece[Alive]);
                } else if (point == CheckPoint::AfterRefresh && (row != 0 || column != 0)) {
                    faults.Add(SideName(side), " piece ", kind, "/", instance,
                               " is dead but not parked: ", row, ",", column);
                }
            }
        }
    }
}

// Builds the map that the piece tables call for and compares it with the real one. In a wait, the
// squares are copied from the map itself, so they cannot differ and only the cells off the board
// are really tested.
void CheckBoardMap(const GameState& s, CheckPoint point, Faults& faults) {
    using Grid = BoardMapGrid;
    // What the map must say: 0 off the board; after a refresh, on the board
    // exactly what the tables say.
    Grid expected;
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            for (int plane : {PlaneSide, PlaneKind, PlaneInstance}) {
                expected.at(row, column, plane) = point == CheckPoint::AfterRefresh
                                                      ? EmptyCode
                                                      : s.BoardMap.at(row, column, plane);
            }
        }
    }
    if (point == CheckPoint::AfterRefresh) {
        for (int side : {BlackCode, WhiteCode}) {
            for (int kind = 1; kind <= 6; ++kind) {
                for (int instance = 1; instance <= InstanceCount; ++instance) {
                    const auto& piece = s.Pieces(side)[kind][instance];
                    if (piece[Alive] != AliveValue) continue;
                    if (piece[Row] < 1 || piece[Row] > 8 || piece[Column] < 1 ||
                        piece[Column] > 8) {
                        // CheckPieces already reports such a piece; here it must only be kept from
                        // writing outside the squares.
                        continue;
                    }
                    // If two alive pieces share a square, the later one in table order wins here;
                    // CheckPieces has reported the clash by then.
                    expected.at(piece[Row], piece[Column], PlaneSide) = side;
                    expected.at(piece[Row], piece[Column], PlaneKind) = kind;
                    expected.at(piece[Row], piece[Column], PlaneInstance) = instance;
                }
            }
        }
        // The hovered piece is compared with the cursor's square only while nothing is held, since
        // a held piece need not be under the cursor.
        if (s.SelectionState == 0) {
            // A cursor off the board falls back to 1 just to keep the lookup in range; CheckFields
            // reports the cursor itself.
            const int row = s.CursorRow >= 1 && s.CursorRow <= 8 ? s.CursorRow : 1;
            const int column = s.CursorCol >= 1 && s.CursorCol <= 8 ? s.CursorCol : 1;
            std::array<int, 3> want{expected.at(row, column, PlaneSide),
                                    expected.at(row, column, PlaneKind),
                                    expected.at(row, column, PlaneInstance)};
            // Over an empty square the hover fields must be three zeros, whatever value EmptyCode
            // has.
            if (want[0] == EmptyCode) want = {0, 0, 0};
            const std::array<int, 3> hover{s.HoverSide, s.HoverKind, s.HoverInstance};
            if (hover != want) {
                faults.Add("hovered piece ", hover[0], "/", hover[1], "/", hover[2],
                           " is not the piece under the cursor ", want[0], "/", want[1], "/",
                           want[2]);
            }
        }
    }
    // The usual way out. The loops below only work out which cells to name in the messages.
    if (s.BoardMap == expected) return;
    for (int row = Grid::kLow; row <= Grid::kHigh; ++row) {
        for (int column = Grid::kLow; column <= Grid::kHigh; ++column) {
            const bool on_board = row >= 1 && row <= 8 && column >= 1 && column <= 8;
            const std::array<int, 3> cell{s.BoardMap.at(row, column, PlaneSide),
                                          s.BoardMap.at(row, column, PlaneKind),
                                          s.BoardMap.at(row, column, PlaneInstance)};
            const std::array<int, 3> want{expected.at(row, column, PlaneSide),
                                          expected.at(row, column, PlaneKind),
                                          expected.at(row, column, PlaneInstance)};
            if (cell == want) continue;
            if (!on_board) {
                // Off the board each plane is reported by itself, so one cell can add up to three
                // lines.
                for (int value : cell) {
                    if (value != 0) {
                        faults.Add("map cell ", row, ",", column, " off the board holds ", value);
                    }
                }
            } else {
                faults.Add("map square ", row, ",", column, " says ", cell[0], "/", cell[1], "/",
                           cell[2], " but the tables say ", want[0], "/", want[1], "/", want[2]);
            }
        }
    }
}

// Checks the target slots against the hovered kind. A knight may use slots 1..8, so anything but
// 0,0 from slot 9 on is a fault; with no piece hovered the limit is 0 and every slot must be
// clear.
void CheckTargets(const GameState& s, Faults& faults) {
    const int last = LastTargetSlot(s.HoverKind);
    // Holds the slot that last named each square. Zero can mean "none yet" because the loop starts
    // at slot 1.
    std::array<std::array<int, 9>, 9> slot_of{};
    if (s.TargetRows[0] != 0 || s.TargetCols[0] != 0) faults.Add("target slot 0 is written");
    for (int slot = 1; slot <= TargetSlots; ++slot) {
        const int row = s.TargetRows[slot];
        const int column = s.TargetCols[slot];
        if (slot > last) {
            if (row != 0 || column != 0) {
                faults.Add("target slot ", slot, " written for kind ", s.HoverKind, ": ", row, ",",
                           column);
            }
            continue;
        }
        // A slot within the limit may hold a place off the board, or be unused at 0,0; neither
        // counts as a target square.
        if (row < 1 || row > 8 || column < 1 || column > 8) continue;
        if (slot_of[row][column] != 0) {
            faults.Add("target square ", row, ",", column, " in slots ", slot_of[row][column],
                       " and ", slot);
        }
        // Keeps the newer slot, so a square in slots 3, 5 and 7 gives two lines: 3 and 5, then 5
        // and 7.
        slot_of[row][column] = slot;
    }
}

void CheckFields(const GameState& s, Faults& faults) {
    struct Counter {
        const char* name;
        int value;
        int low;
    };
    // Each count has its own lowest value, and InstanceCount, the last instance the piece loops
    // visit, is the upper limit for all four.
    for (const Counter& c :
         {Counter{"QueenCount", s.QueenCount, 1}, Counter{"KnightCount", s.KnightCount, 2},
          Counter{"BishopCount", s.BishopCount, 2}, Counter{"RookCount", s.RookCount, 8}}) {
        if (c.value < c.low || c.value > InstanceCount) faults.Add(c.name, " is ", c.value);
    }
    if (s.CursorRow < 1 || s.CursorRow > 8 || s.CursorCol < 1 || s.CursorCol > 8) {
        faults.Add("cursor off the board at ", s.CursorRow, ",", s.CursorCol);
    }
    if (s.SelectionState != 0 && s.SelectionState != 1) {
        faults.Add("SelectionState is ", s.SelectionState);
    }
    if (s.ShowMoves != 0 && s.ShowMoves != 1) faults.Add("ShowMoves is ", s.ShowMoves);
    if (s.SideToMove != WhiteCode && s.SideToMove != BlackCode) {
        faults.Add("SideToMove is ", s.SideToMove);
    }
    using Keys = std::array<std::string, 4>;
    // The order is previous row, next row, next column, previous column, and the two lists
    // compared below must follow it. On the turned board Down leads to the previous row, which is
    // how FlipBoard sets the keys.
    const Keys keys{s.PrevRowKey, s.NextRowKey, s.NextColKey, s.PrevColKey};
    const std::string up(1, kUpCode), down(1, kDownCode), right(1, kRightCode), left(1, kLeftCode);
    if (s.FlipOffset == 0) {
        if (keys != Keys{up, down, right, left}) {
            faults.Add("cursor keys do not match the upright board");
        }
    } else if (s.FlipOffset == 9) {
        if (keys != Keys{down, up, left, right}) {
            faults.Add("cursor keys do not match the turned board");
        }
    } else {
        faults.Add("FlipOffset is ", s.FlipOffset);
    }
}

}  // namespace

// The fast scan settles the normal case. After a failure the picture is walked row by row from the
// top left, so the pixel reported is the first one in reading order.
std::vector<std::string> CheckPictureColours(const Screen::Picture& picture) {
    if (!AnyBadColour(picture, 0, Screen::kHeight - 1)) return {};
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const int colour = picture[static_cast<std::size_t>(y * Screen::kWidth + x)];
            if (!AllowedAt(x, y, colour)) {
                std::ostringstream line;
                line << "colour " << colour << " at pixel " << x << "," << y
                     << (x <= kBoardEdge && y <= kBoardEdge ? " on the board" : " beside it");
                return {line.str()};
            }
        }
    }
    return {};
}

// Compares every row with the remembered copy, tests the changed ones and stores them. A bad row
// is stored too, so if it stays the same the next call does not test it again.
std::vector<std::string> PictureWatch::Check(const Screen::Picture& picture) {
    constexpr auto kRowBytes = static_cast<std::size_t>(Screen::kWidth);
    bool bad = false;
    for (int y = 0; y < Screen::kHeight; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * kRowBytes;
        if (seen_any_ && SameRow(picture.data() + offset, seen_.data() + offset)) continue;
        bad |= AnyBadColour(picture, y, y);
        std::memcpy(seen_.data() + offset, picture.data() + offset, kRowBytes);
    }
    seen_any_ = true;
    // The full pass runs over the whole picture, not just the changed rows, to find the
    // coordinates for the message.
    return bad ? CheckPictureColours(picture) : std::vector<std::string>{};
}

namespace {

// The order of the calls is the order of the lines in the result.
std::vector<std::string> CheckState(const GameState& state, CheckPoint point) {
    Faults faults;
    CheckPieces(state, point, faults);
    CheckBoardMap(state, point, faults);
    CheckTargets(state, faults);
    CheckFields(state, faults);
    return faults.Take();
}

// Takes its second list by value, so the strings can be moved instead of copied.
void Append(std::vector<std::string>& lines, std::vector<std::string> more) {
    for (std::string& line : more)
        lines.push_back(std::move(line));
}

}  // namespace

// Scans the whole picture on each call and needs no memory of earlier ones.
std::vector<std::string> CheckInvariants(const GameState& state, const Screen& screen,
                                         CheckPoint point) {
    std::vector<std::string> lines = CheckState(state, point);
    if (screen.mode() == ScreenMode::GraphicsMode)
        Append(lines, CheckPictureColours(screen.picture()));
    return lines;
}

// The watch should follow one screen. Outside graphics mode it is left alone, so the next graphics
// check compares with the last picture it saw.
std::vector<std::string> CheckInvariants(const GameState& state, const Screen& screen,
                                         CheckPoint point, PictureWatch& watch) {
    std::vector<std::string> lines = CheckState(state, point);
    if (screen.mode() == ScreenMode::GraphicsMode) Append(lines, watch.Check(screen.picture()));
    return lines;
}

}  // namespace chess
