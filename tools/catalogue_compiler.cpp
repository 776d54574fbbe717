// Compiles the readable message sources into the catalogue ERRMSG.$CT: a direct-access file of
// 84-byte records, record n holding message n (16-bit kind, 16-bit severity, 80-character layout).
//
// Source lines: "<number> <kind>[:<longest text>] <severity> <layout>", the layout being the rest
// of the line.
// Blank lines and lines starting with '#' are ignored. A number defined twice, a layout longer
// than 80 characters or a malformed line fails the build; so does a message that, given the
// widest values of its kind, cannot be formatted or writes a line wider than 80 columns.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "suite/messages.hpp"

namespace {

struct Entry {
    int kind = 0;
    int longest_text = suite::longest_name;  // of the text a kind-5 message shows
    int severity = 0;
    std::string layout;
    std::string where;
};

constexpr std::size_t screen_columns = 80;

// The message formatted with the widest values of its kind fits the screen.
bool fits_the_screen(const std::string& where, int number, const Entry& e) {
    const auto lines = suite::widest_message(e.kind, e.layout, e.longest_text);
    if (!lines) {
        std::cerr << where << ": message " << number << ": the layout cannot be applied to the values of kind "
                  << e.kind << "\n";
        return false;
    }
    for (const std::string& line : *lines) {
        if (line.size() > screen_columns) {
            std::cerr << where << ": message " << number << " is " << line.size()
                      << " columns wide with the widest values of its kind (at most " << screen_columns
                      << "):\n" << line << "\n";
            return false;
        }
    }
    return true;
}

bool parse_file(const std::string& path, std::map<int, Entry>& entries) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::string line;
    int line_number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        std::string kind_field;
        int number = 0, kind = 0, severity = 0, longest_text = suite::longest_name;
        const std::string where = path + ":" + std::to_string(line_number);
        // The kind may carry the longest text its callers give: "5:12".
        const bool read = static_cast<bool>(fields >> number >> kind_field >> severity);
        char colon = 0;
        std::istringstream kind_text(kind_field);
        const bool kind_ok = static_cast<bool>(kind_text >> kind) &&
                             (kind_text.eof() || (kind_text >> colon >> longest_text && colon == ':' &&
                                                  kind_text.eof() && longest_text > 0 && longest_text <= 80));
        if (!read || !kind_ok || number < 1 || number > 9999) {
            std::cerr << where << ": expected <number> <kind>[:<longest text>] <severity> <layout>\n";
            ok = false;
            continue;
        }
        std::string layout;
        std::getline(fields, layout);
        layout.erase(0, layout.find_first_not_of(" \t"));
        while (!layout.empty() && (layout.back() == ' ' || layout.back() == '\t')) layout.pop_back();
        if (layout.size() > 80) {
            std::cerr << where << ": layout longer than 80 characters\n";
            ok = false;
            continue;
        }
        if (auto it = entries.find(number); it != entries.end()) {
            std::cerr << where << ": message " << number << " already defined at " << it->second.where
                      << "\n";
            ok = false;
            continue;
        }
        entries[number] = Entry{kind, longest_text, severity, layout, where};
        if (!fits_the_screen(where, number, entries[number])) ok = false;
    }
    return ok;
}

void put16(std::vector<uint8_t>& out, int value) {
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(value));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: catalogue_compiler OUTPUT SOURCE...\n";
        return 2;
    }
    std::map<int, Entry> entries;
    bool ok = true;
    for (int i = 2; i < argc; ++i) ok = parse_file(argv[i], entries) && ok;
    if (!ok) return 1;
    const int last = entries.empty() ? 0 : entries.rbegin()->first;
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(last) * 84);
    for (int n = 1; n <= last; ++n) {
        auto it = entries.find(n);
        const Entry blank{};
        const Entry& e = it == entries.end() ? blank : it->second;
        put16(bytes, e.kind);
        put16(bytes, e.severity);
        std::string layout = e.layout;
        layout.resize(80, ' ');
        bytes.insert(bytes.end(), layout.begin(), layout.end());
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
