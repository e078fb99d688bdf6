#include <gtest/gtest.h>

#include <cstring>

#include "Lector_Memoria.h"

TEST(LectorMemoria, ReadsInOrderUpToTheLastByte) {
  const uint8_t block[6] = {1, 2, 3, 4, 5, 6};
  Lector_Memoria c;
  c.Iniciar(sizeof block, block);
  uint8_t a[2] = {0, 0}, b[4] = {0, 0, 0, 0};
  EXPECT_EQ(c.Leer(a, 2), 1);
  EXPECT_EQ(c.Leer(b, 4), 1);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(b[3], 6);
  EXPECT_EQ(c.Position, 6u);
  EXPECT_EQ(c.Leer(b, 0), 1);  // an empty read at the end is inside the block
  EXPECT_FALSE(c.Failed);
}

// A read that would run past the end takes nothing (not even the bytes up to the end), keeps
// the position, and the failure sticks for the rest of the parse.
TEST(LectorMemoria, ReadPastTheEndCopiesNothingAndSticks) {
  const uint8_t block[3] = {7, 8, 9};
  Lector_Memoria c;
  c.Iniciar(sizeof block, block);
  uint8_t one = 0;
  ASSERT_EQ(c.Leer(&one, 1), 1);
  uint8_t dst[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(c.Leer(dst, 4), 0);
  EXPECT_EQ(dst[0], 0xAA);
  EXPECT_EQ(dst[1], 0xAA);
  EXPECT_EQ(c.Position, 1u);
  EXPECT_TRUE(c.Failed);
  EXPECT_EQ(c.Leer(dst, 2), 1);  // what fits is still read; the flag stays set
  EXPECT_TRUE(c.Failed);
  // n close to 2^32 must not wrap the bound check.
  EXPECT_EQ(c.Leer(dst, 0xFFFFFFFFu), 0);
  EXPECT_EQ(c.Position, 3u);
}

TEST(LectorMemoria, NullBaseReadsNothing) {
  Lector_Memoria c;
  c.Iniciar(10, nullptr);
  uint8_t x = 5;
  EXPECT_EQ(c.Leer(&x, 1), 0);
  EXPECT_EQ(x, 5);
  EXPECT_TRUE(c.Failed);
}
