#include "platform/web/opened_keys.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// The bytes the tab asks the page for at a time.
constexpr std::size_t kSliceBytes = 1 << 20;

chess::web::OpenedKeys* g_opened = nullptr;

// clang-format off
// The page reads `size` bytes of the opened file from `offset` and hands
// them over (chess_open_slice_buffer, chess_open_slice).
EM_JS(void, chess_read_opened, (double offset, int size), {
    chessPage.readOpened(offset, size);
});
// clang-format on

// The line ends of a chunk, as the key scripts count them: \n, \r, \r\n.
std::int64_t LineEnds(const std::string& text) {
    std::int64_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++count;
        } else if (text[i] == '\r') {
            ++count;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return count;
}

}  // namespace

extern "C" {

// A keys file of `size` bytes is opened on the page.
EMSCRIPTEN_KEEPALIVE void chess_open_file(double size) {
    if (g_opened != nullptr) g_opened->Begin(size);
}

EMSCRIPTEN_KEEPALIVE char* chess_open_slice_buffer(int size) {
    return g_opened == nullptr ? nullptr : g_opened->SliceBuffer(static_cast<std::size_t>(size));
}

EMSCRIPTEN_KEEPALIVE void chess_open_slice(int size) {
    if (g_opened != nullptr) g_opened->Slice(static_cast<std::size_t>(size));
}

// Esc while a file is opened: it stops there.
EMSCRIPTEN_KEEPALIVE int chess_open_cancel() {
    if (g_opened == nullptr || g_opened->pass() == chess::web::OpenedKeys::Pass::None) return 0;
    g_opened->Cancel();
    return 1;
}

// Whether a file is being opened (the page's Esc goes to chess_open_cancel).
EMSCRIPTEN_KEEPALIVE int chess_opening() {
    return g_opened != nullptr && g_opened->pass() != chess::web::OpenedKeys::Pass::None ? 1 : 0;
}

}  // extern "C"

namespace chess::web {

OpenedKeys::OpenedKeys() {
    g_opened = this;
}

OpenedKeys::~OpenedKeys() {
    if (g_opened == this) g_opened = nullptr;
}

void OpenedKeys::Begin(double size) {
    Stop();
    size_ = size;
    StartPass(Pass::Checking);
}

void OpenedKeys::StartPlaying() {
    StartPass(Pass::Playing);
}

void OpenedKeys::StartPass(Pass pass) {
    pass_ = pass;
    read_ = 0;
    asked_ = false;
    cancelled_ = false;
    std::string().swap(carry_);
    std::string().swap(chunk_);
    reader_.reset();
    source_.reset();
    lines_before_ = 0;
    tokens_before_ = 0;
    problem_.clear();
    Ask();
}

void OpenedKeys::Stop() {
    pass_ = Pass::None;
    cancelled_ = false;
    asked_ = false;
    reader_.reset();
    source_.reset();
    std::string().swap(carry_);
    std::string().swap(chunk_);
    std::string().swap(slice_);
}

bool OpenedKeys::TakeCancel() {
    const bool cancelled = cancelled_;
    cancelled_ = false;
    return cancelled;
}

void OpenedKeys::Ask() {
    if (asked_ || pass_ == Pass::None || read_ >= size_ || carry_.size() >= kSliceBytes) return;
    asked_ = true;
    chess_read_opened(read_, static_cast<int>(std::min<double>(kSliceBytes, size_ - read_)));
}

char* OpenedKeys::SliceBuffer(std::size_t size) {
    slice_.resize(size);
    return slice_.data();
}

void OpenedKeys::Slice(std::size_t size) {
    if (pass_ == Pass::None) return;
    asked_ = false;
    std::string_view bytes(slice_.data(), std::min(size, slice_.size()));
    // A byte order mark at the file's start is no part of the keys.
    if (read_ == 0 && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    read_ += static_cast<double>(std::min(size, slice_.size()));
    if (size == 0) read_ = size_;
    carry_ += bytes;
    Ask();
}

int OpenedKeys::percent() const {
    if (size_ <= 0) return 100;
    // What the readers have taken: the bytes read, less those still waiting.
    const double done = read_ - static_cast<double>(carry_.size());
    return static_cast<int>(std::clamp(done * 100 / size_, 0.0, 100.0));
}

OpenedKeys::Next OpenedKeys::NextToken() {
    if (pass_ == Pass::None) return Next::End;
    for (;;) {
        if (reader_) {
            switch (reader_->Next()) {
                case KeyScriptReader::Status::Token:
                    return Next::Token;
                case KeyScriptReader::Status::BadToken: {
                    KeyScriptError bad = reader_->bad_token();
                    const auto widen = [](int value, std::int64_t before) {
                        return static_cast<int>(std::min<std::int64_t>(value + before, INT32_MAX));
                    };
                    bad.line = widen(bad.line, lines_before_);
                    bad.token_number = widen(bad.token_number, tokens_before_);
                    problem_ = Describe(bad);
                    return Next::Bad;
                }
                case KeyScriptReader::Status::End:
                case KeyScriptReader::Status::ReadFailed:
                    tokens_before_ += reader_->tokens_read();
                    lines_before_ += LineEnds(chunk_);
                    reader_.reset();
                    source_.reset();
                    break;
            }
        }
        // The next chunk: the complete lines read; the rest once the whole
        // file is.
        const bool all_read = read_ >= size_;
        std::size_t cut = carry_.find_last_of('\n');
        if (cut != std::string::npos) {
            ++cut;
        } else if (all_read) {
            cut = carry_.size();
        }
        if (cut == std::string::npos || cut == 0) {
            if (all_read) return Next::End;
            Ask();
            return Next::Waiting;
        }
        chunk_.assign(carry_, 0, cut);
        carry_.erase(0, cut);
        source_ = std::make_unique<TextKeySource>(chunk_);
        reader_ = std::make_unique<KeyScriptReader>(*source_);
        Ask();
    }
}

}  // namespace chess::web
