#pragma once
// A content fuzzer: it takes the shipped scenes and templates, breaks them in structured ways
// (references to missing or wrong-typed things, template cycles, numbers out of range or of the
// wrong type, fields of the wrong type, nesting too deep, huge arrays) and by flipping bytes,
// loads each case in the engine, and checks that nothing crashes or hangs and that every broken
// case is refused with an error naming its file and place. Each case is made from the seed and
// its number alone, so a finding is replayed by its number.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw::test {

struct FuzzOptions {
    uint64_t seed = 1;
    int cases = 300;
    double seconds = 120;      // the run stops early past this
    double hangSeconds = 10;   // a case slower than this counts as a hang
    int firstCase = 0;         // to replay one case: firstCase = N, cases = 1
    std::filesystem::path shippedData;
    bool verbose = false;      // print every case
};

struct FuzzFinding {
    int caseNumber = 0;
    std::string mutation;  // what was done, and where
    std::string problem;
};

struct FuzzReport {
    int cases = 0;
    int broken = 0;   // cases that were certainly broken content
    int refused = 0;  // ...and were refused with an error at a place
    int hangs = 0;
    double slowestSeconds = 0;
    std::vector<FuzzFinding> findings;
    std::string Summary() const;
};

FuzzReport RunContentFuzzer(const FuzzOptions& options);

}  // namespace tw::test
