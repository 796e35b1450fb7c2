/*
 * Stamps identity and local time at construction; other members keep their defaults.
 */
#include "model/library_object.h"

namespace library {

Object::Object()
{
    CoCreateGuid(&Guid);
    GetLocalTime(&Created);
}

}  // namespace library
