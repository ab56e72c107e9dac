/*
 * Turns the arguments after the program name into a RunnerOptions in one pass from left to right,
 * and holds the usage text. A flag sets its field, an option with a value also consumes the next
 * argument, and what is left is a pattern file. The first bad argument ends the pass with a reason
 * in `error`; `options` may then be half filled, so main uses it only after a true result.
 */
#include "runner/runner_options.h"

#include <cstddef>

#include "patterns/life_rule.h"

namespace morvel {

// The defaults named here repeat the initializers of RunnerOptions, so change both together.
const char* const runner_usage =
    "usage: morvel-run [--rule Bxxx/Syyy] [--gens N] [--at X,Y] [--no-count] [--every K]\n"
    "                  [--save OUT] [--save-rle OUT] [--bench] [--threads T] FILE...\n"
    "Reads each pattern FILE (Morvel's .lif, RLE, plaintext or Life 1.06) at column X, row Y\n"
    "(default 2100000000,2100000000), runs N generations (default 0) of the rule and prints\n"
    "\"GENERATION BOXES CELLS\" after the last generation, and every K generations with --every.\n"
    "The rule is B3/S23, or the one an RLE file gives; --rule overrides both.\n"
    "  --no-count      do not count cells while running\n"
    "  --save OUT      write the plane to the .lif pattern file OUT afterwards\n"
    "  --save-rle OUT  write the plane and the rule to the RLE file OUT afterwards\n"
    "  --bench         print the time of the generations on standard error\n"
    "  --threads T     compute big planes on T threads (1: one thread; default: the\n"
    "                  processors, at most 8)\n";

namespace {

// A decimal number 0..4294967295, the whole text.
bool parse_unsigned(const std::string& text, uint32_t& value) {
    // 4294967295 has ten digits. The limit keeps the sum at or below 9999999999, which fits 64
    // bits, so one range check after the loop is enough. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    // Catches ten-digit numbers that are too big, such as 4294967296; `value` stays untouched on
    // failure.
    if (result > UINT32_MAX) {
        return false;
    }
    value = static_cast<uint32_t>(result);
    return true;
}

}  // namespace

bool parse_runner_options(const std::vector<std::string>& arguments, RunnerOptions& options,
                          std::string& error) {
    options = RunnerOptions();
    bool only_files = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The empty test must come before argument[0]. A lone "-" counts as a file name.
        if (only_files || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            only_files = true;
            continue;
        }
        if (argument == "--no-count") {
            options.count_cells = false;
            continue;
        }
        if (argument == "--bench") {
            options.bench = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        // Keep this list in step with the chain below: a name without its own branch there would
        // end up in save_rle_path.
        const bool takes_value = argument == "--rule" || argument == "--gens" ||
                                 argument == "--at" || argument == "--every" ||
                                 argument == "--save" || argument == "--save-rle" ||
                                 argument == "--threads";
        if (!takes_value) {
            error = "unknown option " + argument;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            error = argument + " needs a value";
            return false;
        }
        // The value is taken even when it starts with a dash: "--save --bench" saves to a file
        // named "--bench".
        const std::string& value = arguments[++i];
        bool ok = true;
        if (argument == "--rule") {
            LifeRule rule;
            ok = parse_life_rule(value, rule);
            options.birth_mask = rule.birth_mask;
            options.survive_mask = rule.survive_mask;
            options.rule_given = true;
        } else if (argument == "--gens") {
            ok = parse_unsigned(value, options.generations);
        } else if (argument == "--threads") {
            // 0 is refused because in this field it means that no count was given.
            ok = parse_unsigned(value, options.threads) && options.threads >= 1 &&
                 options.threads <= 64;
        } else if (argument == "--every") {
            ok = parse_unsigned(value, options.every) && options.every > 0;
        } else if (argument == "--at") {
            // Splits at the first comma, so "1,2,3" fails on the second part "2,3", and "1," on an
            // empty one.
            const std::size_t comma = value.find(',');
            ok = comma != std::string::npos &&
                 parse_unsigned(value.substr(0, comma), options.x_offset) &&
                 parse_unsigned(value.substr(comma + 1), options.y_offset);
        } else {
            // An empty path means "do not save" to main, so it cannot be given as a value.
            ok = !value.empty();
            (argument == "--save" ? options.save_path : options.save_rle_path) = value;
        }
        if (!ok) {
            error = "bad value for " + argument + ": \"" + value + "\"";
            return false;
        }
    }
    if (options.files.empty() && !options.help) {
        error = "no pattern file given";
        return false;
    }
    return true;
}

}  // namespace morvel
