// The GBK conversions give the same result for every possible input on every system the program
// is built for. The fingerprints below were taken from the Linux build; a build whose code page
// accepts or maps a single sequence differently fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "store/text_codec.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

// FNV-1a over everything added, with a mark between entries so that moved boundaries count.
class Fingerprint {
  public:
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) Mix(c);
        Mix(0xFF);  // never a byte of UTF-8, nor of an entry below
    }
    void AddRefused() { Add("\xFE\xFE"); }
    std::uint64_t value() const { return hash_; }

  private:
    void Mix(unsigned char c) {
        hash_ ^= c;
        hash_ *= 1099511628211ull;
    }
    std::uint64_t hash_ = 14695981039346656037ull;
};

std::string Utf8Of(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Every one-byte text and every two-byte text that starts with a non-ASCII byte.
template <typename Each>
void ForEveryShortSequence(Each&& each) {
    for (unsigned a = 0; a < 0x100; ++a) each(std::string(1, static_cast<char>(a)));
    for (unsigned a = 0x80; a < 0x100; ++a) {
        for (unsigned b = 0; b < 0x100; ++b) {
            each(std::string{static_cast<char>(a), static_cast<char>(b)});
        }
    }
}

TEST(GbkTable, DecodesEveryOneAndTwoByteSequenceAlike) {
    Fingerprint fingerprint;
    int accepted = 0;
    ForEveryShortSequence([&](const std::string& gbk) {
        if (const auto utf8 = GbkToUtf8(gbk)) {
            fingerprint.Add(*utf8);
            accepted += gbk.size() == 2;
        } else {
            fingerprint.AddRefused();
        }
    });
    EXPECT_EQ(accepted, 21920);
    EXPECT_EQ(fingerprint.value(), 12194783146552843458ull);
}

TEST(GbkTable, EncodesEveryBasicPlaneCharacterAlike) {
    Fingerprint fingerprint;
    int encoded = 0;
    for (unsigned cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        if (const auto gbk = Utf8ToGbk(Utf8Of(cp))) {
            fingerprint.Add(*gbk);
            ++encoded;
        } else {
            fingerprint.AddRefused();
        }
    }
    EXPECT_EQ(encoded, 21920);
    EXPECT_EQ(fingerprint.value(), 10928262348183743711ull);
}

// Damaged bytes in a file are kept as stand-ins and written back as they were, pair by pair;
// one file holds every two-byte sequence, each followed by a line end.
TEST(GbkTable, FileWithEverySequenceReadsAlikeAndWritesBackUnchanged) {
    testing_support::ScratchFolder folder;
    std::string bytes;
    ForEveryShortSequence([&](const std::string& gbk) { bytes += gbk + "\r\n"; });
    const auto file = folder.path() / "every.txt";
    ASSERT_TRUE(WriteFileAtomic(file, bytes));

    const FileRead read = ReadTextFileChecked(file);
    ASSERT_EQ(read.state, FileState::Read);
    Fingerprint fingerprint;
    fingerprint.Add(read.text);
    EXPECT_EQ(fingerprint.value(), 2211591549902536805ull);

    ASSERT_TRUE(WriteTextFile(file, read.text));
    EXPECT_EQ(ReadFileBytes(file), bytes);
}

}  // namespace
}  // namespace hd
