#pragma once

#include "stamps.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The judgement of one kill round: a writer (durabilityworker.cpp, "kill"
// mode) killed at a random moment must leave every file it was writing
// either as it was before the write in flight or as that write makes it:
// records whole and where they belong, settings and whole files entirely of
// one generation, nothing acknowledged lost. The files are decoded here, not
// by the program's readers; only the undoing of an interrupted record write
// is the program's own, as at its next opening. No Qt: the Linux and the
// Windows kill loops judge alike.

namespace durability {

struct KillOp {
    char kind = 0; // A append, O overwrite, S setting, F whole file
    std::uint64_t target = 0;
    std::uint64_t generation = 0;
};

// What the writer said on its standard output before it was killed.
struct Transcript {
    std::vector<KillOp> acknowledged;
    std::optional<KillOp> inFlight;
    std::vector<std::string> errors;
};
Transcript parseTranscript(std::string_view output);

// What the files hold between rounds, as far as the checks have confirmed it.
struct KillState {
    std::vector<std::uint64_t> records; // generation by position - 1
    std::array<std::optional<std::uint64_t>, kSettingKeys> settings;
    std::array<std::optional<std::uint64_t>, kBigFileCount> files;
};

// One mix of writes and how its kills are timed: after 0 to
// `maxAcknowledgements` acknowledged writes and then up to `maxDelayUs`.
struct KillMode {
    const char *mix;
    int rounds;
    int maxAcknowledgements;
    int maxDelayUs;
};

// Whole files take longest to write, so their kills wait longest.
// clang-format off
inline constexpr KillMode kKillModes[] = {
    {"records",  16, 12, 15000},
    {"settings", 10,  8, 10000},
    {"files",     8,  3, 60000},
    {"mixed",    16, 10, 40000},
};
// clang-format on

// Checks what a killed writer left in the data folder `folder` against
// `state` and the round's transcript and moves `state` on to what the files
// hold. `recordFile` is the client file to check: the one in `folder`, or a
// copy of it beside its journal's copy. It is opened once with the program's
// record code, which undoes an interrupted write, and then read raw. Returns
// the first problem, or nothing.
std::string checkKilledRound(const std::filesystem::path &folder, const std::filesystem::path &recordFile,
                             KillState &state, const Transcript &t);

} // namespace durability
