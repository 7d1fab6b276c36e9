/*
 * Builds the names and mark lines of kept games and reads them back by fixed character positions,
 * touching no file itself. An end time becomes a stamp, the stamp and a number become a file name,
 * and both go into the mark line in readable form. FindMark undoes that line step by step, and
 * OwnMark accepts its result only when it agrees with the file's own name. The trim then orders
 * such games by stamp and picks those to remove. The builders and parsers share the constants
 * below, so a change to the wording also stops marks already written from being recognised.
 */
#include "journal/kept_games.h"

#include <algorithm>
#include <cstdio>

namespace chess::kept_games {

namespace {

constexpr std::string_view kMarkStart = "# kept as ";
constexpr std::string_view kEndedByEscEsc = ", ended by Esc Esc at ";
constexpr std::string_view kMadeWay = ", unfinished, kept at ";
constexpr std::string_view kUtc = " UTC";
constexpr std::string_view kKeys = ".keys";

// The length test comes first, so a short text gives false rather than a read past its end. Only
// digits are tested, not calendar ranges: month 99 passes.
bool Digits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// 2026-12-25T183207Z
bool IsStamp(std::string_view stamp) {
    return stamp.size() == 18 && Digits(stamp, 0, 4) && stamp[4] == '-' && Digits(stamp, 5, 2) &&
           stamp[7] == '-' && Digits(stamp, 8, 2) && stamp[10] == 'T' && Digits(stamp, 11, 6) &&
           stamp[17] == 'Z';
}

// 2026-12-25 18:32:07 UTC, back to 2026-12-25T183207Z.
std::optional<std::string> StampOfReadable(std::string_view time) {
    // 19 characters of date and time plus the 4 of " UTC" make 23; the exact size also refuses a
    // mark line with anything after the time.
    if (time.size() != 23 || !Digits(time, 0, 4) || time[4] != '-' || !Digits(time, 5, 2) ||
        time[7] != '-' || !Digits(time, 8, 2) || time[10] != ' ' || !Digits(time, 11, 2) ||
        time[13] != ':' || !Digits(time, 14, 2) || time[16] != ':' || !Digits(time, 17, 2) ||
        time.substr(19) != kUtc) {
        return std::nullopt;
    }
    std::string stamp(time.substr(0, 10));
    stamp += 'T';
    stamp += time.substr(11, 2);
    stamp += time.substr(14, 2);
    stamp += time.substr(17, 2);
    stamp += 'Z';
    return stamp;
}

// Stamps have a fixed width with the largest unit first, so comparing them as text compares the
// times. The file name settles remaining ties, which keeps the order the same from run to run.
bool Older(const OwnGame& a, const OwnGame& b) {
    if (a.stamp != b.stamp) return a.stamp < b.stamp;
    if (a.number != b.number) return a.number < b.number;
    return a.file < b.file;
}

}  // namespace

std::string StampOf(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H%M%SZ", &utc);
    return text;
}

std::optional<std::string> ReadableTime(std::string_view stamp) {
    if (!IsStamp(stamp)) return std::nullopt;
    std::string time(stamp.substr(0, 10));
    time += ' ';
    time += stamp.substr(11, 2);
    time += ':';
    time += stamp.substr(13, 2);
    time += ':';
    time += stamp.substr(15, 2);
    time += kUtc;
    return time;
}

// %03d pads but does not cut: a number above 999 would take a fourth digit, and ParseFileName
// would refuse the name.
std::string FileName(const KeptName& name) {
    char number[16] = {};
    std::snprintf(number, sizeof number, "-%03d", name.number);
    return name.stamp + number + std::string(kKeys);
}

std::optional<KeptName> ParseFileName(std::string_view file) {
    // 2026-12-25T183207Z-001.keys
    if (file.size() != 18 + 4 + kKeys.size() || !IsStamp(file.substr(0, 18)) || file[18] != '-' ||
        !Digits(file, 19, 3) || file.substr(22) != kKeys) {
        return std::nullopt;
    }
    // The digits are known to be good by now: "-012" gives 0 * 100 + 1 * 10 + 2 = 12.
    KeptName name{std::string(file.substr(0, 18)),
                  (file[19] - '0') * 100 + (file[20] - '0') * 10 + (file[21] - '0')};
    if (name.number < 1) return std::nullopt;
    return name;
}

int NextNumber(const std::vector<std::string>& files, std::string_view stamp) {
    // Gaps are not filled: with 001 and 003 present the result is 4, so a later game still sorts
    // after the earlier ones. With no match it is 1.
    int highest = 0;
    for (const std::string& file : files) {
        const auto name = ParseFileName(file);
        if (name && name->stamp == stamp) highest = std::max(highest, name->number);
    }
    return highest + 1;
}

std::string MarkLine(const Mark& mark) {
    std::string line(kMarkStart);
    line += mark.file;
    line += mark.ending == Ending::EscEsc ? kEndedByEscEsc : kMadeWay;
    line += ReadableTime(mark.stamp).value_or(mark.stamp);
    line += '\n';
    return line;
}

std::optional<FoundMark> FindMark(std::string_view tail, bool whole_file) {
    std::size_t end = tail.size();
    // At most one line end is taken off, \n before \r so that \r\n goes whole. A blank line after
    // the mark therefore hides it.
    if (end > 0 && tail[end - 1] == '\n') --end;
    if (end > 0 && tail[end - 1] == '\r') --end;
    const std::size_t newline = tail.substr(0, end).find_last_of("\r\n");
    // The whole line must be in the tail: a tail that starts within a line
    // (of a file it is not the whole of) holds no mark there.
    if (newline == std::string_view::npos && !whole_file) return std::nullopt;
    const std::size_t at = newline == std::string_view::npos ? 0 : newline + 1;
    std::string_view line = tail.substr(at, end - at);
    if (!line.starts_with(kMarkStart)) return std::nullopt;
    line.remove_prefix(kMarkStart.size());
    FoundMark found;
    found.at = at;
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    found.mark.file = line.substr(0, comma);
    if (!ParseFileName(found.mark.file)) return std::nullopt;
    // The comma stays in the line, because both ending texts begin with it.
    line.remove_prefix(comma);
    if (line.starts_with(kEndedByEscEsc)) {
        found.mark.ending = Ending::EscEsc;
        line.remove_prefix(kEndedByEscEsc.size());
    } else if (line.starts_with(kMadeWay)) {
        found.mark.ending = Ending::MadeWay;
        line.remove_prefix(kMadeWay.size());
    } else {
        return std::nullopt;
    }
    auto stamp = StampOfReadable(line);
    if (!stamp) return std::nullopt;
    found.mark.stamp = std::move(*stamp);
    return found;
}

std::optional<Mark> OwnMark(std::string_view file, std::string_view tail, bool whole_file) {
    if (!ParseFileName(file)) return std::nullopt;
    auto found = FindMark(tail, whole_file);
    if (!found || found->mark.file != file) return std::nullopt;
    return std::move(found->mark);
}

void SortNewestFirst(std::vector<OwnGame>& games) {
    std::sort(games.begin(), games.end(),
              [](const OwnGame& a, const OwnGame& b) { return Older(b, a); });
}

std::vector<std::string> ToTrim(std::vector<OwnGame> games, std::string_view just_kept,
                                std::size_t keep) {
    std::vector<std::string> trim;
    if (games.size() <= keep) return trim;
    SortNewestFirst(games);
    // The game just kept counts among those kept, wherever its time sorts it.
    std::size_t kept = 0;
    // Counting the new game first reserves its place. With keep 2 and games A, B, C from newest to
    // oldest, C just kept: kept starts at 1, A makes it 2, and B is trimmed.
    for (const OwnGame& game : games) {
        if (game.file == just_kept) ++kept;
    }
    for (const OwnGame& game : games) {
        if (game.file == just_kept) continue;
        if (kept < keep) {
            ++kept;
        } else {
            trim.push_back(game.file);
        }
    }
    // Oldest first: a trim cut short has taken only the oldest.
    std::reverse(trim.begin(), trim.end());
    return trim;
}

}  // namespace chess::kept_games
