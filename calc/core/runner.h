#pragma once
// What the three calculators share. A calculator speaks of its page's fields through an enum of
// its own: it reads field texts through a callback (each read is fresh, and sees what the same
// run has already written) and returns either one input-error message or the ordered list of
// writes its handler makes. Which control shows a field is the page's business.

#include "calc/core/messages.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk::calc {

enum class Property { Text, Visible, Enabled };

template <typename Field> struct Write {
    Field field{};
    Property property = Property::Text;
    std::string text;  // for Property::Text: box text or label caption
    bool flag = false; // for Visible / Enabled
    bool operator==(const Write&) const = default;
};

template <typename Field> struct Outcome {
    std::string error;                // empty on success; else the message for the input-error box
    std::vector<Write<Field>> writes; // empty when error is set
    bool ok() const { return error.empty(); }
};

// Returns the current text of a field's box.
template <typename Field> using ReadText = std::function<std::string(Field)>;

// Reads the texts of an array indexed by the field, which must outlive the reader.
template <typename Field, std::size_t N>
ReadText<Field> readFrom(const std::array<std::string, N>& texts) {
    return [&texts](Field f) { return texts.at(static_cast<std::size_t>(f)); };
}

namespace runner {

// A fault: an input or an intermediate left the finite doubles (overflow, invalid operation,
// division by zero). It is noted for the run under way, which then writes nothing; the
// calculation goes on with 0.0 in the faulty value's place, whose results are thrown away.
// Noted rather than thrown, so the core needs no exceptions (the browser edition's module is
// built without them).
double fault();
bool faulted();
void clearFault();

double finite(double v);
double quotient(double x, double y);
double square(double x);
// A text as the calculators read it; a fault beyond the finite doubles.
double number(const std::string& text);
// `x` rounded to `places`, as written.
std::string rounded(double x, int places);

// Input checks: each fails unless its condition holds; exact comparisons.
enum class Test {
    Positive,     // x > 0
    BothPositive, // x > 0 and y > 0, both read first
    Below,        // x < y
    Below90,      // x < 90
};

template <typename Field> struct Check {
    Test test = Test::Positive;
    Field x{};
    Field y{};
    std::string_view message; // empty: an unused slot, which ends the list
};

// One run of a calculator: its reads and its writes.
template <typename Field> class Run {
public:
    explicit Run(const ReadText<Field>& read) : read_(read) {}

    // The field as written by this run, else as the page holds it now.
    double number(Field f) const {
        const auto it = written_.find(f);
        return runner::number(it != written_.end() ? it->second : read_(f));
    }
    // The field as it stood before this run.
    double typed(Field f) const { return runner::number(read_(f)); }

    void write(Field f, std::string text) {
        written_.insert_or_assign(f, text);
        writes_.push_back({f, Property::Text, std::move(text), false});
    }
    bool passes(const Check<Field>& check) const {
        switch (check.test) {
        case Test::Positive:
            return number(check.x) > 0.0;
        case Test::BothPositive: {
            const double x = number(check.x);
            const double y = number(check.y);
            return x > 0.0 && y > 0.0;
        }
        case Test::Below: {
            const double x = number(check.x);
            return x < number(check.y);
        }
        case Test::Below90:
            return number(check.x) < 90.0;
        }
        return false;
    }

    std::vector<Write<Field>> takeWrites() { return std::move(writes_); }

private:
    const ReadText<Field>& read_;
    std::map<Field, std::string> written_;
    std::vector<Write<Field>> writes_;
};

// Runs the checks in order, stopping at the first that fails with its message; then `calculate`
// on the run. A fault anywhere gives the out-of-range message. Either way a failure writes nothing.
template <typename Field, std::size_t N, typename Calculate>
Outcome<Field> run(const ReadText<Field>& read, const std::array<Check<Field>, N>& checks,
                   Calculate calculate) {
    Run<Field> in(read);
    clearFault();
    const Outcome<Field> outOfRange{std::string(msg::OutOfRange), {}};
    for (const Check<Field>& check : checks) {
        if (check.message.empty()) {
            break;
        }
        const bool passes = in.passes(check);
        if (faulted()) {
            return outOfRange;
        }
        if (!passes) {
            return {std::string(check.message), {}};
        }
    }
    calculate(in);
    if (faulted()) {
        return outOfRange;
    }
    return {{}, in.takeWrites()};
}

template <typename Field> Write<Field> flag(Field f, Property property, bool on) {
    return {f, property, {}, on};
}

} // namespace runner

} // namespace tk::calc
