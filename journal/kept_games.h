// The kept games' policy, the same wherever they are stored: the name a kept
// game's file gets (the time it ended and a number), the mark line the keep
// adds at its end (which file it is, how and when it ended), which of them
// are the program's own, and which of those go when there are too many. Pure
// functions over names and texts; the stores (platform/journal_file.h) read
// and move the files.
//
// A file is one of the program's own kept games when its name is one the
// program gives (2026-12-25T183207Z-001.keys) and its last line is the mark
// of that same name. Only such a file is ever trimmed: a file of any other
// name, one without the mark (kept by an earlier build, or copied in by the
// user) or with the mark of another name stays whatever happens. The tab
// keeps its ten by names of its own (at the end).
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chess::kept_games {

// How many kept games the desktop keeps.
inline constexpr std::size_t kDesktopGames = 100;

// The time a game ended, as a kept game's name holds it: 2026-12-25T183207Z
// (UTC; no colons, so that any file system takes it). Stamps of years 1000
// to 9999 sort as the times do.
std::string StampOf(std::time_t time);
// "2026-12-25 18:32:07 UTC" for 2026-12-25T183207Z; nothing for another text.
std::optional<std::string> ReadableTime(std::string_view stamp);

// A kept game's file name: its end time and a number within that second
// (1..kLastNumber).
struct KeptName {
    std::string stamp;
    int number = 0;
};
inline constexpr int kLastNumber = 999;
// 2026-12-25T183207Z-001.keys
std::string FileName(const KeptName& name);
// The name's parts, or nothing for a file name the program does not give.
std::optional<KeptName> ParseFileName(std::string_view file);
// The number the next game kept within `stamp`'s second gets: one past the
// highest of `files` (any names) within that second.
int NextNumber(const std::vector<std::string>& files, std::string_view stamp);

// The mark the keep adds as a kept game's last line. Once it is there the
// game is being kept: a start that finds it in the journal finishes the keep
// (and never resumes the game nor keeps it twice).
enum class Ending {
    EscEsc,   // the game ended by Esc Esc: it becomes the last game too
    MadeWay,  // an unfinished game that made way for another
};
struct Mark {
    std::string file;   // the kept file's name
    std::string stamp;  // when it was kept (the end time)
    Ending ending = Ending::MadeWay;
};
// "# kept as 2026-12-25T183207Z-001.keys, ended by Esc Esc at 2026-12-25
// 18:32:07 UTC" and its line end.
std::string MarkLine(const Mark& mark);
// How many bytes of a file's end hold a mark line, whatever the mark.
inline constexpr std::size_t kMarkBytes = 160;
// The mark that is the last line of `tail` (a file's last kMarkBytes, or
// its whole text: `whole_file`) and the offset in `tail` where its line
// starts; nothing when the last line is no mark. The line end after the mark
// may be missing.
struct FoundMark {
    Mark mark;
    std::size_t at = 0;
};
std::optional<FoundMark> FindMark(std::string_view tail, bool whole_file);
// Whether `file`, ending with `tail` (as FindMark has it), is one of the
// program's own kept games, and its mark if so.
std::optional<Mark> OwnMark(std::string_view file, std::string_view tail, bool whole_file);

// One of the program's own kept games, as the trim and the list see it.
struct OwnGame {
    std::string file;
    std::string stamp;  // its mark's end time
    int number = 0;     // its name's number
};
// Newest first: by the end time the marks hold, then by the number.
void SortNewestFirst(std::vector<OwnGame>& games);
// The files to remove so that at most `keep` of `games` stay, oldest first:
// the oldest by the end time their marks hold, never `just_kept` (a clock set
// back makes the game just kept the oldest of all: it stays even so).
std::vector<std::string> ToTrim(std::vector<OwnGame> games, std::string_view just_kept,
                                std::size_t keep);

// The tab keeps its last kTabGames finished games in the browser's storage,
// each under a name of its own numbered in the order they were kept
// ("chessboard.games.7"), the names listed under kTabGamesList, oldest first;
// the oldest goes only when an eleventh is kept, never to make room. (Inline:
// the tab takes nothing else of this file.)
inline constexpr std::size_t kTabGames = 10;
inline constexpr std::string_view kTabGamesList = "chessboard.games";
inline std::string TabGameName(std::size_t number) {
    return std::string(kTabGamesList) + "." + std::to_string(number);
}
// The number in a tab's kept game's name; 0 for another name.
inline std::size_t TabGameNumber(std::string_view name) {
    if (name.size() <= kTabGamesList.size() + 1 || !name.starts_with(kTabGamesList) ||
        name[kTabGamesList.size()] != '.') {
        return 0;
    }
    std::size_t number = 0;
    for (const char c : name.substr(kTabGamesList.size() + 1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number;
}

}  // namespace chess::kept_games
