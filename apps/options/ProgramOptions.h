#pragma once

// The command line of every program, on CLI11: each option is declared once with the rule its
// value follows, --help is generated from the declarations, and errors read the same in every
// program, naming the option, the value and what it must be:
//
//   --seed: 'x' is not a whole number (0 to 2147483647)
//   --opponents: 'smart' is neither random nor scripted
//   --seed needs a value
//   unknown argument '--frobnicate'
//
//   CLI::App app{"Plays a match.", "korvo"};
//   ProgramOptions::WholeNumber(app, "--seed", "N", "fixes the match", 0, 99, [&](std::int64_t v) { seed = v; });
//   const auto parsed = ProgramOptions::Parse(app, arguments);
//   // parsed.outcome: Parsed, Help (print app.help(), exit 0) or Usage (print parsed.error, exit 2)
//
// An option given twice takes its last value.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D::ProgramOptions {

// A whole number from `minimum` to `maximum`; `bound` follows the range in a message (", a
// day of frames") and may be empty.
CLI::Option* WholeNumber(CLI::App& app, const std::string& name, const std::string& typeName,
                         const std::string& description, std::int64_t minimum, std::int64_t maximum,
                         std::function<void(std::int64_t)> set, const std::string& bound = {});

// Any text but an empty one.
CLI::Option* Text(CLI::App& app, const std::string& name, const std::string& typeName, const std::string& description,
                  std::function<void(const std::string&)> set);

// One of the words in `choices`.
CLI::Option* Choice(CLI::App& app, const std::string& name, const std::string& description,
                    std::vector<std::string> choices, std::function<void(const std::string&)> set);

// A value read by `parse`, which returns what is wrong with it (empty when it was read): the
// message names the option before it.
// The same, for a `parse` whose message names the option itself.
CLI::Option* Checked(CLI::App& app, const std::string& name, const std::string& typeName,
                     const std::string& description, std::function<std::string(const std::string&)> parse);
CLI::Option* Parsed(CLI::App& app, const std::string& name, const std::string& typeName, const std::string& description,
                    std::function<std::string(const std::string&)> parse);
CLI::Option* Flag(CLI::App& app, const std::string& name, const std::string& description, bool& target);

// The setter of an option that stores its value into `field`, converted to the field's type
// (the option's range keeps it representable).
template <class T> auto Into(T& field) {
    return [&field](const auto& value) { field = static_cast<T>(value); };
}

struct ParseResult {
    enum class Outcome { Parsed = 0, Help = 1, Usage = 2 };
    Outcome outcome = Outcome::Parsed;
    std::string error; // with Usage: what is wrong, naming the argument
    // With Parsed: the options given, in the order given (an option given twice is here twice).
    std::vector<const CLI::Option*> given;
};

// Parses the arguments after the program's name.
ParseResult Parse(CLI::App& app, std::span<const std::string_view> arguments);

} // namespace Korvo3D::ProgramOptions
