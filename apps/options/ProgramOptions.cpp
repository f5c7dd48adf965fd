/*
 * Builds command-line options on CLI11 so that their values are checked by one set of rules and
 * their errors share one wording. A declaring function wraps its rule and the caller's setter in a
 * callback, which CLI11 runs during parsing and which throws CLI::ValidationError on a bad value.
 * Parse runs the app and turns the exceptions and leftover arguments into a ParseResult. Options
 * must therefore be declared before Parse, and whatever their setters refer to must live until it
 * returns.
 */
#include "ProgramOptions.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

namespace Korvo3D::ProgramOptions {

namespace {

// Why the text is not a whole number in range; empty when it is one.
std::string WholeNumberError(const std::string& name, const std::string& text, std::int64_t minimum,
                             std::int64_t maximum, const std::string& bound, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::string range = "(" + std::to_string(minimum) + " to " + std::to_string(maximum) + bound + ")";
    const std::string quoted = name + ": '" + text + "'";
    const bool whole = end == text.data() + text.size();
    // Must come before the general error test. For 99999999999999999999 from_chars reads every
    // digit and reports the overflow, so the user hears that the number is out of range, not that
    // it is no number. With an "x" after it `whole` is false and the next message applies.
    if (error == std::errc::result_out_of_range && whole) {
        return quoted + " is out of range " + range;
    }
    if (error != std::errc() || !whole) {
        return quoted + " is not a whole number " + range;
    }
    if (value < minimum || value > maximum) {
        return quoted + " is out of range " + range;
    }
    return {};
}

std::string EmptyError(const std::string& name) {
    return name + ": the value is empty";
}

// "neither a nor b", "none of a, b, c".
std::string NoneOf(const std::vector<std::string>& choices) {
    // Two choices read as "neither random nor scripted"; any other count takes the list form.
    if (choices.size() == 2) {
        return "neither " + choices[0] + " nor " + choices[1];
    }
    std::string text = "none of ";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        text += (i == 0 ? "" : ", ") + choices[i];
    }
    return text;
}

// An option that takes one value and, given again, keeps the last.
CLI::Option* ValueOption(CLI::App& app, const std::string& name, const std::string& typeName,
                         const std::string& description, std::function<void(const std::string&)> take) {
    // Without the TakeLast policy CLI11 would refuse an option given twice. The value is taken as
    // plain text so that the checks and their wording stay in `take`.
    return app.add_option_function<std::string>(name, std::move(take), description)
        ->type_name(typeName)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// CLI11's own errors, phrased as ours.
std::string Phrase(const CLI::ParseError& error) {
    // Recognises a missing value by CLI11's error name and message text, so "--seed: ... missing"
    // becomes "--seed needs a value". This relies on CLI11's wording. Messages thrown by the rules
    // in this namespace are ValidationErrors and pass through unchanged.
    const std::string what = error.what();
    const auto colon = what.find(':');
    if (error.get_name() == "ArgumentMismatch" && colon != std::string::npos &&
        what.find("missing") != std::string::npos) {
        return what.substr(0, colon) + " needs a value";
    }
    return what;
}

} // namespace

CLI::Option* WholeNumber(CLI::App& app, const std::string& name, const std::string& typeName,
                         const std::string& description, std::int64_t minimum, std::int64_t maximum,
                         std::function<void(std::int64_t)> set, const std::string& bound) {
    // Captures copies, because the callback runs during Parse, when the references passed to this
    // function may no longer be valid. `set` is reached only with a value inside the range.
    auto take = [=, set = std::move(set)](const std::string& text) {
        std::int64_t value = 0;
        if (std::string error = WholeNumberError(name, text, minimum, maximum, bound, value); !error.empty()) {
            throw CLI::ValidationError(error);
        }
        set(value);
    };
    // The same range text ends the help line and the error message: 0 and 99 with an empty bound
    // give " (0 to 99)".
    const std::string range = " (" + std::to_string(minimum) + " to " + std::to_string(maximum) + bound + ")";
    return ValueOption(app, name, typeName, description + range, std::move(take));
}

CLI::Option* Text(CLI::App& app, const std::string& name, const std::string& typeName, const std::string& description,
                  std::function<void(const std::string&)> set) {
    auto take = [name, set = std::move(set)](const std::string& text) {
        if (text.empty()) {
            throw CLI::ValidationError(EmptyError(name));
        }
        set(text);
    };
    return ValueOption(app, name, typeName, description, std::move(take));
}

CLI::Option* Choice(CLI::App& app, const std::string& name, const std::string& description,
                    std::vector<std::string> choices, std::function<void(const std::string&)> set) {
    std::string typeName;
    // The allowed words double as the type name in --help: random and scripted give
    // "random|scripted".
    for (const std::string& choice : choices) {
        typeName += (typeName.empty() ? "" : "|") + choice;
    }
    auto take = [name, choices, set = std::move(set)](const std::string& text) {
        if (text.empty()) {
            throw CLI::ValidationError(EmptyError(name));
        }
        // The comparison is exact, so case matters and abbreviations are refused.
        if (std::find(choices.begin(), choices.end(), text) == choices.end()) {
            throw CLI::ValidationError(name + ": '" + text + "' is " + NoneOf(choices));
        }
        set(text);
    };
    return ValueOption(app, name, typeName, description, std::move(take));
}

// There is no separate setter: `parse` both judges the value and stores it. It is never called
// with empty text.
CLI::Option* Checked(CLI::App& app, const std::string& name, const std::string& typeName,
                     const std::string& description, std::function<std::string(const std::string&)> parse) {
    auto take = [name, parse = std::move(parse)](const std::string& text) {
        if (text.empty()) {
            throw CLI::ValidationError(EmptyError(name));
        }
        if (const std::string error = parse(text); !error.empty()) {
            throw CLI::ValidationError(error);
        }
    };
    return ValueOption(app, name, typeName, description, std::move(take));
}

CLI::Option* Parsed(CLI::App& app, const std::string& name, const std::string& typeName, const std::string& description,
                    std::function<std::string(const std::string&)> parse) {
    return Checked(app, name, typeName, description, [name, parse = std::move(parse)](const std::string& text) {
        const std::string error = parse(text);
        // An empty result must stay empty, since Checked takes any text as a failure; adding the
        // name unconditionally would refuse good values.
        return error.empty() ? error : name + ": " + error;
    });
}

// CLI11 keeps a reference to `target` and writes it while parsing, so the bool must outlive the
// parse.
CLI::Option* Flag(CLI::App& app, const std::string& name, const std::string& description, bool& target) {
    return app.add_flag(name, target, description);
}

ParseResult Parse(CLI::App& app, std::span<const std::string_view> arguments) {
    // Lets unknown arguments collect in remaining() instead of making CLI11 throw its own error,
    // so that they can be reported in this program's wording below.
    app.allow_extras();
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    ParseResult result;
    try {
        // The option callbacks run inside this call. CallForHelp derives from ParseError, so its
        // handler has to come first or --help would be reported as a usage error.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.outcome = ParseResult::Outcome::Help;
        return result;
    } catch (const CLI::ParseError& error) {
        result.outcome = ParseResult::Outcome::Usage;
        result.error = Phrase(error);
        return result;
    }
    // Checked after the callbacks have run, so setters may already have stored values when Usage
    // is returned. Just the first leftover is named.
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        result.outcome = ParseResult::Outcome::Usage;
        result.error = "unknown argument '" + extra.front() + "'";
        return result;
    }
    // parse_order has one entry for each time an option was given. The copy through iterators is
    // needed because `given` holds pointers to const and the vector types do not convert.
    const std::vector<CLI::Option*> order = app.parse_order();
    result.given.assign(order.begin(), order.end());
    return result;
}

} // namespace Korvo3D::ProgramOptions
