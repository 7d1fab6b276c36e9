// A keys file opened on the page, however large, read a slice at a time:
// the page hands the file's bytes over as the tab asks for them, and the
// tab takes its tokens one after another, in two passes: the first checks
// every token (a file with a bad one changes nothing), the second plays
// them. Only a slice or two of the file is ever held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "journal/key_script.h"
#include "platform/pointer.h"

namespace chess::web {

class OpenedKeys {
public:
    enum class Pass { None, Checking, Playing };
    enum class Next {
        Token,    // input() is the next one
        Waiting,  // the page is reading the next slice
        End,      // the pass has read the whole file
        Bad,      // problem() says which token is no key
    };

    // One in the tab: the page's calls go to it.
    OpenedKeys();
    ~OpenedKeys();
    OpenedKeys(const OpenedKeys&) = delete;
    OpenedKeys& operator=(const OpenedKeys&) = delete;

    // The page's calls: a file of `size` bytes is opened (its first pass
    // starts); room for the next slice's bytes, and the slice is there; the
    // player stopped it (Esc).
    void Begin(double size);
    char* SliceBuffer(std::size_t size);
    void Slice(std::size_t size);
    void Cancel() { cancelled_ = pass_ != Pass::None; }

    Pass pass() const { return pass_; }
    // Whether the player asked to stop, once.
    bool TakeCancel();
    // The next token of the pass.
    Next NextToken();
    const Input& input() const { return reader_->input(); }
    const std::string& problem() const { return problem_; }
    // How far the pass has read, 0..100.
    int percent() const;
    // The second pass, from the file's start; and no file at all.
    void StartPlaying();
    void Stop();

private:
    void StartPass(Pass pass);
    void Ask();

    Pass pass_ = Pass::None;
    double size_ = 0;
    // Bytes of the file read into the pass so far, and whether the page is
    // reading more.
    double read_ = 0;
    bool asked_ = false;
    bool cancelled_ = false;
    // Bytes read and not yet handed to a reader (a part line at most, once
    // the complete lines before it are taken), and the complete lines the
    // reader reads.
    std::string carry_;
    std::string chunk_;
    std::string slice_;
    std::unique_ptr<TextKeySource> source_;
    std::unique_ptr<KeyScriptReader> reader_;
    // Of the chunks before this one: their lines and tokens, for where a bad
    // token stands.
    std::int64_t lines_before_ = 0;
    std::int64_t tokens_before_ = 0;
    std::string problem_;
};

}  // namespace chess::web
