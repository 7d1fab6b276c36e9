/*
 * Opens a connection to the speech service and speaks through it, with SIGPIPE blocked around the
 * calls that talk to the service. OpenSpeech gives either a Connection, which owns the libspeechd
 * handle and closes it when destroyed, or a text that says why there is none. A lost service then
 * shows as a false from Say, not as a signal.
 */
#include "platform/speechd/speech_output.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <ctime>

namespace chess::speechd {

namespace {

// A write to a service that has gone away raises SIGPIPE, which would end
// the game: held back while libspeechd talks to the service, and dropped.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
        // Asked after blocking, so that a SIGPIPE already waiting for someone else can be told
        // from one raised while this object lives.
        was_pending_ = Pending();
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
    ~PipeSignalHeld() {
        // The signal must be taken before the old mask returns, or it would be delivered at that
        // moment. The zero timeout makes sigtimedwait return at once.
        if (!was_pending_ && Pending()) {
            const timespec now{};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }

private:
    static bool Pending() {
        sigset_t pending;
        sigemptyset(&pending);
        return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t pipe_{};
    sigset_t before_{};
    bool was_pending_ = false;
};

class Connection final : public SpeechOutput {
public:
    explicit Connection(SPDConnection* connection) : connection_(connection) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() override {
        // Declared before the close, so that the signal stays blocked until the close is done.
        const PipeSignalHeld held;
        spd_close(connection_);
    }

    bool Say(const std::string& text) override {
        const PipeSignalHeld held;
        // Cancelling comes first, or the new text would queue behind the old. It also writes to
        // the service, so its failure already shows the connection is lost.
        if (spd_cancel(connection_) != 0) return false;
        // spd_say returns a message's number, above 0, or -1 when it fails.
        return spd_say(connection_, SPD_TEXT, text.c_str()) > 0;
    }

private:
    SPDConnection* connection_;
};

}  // namespace

std::variant<std::unique_ptr<SpeechOutput>, std::string> OpenSpeech(const std::string& client) {
    using Result = std::variant<std::unique_ptr<SpeechOutput>, std::string>;
    const PipeSignalHeld held;
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2(client.c_str(), "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (connection == nullptr) {
        std::string reason = error != nullptr ? error : "no answer";
        std::free(error);
        // libspeechd's reason goes on to its failed autospawn: the first
        // part says it.
        for (const char* end : {"\n", ". Autospawn"}) {
            // With both cuts and the prefix below, "Error: no socket. Autospawn failed" becomes
            // "no socket".
            if (const auto at = reason.find(end); at != std::string::npos) reason.erase(at);
        }
        if (reason.rfind("Error: ", 0) == 0) reason.erase(0, 7);
        return Result("no speech service (" + reason + ")");
    }
    std::free(error);
    // Plain text: the game's words hold no markup.
    if (spd_set_data_mode(connection, SPD_DATA_TEXT) != 0) {
        // No Connection owns the handle yet, so it is closed by hand.
        spd_close(connection);
        return Result("the speech service does not answer");
    }
    return Result(std::make_unique<Connection>(connection));
}

}  // namespace chess::speechd
