// A deterministic stand-in for a fuzzing engine: a fixed seed, a fixed number of runs, random
// inputs of random length fed to the target. Exits non-zero when the target reports a fault.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    std::uint32_t seed =
        argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 0x5a17u;
    LLVMFuzzerInitialize(&argc, &argv);
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> input;
    for (long run = 0; run < runs; ++run) {
        // Mostly short inputs, so that the headers of a type are reached often; some long ones.
        std::size_t size = rng() % 8 == 0 ? rng() % 2048 : rng() % 96;
        input.resize(size);
        for (std::uint8_t& b : input)
            b = static_cast<std::uint8_t>(rng());
        if (LLVMFuzzerTestOneInput(input.data(), input.size()) != 0) {
            std::fprintf(stderr, "fuzz target failed at run %ld (seed %u)\n", run, seed);
            return 1;
        }
    }
    std::printf("%ld runs clean (seed %u)\n", runs, seed);
    return 0;
}
