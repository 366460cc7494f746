#include "installer/util/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quillon {
namespace {

TEST(ByteReaderTest, ReadsLittleEndianFieldsInOrderAndAtOffsets) {
  const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                           'a',  'b',  0,    'x',  0xF8};
  ByteReader r(bytes);
  EXPECT_EQ(r.U32(), 0x04030201u);
  EXPECT_EQ(r.U16(), 0x0605u);
  EXPECT_EQ(r.U8(), 0x07u);
  EXPECT_EQ(r.FixedTextAt(7, 4), "ab");
  EXPECT_EQ(r.Text(2), "ab");
  EXPECT_EQ(r.remaining(), 3u);
  EXPECT_EQ(r.U32At(3), 0x07060504u);
  EXPECT_EQ(r.U64At(4), 0xF8'78'00'62'61'07'06'05u);
  EXPECT_TRUE(r.ok());
}

// Every read that would pass the end fails without touching memory beyond the range, and the
// failure sticks: a parser checks once after a whole structure.
TEST(ByteReaderTest, ReadingPastTheEndFailsAndStaysFailed) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
  struct Case {
    const char* what;
    void (*read)(ByteReader&);
  };
  const Case cases[] = {
      {"u32 across the end", [](ByteReader& r) { r.Skip(2), r.U32(); }},
      {"u16 at the last byte", [](ByteReader& r) { r.U16At(4); }},
      {"u64 one byte short", [](ByteReader& r) { r.U64At(0); }},
      {"u32 at an offset past the end", [](ByteReader& r) { r.U32At(~std::size_t{0} - 1); }},
      {"bytes longer than the rest", [](ByteReader& r) { r.U8(), r.Bytes(5); }},
      {"skip beyond the end", [](ByteReader& r) { r.Skip(6); }},
      {"text field past the end", [](ByteReader& r) { r.FixedTextAt(3, 3); }},
      {"huge size that wraps", [](ByteReader& r) { r.U8(), r.Text(~std::size_t{0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader r(bytes);
    c.read(r);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.U8At(0), 0u);
    EXPECT_EQ(r.Bytes(0), nullptr);
    EXPECT_FALSE(r.ok());
  }
}

TEST(ByteReaderTest, AnEmptyRangeReadsNothing) {
  ByteReader r;
  EXPECT_EQ(r.Text(0), "");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_FALSE(r.ok());
}

}  // namespace
}  // namespace quillon
