// The constants of the rule model and the tables that map its codes to names.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace predicate {

// The colour that means "no colour" wherever a colour is stored or returned.
constexpr std::uint32_t NoColor = 0;
// The number that means "no number" in rule values and gradient points.
constexpr double NoValue = std::numeric_limits<double>::max();

// Texts of the conjunction and disjunction in the XML form of composite rules.
extern const wchar_t* const AndText;
extern const wchar_t* const OrText;
extern const wchar_t* const TypeText;

// Kind codes of the predicate classes.
enum Kind : int {
    pkBase = 0,
    pkEntity = 1,
    pkSimpleProperty = 2,
    pkProperty = 3,
    pkName = 4,
    pkDescription = 5,
    pkPropertyName = 6,
    pkPropertyValue = 7,
    pkPropertySet = 8,
    pkMaterial = 9,
    pkSelector = 10,
    pkInclude = 11,
    pkExclude = 12,
    pkAnd = 13,
    pkOr = 14,
    pkList = 15,
    pkClassification = 16,
    pkClassificationName = 17,
    pkClassificationReference = 18,
};

// Operations of value rules; the object's value stands on the left.
enum Operation : int {
    opAny = 0,
    opEqual = 1,
    opNotEqual = 2,
    opMatch = 3,
    opNotMatch = 4,
    opGreater = 5,
    opGreaterEqual = 6,
    opLower = 7,
    opLowerEqual = 8,
};

// How a selector gathers objects; any other value means "by its rules".
enum Mode : int {
    smAll = 0,
    smActive = 1,
    smSelected = 2,
    smVisible = 3,
};

// Kinds of colour gradients.
enum GradientType : int {
    gtContinuous = 0,
    gtDiscreet = 1,
    gtList = 2,
};

// Element name of a kind; the empty text for 0 and unknown codes.
std::wstring KindName(int kind);
// Kind of an element name; 0 for names that are no rule of their own.
int KindFromName(const std::wstring& name);
// Name of an operation, or the empty text; the code of a name, or Any.
std::wstring OperationName(int operation);
int OperationFromName(const std::wstring& name);
// Name of a selector mode, or the empty text; the code of a name, or All.
std::wstring ModeName(int mode);
int ModeFromName(const std::wstring& name);
// Name of a gradient type, or the empty text; the code of a name, or Continuous.
std::wstring GradientTypeName(int type);
int GradientTypeFromName(const std::wstring& name);

}  // namespace predicate
