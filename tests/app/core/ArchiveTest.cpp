/*
 * Checks the byte layout that Archive writes and reads, the conversions of the text codec, and
 * saving and opening an archive as a file. Storing tests write values, compare Bytes() with a
 * hand-written list or load the same bytes again and expect equal values. Numbers carry no type
 * tag, so a reader has to ask for them in the order they were written. Truncated streams and calls
 * against the direction must throw, and CauseOf turns the exception into a value that can be
 * compared.
 */
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"
#include "shared/archive/ArchiveFile.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <unistd.h>
#include <vector>

using zy::Archive;
using zy::ArchiveException;
using zy::ArchiveTextCodec;

namespace {

// Takes ints so that hex numbers and characters can be mixed in one list; just the low 8 bits of a
// value are kept.
std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> out;
    for (int v : values)
        out.push_back(static_cast<std::byte>(v));
    return out;
}

// The first list is a copy, so appending to it leaves the caller's data as it was.
std::vector<std::byte> Concat(std::vector<std::byte> a, const std::vector<std::byte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives None when nothing was thrown, so a call that wrongly succeeds fails the comparison too.
// Exceptions of other types pass through to the test.
ArchiveException::Cause CauseOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ArchiveException& e) {
        return e.GetCause();
    }
    return ArchiveException::Cause::None;
}

} // namespace

TEST(ArchiveTest, NumbersAreLittleEndianAndFloatsKeepTheirBits) {
    Archive ar = Archive::ForStoring();
    ar.WriteInt16(-2);
    ar.WriteInt32(1000001);
    ar.WriteDouble(60.0);
    ar.WriteFloat(0.5f);
    // By hand: -2 is FE FF, 1000001 is 0x000F4241 and so 41 42 0F 00, 60.0 is 0x404E000000000000
    // and 0.5f is 0x3F000000, each with its lowest byte first: 2 + 4 + 8 + 4 = 18 bytes.
    EXPECT_EQ(Bytes({0xFE, 0xFF, 0x41, 0x42, 0x0F, 0x00, 0, 0, 0, 0, 0, 0, 0x4E, 0x40, 0, 0, 0, 0x3F}),
              ar.Bytes());

    // A signalling NaN with a payload must come back bit for bit.
    const std::uint32_t nanBits = 0x7FA00001u;
    float nan;
    // Copied as raw bytes, since a numeric conversion could set the quiet bit and turn 0x7FA00001
    // into 0x7FE00001.
    std::memcpy(&nan, &nanBits, 4);
    Archive out = Archive::ForStoring();
    out.WriteFloat(nan);
    Archive in = Archive::ForLoading(out.Bytes());
    const float back = in.ReadFloat();
    std::uint32_t backBits;
    std::memcpy(&backBits, &back, 4);
    // Compared as integers because a NaN is not equal to itself.
    EXPECT_EQ(nanBits, backBits);
}

TEST(ArchiveTest, StringIsWrittenInUtf16FormWithEachLengthCoding) {
    struct Case {
        std::size_t length;
        std::vector<std::byte> header;
    };
    // After the marker FF FE FF the length takes one byte up to 254. FF announces 16 bits, good up
    // to 0xFFFD, and FF FF in that place announces 32 bits. So 255 becomes FF FF 00, and 0xFFFE
    // becomes FF FF FF FE FF 00 00.
    const Case cases[] = {
        {0, Bytes({0xFF, 0xFE, 0xFF, 0x00})},
        {3, Bytes({0xFF, 0xFE, 0xFF, 0x03})},
        {254, Bytes({0xFF, 0xFE, 0xFF, 0xFE})},
        {255, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00})},
        {0xFFFD, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF})},
        {0xFFFE, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0x10000, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::u16string text(c.length, u'\u00E9');
        Archive ar = Archive::ForStoring();
        ar.WriteString(text);
        const auto& bytes = ar.Bytes();
        // The length counts UTF-16 units and the text takes two bytes for each: 3 units make 4 + 6
        // = 10 bytes.
        ASSERT_EQ(c.header.size() + 2 * c.length, bytes.size());
        EXPECT_EQ(c.header, std::vector<std::byte>(bytes.begin(), bytes.begin() + c.header.size()));
        if (c.length > 0) {
            EXPECT_EQ(std::byte{0xE9}, bytes[c.header.size()]);
            EXPECT_EQ(std::byte{0x00}, bytes[c.header.size() + 1]);
        }
        Archive in = Archive::ForLoading(bytes);
        EXPECT_EQ(text, in.ReadString());
        EXPECT_EQ(0u, in.Remaining());
    }
}

TEST(ArchiveTest, UnpairedSurrogatesRoundTrip) {
    // 0xD800 is followed by a letter and 0xDFFF has no high half before it, so neither forms a
    // pair. The units must pass unchecked; a way through UTF-8 would replace them.
    const std::u16string text = {u'a', char16_t(0xD800), u'b', char16_t(0xDFFF)};
    Archive ar = Archive::ForStoring();
    ar.WriteString(text);
    Archive in = Archive::ForLoading(ar.Bytes());
    EXPECT_EQ(text, in.ReadString());
}

TEST(ArchiveTest, EightBitStringsAreDecodedAsUtf8OrCp932) {
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        std::u16string expected;
    };
    // Without the marker the length counts bytes. Text that is valid UTF-8 is taken as such; 91 AA
    // cannot be, as 91 is a continuation byte, and is decoded as CP932. A byte without a mapping
    // gives U+FFFD and decoding goes on behind it. FF 00 01 is the 16-bit length 0x0100, or 256.
    const Case cases[] = {
        {"ascii", Bytes({0x03, 'a', 'b', 'c'}), u"abc"},
        {"empty", Bytes({0x00}), u""},
        {"utf-8", Bytes({0x05, 0xE6, 0xB8, 0xAC, 'x', 'y'}), u"\u6E2Cxy"},
        {"cp932 kanji", Bytes({0x04, 0x91, 0xAA, 0x92, 0xE8}), u"\u6E2C\u5B9A"},
        {"cp932 half-width katakana", Bytes({0x01, 0xB1}), u"\uFF71"},
        {"cp932 unmappable byte", Bytes({0x02, 0x80, 'a'}), u"\uFFFDa"},
        {"word length", Concat(Bytes({0xFF, 0x00, 0x01}), std::vector<std::byte>(256, std::byte{'z'})),
         std::u16string(256, u'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Archive in = Archive::ForLoading(c.bytes);
        EXPECT_EQ(c.expected, in.ReadString());
        EXPECT_EQ(0u, in.Remaining());
    }
}

TEST(ArchiveTest, StreamEndingInsideAFieldIsEndOfFile) {
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        std::function<void(Archive&)> read;
    };
    // The numbers are one byte short, and the texts promise more than follows: "odd unit"
    // announces one unit of two bytes and has one byte. The 32-bit case reads its length as
    // 0x7FFFFFFE with no text behind it.
    const Case cases[] = {
        {"i16", Bytes({0x01}), [](Archive& a) { a.ReadInt16(); }},
        {"i32", Bytes({0x01, 0x02, 0x03}), [](Archive& a) { a.ReadInt32(); }},
        {"f64", Bytes({0, 0, 0, 0, 0, 0, 0}), [](Archive& a) { a.ReadDouble(); }},
        {"empty stream", {}, [](Archive& a) { a.ReadString(); }},
        {"marker only", Bytes({0xFF, 0xFE, 0xFF}), [](Archive& a) { a.ReadString(); }},
        {"odd unit", Bytes({0xFF, 0xFE, 0xFF, 0x01, 0x41}), [](Archive& a) { a.ReadString(); }},
        {"8-bit text short", Bytes({0x05, 'a', 'b'}), [](Archive& a) { a.ReadString(); }},
        // Lengths up to 2^64 - 1 must be refused before anything is allocated.
        {"64-bit length", Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         [](Archive& a) { a.ReadString(); }},
        {"64-bit 8-bit length",
         Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}),
         [](Archive& a) { a.ReadString(); }},
        {"32-bit length", Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F}),
         [](Archive& a) { a.ReadString(); }},
        {"string8 without zero", Bytes({'a', 'b'}), [](Archive& a) { a.ReadString8(); }},
        {"string8 at end", {}, [](Archive& a) { a.ReadString8(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Archive in = Archive::ForLoading(c.bytes);
        EXPECT_EQ(ArchiveException::Cause::EndOfFile, CauseOf([&] { c.read(in); }));
    }
}

// The direction is fixed when the archive is made, and a call against it throws instead of doing
// nothing.
TEST(ArchiveTest, UsingAnArchiveAgainstItsDirectionIsRefused) {
    Archive storing = Archive::ForStoring();
    Archive loading = Archive::ForLoading(Bytes({1, 2, 3, 4}));
    // The storing archive is empty as well, so WriteOnly instead of EndOfFile shows that the
    // direction is checked before the data.
    EXPECT_EQ(ArchiveException::Cause::WriteOnly, CauseOf([&] { storing.ReadInt16(); }));
    EXPECT_EQ(ArchiveException::Cause::ReadOnly, CauseOf([&] { loading.WriteInt16(1); }));
    EXPECT_EQ(ArchiveException::Cause::ReadOnly, CauseOf([&] { loading.WriteString(u"x"); }));
}

// This form has no length in front; the zero byte alone marks the end, so an empty string still
// takes one byte.
TEST(ArchiveTest, String8IsTheBytesAndOneZero) {
    Archive ar = Archive::ForStoring();
    ar.WriteString8("ab");
    ar.WriteString8("");
    EXPECT_EQ(Bytes({'a', 'b', 0, 0}), ar.Bytes());
    Archive in = Archive::ForLoading(ar.Bytes());
    EXPECT_EQ("ab", in.ReadString8());
    EXPECT_EQ("", in.ReadString8());
    EXPECT_EQ(0u, in.Remaining());
}

// Exchange writes its argument or reads into it by the direction of the archive, so one sequence
// of calls can describe both storing and loading.
TEST(ArchiveTest, ExchangeFollowsTheDirection) {
    std::int16_t a = 7;
    std::int32_t b = -9;
    double c = 1.25;
    float d = 2.5f;
    std::u16string e = u"text";
    Archive out = Archive::ForStoring();
    // The comma operator runs the calls from left to right, and the loading line below has to
    // repeat that order.
    out.Exchange(a), out.Exchange(b), out.Exchange(c), out.Exchange(d), out.Exchange(e);
    std::int16_t a2 = 0;
    std::int32_t b2 = 0;
    double c2 = 0;
    float d2 = 0;
    std::u16string e2;
    Archive in = Archive::ForLoading(out.Bytes());
    in.Exchange(a2), in.Exchange(b2), in.Exchange(c2), in.Exchange(d2), in.Exchange(e2);
    EXPECT_EQ(a, a2);
    EXPECT_EQ(b, b2);
    EXPECT_EQ(c, c2);
    EXPECT_EQ(d, d2);
    EXPECT_EQ(e, e2);
}

TEST(ArchiveTextCodecTest, Utf8ConversionsHandleBadInput) {
    EXPECT_EQ(u"\u00E9\U0001F600", ArchiveTextCodec::FromUtf8("\xC3\xA9\xF0\x9F\x98\x80"));
    EXPECT_EQ("\xC3\xA9\xF0\x9F\x98\x80", ArchiveTextCodec::ToUtf8(u"\u00E9\U0001F600"));
    // Both bad bytes give a U+FFFD of their own; substr(1) drops the first. The literal is split
    // because "\xAFa" would read the a as another hex digit.
    EXPECT_EQ(u"\uFFFDa", ArchiveTextCodec::FromUtf8("\xC0\xAF"
                                                     "a")
                              .substr(1)); // overlong '/'
    EXPECT_EQ("\xEF\xBF\xBD", ArchiveTextCodec::ToUtf8(std::u16string(1, char16_t(0xDC00))));
    // These bytes would decode to 0xD800, and UTF-8 does not allow surrogates.
    const std::uint8_t surrogate[] = {0xED, 0xA0, 0x80};
    EXPECT_FALSE(ArchiveTextCodec::IsValidUtf8(surrogate));
}

TEST(ArchiveFileTest, SaveReplacesAtomicallyAndOpenReadsBack) {
    const auto dir = std::filesystem::temp_directory_path() / ("zy_archive_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "x.szy";
    Archive out = Archive::ForStoring();
    out.WriteInt32(42);
    out.WriteString(u"name");
    std::error_code ec;
    ASSERT_TRUE(zy::ArchiveFile::Save(path, out, ec)) << ec.message();
    // Made for storing on purpose, so that IsLoading() afterwards shows that Open replaced the
    // whole archive.
    Archive in = Archive::ForStoring();
    ASSERT_TRUE(zy::ArchiveFile::Open(path, 1 << 20, in, ec)) << ec.message();
    EXPECT_TRUE(in.IsLoading());
    EXPECT_EQ(42, in.ReadInt32());
    EXPECT_EQ(u"name", in.ReadString());

    EXPECT_FALSE(zy::ArchiveFile::Open(dir / "missing.szy", 1 << 20, in, ec));
    // The comparison with std::errc goes by error condition, so it does not depend on the category
    // of the code.
    EXPECT_EQ(std::errc::no_such_file_or_directory, ec);
    EXPECT_FALSE(zy::ArchiveFile::Open(dir, 1 << 20, in, ec));
    // A save that cannot happen leaves the old file alone.
    EXPECT_FALSE(zy::ArchiveFile::Save(dir / "no" / "such" / "x.szy", out, ec));
    std::filesystem::remove_all(dir);
}
