// The text patterns of the first-run processor test.
#pragma once

#include <string>
#include <vector>

class Variants {
public:
    static std::vector<std::string> variantsCopy();
};
