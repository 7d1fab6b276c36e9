#include "platform/speechd/speech_output.h"

#include <libspeechd.h>

#include <cstdlib>

namespace chess::speechd {

namespace {

class Connection final : public SpeechOutput {
public:
    explicit Connection(SPDConnection* connection) : connection_(connection) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() override { spd_close(connection_); }

    bool Say(const std::string& text) override {
        if (spd_cancel(connection_) != 0) return false;
        return spd_say(connection_, SPD_TEXT, text.c_str()) > 0;
    }

private:
    SPDConnection* connection_;
};

}  // namespace

std::variant<std::unique_ptr<SpeechOutput>, std::string> OpenSpeech(const std::string& client) {
    using Result = std::variant<std::unique_ptr<SpeechOutput>, std::string>;
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2(client.c_str(), "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (connection == nullptr) {
        std::string reason = error != nullptr ? error : "no answer";
        std::free(error);
        // libspeechd's reason goes on to its failed autospawn: the first
        // part says it.
        for (const char* end : {"\n", ". Autospawn"}) {
            if (const auto at = reason.find(end); at != std::string::npos) reason.erase(at);
        }
        if (reason.rfind("Error: ", 0) == 0) reason.erase(0, 7);
        return Result("no speech service (" + reason + ")");
    }
    std::free(error);
    // Plain text: the game's words hold no markup.
    if (spd_set_data_mode(connection, SPD_DATA_TEXT) != 0) {
        spd_close(connection);
        return Result("the speech service does not answer");
    }
    return Result(std::make_unique<Connection>(connection));
}

}  // namespace chess::speechd
