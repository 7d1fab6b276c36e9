/*
 * Builds one JSON object from a Game in two layouts: StateJson gives each member a line, TraceLine
 * puts them all on one. Both hand AppendMembers a MemberWriter over their output string, so the
 * state members and their order are the same and only the separator differs. Numbers, tables and
 * the map are appended straight to the string, while names and text pass through JsonString. The
 * order of the calls in AppendMembers is the order of the output.
 */
#include "replay/state_json.h"

#include <array>
#include <cstdio>
#include <utility>

namespace chess {

namespace {

// One array for each kind from Pawn to Rook, with [alive, row, column] for each instance. The
// table counts instances from 1 and JSON arrays from 0, so instance 2 is element 1.
void AppendTable(std::string& out, const PieceTable& table) {
    out += '[';
    for (int kind = Pawn; kind <= Rook; ++kind) {
        if (kind != Pawn) out += ',';
        out += '[';
        for (int instance = 1; instance <= InstanceCount; ++instance) {
            if (instance != 1) out += ',';
            const auto& entry = table[kind][instance];
            out += '[' + std::to_string(entry[Alive]) + ',' + std::to_string(entry[Row]) + ',' +
                   std::to_string(entry[Column]) + ']';
        }
        out += ']';
    }
    out += ']';
}

// Slot 0 is not written: the array has TargetSlots + 1 entries and the list starts at 1.
void AppendTargets(std::string& out, const std::array<int, TargetSlots + 1>& slots) {
    out += '[';
    for (int slot = 1; slot <= TargetSlots; ++slot) {
        if (slot != 1) out += ',';
        out += std::to_string(slots[slot]);
    }
    out += ']';
}

// Only rows and columns 1 to 8 are written, not the grid's cells around them. Square (1, 4)
// becomes element [0][3], as [side, kind, instance].
void AppendBoardMap(std::string& out, const BoardMapGrid& map) {
    out += '[';
    for (int row = 1; row <= 8; ++row) {
        if (row != 1) out += ',';
        out += '[';
        for (int column = 1; column <= 8; ++column) {
            if (column != 1) out += ',';
            out += '[' + std::to_string(map.at(row, column, PlaneSide)) + ',' +
                   std::to_string(map.at(row, column, PlaneKind)) + ',' +
                   std::to_string(map.at(row, column, PlaneInstance)) + ']';
        }
        out += ']';
    }
    out += ']';
}

// Writes `"name": value` pairs with `separator` between them.
class MemberWriter {
public:
    MemberWriter(std::string& out, std::string_view separator) : out_(out), separator_(separator) {}

    // Returns the output string so that the caller can append the value. Exactly one value must
    // follow before the next Name, or the JSON breaks.
    std::string& Name(std::string_view name) {
        if (!first_) out_ += separator_;
        first_ = false;
        out_ += JsonString(name);
        out_ += ": ";
        return out_;
    }
    void Number(std::string_view name, int value) { Name(name) += std::to_string(value); }
    void String(std::string_view name, std::string_view value) { Name(name) += JsonString(value); }

private:
    std::string& out_;
    // A view, so its text must outlive the writer; both callers pass a literal.
    std::string_view separator_;
    bool first_ = true;
};

void AppendMembers(MemberWriter& members, const Game& game) {
    const GameState& s = game.state;
    members.String("Phase", PhaseName(game.phase));
    // The count has to match the list: with a larger one, the spare pairs would come out as
    // members with an empty name and the value 0.
    const std::array<std::pair<std::string_view, int>, 22> numbers{{
        {"CursorRow", s.CursorRow},
        {"CursorCol", s.CursorCol},
        {"FromRow", s.FromRow},
        {"FromCol", s.FromCol},
        {"SelectionState", s.SelectionState},
        {"SideToMove", s.SideToMove},
        {"ShowMoves", s.ShowMoves},
        {"FlipOffset", s.FlipOffset},
        {"HoverSide", s.HoverSide},
        {"HoverKind", s.HoverKind},
        {"HoverInstance", s.HoverInstance},
        {"OwnSide", s.OwnSide},
        {"EnemySide", s.EnemySide},
        {"SquareColour", s.SquareColour},
        {"CastleLostBlack1", s.CastleLostBlack1},
        {"CastleLostBlack8", s.CastleLostBlack8},
        {"CastleLostWhite1", s.CastleLostWhite1},
        {"CastleLostWhite8", s.CastleLostWhite8},
        {"QueenCount", s.QueenCount},
        {"KnightCount", s.KnightCount},
        {"BishopCount", s.BishopCount},
        {"RookCount", s.RookCount},
    }};
    for (const auto& [name, value] : numbers)
        members.Number(name, value);
    members.String("LastKey", s.LastKey);
    members.String("PrevRowKey", s.PrevRowKey);
    members.String("NextRowKey", s.NextRowKey);
    members.String("NextColKey", s.NextColKey);
    members.String("PrevColKey", s.PrevColKey);
    AppendTable(members.Name("WhitePieces"), s.WhitePieces);
    AppendTable(members.Name("BlackPieces"), s.BlackPieces);
    AppendTargets(members.Name("TargetRows"), s.TargetRows);
    AppendTargets(members.Name("TargetCols"), s.TargetCols);
    AppendBoardMap(members.Name("BoardMap"), s.BoardMap);
}

}  // namespace

std::string_view PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Main:
            return "main";
        case Phase::Promotion:
            return "promotion";
        case Phase::ExitQuestion:
            return "exit-question";
        case Phase::Exited:
            return "exited";
    }
    return "main";
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Without the cast a signed char would be sign-extended, and byte 0xE9 would print as
        // ffffffe9 instead of 00e9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(byte));
            out += escape.data();
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string StateJson(const Game& game) {
    std::string out = "{\n  ";
    MemberWriter members(out, ",\n  ");
    AppendMembers(members, game);
    out += "\n}\n";
    return out;
}

std::string TraceLine(const Game& game, std::optional<std::string_view> key,
                      std::optional<std::string_view> press) {
    std::string out = "{";
    MemberWriter members(out, ", ");
    AppendMembers(members, game);
    if (key) {
        members.String("Key", *key);
    } else {
        // Appended raw, since String would put quotes around it. Key is in each trace line,
        // whereas Press is left out when there is none.
        members.Name("Key") += "null";
    }
    if (press) members.String("Press", *press);
    out += "}\n";
    return out;
}

}  // namespace chess
