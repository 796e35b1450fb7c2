/*
 * Constructs the form without an owner, so no component frees it.
 */
#include "windows/frame.h"

namespace vcl {

Frame::Frame() : TForm(nullptr) {}

Frame::~Frame() = default;

} // namespace vcl
