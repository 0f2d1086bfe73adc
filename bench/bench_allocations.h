#pragma once
// The heap calls counted at malloc (and the other C allocators) by bench_round.cpp, which
// replaces them for the whole benchmark binary.
long long BenchAllocations();
void BenchCountAllocations(bool on);
