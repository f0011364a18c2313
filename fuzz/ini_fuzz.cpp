// The INI codec on any text: a key set is read back as set, and every other key reads as it did
// before the rewrite.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_support.h"
#include "store/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(12);
    const std::string key = input.ConsumeRandomLengthString(12);
    const std::string value = input.ConsumeRandomLengthString(24);
    const std::string otherSection = input.ConsumeRandomLengthString(12);
    const std::string otherKey = input.ConsumeRandomLengthString(12);
    const std::string text = input.ConsumeRemainingBytesAsString();

    // Names and values the program writes: no line breaks, no "]" or "=" where they end a
    // name, nothing empty.
    const auto plain = [](std::string_view s, std::string_view forbidden) {
        return s.find_first_of(forbidden) == std::string_view::npos;
    };
    (void)IniKeyFromText(text, otherSection, otherKey);
    (void)IniSectionFromText(text, section);
    if (section.empty() || key.empty() || !plain(section, "\r\n[]") || !plain(key, "\r\n[]=") ||
        !plain(value, "\r\n") || !plain(otherSection, "\r\n[]") || !plain(otherKey, "\r\n[]=")) {
        return 0;
    }
    // The reader finds a header anywhere, the writer only as a line of its own: a text with the
    // header inside another line is outside what the two agree on.
    for (const std::string* name : {&section, &otherSection}) {
        const std::string header = "[" + *name + "]";
        for (std::size_t at = text.find(header); at != std::string::npos;
             at = text.find(header, at + 1)) {
            const bool lineStart = at == 0 || (at >= 2 && text.compare(at - 2, 2, "\r\n") == 0);
            const std::size_t after = at + header.size();
            const bool lineEnd = after == text.size() || text.compare(after, 2, "\r\n") == 0;
            if (!lineStart || !lineEnd) return 0;
        }
    }
    const std::string rewritten = IniTextWithKey(text, section, key, value);
    HD_FUZZ_CHECK(IniKeyFromText(rewritten, section, key) == value);
    if (otherSection != section || otherKey != key) {
        HD_FUZZ_CHECK(IniKeyFromText(rewritten, otherSection, otherKey) ==
                      IniKeyFromText(text, otherSection, otherKey));
    }
    return 0;
}
