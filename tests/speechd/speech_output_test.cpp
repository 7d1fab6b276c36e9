// The speech output against a speech service of the test's own, on a Unix
// socket that SPEECHD_ADDRESS points libspeechd at: one that answers as
// speech-dispatcher does, and ones that stop answering or go away.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/speechd/speech_output.h"

namespace chess::speechd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the service does when the first words come (the end of the first
// SPEAK's text).
enum class AtFirstWords {
    Answer,       // answers them and all that follows
    HoldAnswer,   // answers once the test lets it
    NeverAnswer,  // reads on and never answers again
    HangUp,       // closes the connection
};

// A speech service that speaks SSIP to one client after another and keeps
// the texts it is given.
class FakeService {
public:
    FakeService(const fs::path& socket_path, bool answer_at_all, AtFirstWords at_first)
        : answer_at_all_(answer_at_all), at_first_(at_first) {
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socket_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
        thread_ = std::thread([this] { Serve(); });
    }
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;
    ~FakeService() {
        Release();
        shutdown(listener_, SHUT_RDWR);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
            if (client_ >= 0) shutdown(client_, SHUT_RDWR);
        }
        thread_.join();
        close(listener_);
    }

    void Release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    // Waits until `done` holds of the texts and commands, for ten seconds at
    // most (a service that never gets them fails the test, not hangs it).
    template <typename Done>
    bool WaitFor(Done done) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return done(texts_, commands_); });
    }
    std::vector<std::string> texts() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }
    std::vector<std::string> commands() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return commands_;
    }

private:
    void Serve() {
        for (;;) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (done_) {
                    close(client);
                    return;
                }
                client_ = client;
            }
            Talk(client);
            const std::lock_guard<std::mutex> lock(mutex_);
            client_ = -1;
            close(client);
            commands_.push_back("-- closed");
            changed_.notify_all();
        }
    }

    void Talk(int client) {
        std::string buffered;
        bool receiving = false;
        std::string text;
        bool silent = !answer_at_all_;
        int next_id = 1;
        char chunk[4096];
        for (;;) {
            const ssize_t count = read(client, chunk, sizeof chunk);
            if (count <= 0) return;
            buffered.append(chunk, static_cast<std::size_t>(count));
            for (std::size_t end; (end = buffered.find("\r\n")) != std::string::npos;) {
                const std::string line = buffered.substr(0, end);
                buffered.erase(0, end + 2);
                std::string reply;
                if (receiving && line != ".") {
                    text += (text.empty() ? "" : "\n") + line;
                    continue;
                }
                if (receiving) {
                    receiving = false;
                    const bool first = Record(text);
                    text.clear();
                    if (first && at_first_ == AtFirstWords::HangUp) return;
                    if (first && at_first_ == AtFirstWords::NeverAnswer) silent = true;
                    if (first && at_first_ == AtFirstWords::HoldAnswer) {
                        std::unique_lock<std::mutex> lock(mutex_);
                        changed_.wait(lock, [&] { return released_ || done_; });
                    }
                    reply = "225-" + std::to_string(next_id++) + "\r\n225 OK MESSAGE QUEUED";
                } else {
                    Log(line);
                    reply = Reply(line);
                    if (reply == "230 OK RECEIVING DATA") receiving = true;
                }
                if (silent) continue;
                reply += "\r\n";
                if (write(client, reply.data(), reply.size()) < 0) return;
                if (line == "QUIT") return;
            }
        }
    }

    static std::string Reply(std::string line) {
        for (char& c : line)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (line.starts_with("SPEAK")) return "230 OK RECEIVING DATA";
        if (line.starts_with("CANCEL")) return "210 OK CANCELED";
        if (line.starts_with("QUIT")) return "231 HAPPY HACKING";
        if (line.starts_with("HISTORY")) return "245-1\r\n245 OK CLIENT ID SENT";
        if (line.find("CLIENT_NAME") != std::string::npos) return "208 OK CLIENT NAME SET";
        if (line.find("PRIORITY") != std::string::npos) return "202 OK PRIORITY SET";
        if (line.find("SSML_MODE") != std::string::npos) return "219 OK SSML MODE SET";
        if (line.find("NOTIFICATION") != std::string::npos) return "220 OK NOTIFICATION SET";
        if (line.starts_with("SET")) return "203 OK SET";
        return "200 OK";
    }

    void Log(const std::string& line) {
        const std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(line);
        changed_.notify_all();
    }
    // Keeps the text; whether it was the first.
    bool Record(const std::string& text) {
        const std::lock_guard<std::mutex> lock(mutex_);
        texts_.push_back(text);
        commands_.push_back("text " + text);
        changed_.notify_all();
        return texts_.size() == 1;
    }

    const bool answer_at_all_;
    const AtFirstWords at_first_;
    int listener_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> texts_;
    std::vector<std::string> commands_;
    int client_ = -1;
    bool released_ = false;
    bool done_ = false;
};

class SpeechOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "speechd-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        socket_ = dir_ / "speechd.sock";
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_.string()).c_str(), 1);
    }
    void TearDown() override {
        unsetenv("SPEECHD_ADDRESS");
        fs::remove_all(dir_);
    }

    std::unique_ptr<SpeechOutput> Open() {
        auto opened = OpenSpeech("chessboard-test");
        if (auto* problem = std::get_if<std::string>(&opened)) {
            ADD_FAILURE() << *problem;
            return nullptr;
        }
        return std::move(std::get<std::unique_ptr<SpeechOutput>>(opened));
    }

    fs::path dir_;
    fs::path socket_;
};

// While the service is busy with one text, newer ones replace each other:
// the one said next is the newest. Say never waits for the service (the
// service answers only after the game has said two more texts), and what
// is left to say when the game ends is said before the connection closes.
TEST_F(SpeechOutputTest, TheNewestWordsComeFirstAndTheLastAreSaid) {
    FakeService service(socket_, true, AtFirstWords::HoldAnswer);
    std::unique_ptr<SpeechOutput> output = Open();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->Say("white to move"));
    ASSERT_TRUE(service.WaitFor([](const auto& texts, const auto&) { return texts.size() == 1; }))
        << ::testing::PrintToString(service.commands());
    EXPECT_TRUE(output->Say("row 5"));
    EXPECT_TRUE(output->Say("row 4, white pawn"));
    service.Release();
    ASSERT_TRUE(service.WaitFor([](const auto& texts, const auto&) { return texts.size() == 2; }));
    EXPECT_TRUE(output->Say("game over"));
    output.reset();
    EXPECT_EQ(service.texts(),
              (std::vector<std::string>{"white to move", "row 4, white pawn", "game over"}));
    // Each text cuts short the one before.
    std::vector<std::string> asked;
    for (const std::string& command : service.commands()) {
        std::string word = command.substr(0, command.find(' '));
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "CANCEL" || word == "SPEAK" || word == "TEXT") {
            asked.push_back(word);
        }
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"CANCEL", "SPEAK", "TEXT", "CANCEL", "SPEAK", "TEXT",
                                               "CANCEL", "SPEAK", "TEXT"}));
}

// A service that stops answering, never answers, or hangs up is dropped: Say
// returns false from then on, and the game, which never waited on it, ends
// without waiting on it either. A hang-up raises no SIGPIPE that would end
// the game.
TEST_F(SpeechOutputTest, AServiceThatStopsAnsweringIsDropped) {
    struct Case {
        std::string name;
        bool answer_at_all;
        AtFirstWords at_first;
    };
    const std::vector<Case> cases = {
        {"answers the opening, not the first words", true, AtFirstWords::NeverAnswer},
        {"never answers", false, AtFirstWords::NeverAnswer},
        {"hangs up at the first words", true, AtFirstWords::HangUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(socket_);
        FakeService service(socket_, c.answer_at_all, c.at_first);
        auto opened = OpenSpeech("chessboard-test");
        if (auto* problem = std::get_if<std::string>(&opened)) {
            // Only a service that never answers may be given up at once.
            EXPECT_FALSE(c.answer_at_all) << *problem;
            continue;
        }
        std::unique_ptr<SpeechOutput> output =
            std::move(std::get<std::unique_ptr<SpeechOutput>>(opened));
        // Said while the service is still answering, or while it opens.
        output->Say("white to move");
        bool dropped = false;
        for (int tries = 0; tries < 300 && !dropped; ++tries) {
            dropped = !output->Say("row " + std::to_string(tries));
            if (!dropped) std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(dropped);
        EXPECT_FALSE(output->Say("after"));
        output.reset();
        EXPECT_LE(service.texts().size(), 1u);
    }
}

TEST_F(SpeechOutputTest, NoServiceIsSaidAtOnce) {
    auto opened = OpenSpeech("chessboard-test");
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    EXPECT_EQ(std::get<std::string>(opened).rfind("no speech service (", 0), 0u)
        << std::get<std::string>(opened);
}

}  // namespace
}  // namespace chess::speechd
