// Turns key scripts into the key fuzzer's input bytes:
//   chess_fuzz_corpus OUT_DIR SCRIPT.keys...
// writes OUT_DIR/<name of the script without .keys>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "journal/key_script.h"
#include "tests/support/key_bytes.h"

// Converts the scripts one at a time: each is read whole, parsed, reduced to its keys, encoded and
// written before the next is opened. The first failure ends the run and leaves the files already
// written in place. The exit status is 2 for bad arguments or script content and 1 for file system
// errors.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: chess_fuzz_corpus OUT_DIR SCRIPT.keys...\n";
        return 2;
    }
    const std::filesystem::path out_dir = argv[1];
    // With an error code passed in, a failure is reported below instead of thrown; a directory
    // that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    if (error) {
        std::cerr << "chess_fuzz_corpus: cannot make " << out_dir << ": " << error.message()
                  << '\n';
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path script = argv[i];
        std::ifstream in(script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A failed open shows here too. An empty file sets the fail state on text, not on in, so
        // it goes on to the parser as an empty script.
        if (!in) {
            std::cerr << "chess_fuzz_corpus: cannot read " << script << '\n';
            return 1;
        }
        const auto parsed = chess::ParseKeyScript(text.str());
        if (const auto* bad = std::get_if<chess::KeyScriptError>(&parsed)) {
            std::cerr << "chess_fuzz_corpus: " << script << ": " << chess::Describe(*bad) << '\n';
            return 2;
        }
        // The fuzzer's bytes are keys only: a script with presses has none.
        std::vector<std::string> keys;
        for (const chess::Input& input : std::get<chess::KeyScript>(parsed).inputs) {
            const auto* key = std::get_if<std::string>(&input);
            if (key == nullptr) {
                std::cerr << "chess_fuzz_corpus: " << script << ": presses have no key bytes\n";
                return 2;
            }
            keys.push_back(*key);
        }
        const auto bytes = chess::EncodeKeyBytes(keys);
        // stem drops the last extension, so full_game.keys becomes full_game. Binary mode keeps
        // the bytes free of line end translation.
        std::ofstream out(out_dir / script.stem(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "chess_fuzz_corpus: cannot write " << (out_dir / script.stem()) << '\n';
            return 1;
        }
    }
    return 0;
}
