// libFuzzer target of the expression calculator and the search masks: the
// input is a value text for the calculator and, after a NUL, a mask and a
// text to search; the first byte sets the mask's options. Nothing throws,
// and every search answers.
#include "model/interpreter.h"
#include "model/mask_regex.h"
#include "platform/win/utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = input.find('\0');
    const std::wstring value = win::FromUtf8(input.substr(0, split));
    double number = 0;
    (void)interpret::Evaluate(value, number);

    const std::string rest = split == std::string::npos ? std::string() : input.substr(split + 1);
    const std::size_t second = rest.find('\0');
    const std::wstring mask = win::FromUtf8(rest.substr(0, second));
    const std::wstring text = second == std::string::npos ? value : win::FromUtf8(rest.substr(second + 1));
    const auto expression = MakeMaskRegex(mask, options & 1, options & 2, options & 4, (options >> 3) % 5);
    (void)MaskSearch(text, *expression);
    return 0;
}
