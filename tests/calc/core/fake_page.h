#pragma once
// A page as the calculators see it: box texts by control name, and a log of every read.

#include "calc/core/calculators.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tk::calc::test {

struct FakePage {
    std::map<std::string, std::string, std::less<>> boxes;
    std::vector<std::string> reads;

    ReadBox reader() {
        return [this](std::string_view control) {
            reads.emplace_back(control);
            const auto it = boxes.find(control);
            if (it == boxes.end()) {
                ADD_FAILURE() << "read of unknown control " << control;
                return std::string();
            }
            return it->second;
        };
    }
};

// Text writes, in order.
inline std::vector<Write> texts(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<Write> out;
    for (const auto& [control, text] : list) {
        out.push_back({control, Property::Text, text, false});
    }
    return out;
}

inline std::string describe(const std::vector<Write>& writes) {
    std::string out;
    for (const Write& w : writes) {
        out += w.control + (w.property == Property::Text      ? " text "
                            : w.property == Property::Visible ? " visible "
                                                              : " enabled ");
        out += w.property == Property::Text ? "\"" + w.text + "\"" : (w.flag ? "true" : "false");
        out += "\n";
    }
    return out;
}

} // namespace tk::calc::test
