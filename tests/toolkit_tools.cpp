// The tools' shared library: the settings text and its numbers, files read and written whole,
// and run_tool's answers, messages and exit statuses.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <streambuf>

#include <gtest/gtest.h>

#include "support/test_support.hpp"
#include "support/tool_runner.hpp"
#include "toolkit/command_line.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/output_files.hpp"
#include "toolkit/settings_text.hpp"
#include "toolkit/suite_session.hpp"

namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;
using testing_support::run_tool;
using tool_runner::files_in;

// One text holds a line of each kind. Its eleven lines give five entries and four errors, and the
// comment and the blank line give neither. Faults are gathered in t.errors instead of being
// thrown, so good lines after a faulty one are still read.
TEST(SettingsText, ReadsSettingsHeadingsAndFaultyLines) {
    const toolkit::SettingsText t = toolkit::read_settings(
        "# a comment line\n"
        "a = 1 2\t3   # the rest is a comment\n"
        "\n"
        "  [stations 0  500]  \n"
        "b=x\r\n"
        "c =\n"
        "[open\n"
        "two words = 1\n"
        "no equals sign\n"
        "= 4\n"
        "last = end",
        "f.txt");
    ASSERT_EQ(t.lines.size(), 5u);
    EXPECT_EQ(t.lines[0].line, 2);
    EXPECT_EQ(t.lines[0].name, "a");
    EXPECT_EQ(t.lines[0].values, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(t.lines[1].heading);
    EXPECT_EQ(t.lines[1].line, 4);
    EXPECT_EQ(t.lines[1].values, (std::vector<std::string>{"stations", "0", "500"}));
    // "b=x\r\n" needs no blanks about the equals sign, and its carriage return does not become
    // part of the value.
    EXPECT_EQ(t.lines[2].name, "b");
    EXPECT_EQ(t.lines[2].values, (std::vector<std::string>{"x"}));
    EXPECT_EQ(t.lines[3].name, "c");
    // A name with nothing after the equals sign is an entry with no values, not a fault; code that
    // wants a value has to look before it takes the first.
    EXPECT_TRUE(t.lines[3].values.empty());
    // The text ends without a newline, and its last line still counts.
    EXPECT_EQ(t.lines[4].line, 11);
    EXPECT_EQ(t.lines[4].values, (std::vector<std::string>{"end"}));

    const std::vector<std::string> errors = toolkit::in_line_order(t.errors);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "f.txt:7: a heading must end with \"]\"");
    EXPECT_EQ(errors[1], "f.txt:8: expected NAME = VALUE, not \"two words = 1\"");
    EXPECT_EQ(errors[2], "f.txt:9: expected NAME = VALUE, not \"no equals sign\"");
    EXPECT_EQ(errors[3], "f.txt:10: expected NAME = VALUE, not \"= 4\"");

    // Messages of one line keep their order; lines come in order.
    EXPECT_EQ(toolkit::in_line_order({{3, "c"}, {1, "a1"}, {3, "d"}, {1, "a2"}}),
              (std::vector<std::string>{"a1", "a2", "c", "d"}));
}

TEST(SettingsText, NumbersAndLogicals) {
    struct Case {
        const char* word;
        std::optional<float> real;
        std::optional<long long> integer;
    };
    // The two parsers judge the spelling, not just the size: "1e3" is a real of whole value but no
    // integer. "inf", "nan" and "0x10" are words the C library's strtof takes, so they guard
    // against handing a word straight to it.
    const Case cases[] = {
        {"12", 12.0f, 12},
        {"+7", 7.0f, 7},
        {"-2", -2.0f, -2},
        {"-0.5", -0.5f, std::nullopt},
        {"1e3", 1000.0f, std::nullopt},
        {"2.5E-1", 0.25f, std::nullopt},
        {".5", 0.5f, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"12a", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1e39", std::nullopt, std::nullopt},  // beyond single precision
        {"", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
    };
    // Both parsers see each word. An empty optional equals only another empty one, so a word
    // wrongly taken fails the test just as a wrong number does.
    for (const Case& c : cases) {
        EXPECT_EQ(toolkit::parse_real(c.word), c.real) << c.word;
        EXPECT_EQ(toolkit::parse_integer(c.word), c.integer) << c.word;
    }
    // Just the lower-case word counts: "Yes" and "1" give no answer at all, which differs from
    // false.
    EXPECT_EQ(toolkit::parse_yes_no("yes"), true);
    EXPECT_EQ(toolkit::parse_yes_no("no"), false);
    EXPECT_EQ(toolkit::parse_yes_no("Yes"), std::nullopt);
    EXPECT_EQ(toolkit::parse_yes_no("1"), std::nullopt);
}

// A real is written with the fewest digits that read back as the same single.
TEST(SettingsText, ShortestRealsReadBackTheSame) {
    struct Case {
        float value;
        const char* text;
    };
    // The text is compared exactly: a whole number has no decimal point, a third needs eight
    // digits to come back as the same single, and a small value goes over to an exponent of two
    // digits.
    const Case cases[] = {
        {0.1f, "0.1"}, {2.3f, "2.3"}, {103.22f, "103.22"}, {-36.0f, "-36"},
        {1.0f / 3.0f, "0.33333334"}, {1e-7f, "1e-07"}, {0.0f, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(toolkit::shortest(c.value), c.text);

    // Random bit patterns, not random values, spread the trial over all exponents, both signs and
    // the very small denormal numbers. The fixed seed makes a failure come again.
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t b = bits(random);
        float v;
        // Copies the bits as they are; a cast would convert the integer's value instead.
        std::memcpy(&v, &b, sizeof v);
        // Patterns with all exponent bits set are infinities or NaN, which parse_real refuses.
        // They are one in 256, so about 78 of the 20000 are passed over.
        if (!std::isfinite(v)) continue;
        const auto back = toolkit::parse_real(toolkit::shortest(v));
        // Stops the test here, because reading an empty optional below would be undefined.
        ASSERT_TRUE(back) << toolkit::shortest(v);
        uint32_t again;
        std::memcpy(&again, &*back, sizeof again);
        // Comparing bits is stricter than comparing values: 0.0f == -0.0f holds, but their bits
        // differ, so a lost minus sign would be found.
        EXPECT_EQ(again, b) << toolkit::shortest(v);
    }
}

TEST(InputFiles, ReadWholeOrNamedFault) {
    TempDir dir;
    // The length is given because a string made from the literal alone would end at the zero byte:
    // 3 + 1 + 3 + 2 + 5 = 14. The zero and the carriage return must both come back unchanged.
    const std::string bytes("one\0two\r\nthree", 14);
    write_file(dir / "a.txt", bytes);
    EXPECT_EQ(toolkit::read_text(dir / "a.txt"), bytes);
    // Turns the outcome into text, so that a fault that fails to come shows as a plain mismatch.
    // Exceptions other than ToolError are not caught and fail the test.
    const auto fault = [](const std::filesystem::path& p) {
        try {
            toolkit::read_text(p);
        } catch (const toolkit::ToolError& e) {
            return std::string(e.what());
        }
        return std::string("no fault");
    };
    EXPECT_EQ(fault(dir / "none.txt"), (dir / "none.txt").string() + ": cannot open the file");
    // A directory opens as a file would, and must not pass for an empty text.
    EXPECT_EQ(fault(dir.path()), dir.path().string() + ": cannot read the file: Is a directory");
}

// Files filled by a writer of their own appear whole at commit, or not at all.
TEST(OutputFiles, WriterFilesAppearWholeOrNotAtAll) {
    TempDir dir;
    write_file(dir / "old.fmt", "an old file");
    // Makes a writer that puts the text into whatever path it is handed and reports success. The
    // text is captured by value because the writer outlives this call.
    const auto fill = [](const std::string& text) {
        return [text](const std::filesystem::path& temporary) {
            write_file(temporary, text);
            return true;
        };
    };
    {
        toolkit::OutputFiles out;
        // add runs the writer at once on a temporary path, so a writer's failure comes out of add,
        // before commit has replaced anything.
        out.add(dir / "old.fmt", fill("new"));
        out.add(dir / "b.bin", std::string_view("bytes"));
        // Nothing is in place before the commit.
        EXPECT_EQ(read_file(dir / "old.fmt"), "an old file");
        EXPECT_FALSE(std::filesystem::exists(dir / "b.bin"));
        out.commit();
    }
    EXPECT_EQ(read_file(dir / "old.fmt"), "new");
    EXPECT_EQ(read_file(dir / "b.bin"), "bytes");
    // Exactly the two outputs remain: commit leaves no temporary file beside them.
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"old.fmt", "b.bin"}));

    // A writer that fails, or throws, leaves nothing behind and the old file as it was.
    {
        toolkit::OutputFiles out;
        // This file is filled without fault but never committed; it has to vanish with the set
        // when the block ends.
        out.add(dir / "c.txt", fill("c"));
        try {
            out.add(dir / "old.fmt", [](const std::filesystem::path&) { return false; });
            ADD_FAILURE() << "no fault";
        } catch (const toolkit::ToolError& e) {
            EXPECT_EQ(std::string(e.what()), (dir / "old.fmt").string() + ": cannot write the file");
        }
        // A writer's own exception passes through add as it is, not turned into a ToolError.
        EXPECT_THROW(out.add(dir / "d.txt", [](const std::filesystem::path&) -> bool { throw std::logic_error("x"); }),
                     std::logic_error);
    }
    EXPECT_EQ(read_file(dir / "old.fmt"), "new");
    // Looked at after the block, since the set drops its temporary files when it is destroyed.
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"old.fmt", "b.bin"}));

    toolkit::OutputFiles out;
    // The directory "no" does not exist. add does not create it, and the fault comes here instead
    // of at commit.
    EXPECT_THROW(out.add(dir / "no" / "such.txt", fill("x")), toolkit::ToolError);
}

// An output is refused when it is an input or another output under any name: a link, another
// spelling, a name not there yet; other files pass.
TEST(OutputFiles, OutputsThatAreInputsOrEachOtherAreRefused) {
    TempDir dir;
    write_file(dir / "in.txt", "input");
    write_file(dir / "other.txt", "other");
    // A hard link is a second name for the same file, with no target to follow, so only the
    // identity of the file on disk shows that the two are one.
    std::filesystem::create_hard_link(dir / "in.txt", dir / "hard.txt");
    // The target is relative to the link's own directory, so it finds in.txt wherever the test
    // runs.
    std::filesystem::create_symlink("in.txt", dir / "soft.txt");
    // "sub" has to exist for the system to follow "sub/.." back to the directory above.
    std::filesystem::create_directory(dir / "sub");
    const auto d = [&](const char* name) { return dir / name; };
    // refuse_overwrite returns nothing when all is well, so "none" stands for a list that passes.
    const auto fault = [](const std::vector<std::filesystem::path>& outputs,
                          const std::vector<std::filesystem::path>& inputs) {
        try {
            toolkit::refuse_overwrite(outputs, inputs);
        } catch (const toolkit::ToolError& e) {
            return std::string(e.what());
        }
        return std::string("none");
    };
    const std::string in = d("in.txt").string();
    struct Case {
        std::vector<std::filesystem::path> outputs, inputs;
        std::string fault;
    };
    // Messages give each path as the caller spelled it. The two spellings of new.txt name a file
    // not there yet, so they can be matched by path alone, and the later one is blamed. Empty
    // paths are passed over, even with one on each side, and an input that does not exist is no
    // fault here.
    const std::vector<Case> cases = {
        {{d("in.txt")}, {d("in.txt")}, in + ": would replace " + in + ", which the run reads"},
        {{d("hard.txt")}, {d("in.txt")}, d("hard.txt").string() + ": would replace " + in + ", which the run reads"},
        {{d("soft.txt")}, {d("in.txt")}, d("soft.txt").string() + ": would replace " + in + ", which the run reads"},
        {{dir / "sub" / ".." / "in.txt"}, {d("in.txt")},
         (dir / "sub" / ".." / "in.txt").string() + ": would replace " + in + ", which the run reads"},
        {{d("new.txt"), dir / "sub" / ".." / "new.txt"}, {},
         (dir / "sub" / ".." / "new.txt").string() + ": is the same file as " + d("new.txt").string() +
             ", which the run also writes"},
        {{d("other.txt"), d("new.txt"), {}}, {d("in.txt"), {}}, "none"},
        {{d("new.txt")}, {d("missing.txt")}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(fault(c.outputs, c.inputs), c.fault);

    // The set itself takes no file twice, and what it had begun is dropped with it.
    {
        toolkit::OutputFiles out;
        out.add(d("p.csv"), std::string_view("csv"));
        try {
            // add makes the same check as refuse_overwrite, here against a file that is held by
            // the set but not yet in place.
            out.add(dir / "sub" / ".." / "p.csv", std::string_view("svg"));
            ADD_FAILURE() << "no fault";
        } catch (const toolkit::ToolError& e) {
            EXPECT_EQ(std::string(e.what()), (dir / "sub" / ".." / "p.csv").string() + ": is the same file as " +
                                                 d("p.csv").string() + ", which the run also writes");
        }
    }
    // Neither p.csv nor a temporary file is left, because the set was never committed.
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"in.txt", "other.txt", "hard.txt", "soft.txt", "sub"}));
}

// Every tool refuses, before it reads or writes, an output that would replace one of its inputs
// or another of its outputs: status 1, both files named, every file as it was.
TEST(OutputFiles, EveryToolKeepsItsOutputsOffItsInputs) {
    TempDir dir;
    const std::set<std::string> names = {"m2.xs", "finish.xs", "t.tpl", "s.std", "road.tlm", "road.grd", "p.xyz",
                                         "doc.xml"};
    // Each file holds its own name, so a file overwritten, emptied or replaced by another would
    // show.
    for (const std::string& name : names) write_file(dir / name, name + " as it was\n");
    // Gives mkstd an output whose name differs from its input though the file is the same; writing
    // to it would change s.std.
    std::filesystem::create_hard_link(dir / "s.std", dir / "s.fmt");
    struct Case {
        const char* tool;
        std::vector<std::string> arguments;
        const char* message;
    };
    // The tools run in the directory with short names, and the message must repeat them as typed:
    // "./m2.xs" against "m2.xs". Some rows set an output against an input, others two outputs
    // against each other.
    const Case cases[] = {
        {"xs2db", {"m2.xs", "-o", "./m2.xs"}, "./m2.xs: would replace m2.xs, which the run reads"},
        {"xs2db", {"--template", "t.tpl", "m2.xs", "-o", "t.tpl"}, "t.tpl: would replace t.tpl, which the run reads"},
        {"mkstd", {"s.std", "s.std"}, "s.std: would replace s.std, which the run reads"},
        {"mkstd", {"s.std", "s.fmt"}, "s.fmt: would replace s.std, which the run reads"},
        {"corridor", {"road.tlm", "--profile", "SITE", "--csv", "p.svg", "--chart", "./p.svg"},
         "./p.svg: is the same file as p.svg, which the run also writes"},
        {"corridor", {"road.tlm", "--grade", "road.grd", "--template", "t.tpl", "-o", "road.grd"},
         "road.grd: would replace road.grd, which the run reads"},
        {"quantities", {"m2.xs", "finish.xs", "--csv", "finish.xs"}, "finish.xs: would replace finish.xs, which the run reads"},
        {"quantities", {"m2.xs", "finish.xs", "--csv", "q.csv", "-o", "q.csv"},
         "q.csv: is the same file as q.csv, which the run also writes"},
        {"thinsurvey", {"p.xyz", "-o", "p.xyz"}, "p.xyz: would replace p.xyz, which the run reads"},
        {"tinconv", {"doc.xml", "--to", "cmd", "-o", "./doc.xml"}, "./doc.xml: would replace doc.xml, which the run reads"},
    };
    for (const Case& c : cases) {
        const auto r = run_tool(c.tool, dir.path(), c.arguments);
        EXPECT_EQ(r.status, 1) << c.tool << " " << c.message;
        // The whole of standard error is compared, so any other complaint, such as one about the
        // made-up contents of the files, would fail the test.
        EXPECT_EQ(r.err, std::string(c.tool) + ": " + c.message + "\n");
        EXPECT_EQ(r.out, "");
        for (const std::string& name : names) EXPECT_EQ(read_file(dir / name), name + " as it was\n") << c.message;
    }
    std::set<std::string> all = names;
    all.insert("s.fmt");
    // s.fmt is the only name beyond the inputs: no p.svg or q.csv was begun.
    EXPECT_EQ(files_in(dir.path()), all);
}

// A rename that fails part-way puts back what the set had replaced and removes what it added.
TEST(OutputFiles, AFailedCommitPutsBackTheFilesBeforeIt) {
    TempDir dir;
    write_file(dir / "a.txt", "old a");
    std::filesystem::create_directory(dir / "full");
    write_file(dir / "full" / "x", "");  // a directory that is not empty: no file can take its name
    {
        toolkit::OutputFiles out;
        out.add(dir / "a.txt", std::string_view("new a"));
        out.add(dir / "b.txt", std::string_view("new b"));
        // A directory in the way is not noticed by add; it fails at commit. It is added last so
        // that a.txt, which replaces a file, and b.txt, which is new, come before it: one has to
        // be restored and the other removed.
        out.add(dir / "full", std::string_view("never"));
        try {
            out.commit();
            ADD_FAILURE() << "no fault";
        } catch (const toolkit::ToolError& e) {
            const std::string text = e.what();
            // rfind with start 0 can match only at the beginning, so this asks whether the message
            // starts with that text. The system's own reason follows it and is left open.
            EXPECT_EQ(text.rfind((dir / "full").string() + ": cannot write the file: ", 0), 0u) << text;
            EXPECT_NE(text.find("; no file of the set was replaced"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(read_file(dir / "a.txt"), "old a");
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"a.txt", "full"}));
    // The directory in the way keeps its contents too.
    EXPECT_EQ(files_in(dir / "full"), (std::set<std::string>{"x"}));
    // A single output: the failure names it and nothing about a set.
    {
        toolkit::OutputFiles out;
        out.add(dir / "full", std::string_view("never"));
        try {
            out.commit();
            ADD_FAILURE() << "no fault";
        } catch (const toolkit::ToolError& e) {
            EXPECT_EQ(std::string(e.what()), (dir / "full").string() + ": cannot write the file: Is a directory");
        }
    }
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"a.txt", "full"}));
}

// A stream buffer that takes nothing: standard output on a full disk.
struct FullDisk : std::streambuf {
    // The buffer has no room of its own, so each character written comes here, and the end-of-file
    // result makes the stream mark itself as failed.
    int overflow(int) override { return traits_type::eof(); }
};

struct Captured {
    // Stays -1 until run_tool has returned, a value none of the tests expects.
    int status = -1;
    std::string out, err;
};

Captured run(const std::vector<std::string>& arguments, const toolkit::ToolBody& body, bool full_disk = false) {
    static const toolkit::ToolInfo info = {"t", "t FILE\n       t --dump FILE", "Does things.\n", "", ""};
    std::vector<std::string> words{"t"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken only once words is complete, as a string added later could move the
    // others and leave them dangling.
    for (std::string& w : words) argv.push_back(w.data());
    std::ostringstream out, err;
    FullDisk full;
    // rdbuf hands back the old buffer, kept so that it can be restored before the local ones are
    // destroyed. The cast is needed because the two pointer types have no common type for the
    // conditional.
    std::streambuf* const old_out = std::cout.rdbuf(full_disk ? static_cast<std::streambuf*>(&full) : out.rdbuf());
    std::streambuf* const old_err = std::cerr.rdbuf(err.rdbuf());
    Captured c;
    c.status = toolkit::run_tool(info, static_cast<int>(argv.size()), argv.data(), body);
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    std::cout.clear();
    c.out = out.str();
    c.err = err.str();
    return c;
}

// The suite set up for a tool: with the installation's data it starts; without, each file it
// needs is named with the directory it was looked for in.
TEST(SuiteSession, NamesTheDataItCannotRead) {
    TempDir empty;
    const testing_support::ChangeDir here(empty.path());  // no data file beside the run either
    // The final 1 replaces a value already in the environment.
    setenv("EARTHWORK_DATA", testing_support::data_dir().c_str(), 1);
    {
        toolkit::SuiteSession session(
            {.program = suite::Program::sorvin, .environment = false, .keywords = "SORVIN.CMD", .catalogue = true});
        // Setting up with all data present leaves no text on the screen.
        EXPECT_EQ(session.take_screen(), "");
    }
    struct Case {
        toolkit::SuiteSetting setting;
        std::string file;
    };
    // Each setting asks for the catalogue, yet the first two name another file: the environment
    // file and the keywords are missed before it. Only the third, which wants neither, gets as far
    // as ERRMSG.$CT.
    const Case cases[] = {
        {{.program = suite::Program::tolm, .environment = true, .keywords = "", .catalogue = true}, "EVIRON"},
        {{.program = suite::Program::sorvin, .environment = false, .keywords = "SORVIN.CMD", .catalogue = true},
         "SORVIN.CMD"},
        {{.program = suite::Program::murvo, .environment = false, .keywords = "", .catalogue = true}, "ERRMSG.$CT"},
    };
    // Points to a directory that exists but holds nothing, so it is the files that are missed.
    setenv("EARTHWORK_DATA", empty.path().c_str(), 1);
    for (const Case& c : cases) {
        try {
            toolkit::SuiteSession session(c.setting);
            ADD_FAILURE() << c.file << " not missed";
        } catch (const toolkit::ToolError& e) {
            EXPECT_EQ(std::string(e.what()),
                      empty.path().string() + ": the suite's installation data cannot be read (" + c.file + ")");
        }
    }
    // The variable names a directory that goes with this test, so it must not reach tests run
    // later in the process.
    unsetenv("EARTHWORK_DATA");
}

// An option of two values takes the next two arguments (or its own and the next), up to the
// next option, and once.
TEST(CommandLine, OptionOfSeveralValues) {
    // The last field is the number of values an option takes; a 0 in the middle means it has no
    // short letter.
    const std::vector<toolkit::OptionSpec> spec = {{"surfaces", 0, 2}, {"csv", 0, 1}, {"join", 0, 0}};
    // "--surfaces" takes SITE and ROAD. "--join" takes nothing, so b.xs after it stays positional,
    // in order behind a.xs.
    const toolkit::CommandLine split({"a.xs", "--surfaces", "SITE", "ROAD", "--join", "b.xs"}, spec);
    EXPECT_EQ(split.values("surfaces"), (std::vector<std::string>{"SITE", "ROAD"}));
    EXPECT_EQ(split.positional(), (std::vector<std::string>{"a.xs", "b.xs"}));
    EXPECT_TRUE(split.has("join"));
    // An option not given has an empty list of values; asking for it is no fault.
    EXPECT_TRUE(split.values("csv").empty());
    // SITE comes from the option's own argument and ROAD from the next. A lone "-" is a value, not
    // an option.
    const toolkit::CommandLine joined({"--surfaces=SITE", "ROAD", "--csv", "-"}, spec);
    EXPECT_EQ(joined.values("surfaces"), (std::vector<std::string>{"SITE", "ROAD"}));
    EXPECT_EQ(joined.value("csv"), "-");
    // The first list ends before the second value; in the second, "--join" must not be swallowed
    // as that value. Their sizes, 2 and 3, tell them apart in a failure.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--surfaces", "SITE"}, std::vector<std::string>{"--surfaces", "SITE", "--join"}}) {
        EXPECT_THROW(toolkit::CommandLine(bad, spec), toolkit::UsageError) << bad.size();
    }
    try {
        toolkit::CommandLine({"--surfaces", "A", "B", "--surfaces", "C", "D"}, spec);
        ADD_FAILURE() << "taken twice";
    } catch (const toolkit::UsageError& e) {
        EXPECT_EQ(std::string(e.what()), "option --surfaces is given twice");
    }
}

// Number options: the value, the fallback when absent, and one wording for every fault.
TEST(CommandLine, NumberOptionsAndTheirFaults) {
    // The reader is part of the row, so one table covers all the number options. expected is not
    // looked at when a fault is given.
    struct Case {
        std::string value;
        std::function<double(const toolkit::CommandLine&)> read;
        double expected;     // when `fault` is empty
        std::string fault;
    };
    const auto number = [](const toolkit::CommandLine& l) { return l.number("n", 7); };
    const auto positive = [](const toolkit::CommandLine& l) { return l.positive("n", 7); };
    const auto dpi = [](const toolkit::CommandLine& l) { return l.within("n", 10, 2400, 7); };
    // An infinite upper limit changes the wording to "at least 0" instead of a range.
    const auto at_least = [](const toolkit::CommandLine& l) { return l.within("n", 0, HUGE_VAL, 7); };
    const auto count = [](const toolkit::CommandLine& l) { return double(l.count("n", 1, 16386, 7)); };
    // The limits themselves are allowed: 2400 and 16386 pass, 9.5 and 16387 do not. "nan" needs
    // care because a test such as value <= 0 is false for it. The twenty nines do not fit in 64
    // bits, and get the same message as a number just out of range.
    const Case cases[] = {
        {"-2.5e1", number, -25, ""},
        {"x", number, 0, "--n needs a number, not 'x'"},
        {"inf", number, 0, "--n needs a number, not 'inf'"},
        {"", number, 0, "--n needs a number, not ''"},
        {"0.25", positive, 0.25, ""},
        {"0", positive, 0, "--n needs a number greater than 0, not '0'"},
        {"nan", positive, 0, "--n needs a number greater than 0, not 'nan'"},
        {"2400", dpi, 2400, ""},
        {"9.5", dpi, 0, "--n needs a number from 10 to 2400, not '9.5'"},
        {"0", at_least, 0, ""},
        {"-1", at_least, 0, "--n needs a number of at least 0, not '-1'"},
        {"16386", count, 16386, ""},
        {"16387", count, 0, "--n needs a whole number from 1 to 16386, not '16387'"},
        {"1.5", count, 0, "--n needs a whole number from 1 to 16386, not '1.5'"},
        {"99999999999999999999", count, 0, "--n needs a whole number from 1 to 16386, not '99999999999999999999'"},
    };
    for (const Case& c : cases) {
        // The form with "=" lets an empty value or one with a leading minus sign reach the option.
        // The true becomes a count of one value.
        const toolkit::CommandLine given({"--n=" + c.value}, {{"n", 0, true}});
        if (c.fault.empty()) {
            EXPECT_EQ(c.read(given), c.expected) << c.value;
            continue;
        }
        try {
            // The constructor above took the text without looking at it; the fault comes only when
            // the option is read as a number.
            c.read(given);
            ADD_FAILURE() << c.value << " taken";
        } catch (const toolkit::UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.fault);
        }
    }
    const toolkit::CommandLine absent({}, {{"n", 0, true}});
    EXPECT_EQ(number(absent), 7);
    EXPECT_EQ(positive(absent), 7);
    EXPECT_EQ(count(absent), 7);
}

// Every tool's --help in one shape: its options, then --help and --version in the column of
// most of its descriptions, its notes, and the exit statuses within 80 columns.
TEST(RunTool, HelpInOneShape) {
    // Two of the three option lines start their description after 15 characters, the long first
    // one after 32, so 15 is the column to find. "-h, --help" fits before it, but "
    // --version" is itself 15 long and must run over.
    const toolkit::ToolInfo info = {"t", "t FILE",
                                    "Does things.\n"
                                    "\n"
                                    "  --from STATION, --to STATION  the stations\n"
                                    "  -o NAME      the output\n"
                                    "               on two lines\n"
                                    "  --dpi N      dots per inch\n",
                                    "Files are written whole.\n",
                                    "3 the model breaks at least one rule of a sound mesh"};
    // The tool's own status is joined to the common ones with a comma and closed with a full stop.
    // The line breaks before "model", which would bring its 76 columns to 82.
    EXPECT_EQ(toolkit::help_text(info),
              "Usage: t FILE\n"
              "Does things.\n"
              "\n"
              "  --from STATION, --to STATION  the stations\n"
              "  -o NAME      the output\n"
              "               on two lines\n"
              "  --dpi N      dots per inch\n"
              "  -h, --help   show this help and exit\n"
              "      --version  show the version and exit\n"  // longer than the column: two blanks
              "\n"
              "Files are written whole.\n"
              "\n"
              "Exit status: 0 done, 1 a fault in an input or an output, 2 wrong use, 3 the\n"  // 76 columns
              "model breaks at least one rule of a sound mesh.\n");
}

// Every tool answers --help in that shape and --version with the suite's version line.
TEST(RunTool, EveryToolsHelpAndVersion) {
    TempDir dir;
    for (const char* tool : {"corridor", "mkstd", "plotconv", "quantities", "thinsurvey", "tincheck", "tinconv", "xs2db"}) {
        const tool_runner::ToolRun help = run_tool(tool, dir.path(), {"--help"});
        EXPECT_EQ(help.status, 0) << tool;
        EXPECT_EQ(help.out.rfind("Usage: " + std::string(tool) + " ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("\n  -h, --help  "), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("\n      --version  "), std::string::npos) << help.out;
        // The two standard lines sit in the tool's own description column.
        const std::size_t help_at = help.out.find("show this help and exit");
        const std::size_t version_at = help.out.find("show the version and exit");
        // The subtraction below means nothing if the text was not found.
        ASSERT_NE(version_at, std::string::npos) << tool;
        // The distance back to the newline before each text is its column, so this compares
        // columns and not places in the whole help.
        EXPECT_EQ(help_at - help.out.rfind('\n', help_at), version_at - help.out.rfind('\n', version_at))
            << help.out;
        EXPECT_NE(help.out.find("\n\nExit status: 0 done, 1 a fault in an input or an output, 2 wrong use"),
                  std::string::npos)
            << help.out;
        const tool_runner::ToolRun version = run_tool(tool, dir.path(), {"--version"});
        EXPECT_EQ(version.out, std::string(tool) + " (earthwork design suite) 1.0\n");
    }
}

TEST(RunTool, AnswersReportsAndExitStatuses) {
    // Records what the body was given; while it is empty, the body has not been called with any
    // arguments.
    std::vector<std::string> seen;
    const auto keep = [&](const std::vector<std::string>& a) {
        seen = a;
        return 0;
    };

    // "--help" is answered even behind another argument, and the body is not run.
    const Captured help = run({"x", "--help"}, keep);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out,
              "Usage: t FILE\n       t --dump FILE\nDoes things.\n"
              "  -h, --help        show this help and exit\n"  // no option of its own: column 20
              "      --version     show the version and exit\n"
              "\n"
              "Exit status: 0 done, 1 a fault in an input or an output, 2 wrong use.\n");
    EXPECT_EQ(run({"--version"}, keep).out, "t (earthwork design suite) 1.0\n");
    EXPECT_TRUE(seen.empty());
    // After "--" they are the body's.
    EXPECT_EQ(run({"--", "--help"}, keep).status, 0);
    // The body gets the arguments as typed, the "--" included, so its own parsing has to deal with
    // that word.
    EXPECT_EQ(seen, (std::vector<std::string>{"--", "--help"}));

    struct Case {
        std::function<void()> fault;
        int status;
        std::string err;
    };
    // The type of the exception picks the status: UsageError gives 2 and the hint about --help,
    // the others 1. A Refusal prints each of its messages and then its closing line, with the
    // tool's name before each. The last two rows show that faults found by CommandLine take the
    // same way.
    const Case cases[] = {
        {[] { throw toolkit::UsageError("give one file"); }, 2,
         "t: give one file\nTry 't --help' for more information.\n"},
        {[] { throw toolkit::ToolError("a.txt: cannot open the file"); }, 1, "t: a.txt: cannot open the file\n"},
        {[] { throw toolkit::Refusal({"a.txt:1: bad", "a.txt:4: worse"}, "no file written"); }, 1,
         "t: a.txt:1: bad\nt: a.txt:4: worse\nt: no file written\n"},
        {[] { throw std::runtime_error("anything else"); }, 1, "t: anything else\n"},
        {[] { toolkit::CommandLine({"--frobnicate"}, {}); }, 2,
         "t: unknown option --frobnicate\nTry 't --help' for more information.\n"},
        {[] { toolkit::CommandLine({"-o"}, {{"output", 'o', true}}); }, 2,
         "t: option -o needs a value\nTry 't --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        // The fault is thrown from within the body, so it is run_tool that has to catch it and
        // turn it into a status and a message.
        const Captured r = run({}, [&](const std::vector<std::string>&) {
            c.fault();
            return 0;
        });
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }

    // A body's own status comes out, unless standard output cannot be written: a fault, after
    // --help as after a body.
    const auto print = [](const std::vector<std::string>&) {
        std::cout << "text\n";
        return 3;
    };
    EXPECT_EQ(run({}, print).status, 3);
    // With "--help" it is run_tool that prints, with no arguments the body; neither output can be
    // written.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, std::vector<std::string>{}}) {
        const Captured r = run(arguments, print, true);
        // The body does not check its own printing and returns 3, so run_tool has to look at the
        // stream afterwards and let the write fault override that status.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "t: cannot write to standard output\n");
    }
}

}  // namespace
