#pragma once
// UTF-8 to code points and back.
#include <string>

namespace engine {

// Decodes UTF-8; malformed bytes (bad or truncated sequences, overlong forms,
// surrogates, values beyond U+10FFFF) become U+FFFD, one per byte skipped.
std::u32string decodeUtf8(const std::string& utf8);
std::string encodeUtf8(const std::u32string& text);

}  // namespace engine
