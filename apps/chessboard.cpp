// chessboard: the game in a window on the desktop. Every key the game reads
// is journalled, and a game closed or killed before Esc Esc goes on where it
// was at the next start.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "control/chessboard_options.h"
#include "control/game.h"
#include "control/journal.h"
#include "control/main_loop.h"
#include "control/narrator.h"
#include "control/pointer.h"
#include "control/window_title.h"
#include "display/king_icon.h"
#include "platform/input_chain.h"
#include "platform/journal_file.h"
#include "platform/screen.h"
#include "platform/sdl/display_lost.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/video.h"
#include "platform/sdl/x11_errors.h"
#if CHESS_WITH_SPEECHD
#include "platform/speechd/speech_output.h"
#endif
#include "journal/journal_reader.h"
#include "journal/key_script.h"

namespace {

constexpr const char* kJournalHeader = "# chessboard " CHESS_VERSION " key journal";

void Say(const std::string& line) {
    std::fprintf(stderr, "chessboard: %s\n", line.c_str());
}

// The keys of a --keys-file script, or the exit status after saying why not.
std::variant<std::vector<chess::Input>, int> ReadScript(const std::string& path) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        if (std::cin.bad()) {
            Say("cannot read the keys from standard input");
            return 1;
        }
    } else {
        std::ifstream file(path, std::ios::binary);
        errno = 0;
        if (!file) {
            Say(path + ": " + std::strerror(errno != 0 ? errno : ENOENT));
            return 1;
        }
        std::ostringstream content;
        content << file.rdbuf();
        if (file.bad()) {
            Say(path + ": cannot be read");
            return 1;
        }
        text = std::move(content).str();
    }
    auto parsed = chess::ParseKeyScript(text);
    if (const auto* error = std::get_if<chess::KeyScriptError>(&parsed)) {
        Say((path == "-" ? std::string("standard input") : path) + ": " + chess::Describe(*error));
        return 2;
    }
    return std::move(std::get<chess::KeyScript>(parsed).inputs);
}

// The journal, or nothing (said why) when this game is not journalled.
std::unique_ptr<chess::FileJournal> OpenJournal() {
    const auto folder = chess::FileJournal::DefaultFolder();
    if (!folder) {
        Say("no home folder to keep the journal in; this game is not journalled");
        return nullptr;
    }
    auto opened = chess::FileJournal::Open(*folder, Say);
    if (auto* problem = std::get_if<std::string>(&opened)) {
        Say(*problem + "; this game is not journalled");
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<chess::FileJournal>>(opened));
}

// Where --speak's words go: the speech service, or nowhere after saying why.
chess::NarratingKeyboard::Say Speech(bool speak) {
    if (!speak) return {};
#if CHESS_WITH_SPEECHD
    auto opened = chess::speechd::OpenSpeech("chessboard");
    if (auto* problem = std::get_if<std::string>(&opened)) {
        Say(*problem + "; the game plays on silent");
        return {};
    }
    std::shared_ptr<chess::speechd::SpeechOutput> output =
        std::move(std::get<std::unique_ptr<chess::speechd::SpeechOutput>>(opened));
    return [output](const std::string& text) mutable {
        if (output && !output->Say(text)) {
            Say("the speech service stopped answering; the game plays on silent");
            output.reset();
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

int Run(const chess::ChessboardOptions& options, std::vector<chess::Input> script) {
    // The journal first: what it has to say comes before the window.
    std::unique_ptr<chess::FileJournal> journal = OpenJournal();
    chess::JournalStart start;
    if (journal) {
        const bool new_game = options.new_game || options.keys_file.has_value();
        start = chess::StartJournal(*journal, new_game, kJournalHeader);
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
    chess::sdl::SdlKeyboard window_input(screen, window);
    // A key script plays first, as if typed: its presses become keys too.
    chess::ChainedInput input(std::move(script), window_input);
    chess::PointerKeyboard pointer(input);
    // --speak: the narrator between the pointer and the journal, which
    // replays a resumed game's keys above it, unspoken.
    chess::NarratingKeyboard narrating(pointer, Speech(options.speak));
    chess::JournalKeyboard keyboard(options.speak ? static_cast<chess::Keyboard&>(narrating)
                                                  : pointer);
    if (start.journalled) keyboard.SetStore(journal.get());
    keyboard.Resume(std::move(start.resume));

    // For benchmarks: what the type-ahead buffer took and dropped.
    struct CountsAtExit {
        const chess::sdl::SdlKeyboard& input;
        ~CountsAtExit() {
            if (std::getenv("CHESSBOARD_TYPE_AHEAD_COUNTS") == nullptr) return;
            const auto counts = input.type_ahead();
            std::fprintf(stderr, "chessboard: type-ahead: %llu came in, %llu dropped\n",
                         static_cast<unsigned long long>(counts.came_in),
                         static_cast<unsigned long long>(counts.dropped));
        }
    } counts_at_exit{window_input};

    return chess::PlayJournalled(
        screen, keyboard, start.journalled ? journal.get() : nullptr, kJournalHeader,
        [&pointer, &window_input, &narrating, &keyboard](const chess::Game& game) {
            pointer.Attach(game);
            narrating.Attach(game, keyboard.resuming());
            window_input.SetTitleSource(
                [&game] { return chess::WindowTitle(game.state, game.phase); });
        },
        Say);
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = chess::ParseChessboardArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "chessboard: %s (see chessboard --help)\n", message->c_str());
        return 2;
    }
    const auto& options = std::get<chess::ChessboardOptions>(parsed);
    if (options.help) {
        std::fwrite(chess::kChessboardUsage.data(), 1, chess::kChessboardUsage.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.games) return ListGames();
    std::vector<chess::Input> script;
    if (options.keys_file) {
        auto read = ReadScript(*options.keys_file);
        if (const int* status = std::get_if<int>(&read)) return *status;
        script = std::move(std::get<std::vector<chess::Input>>(read));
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
        status = Run(options, std::move(script));
    } catch (const chess::sdl::WindowError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
    }
    chess::sdl::StopPostingQuitSignals();
    chess::sdl::StopVideo();
    return status;
}
