// Compiles the readable message sources into the catalogue ERRMSG.$CT: a direct-access file of
// 84-byte records, record n holding message n (16-bit kind, 16-bit severity, 80-character layout).
//
// Source lines: "<number> <kind> <severity> <layout>", the layout being the rest of the line.
// Blank lines and lines starting with '#' are ignored. A number defined twice, a layout longer
// than 80 characters or a malformed line fails the build.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    int kind = 0;
    int severity = 0;
    std::string layout;
    std::string where;
};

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
        int number = 0, kind = 0, severity = 0;
        const std::string where = path + ":" + std::to_string(line_number);
        if (!(fields >> number >> kind >> severity) || number < 1 || number > 9999) {
            std::cerr << where << ": expected <number> <kind> <severity> <layout>\n";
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
        entries[number] = Entry{kind, severity, layout, where};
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
