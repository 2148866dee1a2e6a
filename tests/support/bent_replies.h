#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/fake_server/fake_server.h"

namespace zelvo::testkit {

// The ways a JSON reply is bent.
enum class Bend {
  SwapTypes,  // values swapped for values of other types: text for number, null for object, ...
  DropKeys,   // keys of objects dropped
  CutInHalf,  // the body's first half only
  NotUtf8,    // bytes that are not UTF-8 inside its texts
  Null,       // the body "null"
};
inline constexpr int kBendCount = 5;

std::string_view bendName(Bend bend);

// Bends JSON reply bodies, deterministic from a seed: the seed names the bend (seed % kBendCount)
// and, with the request's path, which values it touches, so one path is bent the same way
// whatever order requests arrive in. One value, chosen by the seed, is always touched where the
// body has any, and each other one with odds of one in three.
class ReplyBender {
 public:
  explicit ReplyBender(std::uint64_t seed) : seed_(seed) {}

  Bend bend() const { return static_cast<Bend>(seed_ % kBendCount); }
  // The body bent; a body that is not JSON as it stands.
  std::string bent(std::string_view path, const std::string& body) const;

 private:
  std::uint64_t seed_;
};

// The seeds the bent-reply tests walk with: each bend five times, on different values.
inline constexpr std::uint64_t kBentSeeds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
// "seed_7_cut_in_half": a test name for a seed of kBentSeeds.
std::string bentSeedName(const ::testing::TestParamInfo<std::uint64_t>& info);

// From now on every JSON reply of the server (its routes' and its responder's) is sent bent.
void bendReplies(fake::FakeServer& server, std::uint64_t seed);

}  // namespace zelvo::testkit
