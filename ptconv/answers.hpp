#pragma once
// Keyboard answers, read as blank-separated values that may stand on one line or several.
#include <istream>
#include <ostream>
#include <string>
#include <utility>

namespace ptconv {

// Thrown when the keyboard input ends while an answer is awaited.
struct EndOfInput {};

class Answers {
public:
    Answers(std::istream& keyboard, std::ostream& screen) : keyboard_(keyboard), screen_(screen) {}

    // The next value as a name (any length).
    std::string name();
    // The next value as a number. A value that is not a number is reported, the rest of its line
    // is dropped, and `prompt` (complete lines) is shown again before the next try.
    long long integer(const std::string& prompt);
    double real(const std::string& prompt);
    // Two values; when either is not a number both are asked for again.
    std::pair<double, double> two_reals(const std::string& prompt);
    std::pair<float, float> two_singles(const std::string& prompt);

private:
    std::string next_word();
    void refuse(const std::string& word, const std::string& prompt);

    std::istream& keyboard_;
    std::ostream& screen_;
};

}  // namespace ptconv
