/*
 * Turns a game into PGN by playing its keys through a ReplaySession while a GameRecord follows the
 * states it passes through. The keys come from a named file, from standard input for "-", or from
 * the newest kept game when none is named. A named source is read twice, first to check its tokens
 * and then to play them, so a bad token is reported before play starts. The PGN goes out only
 * after the run, and the result is an exit status: 0 written, 2 for a bad token, 1 for other
 * failures.
 */
#include "replay/game_export.h"

#include <exception>
#include <utility>
#include <variant>
#include <vector>

#include "control/pgn.h"
#include "journal/journal_reader.h"
#include "journal/key_input.h"
#include "platform/journal_file.h"
#include "platform/keys.h"

namespace chess {

namespace {

using Say = std::function<void(const std::string&)>;

// Plays and writes; the exit status.
int WriteRecorded(ReplaySession& session, const std::string& date, std::ostream& out,
                  const Say& say, const std::function<std::optional<int>()>& stopped) {
    GameRecord record;
    try {
        // An incomplete run is not a failure by itself: `stopped` decides. With no status from it,
        // as for a kept game, the PGN of what was played is still written.
        if (!RunRecorded(session, record)) {
            if (const auto status = stopped()) return *status;
        }
    } catch (const std::exception& failure) {
        say(std::string("the game failed: ") + failure.what());
        return 1;
    }
    out << Pgn(record, date);
    // Flushed before the test, since a failed write of buffered text may show only here.
    out.flush();
    if (!out) {
        say("cannot write the PGN to standard output");
        return 1;
    }
    return 0;
}

// The newest kept game.
int WriteNewestKept(const std::optional<std::string>& folder, std::ostream& out, const Say& say) {
    if (!folder) {
        say("no home folder, so no kept games");
        return 1;
    }
    const auto kept = FileJournal::KeptGames(*folder);
    if (kept.empty()) {
        say("no games kept in " + *folder + "/" + std::string(FileJournal::kGames));
        return 1;
    }
    // The first entry is taken as the newest, so this depends on the order KeptGames lists them
    // in.
    const std::string path = *folder + "/" + std::string(FileJournal::kGames) + "/" + kept[0].file;
    if (!kept[0].text) {
        say(path + ": not a journal");
        return 1;
    }
    const auto read = ReadJournal(*kept[0].text);
    if (const auto* problem = std::get_if<std::string>(&read)) {
        say(path + ": " + *problem);
        return 1;
    }
    // Tokens and inputs run in parallel: entry i of both comes from the same journal key.
    KeyScript script;
    for (const std::string& key : std::get<JournalKeys>(read).keys) {
        script.tokens.push_back(KeyName(key));
        script.inputs.emplace_back(key);
    }
    ReplaySession session(std::move(script));
    return WriteRecorded(session, KeptGameDate(kept[0].file).value_or(std::string(kUnknownPgnDate)),
                         out, say, [] { return std::optional<int>(); });
}

// What stopped a reading of the keys: said, and the exit status.
int Stopped(const KeysInput& input, KeyScriptReader& reader, const Say& say) {
    // Asks the stopped reader once more instead of being given its status, so it counts on the
    // reader repeating how it ended.
    if (reader.Next() == KeyScriptReader::Status::BadToken) {
        say(input.name + ": " + Describe(reader.bad_token()));
        return 2;
    }
    say("cannot read keys file " + input.name + ": " + reader.read_error());
    return 1;
}

}  // namespace

bool RunRecorded(ReplaySession& session, GameRecord& record,
                 const ReplaySession::ReadHook& on_read) {
    const bool complete = session.Run([&](const Game& game, std::optional<std::string_view> token,
                                          std::optional<std::string_view> press) {
        record.Follow(game.state);
        if (on_read) on_read(game, token, press);
    });
    // Takes in the state the run ended in, which a change after the hook's last call would
    // otherwise leave out.
    record.Follow(session.game().state);
    return complete;
}

int WriteGamePgn(const std::optional<std::string>& game, const std::optional<std::string>& folder,
                 int in_fd, std::ostream& out, const Say& say) {
    if (!game) return WriteNewestKept(folder, out, say);
    KeysInput input;
    if (*game == "-") {
        input.name = "standard input";
        input.SetFd(in_fd);
    } else {
        input.name = *game;
        if (const auto reason = input.Open(*game)) {
            say(*game + ": " + *reason);
            return 1;
        }
    }
    // Every token checked before the game is played.
    auto first = input.First();
    if (const auto* reason = std::get_if<std::string>(&first)) {
        say("cannot read keys file " + input.name + ": " + *reason);
        return 1;
    }
    {
        // The block ends the checking reader and its source before the input is asked for its
        // second reading.
        MarkSkippingSource source(*std::get<KeySource*>(first));
        KeyScriptReader reader(source);
        if (CheckScript(reader) != KeyScriptReader::Status::End) return Stopped(input, reader, say);
    }
    auto second = input.Second();
    if (const auto* reason = std::get_if<std::string>(&second)) {
        say("cannot read keys file " + input.name + " again: " + *reason);
        return 1;
    }
    MarkSkippingSource source(*std::get<KeySource*>(second));
    KeyScriptReader reader(source);
    ReplaySession session(reader);
    // Standard input has no file name to take a date from.
    const std::string date = *game == "-"
                                 ? std::string(kUnknownPgnDate)
                                 : KeptGameDate(*game).value_or(std::string(kUnknownPgnDate));
    return WriteRecorded(session, date, out, say,
                         [&]() -> std::optional<int> { return Stopped(input, reader, say); });
}

}  // namespace chess
