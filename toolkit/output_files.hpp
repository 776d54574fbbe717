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
    // that fails, or when `path` is a file the set already writes (under this name or another).
    void add(const std::filesystem::path& path, std::string_view contents);
    // Fills the file `path` by a writer of its own (one that opens a file by name): `write`
    // gets the temporary name, an empty file it may replace, and returns false when it could
    // not write it (a ToolError "PATH: cannot write the file"); what it throws passes through.
    // A writer that fails or throws leaves nothing of the file behind.
    using Writer = std::function<bool(const std::filesystem::path& temporary)>;
    void add(const std::filesystem::path& path, const Writer& write);
    // Renames every file into place. When a rename fails the files renamed before it are put
    // back as they were (an old file again, a new one removed) and the ToolError names the file
    // that failed and any file that could not be put back.
    void commit();

private:
    // A ToolError when `path` is a file the set already writes.
    void refuse_twice(const std::filesystem::path& path) const;
    // A new empty file beside `path`, pending; its open descriptor.
    int create_temporary(const std::filesystem::path& path);
    // Removes the last pending file (its writing failed).
    void drop_last();

    struct Pending {
        std::filesystem::path temporary, final;
    };
    std::vector<Pending> pending_;
};

// Whether two names are one file: the same device and inode when both are there (a link, or
// another spelling of the name), else the same path once resolved.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Before a run writes anything: a ToolError when an output is one of the inputs ("OUT: would
// replace IN, which the run reads") or two outputs are one file ("B: is the same file as A,
// which the run also writes"). Empty names are passed over.
void refuse_overwrite(const std::vector<std::filesystem::path>& outputs,
                      const std::vector<std::filesystem::path>& inputs);

// A text as it may stand within one line of an output (a name in a comment card): every
// character outside printable ASCII becomes '_', so that no line end or other control
// character comes with it.
std::string printable(std::string_view text);

}  // namespace toolkit
