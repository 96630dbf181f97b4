/*
 * Checks, after each killed writer round, that the files on disk show what the writer
 * acknowledged. parseTranscript turns the worker's stdout into the acknowledged operations and at
 * most one in-flight one. checkKilledRound applies the acknowledged ones to the state carried from
 * earlier rounds, then checks the record file, the settings file and each big file; the in-flight
 * write may show either its old or its new generation. The state is replaced by what was found
 * only when every check passes.
 */
#include "killcheck.h"

#include "decoder.h"
#include "records/recordfile.h"

#include <charconv>
#include <regex>
#include <utility>

namespace durability {

namespace {

void apply(KillState &state, const KillOp &op)
{
    // Targets are as announced: 'O' is a 1-based record position, while 'S' and 'F' are 0-based
    // indexes; any other kind changes nothing.
    switch (op.kind) {
    case 'A':
        state.records.push_back(op.generation);
        break;
    case 'O':
        state.records[op.target - 1] = op.generation;
        break;
    case 'S':
        state.settings[op.target] = op.generation;
        break;
    case 'F':
        state.files[op.target] = op.generation;
        break;
    }
}

std::optional<std::pair<std::size_t, std::uint64_t>> positionStamp(const std::string &token)
{
    // Accepts only the whole token, e.g. "P3G7;" gives position 3, generation 7.
    static const std::regex shape("P([0-9]+)G([0-9]+);");
    std::smatch m;
    if (!std::regex_match(token, m, shape))
        return std::nullopt;
    return std::make_pair(static_cast<std::size_t>(std::stoull(m[1])), std::stoull(m[2]));
}

// The settings file as the independent reader sees it: key index to
// generation, or an error for anything torn, foreign or repeated.
struct SettingsView {
    std::array<std::optional<std::uint64_t>, kSettingKeys> values;
    std::string error;
};

SettingsView readSettings(const std::string &content)
{
    SettingsView view;
    // A missing file reads as empty: no values and no error.
    if (content.empty())
        return view;
    if (!content.ends_with("\r\n")) {
        view.error = "the settings file does not end with a line break";
        return view;
    }
    static const std::regex value("G([0-9]+)K([0-9]):.*");
    std::string section;
    std::size_t at = 0;
    while (at < content.size()) {
        const std::size_t eol = content.find("\r\n", at);
        const std::string line = content.substr(at, eol - at);
        at = eol + 2;
        // Headers only switch sections; a key line before any header gets no key and is an error.
        if (line == "[Rental Company]" || line == "[Rental Agreements]") {
            section = line;
            continue;
        }
        const std::size_t eq = line.find('=');
        int key = -1;
        if (eq != std::string::npos) {
            const std::string name = line.substr(0, eq);
            if (section == "[Rental Company]" && name.size() == 6 && name.starts_with("Line ") && name[5] >= '1'
                && name[5] <= '4')
                key = name[5] - '1';
            else if (section == "[Rental Agreements]" && name == "Start Number")
                key = 4;
        }
        std::smatch m;
        const std::string text = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        if (key < 0 || !std::regex_match(text, m, value) || std::stoi(m[2]) != key) {
            view.error = "unexpected settings line \"" + line.substr(0, 60) + "\"";
            return view;
        }
        const std::uint64_t generation = std::stoull(m[1]);
        // Rebuilding the value from its generation catches any line whose text differs from what
        // that generation writes, such as one cut short.
        if (text != settingValue(key, generation)) {
            view.error = "torn value of key " + std::to_string(key);
            return view;
        }
        if (view.values[key]) {
            view.error = "key " + std::to_string(key) + " appears twice";
            return view;
        }
        view.values[key] = generation;
    }
    return view;
}

// "<kind> <target> <generation>"
bool parseAnnouncement(std::string_view words, char &kind, std::uint64_t &target, std::uint64_t &generation)
{
    // The shortest valid form is five characters, such as "A 3 7"; the kind itself is not checked
    // here.
    if (words.size() < 5 || words[1] != ' ')
        return false;
    kind = words[0];
    const char *end = words.data() + words.size();
    const auto [afterTarget, e1] = std::from_chars(words.data() + 2, end, target);
    // from_chars needs a digit at once, so extra spaces or a sign fail; exactly one space must
    // follow the target, and nothing may follow the generation.
    if (e1 != std::errc() || afterTarget == end || *afterTarget != ' ')
        return false;
    const auto [afterGeneration, e2] = std::from_chars(afterTarget + 1, end, generation);
    return e2 == std::errc() && afterGeneration == end;
}

std::string describe(const std::optional<std::uint64_t> &generation)
{
    return generation ? std::to_string(*generation) : std::string("none");
}

std::string checkRecords(const std::filesystem::path &file, KillState &state, const Transcript &t)
{
    try {
        records::RecordFile opened(file, kRecordBytes); // undoes an interrupted write
        opened.close();
    } catch (const records::RecordFileError &e) {
        return std::string("the record file does not open: ") + e.what();
    }
    if (const std::uint64_t left = fileSize(records::RecordFile::journalPath(file)); left != 0)
        return "the journal still holds " + std::to_string(left) + " bytes after opening";

    const std::string bytes = fileBytes(file);
    if (bytes.size() % kRecordBytes != 0)
        return "the record file ends in a partial record (" + std::to_string(bytes.size()) + " bytes)";
    const std::size_t count = bytes.size() / kRecordBytes;
    const std::size_t acknowledged = state.records.size();
    const bool appending = t.inFlight && t.inFlight->kind == 'A';
    // One extra record is allowed only when an append was in flight and landed at its announced
    // position, e.g. 4 acknowledged, 5 on disk, in flight "A 5 ...".
    if (count != acknowledged && !(appending && count == acknowledged + 1 && t.inFlight->target == count))
        return std::to_string(count) + " records where " + std::to_string(acknowledged) + " were acknowledged"
               + (appending ? " and one was in flight" : "");
    // The landed append joins the expected state, so the loop below checks its generation like any
    // other.
    if (count == acknowledged + 1)
        state.records.push_back(t.inFlight->generation);

    for (std::size_t position = 1; position <= count; ++position) {
        const auto token = recordToken(std::string_view(bytes).substr((position - 1) * kRecordBytes, kRecordBytes));
        const auto stamp = token ? positionStamp(*token) : std::nullopt;
        if (!stamp)
            return "record " + std::to_string(position) + " is torn or garbled";
        if (stamp->first != position)
            return "record " + std::to_string(position) + " holds the record of position "
                   + std::to_string(stamp->first);
        const bool overwriting = t.inFlight && t.inFlight->kind == 'O' && t.inFlight->target == position;
        // A record may hold the acknowledged generation or, when an overwrite of this position was
        // in flight, that overwrite's generation.
        if (stamp->second != state.records[position - 1] && !(overwriting && stamp->second == t.inFlight->generation))
            return "record " + std::to_string(position) + " holds generation " + std::to_string(stamp->second)
                   + ", acknowledged " + std::to_string(state.records[position - 1]);
        // Keeps the generation found, so a landed in-flight overwrite is expected from now on.
        state.records[position - 1] = stamp->second;
    }
    return {};
}

} // namespace

Transcript parseTranscript(std::string_view output)
{
    Transcript t;
    std::size_t at = 0;
    // Only whole lines count: the writer puts each line on the pipe in one
    // piece, so an unfinished one was never said.
    for (std::size_t eol = output.find('\n'); eol != std::string_view::npos; eol = output.find('\n', at)) {
        std::string_view line = output.substr(at, eol - at);
        at = eol + 1;
        if (line.ends_with('\r')) // the C runtime's text mode on Windows
            line.remove_suffix(1);
        // "D" acknowledges only the announced write; a bare "D" with nothing in flight, or a
        // shared-mode "D A ..." line, is ignored.
        if (line == "D" && t.inFlight) {
            t.acknowledged.push_back(*t.inFlight);
            t.inFlight.reset();
        } else if (line.starts_with("E ")) {
            t.errors.emplace_back(line);
        } else if (line.starts_with("I ")) {
            char kind = 0;
            std::uint64_t target = 0, generation = 0;
            // A new announcement replaces the one in flight; a malformed one is dropped and leaves
            // the previous in-flight write as it was.
            if (parseAnnouncement(line.substr(2), kind, target, generation))
                t.inFlight = KillOp{kind, target, generation};
        }
    }
    return t;
}

std::string checkKilledRound(const std::filesystem::path &folder, const std::filesystem::path &recordFile,
                             KillState &state, const Transcript &t)
{
    // Works on a copy, so a failed check leaves the caller's state untouched.
    KillState expected = state;
    for (const KillOp &op : t.acknowledged)
        apply(expected, op);

    std::error_code ec;
    // Skipped only when there is no record file and none was acknowledged, as before the first
    // append.
    if (std::filesystem::exists(recordFile, ec) || !expected.records.empty()) {
        const std::string problem = checkRecords(recordFile, expected, t);
        if (!problem.empty())
            return problem;
    }

    const SettingsView view = readSettings(fileBytes(folder / "Drivora_Settings.ini"));
    if (!view.error.empty())
        return view.error;
    for (int key = 0; key < kSettingKeys; ++key) {
        const bool inFlight = t.inFlight && t.inFlight->kind == 'S' && t.inFlight->target == std::uint64_t(key);
        // Each key must hold its acknowledged generation, or the in-flight one if that key was
        // being written; a missing key counts as none.
        if (view.values[key] != expected.settings[key] && !(inFlight && view.values[key] == t.inFlight->generation))
            return "setting " + std::to_string(key) + " holds generation " + describe(view.values[key])
                   + ", acknowledged " + describe(expected.settings[key]);
        expected.settings[key] = view.values[key];
    }

    for (int target = 0; target < kBigFileCount; ++target) {
        const std::string name(kBigFiles[target]);
        const std::filesystem::path file = folder / name;
        std::optional<std::uint64_t> found;
        if (std::filesystem::exists(file, ec)) {
            const std::string content = fileBytes(file);
            std::uint64_t generation = 0;
            // The file must be exactly the content its own generation produces, so a partly
            // replaced file fails.
            if (!bigFileGeneration(content, generation) || content != bigFileContent(generation))
                return name + " is not entirely one generation (" + std::to_string(content.size()) + " bytes)";
            found = generation;
        }
        const bool inFlight = t.inFlight && t.inFlight->kind == 'F' && t.inFlight->target == std::uint64_t(target);
        if (found != expected.files[target] && !(inFlight && found == t.inFlight->generation))
            return name + " holds generation " + describe(found) + ", acknowledged " + describe(expected.files[target]);
        expected.files[target] = found;
    }

    state = expected;
    return {};
}

} // namespace durability
