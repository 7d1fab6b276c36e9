// Speech on the desktop through speech-dispatcher, the service the
// desktop's screen reader speaks through. The only code that includes
// libspeechd.
#pragma once

#include <memory>
#include <string>
#include <variant>

namespace chess::speechd {

// The words go to the service from a thread of their own: the game never
// waits on the service, which may be slow, or stop answering.
class SpeechOutput {
public:
    // Says what is left to say, waiting about a second at most.
    virtual ~SpeechOutput() = default;
    // Says `text`, cutting short what is still being said (an empty text
    // only stops it); a text not yet handed to the service gives way to
    // it, so the newest words come first. Returns at once: false when the service has failed to
    // answer, or has taken longer than a second over one answer (five to open), and is dropped.
    virtual bool Say(const std::string& text) = 0;
};

// A connection to the service (SPEECHD_ADDRESS, or its usual socket, started
// if the desktop starts it on demand), or why there is none. Waits a second
// at most: a service still opening then opens behind, the words said
// meanwhile kept for it, the newest only.
std::variant<std::unique_ptr<SpeechOutput>, std::string> OpenSpeech(const std::string& client);

}  // namespace chess::speechd
