#include "link/MBusReceiver.h"

#include "link/VornMBus.h"

void MBusReceiver::Start(bool expectFrame, const std::array<std::uint8_t, 3>& echo) {
  expectFrame_ = expectFrame;
  echo_ = echo;
  pos_ = 0;
  answer_ = Answer::None;
  answerLength_ = 0;
}

const std::uint8_t* MBusReceiver::AnswerBytes() const {
  return answer_ == Answer::Ack || answer_ == Answer::Refusal ? &replyByte_ : buffer_.data();
}

MBusReceiver::Answer MBusReceiver::Finish(Answer answer, std::size_t length) {
  answer_ = answer;
  answerLength_ = length;
  pos_ = 0;
  return answer;
}

MBusReceiver::Answer MBusReceiver::ScanForReplyByte(const std::uint8_t* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] == kReplyAck || bytes[i] == kReplyRefusal) {
      replyByte_ = bytes[i];
      return Finish(bytes[i] == kReplyAck ? Answer::Ack : Answer::Refusal, 1);
    }
  }
  return Answer::None;
}

MBusReceiver::Answer MBusReceiver::FeedFramed(const std::uint8_t* bytes, std::size_t length,
                                              bool usbAck) {
  if (Done()) return answer_;
  if (!expectFrame_) return ScanForReplyByte(bytes, length);
  if (usbAck && length > 0 && bytes[0] == kUsbReplyAck) {
    replyByte_ = bytes[0];
    return Finish(Answer::Ack, 1);
  }
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = bytes[i];
    const std::size_t p = pos_;
    const bool fits = (p == 0 && b == kFrameStart) || (p >= 1 && p <= 3 && b == echo_[p - 1]) ||
                      (p >= 4 && p <= kMBusFrameSize - 2 && (b & 0x80)) ||
                      (p == kMBusFrameSize - 1 && b == kFrameEnd);
    if (fits) {
      buffer_[p] = b;
      if (p == kMBusFrameSize - 1) return Finish(Answer::Frame, kMBusFrameSize);
      pos_ = p + 1;
    } else {
      pos_ = 0;
      if (b == kFrameStart) {
        buffer_[0] = b;
        pos_ = 1;
      }
    }
  }
  return Answer::None;
}

MBusReceiver::Answer MBusReceiver::FeedBare(const std::uint8_t* bytes, std::size_t length) {
  if (Done()) return answer_;
  if (!expectFrame_) return ScanForReplyByte(bytes, length);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = bytes[i];
    if (pos_ < 3 && b != echo_[pos_]) return Answer::None;
    buffer_[pos_] = b;
    if (pos_ == kMBusPacketSize - 1) return Finish(Answer::Frame, kMBusPacketSize);
    ++pos_;
  }
  return Answer::None;
}
