// One line per rule of a tree, gradient or point, with every field that the
// XML form carries, so that two trees compare as texts.
#pragma once

#include <string>

#include "model/predicate.h"
#include "model/predicate_gradient.h"

namespace testing_dump {

// The rule and its descendants, indented two spaces per level.
std::string DumpRule(const predicate::Predicate& rule, int depth = 0);
// Type and points, one point per line.
std::string DumpGradient(const predicate::Gradient& gradient);

}  // namespace testing_dump
