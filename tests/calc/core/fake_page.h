/*
 * Stands in for a calculator page during tests: FakePage keeps each field's text in `boxes` and
 * hands out a reader that logs every field read, in order, in `reads`. A read of a field with no
 * box records a gtest failure and gives back an empty string, so the calculator goes on running.
 * `texts` builds the expected list of text writes, and `describe` turns a list of writes into
 * readable lines for failure output.
 */
#pragma once
// A page as the calculators see it: texts by field, and a log of every read.

#include "calc/core/runner.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tk::calc::test {

template <typename Field> struct FakePage {
    std::map<Field, std::string> boxes;
    std::vector<Field> reads;

    // The reader captures `this`, so the FakePage must stay alive and in place for as long as the
    // returned callback is used.
    ReadText<Field> reader() {
        return [this](Field f) {
            reads.push_back(f);
            const auto it = boxes.find(f);
            if (it == boxes.end()) {
                ADD_FAILURE() << "read of field " << static_cast<int>(f) << ", which has no box";
                return std::string();
            }
            return it->second;
        };
    }
};

// Text writes, in order.
template <typename Field>
std::vector<Write<Field>> texts(std::initializer_list<std::pair<Field, const char*>> list) {
    std::vector<Write<Field>> out;
    for (const auto& [field, text] : list) {
        out.push_back({field, Property::Text, text, false});
    }
    return out;
}

// Writes one line per write. Text is shown in quotes and flags as true or false; any property
// other than Text or Visible is printed as "enabled".
template <typename Field> std::string describe(const std::vector<Write<Field>>& writes) {
    std::string out;
    for (const Write<Field>& w : writes) {
        out += "field " + std::to_string(static_cast<int>(w.field)) +
               (w.property == Property::Text      ? " text "
                : w.property == Property::Visible ? " visible "
                                                  : " enabled ");
        out += w.property == Property::Text ? "\"" + w.text + "\"" : (w.flag ? "true" : "false");
        out += "\n";
    }
    return out;
}

} // namespace tk::calc::test
