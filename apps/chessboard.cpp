// chessboard: the game in a window on the desktop. Every key the game reads
// is journalled, and a game closed or killed before Esc Esc goes on where it
// was at the next start.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "control/chessboard_options.h"
#include "control/game.h"
#include "control/review.h"
#include "control/runner.h"
#include "control/window_title.h"
#include "display/king_icon.h"
#include "journal/journal_reader.h"
#include "journal/journal_texts.h"
#include "journal/key_input.h"
#include "journal/key_script.h"
#include "journal/script_input.h"
#include "platform/journal_file.h"
#include "platform/screen.h"
#include "platform/sdl/display_lost.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/video.h"
#include "platform/sdl/window_input.h"
#include "platform/sdl/x11_errors.h"
#include "platform/standard_fds.h"
#include "replay/game_export.h"
#if CHESS_WITH_SPEECHD
#include "platform/speechd/speech_output.h"
#endif

namespace {

// Keys played between two looks for a quit, where the game does not wait
// for events.
constexpr std::size_t kKeysBetweenQuitChecks = 10000;

// The title over the text screen of a game a key script left.
constexpr std::string_view kLeftTitle =
    "Chess Program \u2014 game over: press any key for a new game";

// The last line said, which the window's title shows too: nobody who
// starts the game from a menu sees standard error.
std::string g_said;

void Say(const std::string& line) {
    std::fprintf(stderr, "chessboard: %s\n", line.c_str());
    g_said = line;
}

// A --keys-file script, read through once to check every token; the exit
// status after saying why it cannot be played.
std::optional<int> CheckScript(chess::KeysInput& input, const std::string& path,
                               bool standard_input_closed) {
    if (path == "-") {
        input.name = "standard input";
        input.SetFd(standard_input_closed ? -1 : STDIN_FILENO);
    } else {
        input.name = path;
        if (const auto reason = input.Open(path)) {
            Say(path + ": " + *reason);
            return 1;
        }
    }
    auto first = input.First();
    if (const auto* reason = std::get_if<std::string>(&first)) {
        Say("cannot read keys file " + input.name + ": " + *reason);
        return 1;
    }
    chess::KeyScriptReader reader(*std::get<chess::KeySource*>(first));
    switch (chess::CheckScript(reader)) {
        case chess::KeyScriptReader::Status::End:
            return std::nullopt;
        case chess::KeyScriptReader::Status::BadToken:
            Say(input.name + ": " + chess::Describe(reader.bad_token()));
            return 2;
        default:
            Say("cannot read keys file " + input.name + ": " + reader.read_error());
            return 1;
    }
}

// The journal, or nothing (said why) when this game is not journalled.
std::unique_ptr<chess::FileJournal> OpenJournal() {
    const auto folder = chess::FileJournal::DefaultFolder();
    if (!folder) {
        Say("no home folder to keep the journal in" + std::string(chess::kNotJournalled));
        return nullptr;
    }
    auto opened = chess::FileJournal::Open(*folder, Say);
    if (auto* problem = std::get_if<std::string>(&opened)) {
        Say(*problem + std::string(chess::kNotJournalled));
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<chess::FileJournal>>(opened));
}

// Where --speak's words go: the speech service, or nowhere after saying why.
chess::GameRunner::Say Speech(bool speak) {
    if (!speak) return {};
#if CHESS_WITH_SPEECHD
    auto opened = chess::speechd::OpenSpeech("chessboard");
    if (auto* problem = std::get_if<std::string>(&opened)) {
        Say(*problem + "; the game plays on silent");
        return {};
    }
    // One service for every copy of the function: dropped once, said once.
    auto output = std::make_shared<std::unique_ptr<chess::speechd::SpeechOutput>>(
        std::move(std::get<std::unique_ptr<chess::speechd::SpeechOutput>>(opened)));
    return [output](const std::string& text) {
        if (*output && !(*output)->Say(text)) {
            Say("the speech service stopped answering; the game plays on silent");
            output->reset();
        }
    };
#else
    Say("speech was not built in (libspeechd was missing when chessboard was built); "
        "the game plays on silent");
    return {};
#endif
}

// --games: the kept games, newest first, one line each.
int ListGames() {
    const auto folder = chess::FileJournal::DefaultFolder();
    if (!folder) {
        Say("no home folder, so no kept games");
        return 1;
    }
    const auto kept = chess::FileJournal::KeptGames(*folder);
    if (kept.empty()) Say("no games kept in " + *folder + "/games");
    for (const auto& game : kept) {
        std::variant<chess::JournalKeys, std::string> read = std::string();
        if (game.text) read = chess::ReadJournal(*game.text);
        const auto* keys = std::get_if<chess::JournalKeys>(&read);
        std::printf("%s\n", chess::KeptGameLine(*folder + "/games/" + game.file,
                                                keys != nullptr ? &keys->keys : nullptr)
                                .c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The keys and presses of --review's GAME: the newest kept game (its
// journal, a cut last key dropped) or a key script's file; nothing after
// saying why not.
std::optional<std::vector<chess::Input>> ReviewedGame(const std::optional<std::string>& game) {
    if (!game) {
        const auto folder = chess::FileJournal::DefaultFolder();
        if (!folder) {
            Say("no home folder, so no kept games");
            return std::nullopt;
        }
        const auto kept = chess::FileJournal::KeptGames(*folder);
        if (kept.empty() || !kept[0].text) {
            Say(kept.empty() ? "no games kept in " + *folder + "/games"
                             : *folder + "/games/" + kept[0].file + ": not a journal");
            return std::nullopt;
        }
        auto read = chess::ReadJournal(*kept[0].text);
        if (const auto* problem = std::get_if<std::string>(&read)) {
            Say(*folder + "/games/" + kept[0].file + ": " + *problem);
            return std::nullopt;
        }
        std::vector<chess::Input> inputs;
        for (std::string& key : std::get<chess::JournalKeys>(read).keys)
            inputs.emplace_back(std::move(key));
        return inputs;
    }
    std::ifstream file(*game, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file.good() && !file.eof()) {
        Say(*game + ": " + std::strerror(errno));
        return std::nullopt;
    }
    auto parsed = chess::ParseKeyScript(text.str());
    if (const auto* error = std::get_if<chess::KeyScriptError>(&parsed)) {
        Say(*game + ": " + chess::Describe(*error));
        return std::nullopt;
    }
    return std::move(std::get<chess::KeyScript>(parsed).inputs);
}

// --review: the game stepped through in the window. No journal is opened:
// the game in progress stays as it is.
int RunReview(const chess::ChessboardOptions& options, std::vector<chess::Input> inputs) {
    chess::Screen screen;
    chess::sdl::GameWindow window{std::string(chess::kProgramTitle)};
    chess::sdl::SetWindowIcon(window.sdl_window(), chess::KingIconPicture());
    chess::sdl::WindowInput window_input(screen, window);
    chess::sdl::PostQuitAgainIfSignalled();
    chess::Review review(screen, std::move(inputs));
    const chess::GameRunner::Say say = Speech(options.speak);
    if (say) window_input.SetKeyDownHook([&say] { say(std::string()); });
    std::string title;
    window_input.SetTitleSource([&review, &title]() -> std::string_view {
        title = review.Title();
        return title;
    });
    if (say) say(review.Words());
    for (;;) {
        window_input.Present();
        if (!window_input.Wait()) return 0;
        while (const auto input = window_input.Take()) {
            const auto* key = std::get_if<std::string>(&*input);
            if (key == nullptr) continue;
            const std::size_t before = review.move();
            if (!review.Key(*key)) return 0;
            if (say && review.move() != before) say(review.Words());
        }
    }
}

int Run(const chess::ChessboardOptions& options, chess::KeysInput* script_input) {
    // The journal first: what it has to say comes before the window. It
    // stops where the next start would refuse it.
    std::unique_ptr<chess::FileJournal> journal = OpenJournal();
    std::optional<chess::LimitedStore> limited;
    chess::JournalStart start;
    if (journal) {
        limited.emplace(*journal, chess::FileJournal::kMaxBytes, Say);
        const bool new_game = options.new_game || script_input != nullptr;
        start = chess::StartJournal(*limited, new_game, chess::kJournalHeader);
        for (const std::string& line : start.messages)
            Say(line);
    }

    // A display that goes away ends the program at once: the journal is
    // made durable and closed first.
    chess::sdl::DisplayLostHook keep_journal([&journal] {
        if (!journal) return;
        journal->Flush();
        journal.reset();
    });
    chess::Screen screen;
    chess::sdl::GameWindow window{std::string(chess::kProgramTitle)};
    chess::sdl::SetWindowIcon(window.sdl_window(), chess::KingIconPicture());
    chess::sdl::WindowInput window_input(screen, window);
    chess::sdl::PostQuitAgainIfSignalled();

    chess::GameRunner runner(screen, chess::AtGameEnd::Return);
    runner.SetJournal(start.journalled ? &*limited : nullptr, std::move(start.resume), Say);
    // --speak: the words go to the speech service; a resumed game's keys
    // are not spoken.
    const chess::GameRunner::Say speech = Speech(options.speak);
    runner.SetSpeech(speech);
    // Any key stops long words (the whole position, the keys' list), a lone
    // Ctrl too.
    if (speech) window_input.SetKeyDownHook([&speech] { speech(std::string()); });
    std::string title;
    window_input.SetTitleSource([&runner, &title]() -> std::string_view {
        const std::string_view wait =
            runner.left() ? kLeftTitle
                          : chess::WindowTitle(runner.game().state, runner.game().phase);
        if (g_said.empty()) return wait;
        title.assign(wait);
        title += " \u2014 ";
        title += g_said;
        return title;
    });

    // For benchmarks: what the type-ahead buffer took and dropped.
    struct CountsAtExit {
        const chess::sdl::WindowInput& input;
        ~CountsAtExit() {
            if (std::getenv("CHESSBOARD_TYPE_AHEAD_COUNTS") == nullptr) return;
            const auto counts = input.type_ahead();
            std::fprintf(stderr, "chessboard: type-ahead: %llu came in, %llu dropped\n",
                         static_cast<unsigned long long>(counts.came_in),
                         static_cast<unsigned long long>(counts.dropped));
        }
    } counts_at_exit{window_input};

    runner.Start();
    // The journal's keys, in slices: a quit asked for meanwhile is taken
    // between them.
    while (runner.Resume(kKeysBetweenQuitChecks)) {
        // What the player does meanwhile is kept, in order, for afterwards.
        if (!window_input.Hold()) return 0;
    }
    // A key script plays next, as if typed (its presses become keys too),
    // read as the game takes its keys; the window is not shown meanwhile.
    if (script_input != nullptr) {
        auto second = script_input->Second();
        if (const auto* reason = std::get_if<std::string>(&second)) {
            Say("cannot read keys file " + script_input->name + " again: " + *reason);
        } else {
            chess::KeyScriptReader reader(*std::get<chess::KeySource*>(second));
            chess::ScriptInput script(reader);
            // A script that leaves its game shows it left, as the tab does:
            // the next key starts a new game.
            runner.SetAtGameEnd(chess::AtGameEnd::WaitAndStartAgain);
            for (std::size_t played = 1; const auto input = script.Next(); ++played) {
                if (runner.Play(*input) == chess::Next::GameLeft) break;
                if (played % kKeysBetweenQuitChecks == 0 && !window_input.Hold()) return 0;
            }
            runner.SetAtGameEnd(chess::AtGameEnd::Return);
        }
    }
    // The window's loop: show the picture, wait for the player, play what
    // came in.
    for (;;) {
        window_input.Present();
        if (!window_input.Wait()) return 0;
        while (const auto input = window_input.Take()) {
            if (runner.Play(*input) == chess::Next::Exit) return 0;
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    const chess::StandardFds standard = chess::OpenStandardFds();
    const auto parsed = chess::ParseChessboardArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "chessboard: %s (see chessboard --help)\n", message->c_str());
        return 2;
    }
    const auto& options = std::get<chess::ChessboardOptions>(parsed);
    if (options.help) {
        if (standard.out_closed) {
            Say("cannot write the help: standard output is closed");
            return 1;
        }
        std::fwrite(chess::kChessboardUsage.data(), 1, chess::kChessboardUsage.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.games) return ListGames();
    if (options.pgn) {
        if (standard.out_closed) {
            Say("cannot write the PGN: standard output is closed");
            return 1;
        }
        return chess::WriteGamePgn(options.pgn_game, chess::FileJournal::DefaultFolder(),
                                   standard.in_closed ? -1 : STDIN_FILENO, std::cout, Say);
    }
    std::optional<std::vector<chess::Input>> reviewed;
    if (options.review && !(reviewed = ReviewedGame(options.review_game))) return 1;
    std::optional<chess::KeysInput> script;
    if (options.keys_file) {
        if (const auto status =
                CheckScript(script.emplace(), *options.keys_file, standard.in_closed))
            return *status;
    }
    chess::sdl::BlockQuitSignals();
    chess::sdl::SetStartHints();
    chess::sdl::TolerateEventsToVanishedWindows();
    if (const auto error = chess::sdl::StartVideo()) {
        std::fprintf(stderr, "%s\n", error->c_str());
        chess::sdl::StopVideo();
        return 1;
    }
    chess::sdl::PostQuitSignalsToSdl();
    int status = 1;
    try {
        status = reviewed ? RunReview(options, std::move(*reviewed))
                          : Run(options, script ? &*script : nullptr);
    } catch (const chess::sdl::WindowError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
    }
    chess::sdl::StopPostingQuitSignals();
    chess::sdl::StopVideo();
    return status;
}
