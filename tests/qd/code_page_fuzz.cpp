// libFuzzer target of the code-page conversions: any bytes convert in place
// without growing or reading past the terminator, the Windows-1250 to UTF-8
// conversion stays within its documented output size, and every byte comes
// back from its wide character.
#include "tests/support/fuzz_check.h"
#include "qd/code_page.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using lumora_test::fuzz_check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t length = std::strlen(bytes.c_str());

    // Exact-size copies, so that a read or write past the terminator is caught.
    auto copy = [&] {
        auto text = std::make_unique<char[]>(length + 1);
        std::memcpy(text.get(), bytes.c_str(), length + 1);
        return text;
    };
    auto iso = copy();
    fuzz_check(iso2_to_w1250(iso.get()) == iso.get());
    fuzz_check(std::strlen(iso.get()) == length);
    auto utf8 = copy();
    fuzz_check(utf8_to_w1250(utf8.get()) == utf8.get());
    fuzz_check(std::strlen(utf8.get()) <= length);
    fuzz_check(utf8_to_w1250(nullptr) == nullptr);

    auto output = std::make_unique<char[]>(2 * length + 1);
    w1250_to_utf8(bytes.c_str(), output.get());
    fuzz_check(std::strlen(output.get()) <= 2 * length);

    const std::wstring wide = w1250_to_wide(bytes);
    fuzz_check(wide.size() == bytes.size());
    fuzz_check(wide_to_w1250(wide) == bytes);
    for (unsigned char byte : bytes)
        (void)w1250_to_lower(byte);
    return 0;
}
