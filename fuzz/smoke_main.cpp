// Runs a fuzz target without libFuzzer: the inputs that once made it fail (every file of the folders named
// after the run count), a fixed set of awkward inputs, then random byte strings and random mixes of the
// characters parsers care about; with --mutate FILE|DIR..., half the random inputs are instead real files
// (a table, a save) with a few random edits, which reach past the first line of a format. Deterministic
// (fixed seed) so a failure repeats.
//   NAME_smoke RUNS [FINDINGS_DIR...] [--mutate FILE_OR_DIR...]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    long regressions = 0;
    std::vector<std::string> originals;
    bool mutate = false;
    for (int a = 2; a < argc; ++a) {
        if (std::string(argv[a]) == "--mutate") {
            mutate = true;
            continue;
        }
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(argv[a])) {
            for (const auto& e : std::filesystem::directory_iterator(argv[a]))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.push_back(argv[a]);
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            const std::string input(std::istreambuf_iterator<char>(in), {});
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
            if (mutate)
                originals.push_back(input);
            else
                ++regressions;
        }
    }
    const std::vector<std::string> seeds = {"",
                                            ",",
                                            ";",
                                            ",,,",
                                            "1, 2,,3",
                                            "-",
                                            "--1",
                                            "2147483647",
                                            "2147483648",
                                            "-2147483649",
                                            "99999999999999999999999",
                                            "9223372036854775807",
                                            "-9223372036854775808",
                                            " \t\n",
                                            "1;2;3;",
                                            "a\tint\t1\n",
                                            "\\",
                                            "\"",
                                            "\"a,b\",c\n",
                                            "2026-12-22T20:37:04",
                                            "\xff\xfe\x00",
                                            "0x10",
                                            "1e9",
                                            "nan"};
    for (const auto& s : seeds) LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    std::mt19937_64 rng(12345);
    const std::string alphabet = "0123456789,;- \t\n\r\"\\.eE+xabT:";
    std::string buf;
    for (long i = 0; i < runs; ++i) {
        if (!originals.empty() && i % 2 == 1) {
            // A real file with one to four edits: a changed, inserted or dropped byte, or a line repeated.
            buf = originals[rng() % originals.size()];
            for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0 && !buf.empty(); --edits) {
                const size_t at = rng() % buf.size();
                switch (rng() % 4) {
                    case 0:
                        buf[at] = alphabet[rng() % alphabet.size()];
                        break;
                    case 1:
                        buf.insert(at, 1, alphabet[rng() % alphabet.size()]);
                        break;
                    case 2:
                        buf.erase(at, 1 + rng() % 8);
                        break;
                    default: {
                        const size_t start =
                            buf.rfind('\n', at) == std::string::npos ? 0 : buf.rfind('\n', at) + 1;
                        const size_t end = buf.find('\n', at);
                        buf.insert(start, buf.substr(start, end == std::string::npos ? std::string::npos
                                                                                     : end + 1 - start));
                    }
                }
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(buf.data()), buf.size());
            continue;
        }
        const size_t len = rng() % 64;
        buf.clear();
        const bool bytes = (i % 3) == 0;
        for (size_t j = 0; j < len; ++j)
            buf.push_back(bytes ? static_cast<char>(rng() & 0xff) : alphabet[rng() % alphabet.size()]);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(buf.data()), buf.size());
    }
    std::printf("%ld inputs (%ld from earlier findings), no fault\n",
                runs + static_cast<long>(seeds.size()) + regressions, regressions);
    return 0;
}
