// How each rule tests a model object.
//
// Placeholders that accept nothing, until the object tests over the host's
// model take their place here.
#include "model/predicate.h"
#include "model/predicate_selector.h"

namespace predicate {

bool Entity::Test(std::uint64_t) const { return false; }
bool Name::Test(std::uint64_t) const { return false; }
bool Description::Test(std::uint64_t) const { return false; }
bool Material::Test(std::uint64_t) const { return false; }
bool SimpleProperty::Test(std::uint64_t) const { return false; }
bool Property::Test(std::uint64_t) const { return false; }
bool Classification::Test(std::uint64_t) const { return false; }
bool List::Test(std::uint64_t) const { return false; }
bool Bool::Test(std::uint64_t) const { return false; }
bool Bool::TestAll(std::uint64_t) const { return false; }
bool Bool::TestAny(std::uint64_t) const { return false; }
bool Selector::Test(std::uint64_t) const { return false; }

}  // namespace predicate
