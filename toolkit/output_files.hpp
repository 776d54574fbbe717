#pragma once
// Output files written whole or not at all: each is written under a temporary name in its
// own directory and renamed into place only when every file of the set is complete. A set
// that is dropped before commit() leaves nothing behind.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();

    // Writes `contents` under a temporary name beside `path`; a ToolError naming `path` when
    // that fails.
    void add(const std::filesystem::path& path, std::string_view contents);
    // Fills the file `path` by a writer of its own (one that opens a file by name): `write`
    // gets the temporary name, an empty file it may replace, and returns false when it could
    // not write it (a ToolError "PATH: cannot write the file"); what it throws passes through.
    // A writer that fails or throws leaves nothing of the file behind.
    using Writer = std::function<bool(const std::filesystem::path& temporary)>;
    void add(const std::filesystem::path& path, const Writer& write);
    // Renames every file into place.
    void commit();

private:
    // A new empty file beside `path`, pending; its open descriptor.
    int create_temporary(const std::filesystem::path& path);
    // Removes the last pending file (its writing failed).
    void drop_last();

    struct Pending {
        std::filesystem::path temporary, final;
    };
    std::vector<Pending> pending_;
};

// A text as it may stand within one line of an output (a name in a comment card): every
// character outside printable ASCII becomes '_', so that no line end or other control
// character comes with it.
std::string printable(std::string_view text);

}  // namespace toolkit
