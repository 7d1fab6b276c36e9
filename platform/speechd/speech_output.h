// Speech on the desktop through speech-dispatcher, the service the
// desktop's screen reader speaks through. The only code that includes
// libspeechd.
#pragma once

#include <memory>
#include <string>
#include <variant>

namespace chess::speechd {

class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // Says `text`, cutting short what is still being said. Returns false
    // when the service no longer answers.
    virtual bool Say(const std::string& text) = 0;
};

// A connection to the service (SPEECHD_ADDRESS, or its usual socket, started
// if the desktop starts it on demand), or why there is none.
std::variant<std::unique_ptr<SpeechOutput>, std::string> OpenSpeech(const std::string& client);

}  // namespace chess::speechd
