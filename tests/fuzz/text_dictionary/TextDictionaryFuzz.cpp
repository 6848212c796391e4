// The terms text file (a property list of texts): any bytes read without a
// crash, and every key and text read is made of whole bytes of the input or
// decoded characters, never longer than four bytes per input byte.
#include <cstdlib>

#include "FuzzInput.h"
#include "consent/TextDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = consent::readTextDictionary(fuzz::textOf(data, size));
    for (const auto& [key, text] : texts) {
        if (key.size() > size || text.size() > 4 * size) std::abort();
    }
    return 0;
}
