#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

// A reader over a command file in a temporary directory, with a small vocabulary and a
// catalogue of its own so that the messages shown are known.
struct ReaderFixture : SuiteTest {
    void SetUp() override {
        SuiteTest::SetUp();
        write_catalogue(dir / "ERRMSG.$CT", {{1, 2, "(A,'BAD NUMBER')"},
                                             {1, 2, "(A,'BAD KEYWORD')"},
                                             {1, 2, "(A,'TOO MANY')"}});
    }

    void open(const std::string& cards, const std::string& keywords, int listing = 0) {
        write_file(dir / "VOCAB.CMD", keywords);
        write_file(dir / "INPUT.DAT", cards);
        ASSERT_FALSE(suite::TXOPEN(7, "INPUT.DAT", false));
        if (listing) {
            ASSERT_FALSE(suite::TXOPEN(listing, "LIST.LIS", true));
        }
        suite::OPNERR(10, "ERRMSG.$CT", listing, 6);
        suite::PRSNIT(7, listing, listing != 0, 6, 1, 2, 3);
        suite::CMNDIN(6, 15, "VOCAB.CMD");
    }
};

const char* kVocabulary = "POINTS\nPATH\nCONTOUR\nEND\n";

TEST_F(ReaderFixture, DecodesFields) {
    struct Case {
        const char* card;
        int command;
        std::vector<double> values;
        bool error;
    };
    const Case cases[] = {
        {"  points 1 2 3 ! survey", 1, {1, 2, 3}, false},
        {"POINTS,1,2", 1, {0, 1, 2}, false},
        {"POINTS 1,,2", 1, {1, 0, 2}, false},
        {"POINTS 1 , 2", 1, {1, 0, 2}, false},
        {"POINTS 1, 2", 1, {1, 2}, false},
        {"POINTS1.0", 1, {1.0}, false},
        {"POINTS -.5 +", 1, {-0.5, 0}, false},
        {"POINTS . -.", 1, {0, 0}, false},
        {"POINTS\t7\t\t8", 1, {7, 8}, false},
        {"PATHWAY 3", 0, {}, true},        // PATH matches, then "WAY" is a bad number
        {"POINTS 1.5.2", 1, {}, true},
        {"POINTS 1E3", 1, {}, true},
        {"CONTOUR 12.25 -3", 3, {12.25, -3}, false},
        {"POINTS 1 2 3!survey", 1, {1, 2, 3}, false},  // a comment mark right after a value
        {"POINTS 4!", 1, {4}, false},
    };
    std::string cards;
    for (const auto& c : cases) cards += std::string(c.card) + "\n";
    open(cards, kVocabulary);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        const suite::Card card = suite::DRDCRD(25);
        EXPECT_EQ(card.error, c.error);
        if (c.error) continue;
        EXPECT_EQ(card.command, c.command);
        ASSERT_EQ(card.count, static_cast<int>(c.values.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_DOUBLE_EQ(card.values[i], c.values[i]);
    }
    EXPECT_EQ(suite::DRDCRD(25).command, 4);  // end of file reads as the last keyword
}

TEST_F(ReaderFixture, MarksBadFieldsWithCarets) {
    open("POINTS 1.5.2\nBOGUS 1\npoints 1 2 3\n", kVocabulary);
    EXPECT_TRUE(suite::DRDCRD(25).error);
    EXPECT_TRUE(suite::DRDCRD(25).error);
    const suite::Card many = suite::DRDCRD(2);
    EXPECT_FALSE(many.error);
    EXPECT_EQ(many.count, 3);
    EXPECT_DOUBLE_EQ(many.values[1], 2);
    const auto lines = split_lines(screen);
    // Bad number: the second point to the end of the field; the upper-cased card is shown.
    const std::vector<std::string> expected = {
        " " + suite::pad("POINTS 1.5.2", 80),
        " " + suite::pad("          ^^", 80),
        " ***ERROR*** BAD NUMBER",
        " **REPORTED BY** MRKERR",
        " " + suite::pad("BOGUS 1", 80),
        " " + suite::pad("^^^^^", 80),
        " ***ERROR*** BAD KEYWORD",
        " **REPORTED BY** MRKERR",
        // Too many values: the card as read, from the field to the column after it.
        " " + suite::pad("points 1 2 3", 80),
        " " + suite::pad("           ^^", 80),
        " ***ERROR*** TOO MANY",
        " **REPORTED BY** MRKERR",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ReaderFixture, SkipsBlankAndCommentCardsButListsThem) {
    open("\n \t \n! a comment\nPATH 5\n", kVocabulary, 11);
    const suite::Card card = suite::DRDCRD(25);
    EXPECT_EQ(card.command, 2);
    EXPECT_EQ(card.count, 1);
    suite::FLCLOS(11, "LIST.LIS", false);
    const auto lines = split_lines(read_file(dir / "LIST.LIS"));
    ASSERT_EQ(lines.size(), 7u);  // header of three lines, then four cards
    EXPECT_EQ(lines[0][0], '\f');
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(lines[5], " ! a comment");
    EXPECT_EQ(lines[6], " PATH 5");
}

TEST_F(ReaderFixture, StartsANewPageAfter56Cards) {
    std::string cards;
    for (int i = 1; i <= 57; ++i) cards += "PATH " + std::to_string(i) + "\n";
    open(cards, kVocabulary, 11);
    for (int i = 1; i <= 57; ++i) suite::DRDCRD(25);
    suite::FLCLOS(11, "LIST.LIS", false);
    const auto lines = split_lines(read_file(dir / "LIST.LIS"));
    ASSERT_EQ(lines.size(), 3u + 56u + 3u + 1u);
    EXPECT_NE(lines[0].find("PAGE    1"), std::string::npos);
    EXPECT_EQ(lines[58], " PATH 56");
    EXPECT_EQ(lines[59][0], '\f');
    EXPECT_NE(lines[59].find("PAGE    2"), std::string::npos);
    EXPECT_EQ(lines[62], " PATH 57");
}

TEST_F(ReaderFixture, CardsShorterThan80ColumnsReadAsPadded) {
    open("", kVocabulary);
    const std::string card = "CONTOUR 5";
    const suite::NameMatch name = suite::GTNAME(card, 1);
    EXPECT_FALSE(name.error);
    EXPECT_EQ(name.command, 3);
    EXPECT_EQ(name.end, 7);
    const suite::Token token = suite::NXTOKN(card, 8);
    EXPECT_FALSE(token.none);
    EXPECT_EQ(token.position, 9);
    EXPECT_EQ(token.end, 9);
    EXPECT_TRUE(suite::NXTOKN(card, 10).none);
    EXPECT_TRUE(suite::GTNAME("PAT", 1).error);  // PATH cut off by the end of the text
}

TEST_F(ReaderFixture, FirstMatchingKeywordWins) {
    // PATH comes before PATHLIST, so PATHLIST reads as PATH followed by a bad field.
    open("PATHLIST 1\nEND 5\n", "PATH\nPATHLIST\nEND\n");
    EXPECT_TRUE(suite::DRDCRD(25).error);
    const suite::Card end = suite::DRDCRD(25);
    EXPECT_EQ(end.command, 3);
}

TEST_F(ReaderFixture, WarnsAboutCardsLongerThan80Columns) {
    // The catalogue of this fixture has no message 200: the warning takes the not-available line.
    open("PATH 1" + std::string(74, ' ') + "2\n", kVocabulary);
    const suite::Card card = suite::DRDCRD(25);
    EXPECT_EQ(card.command, 2);
    EXPECT_EQ(card.count, 1);
    EXPECT_NE(screen.find(" ***ERROR***  200 from program - message not available"), std::string::npos);
}

TEST_F(ReaderFixture, AcceptsTheLargestVocabulary) {
    // 34 keywords: 24 of 8 characters and 10 of 7, 262 characters in all.
    std::string words;
    for (int k = 1; k <= 34; ++k) {
        std::string w = "K" + std::string(k < 10 ? "0" : "") + std::to_string(k);
        w.resize(k <= 24 ? 8 : 7, 'X');
        words += w + "\n";
    }
    open("K34XXXX 1\n", words);
    EXPECT_EQ(suite::parser_state().NKEYP1, 35);
    EXPECT_EQ(suite::parser_state().KEYBEG[35], 263);
    EXPECT_EQ(suite::parser_chars().keywords.size(), 262u);
    const suite::Card last = suite::DRDCRD(25);
    EXPECT_EQ(last.command, 34);
    EXPECT_EQ(last.count, 1);
}

TEST_F(ReaderFixture, RefusesAVocabularyThatDoesNotFit) {
    std::string words;
    for (int k = 1; k <= 35; ++k) words += "W" + std::to_string(k) + "\n";
    write_file(dir / "INPUT.DAT", "");
    write_file(dir / "BIG.CMD", words);
    suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
    suite::PRSNIT(7, 0, false, 6, 1, 2, 3);
    try {
        suite::CMNDIN(6, 15, "BIG.CMD");
        FAIL() << "a 35th keyword must be refused";
    } catch (const suite::ProgramStop& stop) {
        EXPECT_EQ(stop.text, "ABNORMALLY");
    }
    EXPECT_NE(screen.find(" ***ERROR*** could not open command file BIG.CMD\n **ERROR DETECTED** by CMNDIN\n"),
              std::string::npos);
}

TEST_F(ReaderFixture, MissingVocabularyStopsWithoutTextInSorvin) {
    suite::set_program(suite::Program::sorvin);
    try {
        suite::CMNDIN(6, 15, "NOSUCH.CMD");
        FAIL();
    } catch (const suite::ProgramStop& stop) {
        EXPECT_EQ(stop.text, "");
        EXPECT_NE(stop.status, 0);
    }
}

}  // namespace

namespace {

TEST_F(ReaderFixture, SorvinReadsCardsAsWrittenInSinglePrecision) {
    suite::set_program(suite::Program::sorvin);
    open("points 1\nPOINTS 0.35 12.26\n", kVocabulary);
    // No upper-casing: the lower-case word is not a keyword.
    EXPECT_TRUE(suite::DRDCRD(25).error);
    EXPECT_NE(screen.find(" points 1"), std::string::npos);
    const suite::Card card = suite::DRDCRD(25);
    ASSERT_EQ(card.count, 2);
    for (int i = 0; i < 2; ++i) {
        // Built in 32-bit reals, so each value is a single exactly, unlike the double 0.35.
        EXPECT_EQ(card.values[static_cast<std::size_t>(i)],
                  static_cast<double>(static_cast<float>(card.values[static_cast<std::size_t>(i)])));
    }
    EXPECT_NE(card.values[0], 0.35);
    EXPECT_FLOAT_EQ(static_cast<float>(card.values[1]), 12.26f);
}

}  // namespace

namespace {

// Every program keeps values in single precision somewhere: a number beyond that range would
// turn into infinity there (an EXTENT of 1 and 39 zeros made every section miss the model).
TEST_F(ReaderFixture, NumbersBeyondSinglePrecisionAreBad) {
    const std::string ten_to_38 = "1" + std::string(38, '0');
    const std::string ten_to_39 = "1" + std::string(39, '0');
    for (suite::Program p : {suite::Program::terrain, suite::Program::sorvin}) {
        suite::set_program(p);
        screen.clear();
        // 3.4028235e38 is the largest single as printed, a little above it in fact; one more
        // unit in its eighth digit rounds to infinity. (SORVIN builds its numbers in single
        // precision, whose own rounding takes that one to the largest single too.)
        open("POINTS " + ten_to_38 + "\nPOINTS -" + ten_to_38 + ".5\nPOINTS 2 " + ten_to_39 + "\nPOINTS -" +
                 ten_to_39 + "\nPOINTS 340282350000000000000000000000000000000\n"
                 "POINTS 340282360000000000000000000000000000000\n",
             kVocabulary);
        const suite::Card plus = suite::DRDCRD(25);
        ASSERT_FALSE(plus.error);
        EXPECT_FLOAT_EQ(static_cast<float>(plus.values[0]), 1e38f);
        const suite::Card minus = suite::DRDCRD(25);
        ASSERT_FALSE(minus.error);
        EXPECT_FLOAT_EQ(static_cast<float>(minus.values[0]), -1e38f);
        EXPECT_TRUE(suite::DRDCRD(25).error);
        EXPECT_TRUE(suite::DRDCRD(25).error);
        const suite::Card largest = suite::DRDCRD(25);
        ASSERT_FALSE(largest.error);
        EXPECT_EQ(static_cast<float>(largest.values[0]), std::numeric_limits<float>::max());
        const suite::Card above = suite::DRDCRD(25);
        if (p == suite::Program::terrain) EXPECT_TRUE(above.error);
        else EXPECT_EQ(static_cast<float>(above.values[0]), std::numeric_limits<float>::max());
        // Marked from the digit that takes the number out of range to the end of the field.
        EXPECT_NE(screen.find(" " + suite::pad("POINTS 2 " + ten_to_39, 80) + "\n " +
                              suite::pad(std::string(48, ' ') + "^", 80) + "\n ***ERROR*** BAD NUMBER\n"),
                  std::string::npos)
            << screen;
    }
}

TEST_F(ReaderFixture, LongCardShowsWhatIsLost) {
    write_catalogue(dir / "ERRMSG.$CT", {{1, 2, "(A,'BAD NUMBER')"}, {1, 2, "(A,'BAD KEYWORD')"},
                                         {1, 2, "(A,'TOO MANY')"}});
    suite::reset_messages();
    setenv("EARTHWORK_DATA", data_dir().c_str(), 1);
    std::filesystem::remove(dir / "ERRMSG.$CT");  // the installed catalogue, with message 200
    const std::string lost(100, '7');
    open("PATH 1" + std::string(74, ' ') + lost + "\n", kVocabulary);
    const suite::Card card = suite::DRDCRD(25);
    EXPECT_EQ(card.count, 1);
    EXPECT_NE(screen.find(" **WARNING** card longer than 80 columns; this part past column 80 is lost:\n " +
                          std::string(79, '7') + "\n **REPORTED BY** DRDCRD\n"),
              std::string::npos)
        << screen;
}

// A vocabulary of another length makes the end of the file read as some other command: the
// loops that wait for their last command would never end (SORVIN wrote message 131 for ever).
TEST_F(ReaderFixture, VocabularyOfAnotherLengthEndsTheRun) {
    std::vector<CatalogueEntry> catalogue(214, CatalogueEntry{1, 1, "(A)"});
    catalogue.back() = {5, 3, "(A,'WRONG VOCABULARY ',A)"};
    write_catalogue(dir / "ERRMSG.$CT", catalogue);
    struct Case {
        suite::Program program;
        const char* text;
    };
    for (const Case& c : {Case{suite::Program::terrain, "ABNORMALLY"}, Case{suite::Program::sorvin, ""}}) {
        suite::set_program(c.program);
        open("", kVocabulary);
        EXPECT_NO_THROW(suite::check_vocabulary(4, "TEST", "VOCAB.CMD"));
        try {
            suite::check_vocabulary(5, "TEST", "VOCAB.CMD");
            FAIL() << "a vocabulary of 4 keywords where 5 are needed must end the run";
        } catch (const suite::ProgramStop& stop) {
            EXPECT_EQ(stop.text, c.text);
            EXPECT_NE(stop.status, 0);
        }
        EXPECT_NE(screen.find(" ***SEVERE** WRONG VOCABULARY VOCAB.CMD\n **REPORTED BY** TEST\n"), std::string::npos)
            << screen;
    }
}

}  // namespace
