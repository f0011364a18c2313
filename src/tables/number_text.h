// Numbers as the program writes them: two digits ("07"), and number sets as "NN " fields (two
// digits and one blank each, "03 07 12 ").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tables/game.h"

namespace hd {

// "07" for 7; numbers 0..99.
std::string TwoDigits(int number);
// "07 " for 7.
std::string NumberField(int number);
// The numbers of a mask, ascending, each as a field.
std::string MaskText(NumberMask mask);

// The numbers of a text read at characters 1, 4, 7, ... (two digits each); fields that are not
// a number 01..15 are skipped.
std::vector<int> NumbersOf(std::string_view fields);
NumberMask MaskOf(std::string_view fields);

}  // namespace hd
