/*
 * Turns the simulator's arguments into Options or an error text, and supplies the usage and
 * version texts. Help and version are looked for first, then the command word, and then the
 * options of run are read from left to right up to the first bad one. A result without options
 * means the line was refused.
 */
#include "programs/sim/sim_options.h"

#include <algorithm>
#include <charconv>

#include "version.h"

namespace bodro::sim {
namespace {

// Succeeds only if the whole text is a number in the range of T: "12" passes, while "", "12x",
// "+5" and an overflowing value fail. After "12x" the output already holds 12, so callers must go
// by the returned flag.
template <typename T>
bool parse_number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Written by hand: a new option or a changed default in Options needs a change here too.
const char* usage() {
    return "usage: bodropolis-sim points\n"
           "       bodropolis-sim --help | --version\n"
           "       bodropolis-sim run --data-dir DIR [--days N] [--new] [--difficulty 0|1|2]\n"
           "                          [--strategy idle|greedy] [--seed S] [--csv FILE]\n"
           "\n"
           "points  prints the 100 generated points as a JSON array\n"
           "run     continues the game saved in DIR (or starts one), simulates N day ends (default 1)\n"
           "        without waiting in real time and saves at each day end; --new starts afresh\n"
           "        --csv writes one row per day end; its columns from \"sales\" on are the money moved by\n"
           "        category since the previous row (the first: since the start), which add up to the\n"
           "        change of money plus uncollected\n";
}

std::string version_line() { return std::string("bodropolis-sim ") + BODRO_VERSION; }

ParseResult parse_options(const std::vector<std::string>& args) {
    Options options;
    // Asked for anywhere, help and the version win over whatever else is on the line.
    auto asked = [&args](const char* a, const char* b) {
        return std::any_of(args.begin(), args.end(), [a, b](const std::string& s) { return s == a || s == b; });
    };
    if (asked("--help", "-h")) {
        options.command = Command::HELP;
        return {options, ""};
    }
    // There is no short form, so the same name fills both places.
    if (asked("--version", "--version")) {
        options.command = Command::VERSION;
        return {options, ""};
    }
    if (args.empty()) return {std::nullopt, "missing command"};
    if (args[0] == "points") {
        if (args.size() > 1) return {std::nullopt, "points takes no arguments"};
        options.command = Command::POINTS;
        return {options, ""};
    }
    // The command must come first: "--days 5 run" is refused as the unknown command "--days".
    if (args[0] != "run") return {std::nullopt, "unknown command: " + args[0]};

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop index on to the value, so the loop does not read it again as an option.
        // The reference arg still names the option afterwards. With nothing left, the index stays
        // put.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--new") {
            options.fresh = true;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return {std::nullopt, "--data-dir needs a directory"};
            options.data_dir = v;
        } else if (arg == "--days") {
            // Zero is allowed: run() then plays no slot and just saves the game.
            if (!value(v) || !parse_number(v, options.days) || options.days < 0)
                return {std::nullopt, "--days needs a whole number of 0 or more"};
        } else if (arg == "--difficulty") {
            int d = 0;
            if (!value(v) || !parse_number(v, d) || d < 0 || d > 2)
                return {std::nullopt, "--difficulty needs 0, 1 or 2"};
            options.difficulty = d;
        } else if (arg == "--strategy") {
            if (!value(v) || (v != "idle" && v != "greedy"))
                return {std::nullopt, "--strategy needs idle or greedy"};
            options.strategy = v == "greedy" ? Strategy::GREEDY : Strategy::IDLE;
        } else if (arg == "--seed") {
            // An unsigned type makes the parser refuse "-1".
            unsigned long long s = 0;
            if (!value(v) || !parse_number(v, s)) return {std::nullopt, "--seed needs a whole number"};
            options.seed = s;
        } else if (arg == "--csv") {
            if (!value(v) || v.empty()) return {std::nullopt, "--csv needs a file name"};
            options.csv_path = v;
        } else {
            return {std::nullopt, "unknown option: " + arg};
        }
    }
    // Tested after the loop, so --data-dir may stand anywhere among the options.
    if (options.data_dir.empty()) return {std::nullopt, "run needs --data-dir DIR"};
    return {options, ""};
}

}  // namespace bodro::sim
