// SPDX-License-Identifier: BSD-3-Clause
// Runs a fuzz target's checks on saved inputs without libFuzzer: every file
// named, and every file in each directory named. Used for the seed corpus and
// the kept reproducers in the ordinary test build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The fuzzer's per-input limit: a call running longer is a finding.
constexpr unsigned kSecondsPerInput = 10;

void onTimeout(int)
{
    const char msg[] = "\n*** input ran longer than the per-input limit\n";
    (void)!write(2, msg, sizeof msg - 1);
    _exit(1);
}

int runFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s\n", path.c_str());
    alarm(kSecondsPerInput);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    alarm(0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGALRM, onTimeout);
    int failures = 0;
    std::size_t files = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            std::vector<std::filesystem::path> entries;
            for (const auto& e : std::filesystem::directory_iterator(arg))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                    entries.push_back(e.path());
            std::sort(entries.begin(), entries.end());
            for (const auto& p : entries) {
                failures += runFile(p);
                ++files;
            }
        } else if (std::filesystem::exists(arg)) {
            failures += runFile(arg);
            ++files;
        }
    }
    // A finding aborts inside the target; getting here means every file passed.
    std::printf("%zu inputs replayed\n", files);
    return failures == 0 && files > 0 ? 0 : 1;
}
