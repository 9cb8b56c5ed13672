#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bodro::sim {

enum class Command { POINTS, RUN, HELP, VERSION };
enum class Strategy { IDLE, GREEDY };

struct Options {
    Command command = Command::RUN;
    std::string data_dir;
    int days = 1;
    bool fresh = false;
    std::optional<int> difficulty;
    Strategy strategy = Strategy::IDLE;
    std::optional<unsigned long long> seed;
    std::string csv_path;
};

// Parses the arguments after the program name; an error text when they are bad.
struct ParseResult {
    std::optional<Options> options;
    std::string error;
};
ParseResult parse_options(const std::vector<std::string>& args);

const char* usage();
// "bodropolis-sim <version>".
std::string version_line();

}  // namespace bodro::sim
