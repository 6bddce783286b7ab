// The framed link's receive state machine on its own: bytes in, the answer out.
#include "link/MBusReceiver.h"
#include "link/VornMBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Answer = MBusReceiver::Answer;
using Bytes = std::vector<std::uint8_t>;

// The request's first three bytes: as they travel in a seven-bit frame, and bare.
constexpr std::array<std::uint8_t, 3> kFrameEcho{0x8E, 0x90, 0x80};
constexpr std::array<std::uint8_t, 3> kEcho{0x0E, 0x10, 0x00};

// The seven-bit frame of a reply packet to command 14, parameter 16.
Bytes ReplyFrame(std::uint8_t fill) {
  MBusPacket packet{};
  packet.fill(fill);
  packet[0] = 0x0E;
  packet[1] = 0x10;
  packet[2] = 0x00;
  MBusFrame frame{};
  EncodeMBusFrame(packet.data(), MBusChecksum(packet.data()), frame.data());
  EXPECT_TRUE(std::equal(kFrameEcho.begin(), kFrameEcho.end(), frame.begin() + 1));
  return Bytes(frame.begin(), frame.end());
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(MBusReceiver, WithoutAFrameExpectedTheFirstAcknowledgementOrRefusalIsTheAnswer) {
  const struct {
    Bytes bytes;
    Answer answer;
  } cases[] = {
      {{0x41, 0x02, 0x55}, Answer::Ack},
      {{0x00, 0x55, 0x02}, Answer::Refusal},
      {{0x03, 0x12, 0x7F}, Answer::None},
  };
  for (const auto& c : cases) {
    MBusReceiver receiver;
    receiver.Start(false, kEcho);
    EXPECT_EQ(receiver.FeedFramed(c.bytes.data(), c.bytes.size(), true), c.answer);
    if (c.answer == Answer::None) continue;
    ASSERT_EQ(receiver.AnswerLength(), 1u);
    EXPECT_EQ(*receiver.AnswerBytes(), c.answer == Answer::Ack ? 0x02 : 0x55);
    // Once answered, later bytes change nothing until the next wait.
    const Bytes refusal{0x55};
    EXPECT_EQ(receiver.FeedFramed(refusal.data(), 1), c.answer);
  }
}

TEST(MBusReceiver, AFrameIsCollectedAcrossPiecesAndNoiseAndStartsAgainOnAStartByte) {
  const Bytes frame = ReplyFrame(0xA5);
  Bytes wrongEcho = frame;
  wrongEcho[2] = 0x91;
  Bytes sevenBitByte = frame;
  sevenBitByte[100] = 0x41;  // a data byte without bit 7: what came so far is dropped
  const Bytes stream = Join({{0x7F, 0x02}, Bytes(wrongEcho.begin(), wrongEcho.begin() + 5),
                             Bytes(sevenBitByte.begin(), sevenBitByte.begin() + 150), frame});
  MBusReceiver receiver;
  receiver.Start(true, kFrameEcho);
  Answer answer = Answer::None;
  for (std::size_t i = 0; i < stream.size(); i += 7)
    answer = receiver.FeedFramed(stream.data() + i, std::min<std::size_t>(7, stream.size() - i));
  ASSERT_EQ(answer, Answer::Frame);
  ASSERT_EQ(receiver.AnswerLength(), kMBusFrameSize);
  EXPECT_EQ(Bytes(receiver.Buffer(), receiver.Buffer() + kMBusFrameSize), frame);
  MBusPacket packet{};
  EXPECT_TRUE(DecodeMBusFrame(receiver.Buffer(), packet.data()));
  EXPECT_EQ(packet[100], 0xA5);

  // A new wait starts from nothing.
  receiver.Start(true, kFrameEcho);
  EXPECT_FALSE(receiver.Done());
  EXPECT_EQ(receiver.FeedFramed(frame.data(), 300), Answer::None);
}

TEST(MBusReceiver, OverUsbAChunkBeginningWith0x12AcknowledgesWhileAFrameIsAwaited) {
  const Bytes chunk{0x12, 0x03};
  MBusReceiver receiver;
  receiver.Start(true, kFrameEcho);
  EXPECT_EQ(receiver.FeedFramed(chunk.data(), chunk.size(), false), Answer::None);
  receiver.Start(true, kFrameEcho);
  EXPECT_EQ(receiver.FeedFramed(chunk.data(), chunk.size(), true), Answer::Ack);
  EXPECT_EQ(*receiver.AnswerBytes(), 0x12);
}

TEST(MBusReceiver, TheBareFormTakesAPacketWhoseFirstBytesEchoTheRequest) {
  Bytes packet(kMBusPacketSize, 0x33);
  std::copy(kEcho.begin(), kEcho.end(), packet.begin());
  const Bytes stranger{0x0E, 0x11, 0x00, 0x33};
  MBusReceiver receiver;
  receiver.Start(true, kEcho);
  // A datagram that does not echo the request ends there; the printer's own reply follows.
  EXPECT_EQ(receiver.FeedBare(stranger.data(), stranger.size()), Answer::None);
  receiver.Start(true, kEcho);
  EXPECT_EQ(receiver.FeedBare(packet.data(), 100), Answer::None);
  EXPECT_EQ(receiver.FeedBare(packet.data() + 100, packet.size() - 100), Answer::Frame);
  EXPECT_EQ(receiver.AnswerLength(), kMBusPacketSize);
  EXPECT_EQ(Bytes(receiver.Buffer(), receiver.Buffer() + kMBusPacketSize), packet);

  const Bytes ack{0x02};
  receiver.Start(false, kEcho);
  EXPECT_EQ(receiver.FeedBare(ack.data(), 1), Answer::Ack);
}

}  // namespace
