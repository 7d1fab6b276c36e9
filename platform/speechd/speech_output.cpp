#include "platform/speechd/speech_output.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace chess::speechd {

namespace {

using Clock = std::chrono::steady_clock;

// The longest the service may take over one answer before it is dropped.
constexpr std::chrono::seconds kAnswerTime{1};
// The longest it may take to open, a service started on demand included
// (speech-dispatcher --spawn loads its voices first).
constexpr std::chrono::seconds kOpenTime{5};
// How long OpenSpeech waits for the opening to say whether there is a
// service at all, before it hands back an output that opens behind.
constexpr std::chrono::seconds kOpenWait{1};

// What the game and the speaking thread share, under `mutex`.
struct Shared {
    enum class Opening { Pending, Open, Failed };

    std::mutex mutex;
    std::condition_variable changed;
    Opening opening = Opening::Pending;
    std::string problem;  // why the opening failed
    SPDConnection* connection = nullptr;
    // The newest words not yet handed to the service: a new text replaces
    // them.
    std::optional<std::string> pending;
    // Since when the thread has waited on the service, while it does.
    std::optional<Clock::time_point> busy_since;
    std::chrono::seconds allowance = kOpenTime;
    bool dropped = false;   // the service failed to answer, or too late
    bool stopping = false;  // the game is done with the service
    bool closing = false;   // the thread closes the connection
    bool finished = false;  // the thread is done with the service

    // Cuts the connection under a thread that waits on it, so its wait
    // ends now. Under `mutex`.
    void Cut() const {
        if (connection != nullptr && !closing) shutdown(connection->socket, SHUT_RDWR);
    }
};

// A write to a service that has gone away raises SIGPIPE on the writing
// thread: blocked there for good, and the one raised taken back.
void DropPipeSignal() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    const timespec now{};
    while (sigtimedwait(&pipe, nullptr, &now) > 0) {
    }
}

// Every wait on the socket ends after the answer time, so that a service
// that stops answering cannot hold the thread for longer either.
void BoundWaits(int socket) {
    timeval limit{};
    limit.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(kAnswerTime).count();
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// libspeechd's reason goes on to its failed autospawn: the first part says
// it.
std::string NoService(char* error) {
    std::string reason = error != nullptr ? error : "no answer";
    for (const char* end : {"\n", ". Autospawn"}) {
        if (const auto at = reason.find(end); at != std::string::npos) reason.erase(at);
    }
    if (reason.rfind("Error: ", 0) == 0) reason.erase(0, 7);
    return "no speech service (" + reason + ")";
}

// The speaking thread: opens the connection, then hands the service the
// newest words, one text at a time, until the game is done and nothing is
// left to say, or the service fails to answer.
void Speak(const std::shared_ptr<Shared>& shared, const std::string& client) {
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2(client.c_str(), "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    DropPipeSignal();
    if (connection == nullptr) {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->problem = NoService(error);
        std::free(error);
        shared->opening = Shared::Opening::Failed;
        shared->finished = true;
        shared->changed.notify_all();
        return;
    }
    std::free(error);
    BoundWaits(connection->socket);
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->connection = connection;
        shared->busy_since = Clock::now();
        shared->allowance = kAnswerTime;
    }
    // Plain text: the game's words hold no markup.
    bool answering = spd_set_data_mode(connection, SPD_DATA_TEXT) == 0;
    DropPipeSignal();
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->busy_since.reset();
    if (!answering) shared->problem = "the speech service does not answer";
    shared->opening = answering ? Shared::Opening::Open : Shared::Opening::Failed;
    shared->changed.notify_all();
    while (answering && !shared->dropped) {
        shared->changed.wait(lock, [&] { return shared->pending || shared->stopping; });
        if (!shared->pending) break;  // stopping, and all said
        const std::string text = std::move(*shared->pending);
        shared->pending.reset();
        shared->busy_since = Clock::now();
        lock.unlock();
        // An empty text only stops what is being said.
        answering = spd_cancel(connection) == 0 &&
                    (text.empty() || spd_say(connection, SPD_TEXT, text.c_str()) > 0);
        DropPipeSignal();
        lock.lock();
        shared->busy_since.reset();
    }
    if (!answering) shared->dropped = true;
    // A service that failed is not asked to say goodbye.
    if (shared->dropped) shutdown(connection->socket, SHUT_RDWR);
    shared->closing = true;
    lock.unlock();
    spd_close(connection);
    DropPipeSignal();
    lock.lock();
    shared->connection = nullptr;
    shared->finished = true;
    shared->changed.notify_all();
}

class Connection final : public SpeechOutput {
public:
    explicit Connection(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // What is left to say is said, for a second at most; a service that
    // takes longer is cut off and left to the thread.
    ~Connection() override {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
        shared_->changed.notify_all();
        if (Late()) shared_->Cut();
        if (shared_->connection == nullptr && !shared_->finished) return;  // still opening
        const auto deadline = Clock::now() + kAnswerTime;
        if (!shared_->changed.wait_until(lock, deadline, [&] { return shared_->finished; })) {
            shared_->Cut();
        }
    }

    bool Say(const std::string& text) override {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->dropped || shared_->opening == Shared::Opening::Failed) return false;
        if (Late()) {
            shared_->dropped = true;
            shared_->Cut();
            return false;
        }
        shared_->pending = text;
        shared_->changed.notify_all();
        return true;
    }

private:
    // Whether the service has kept the thread waiting beyond its time.
    // Under the mutex.
    bool Late() const {
        return shared_->busy_since && Clock::now() - *shared_->busy_since > shared_->allowance;
    }

    std::shared_ptr<Shared> shared_;
};

// The speaking thread takes no signal of the game's: it starts with every
// signal the game may wait for or handle blocked.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT}) {
            sigdelset(&all, fault);
        }
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_{};
};

}  // namespace

std::variant<std::unique_ptr<SpeechOutput>, std::string> OpenSpeech(const std::string& client) {
    using Result = std::variant<std::unique_ptr<SpeechOutput>, std::string>;
    auto shared = std::make_shared<Shared>();
    shared->busy_since = Clock::now();
    try {
        const SignalsHeld held;
        std::thread(Speak, shared, client).detach();
    } catch (const std::system_error& failure) {
        return Result("no speech service (no thread to speak from: " + std::string(failure.what()) +
                      ")");
    }
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->changed.wait_for(lock, kOpenWait,
                             [&] { return shared->opening != Shared::Opening::Pending; });
    if (shared->opening == Shared::Opening::Failed) return Result(shared->problem);
    lock.unlock();
    // Open, or still opening: the words wait for it, the newest first.
    return Result(std::make_unique<Connection>(std::move(shared)));
}

}  // namespace chess::speechd
