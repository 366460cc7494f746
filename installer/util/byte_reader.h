#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// Reads little-endian fields from a range of bytes and never past it (as LevelDB's Slice with
// GetFixed32): a read that does not fit fails, yields zero or empty, and makes every later read
// fail too, so a parser reads a whole structure and then checks ok() once. Reads without "At"
// consume from the front; reads with "At" look at an offset from the range's start.
class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
  ByteReader(const std::vector<std::uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}
  template <std::size_t N>
  ByteReader(const std::uint8_t (&bytes)[N]) : ByteReader(bytes, N) {}

  std::uint8_t U8() { return U8At(Consume(1)); }
  std::uint16_t U16() { return U16At(Consume(2)); }
  std::uint32_t U32() { return U32At(Consume(4)); }
  std::uint64_t U64() { return U64At(Consume(8)); }
  // `size` bytes as they are (null when they do not fit).
  const std::uint8_t* Bytes(std::size_t size);
  std::string Text(std::size_t size);
  void Skip(std::size_t size) { Consume(size); }

  std::uint8_t U8At(std::size_t at);
  std::uint16_t U16At(std::size_t at);
  std::uint32_t U32At(std::size_t at);
  std::uint64_t U64At(std::size_t at);
  // A NUL-padded text field of `size` bytes.
  std::string FixedTextAt(std::size_t at, std::size_t size);

  bool ok() const { return ok_; }
  std::size_t consumed() const { return front_; }
  std::size_t remaining() const { return ok_ ? size_ - front_ : 0; }

 private:
  // Whether [at, at + size) lies inside the range; fails the reader when not.
  bool Fits(std::size_t at, std::size_t size);
  // Moves the front past `size` bytes and returns where they start (past the end on failure,
  // so that the read that follows fails too).
  std::size_t Consume(std::size_t size);

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t front_ = 0;
  bool ok_ = true;
};

}  // namespace quillon
