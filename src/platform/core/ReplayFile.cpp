/*
 * Converts replays between their text form and the Replay structure, and reports the first thing
 * wrong in either. Parse goes through the text line by line, checks the header, seed and end
 * itself and passes the rest of a frame line to ParseEvent; Load reads a file and gives its text
 * to Parse. Format writes the text without checking anything, so Check is the call to make first.
 * In the helpers that return a string, an empty one means no problem, and Parse stops at the first
 * that is not empty.
 */
#include "platform/core/ReplayFile.h"

#include "platform/core/InputFile.h"
#include "platform/core/Quote.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

namespace lr {

namespace {

// Must stay a single token without blanks or `#`, because Parse compares it with the first token
// of the header line.
constexpr std::string_view kMagic = "lanerider-replay";
// For the error message alone; the spellings that are matched come from PhaseName, so a change
// there has to be repeated here.
constexpr std::string_view kPhaseList = "began, moved, stationary, ended or cancelled";

bool IsKnown(const std::vector<std::string>& known, std::string_view name) {
    return std::find(known.begin(), known.end(), name) != known.end();
}

// Builds the list for an error message: three names give "A, B or C", two give "A or B". The test
// for the first name comes before the test for the last, so a single name gets no " or " in front.
std::string JoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return joined.empty() ? "none" : joined;
}

// '\r' counts as blank so that lines ending in "\r\n" parse like those ending in "\n". '\n' itself
// is absent because Parse has already split the text there.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The tokens of a line, the comment cut off.
std::vector<std::string_view> Tokens(std::string_view line) {
    // Without a `#`, find returns npos and substr keeps the whole line. The cut does not need a
    // blank before it: "up#note" leaves "up".
    line = line.substr(0, line.find('#'));
    // The tokens are views into the caller's text, so they are valid only as long as that text is.
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        // Blanks at the end of a line leave start at the line's end with nothing after it, which
        // must not become an empty token.
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// Whole-token parses: "12x", "", "+1" and " 1" are all rejected.
template <typename T> bool ParseInteger(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so ptr == end is what demands the
    // whole token. A number too large for T sets ec and is refused, not wrapped.
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseNumber(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which isfinite turns away. A value beyond float
    // such as "1e99" already fails through ec, and "0x10" stops at the x.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

// Shared by Parse and Check. The messages that say "0 or 1" are written out by hand, so they must
// follow any change to Input::kButtons.
bool ValidButton(int button) {
    return button >= 0 && button < Input::kButtons;
}

// The one table of phase spellings: Format writes them and ParsePhase compares against them, so
// what is written can be read back.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Cancelled:
        return "cancelled";
    }
    // Reached only by a value that is none of the phases above.
    return "began";
}

// Tries each phase's own spelling, so the match is exact and case matters: "Began" gives nullopt.
// A new phase must be added to this list as well as to PhaseName.
std::optional<TouchPhase> ParsePhase(std::string_view text) {
    for (const TouchPhase phase :
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Cancelled})
        if (text == PhaseName(phase))
            return phase;
    return std::nullopt;
}

void AppendNumber(std::string& out, float value) {
    char buffer[32];
    // Shortest text that reads back to the same float; integral values come out without decimals.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // If the conversion failed, the range is empty and nothing is appended.
    out.append(buffer, ec == std::errc() ? ptr : buffer);
}

template <typename T> void AppendInteger(std::string& out, T value) {
    out += std::to_string(value);
}

// Reads the event part of a frame line (tokens after "frame N"); returns an empty string or what is wrong.
std::string ParseEvent(std::span<const std::string_view> tokens, const ReplayNames& names, InputEvent& event) {
    // Needs at least one token; Parse makes sure of that by refusing a frame line with fewer than
    // three.
    const std::string_view kind = tokens[0];
    const std::span<const std::string_view> args = tokens.subspan(1);

    // Has to pass before any args[i] is read, since the code below indexes without a check of its
    // own.
    auto arity = [&](size_t least, size_t most, std::string_view usage) -> std::string {
        if (args.size() < least)
            return std::string(kind) + ": missing arguments (expected: " + std::string(usage) + ")";
        if (args.size() > most)
            return std::string(kind) + ": too many arguments (expected: " + std::string(usage) + ")";
        return {};
    };
    auto number = [](std::string_view text, std::string_view what, float& value) -> std::string {
        return ParseNumber(text, value) ? std::string()
                                        : "bad " + std::string(what) + " " + Quote(text) + " (expected a number)";
    };
    auto button = [](std::string_view text, int& value) -> std::string {
        return ParseInteger(text, value) && ValidButton(value) ? std::string()
                                                               : "bad button " + Quote(text) + " (expected 0 or 1)";
    };
    auto name = [](std::string_view text, std::string_view what, const std::vector<std::string>& known,
                   std::string& value) -> std::string {
        // The form is tested before the list, so "Start-Button" is reported as a bad name and a
        // well-formed misspelling as an unknown one, together with the names that would do.
        if (!ReplayFile::IsValidName(text))
            return "bad " + std::string(what) + " name " + Quote(text) + " (expected letters, digits and _)";
        if (!IsKnown(known, text))
            return "unknown " + std::string(what) + " " + Quote(text) + " (expected " + JoinedNames(known) + ")";
        value = text;
        return {};
    };

    std::string problem;
    if (kind == "down") {
        event = InputEvent::Down(0, 0);
        // Each step runs only while the ones before it left problem empty, so the first fault is
        // the one reported. "down 10 20" stops at the size test with no problem and keeps the
        // button that Down set; "down 10 20 1" goes on to parse the button.
        if ((problem = arity(2, 3, "down X Y [BUTTON]")).empty() &&
            (problem = number(args[0], "x", event.position.x)).empty() &&
            (problem = number(args[1], "y", event.position.y)).empty() && args.size() == 3)
            problem = button(args[2], event.button);
    } else if (kind == "move") {
        event = InputEvent::Move(0, 0);
        if ((problem = arity(2, 2, "move X Y")).empty() && (problem = number(args[0], "x", event.position.x)).empty())
            problem = number(args[1], "y", event.position.y);
    } else if (kind == "up") {
        event = InputEvent::Up();
        if ((problem = arity(0, 1, "up [BUTTON]")).empty() && args.size() == 1)
            problem = button(args[0], event.button);
    } else if (kind == "press") {
        event = InputEvent::PressControl({});
        if ((problem = arity(1, 1, "press NAME")).empty())
            problem = name(args[0], "control", names.controls, event.name);
    } else if (kind == "key") {
        event = InputEvent::KeyPress({});
        if ((problem = arity(1, 1, "key NAME")).empty())
            problem = name(args[0], "key", names.keys, event.name);
    } else if (kind == "touch") {
        event = InputEvent::TouchAt(0, TouchPhase::Began, 0, 0);
        if ((problem = arity(4, 4, "touch ID PHASE X Y")).empty()) {
            // Parsed ahead of the id but reported after it, so faults still come out in the order
            // of the tokens.
            const std::optional<TouchPhase> phase = ParsePhase(args[1]);
            if (!ParseInteger(args[0], event.fingerId))
                problem = "bad touch id " + Quote(args[0]) + " (expected a whole number)";
            else if (!phase)
                problem = "unknown touch phase " + Quote(args[1]) + " (expected " + std::string(kPhaseList) + ")";
            else if ((problem = number(args[2], "x", event.position.x)).empty())
                problem = number(args[3], "y", event.position.y);
            if (phase)
                event.phase = *phase;
        }
    } else {
        problem = "unknown event " + Quote(kind) + " (expected press, key, down, move, up or touch)";
    }
    // On a problem the event may be half filled, so the caller must not use it.
    return problem;
}

// What is wrong with one event that a replay file cannot hold, or an empty string.
std::string EventProblem(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::PointerDown:
    case InputEvent::Kind::PointerUp:
        if (!ValidButton(event.button))
            return "button " + std::to_string(event.button) + " is not 0 or 1";
        break;
    case InputEvent::Kind::Key:
    case InputEvent::Kind::Press:
        if (!ReplayFile::IsValidName(event.name))
            return "bad name " + Quote(event.name);
        break;
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::Touch:
        break;
    }
    // PointerUp is left out because Format writes no position for it; a NaN there does no harm to
    // the text.
    const bool usesPosition = event.kind == InputEvent::Kind::PointerDown ||
                              event.kind == InputEvent::Kind::PointerMove || event.kind == InputEvent::Kind::Touch;
    if (usesPosition && !(std::isfinite(event.position.x) && std::isfinite(event.position.y)))
        return "position is not a finite number";
    return {};
}

} // namespace

bool ReplayFile::IsValidName(std::string_view name) {
    // The ranges are spelled out so that the locale has no say. They also exclude blanks and `#`,
    // which is why a valid name survives Tokens in one piece.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::optional<Replay> ReplayFile::Parse(std::string_view text, const ReplayNames& names, std::string* error) {
    Replay replay;
    bool haveHeader = false;
    // Line numbers start at 1, which leaves 0 free to mean "not seen", here and in endLine.
    int seedLine = 0; // 0: no seed line yet
    int endLine = 0;
    bool haveFrame = false;
    // Means something only once haveFrame is set.
    int64_t lastFrame = 0;

    int lineNumber = 0;
    std::string problem;
    // The bound is <= so that the text after the last newline is visited even when empty. For
    // "a\nb" (size 3) start goes 0, 2, 4 and the loop ends; min turns the npos of a last line
    // without a newline into the text's size.
    for (size_t start = 0; start <= text.size() && problem.empty();) {
        const size_t newline = std::min(text.find('\n', start), text.size());
        const std::vector<std::string_view> tokens = Tokens(text.substr(start, newline - start));
        // Advanced before the `continue` below, so blank and comment lines move the loop on and
        // still count in the line numbers of messages.
        start = newline + 1;
        ++lineNumber;
        if (tokens.empty())
            continue;
        const std::string_view word = tokens[0];

        // The first line with any token has to be the header. The version is judged before surplus
        // tokens, so "lanerider-replay 2 x" is reported as an unknown version and not as a badly
        // formed line.
        if (!haveHeader) {
            int version = 0;
            if (word != kMagic)
                problem = "not a replay: expected the header \"" + std::string(kMagic) + " " +
                          std::to_string(kVersion) + "\", found " + Quote(word);
            else if (tokens.size() < 2)
                problem = "missing the replay version after \"" + std::string(kMagic) + "\"";
            else if (!ParseInteger(tokens[1], version))
                problem = "bad replay version " + Quote(tokens[1]);
            else if (version != kVersion)
                problem = "unknown replay version " + std::string(tokens[1]) + " (this build reads version " +
                          std::to_string(kVersion) + ")";
            else if (tokens.size() > 2)
                problem = "unexpected " + Quote(tokens[2]) + " after the header";
            haveHeader = true;
        } else if (word == "seed") {
            // Being unsigned, the seed refuses "-1": from_chars takes no minus sign for such a
            // type. The full range up to 18446744073709551615 is accepted.
            uint64_t seed = 0;
            if (tokens.size() != 2)
                problem = tokens.size() < 2 ? "seed: missing the seed (expected: seed N)"
                                            : "seed: too many arguments (expected: seed N)";
            else if (seedLine != 0)
                problem = "seed given twice (first on line " + std::to_string(seedLine) + ")";
            else if (haveFrame || endLine != 0)
                problem = "seed must come before the first frame line";
            else if (!ParseInteger(tokens[1], seed))
                problem = "bad seed " + Quote(tokens[1]) + " (expected a whole number from 0)";
            // After a problem this stores a meaningless 0, but the loop then ends and the replay
            // is dropped.
            replay.seed = seed;
            seedLine = lineNumber;
        } else if (word == "frame" || word == "end") {
            // Frame and end lines share the checks on their number. After "frame 12 up", a line
            // for frame 12 is fine, while "frame 11 up" and "end 11" are both refused. The end
            // test comes before the order test, so anything after an end line is reported as such
            // whatever its number.
            int64_t frame = 0;
            const bool isEnd = word == "end";
            if (tokens.size() < 2)
                problem = std::string(word) + ": missing the frame number";
            else if (!ParseInteger(tokens[1], frame))
                problem = std::string(isEnd ? "bad end frame " : "bad frame number ") + Quote(tokens[1]) +
                          " (expected a whole number from 0)";
            else if (frame < 0)
                problem = std::string(word) + " " + std::to_string(frame) + " is negative (frames count from 0)";
            else if (endLine != 0)
                problem = std::string(isEnd ? "end given twice" : "frame line after the end") + " (end on line " +
                          std::to_string(endLine) + ")";
            else if (haveFrame && frame < lastFrame)
                problem = std::string(isEnd ? "end " : "frame ") + std::to_string(frame) +
                          (isEnd ? " comes before frame " : " comes after frame ") + std::to_string(lastFrame);
            else if (isEnd) {
                if (tokens.size() > 2)
                    problem = "end: too many arguments (expected: end N)";
                replay.endFrame = frame;
                endLine = lineNumber;
            } else if (tokens.size() < 3) {
                problem = "frame " + std::to_string(frame) + ": missing the event";
            } else {
                InputEvent event;
                problem = ParseEvent(std::span(tokens).subspan(2), names, event);
                // Appended even when ParseEvent failed; problem then ends the loop and nullopt is
                // returned, so a half-filled event never reaches the caller.
                replay.events.emplace_back(frame, std::move(event));
                haveFrame = true;
                lastFrame = frame;
            }
        } else {
            problem = "unknown line " + Quote(word) + " (expected frame, seed or end)";
        }
    }

    // A text without any tokens has no line to point at, so this message goes without a number. In
    // the other case lineNumber is still the failing line, because the loop stopped right after
    // it.
    if (problem.empty() && !haveHeader)
        problem = "empty replay: missing the header \"" + std::string(kMagic) + " " + std::to_string(kVersion) + "\"";
    else if (!problem.empty())
        problem = "line " + std::to_string(lineNumber) + ": " + problem;
    if (!problem.empty()) {
        if (error)
            *error = std::move(problem);
        return std::nullopt;
    }
    return replay;
}

std::optional<Replay> ReplayFile::Load(const std::filesystem::path& file, const ReplayNames& names,
                                       const std::atomic<bool>& stop, std::string* error) {
    // `stop` is handed to the reading alone; once the text is in memory, Parse runs to its end.
    InputFile::Result read = InputFile::ReadStream(file, kMaxFileBytes, stop);
    std::string problem;
    std::optional<Replay> replay;
    // Parse runs only if the read succeeded, so problem below holds its message in just that case;
    // otherwise the reason is in read.problem.
    if (read.status == InputFile::Status::Read && (replay = Parse(read.text, names, &problem)))
        return replay;
    if (error) {
        *error = read.status == InputFile::Status::Read ? file.string() + ": " + problem
                                                        : "cannot read replay " + file.string() + ": " + read.problem;
    }
    return std::nullopt;
}

// The words written here must match those ParseEvent compares with. Seed 7, a press on the left at
// (10.5, 20) in frame 3 and end 9 give "seed 7", "frame 3 down 10.5 20" and "end 9" below the
// header.
std::string ReplayFile::Format(const Replay& replay) {
    std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    // Tests whether a seed is present, not its value, so a seed of 0 is written too.
    if (replay.seed)
        out += "seed " + std::to_string(*replay.seed) + "\n";
    for (const auto& [frame, event] : replay.events) {
        out += "frame ";
        AppendInteger(out, frame);
        switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            out += " down ";
            AppendNumber(out, event.position.x);
            out += ' ';
            AppendNumber(out, event.position.y);
            // Button 0 is the default and is left out. Any other value is written as it is, even
            // one that Parse will refuse.
            if (event.button != 0)
                out += " " + std::to_string(event.button);
            break;
        case InputEvent::Kind::PointerMove:
            out += " move ";
            AppendNumber(out, event.position.x);
            out += ' ';
            AppendNumber(out, event.position.y);
            break;
        case InputEvent::Kind::PointerUp:
            out += " up";
            if (event.button != 0)
                out += " " + std::to_string(event.button);
            break;
        case InputEvent::Kind::Key:
            out += " key " + event.name;
            break;
        case InputEvent::Kind::Press:
            out += " press " + event.name;
            break;
        case InputEvent::Kind::Touch:
            out += " touch " + std::to_string(event.fingerId) + " " + PhaseName(event.phase) + " ";
            AppendNumber(out, event.position.x);
            out += ' ';
            AppendNumber(out, event.position.y);
            break;
        }
        out += '\n';
    }
    if (replay.endFrame)
        out += "end " + std::to_string(*replay.endFrame) + "\n";
    return out;
}

bool ReplayFile::Check(const Replay& replay, std::string* error) {
    // Returns false so that a check can report and leave in one statement; the caller may pass no
    // error string.
    auto fail = [&](std::string problem) {
        if (error)
            *error = std::move(problem);
        return false;
    };
    // Starting at 0 cannot reject a first frame, since negative ones are caught before the
    // comparison. Frames 3, 3, 5 pass; 3, 2 fails.
    int64_t lastFrame = 0;
    for (const auto& [frame, event] : replay.events) {
        if (frame < 0)
            return fail("frame " + std::to_string(frame) + " is negative");
        if (frame < lastFrame)
            return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
        lastFrame = frame;
        if (std::string problem = EventProblem(event); !problem.empty())
            return fail("frame " + std::to_string(frame) + ": " + problem);
    }
    // Tested before the order, or "end -1" without events would be said to come before a frame 0
    // that does not exist.
    if (replay.endFrame && *replay.endFrame < 0)
        return fail("end " + std::to_string(*replay.endFrame) + " is negative");
    if (replay.endFrame && *replay.endFrame < lastFrame)
        return fail("end " + std::to_string(*replay.endFrame) + " comes before frame " + std::to_string(lastFrame));
    return true;
}

} // namespace lr
