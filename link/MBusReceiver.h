#pragma once
// The receive side of the framed link as a value: bytes in, "nothing yet / acknowledgement /
// refusal / frame" out. A wait that expects a reply collects one whose first bytes echo the
// request (the seven-bit 301-byte frame on the serial, USB and Bluetooth channels, the bare
// 259-byte packet over UDP); any other wait takes the first acknowledgement or refusal byte.

#include <array>
#include <cstddef>
#include <cstdint>

class MBusReceiver {
 public:
  enum class Answer { None, Ack, Refusal, Frame };

  // Begins a new wait. echo: the three bytes a reply must carry first (after the start byte of a
  // seven-bit frame).
  void Start(bool expectFrame, const std::array<std::uint8_t, 3>& echo);

  // Bytes of the seven-bit form. A byte that does not fit the frame drops what was collected
  // and a start byte begins a new one. With usbAck, a chunk that begins with 0x12 is an
  // acknowledgement while a frame is awaited (the USB printer class answers so).
  Answer FeedFramed(const std::uint8_t* bytes, std::size_t length, bool usbAck = false);
  // One datagram of the bare form: a datagram whose first bytes do not echo the request ends
  // there, whatever follows.
  Answer FeedBare(const std::uint8_t* bytes, std::size_t length);

  Answer Result() const { return answer_; }
  bool Done() const { return answer_ != Answer::None; }
  // The bytes that made the answer: the acknowledgement or refusal byte as it came, or the
  // whole frame (301 bytes) or packet (259 bytes).
  const std::uint8_t* AnswerBytes() const;
  std::size_t AnswerLength() const { return answerLength_; }
  // The frame or packet collected; bytes a wait left there stay until a later one overwrites
  // them.
  const std::uint8_t* Buffer() const { return buffer_.data(); }

 private:
  Answer ScanForReplyByte(const std::uint8_t* bytes, std::size_t length);
  Answer Finish(Answer answer, std::size_t length);

  std::array<std::uint8_t, 302> buffer_{};
  std::array<std::uint8_t, 3> echo_{};
  bool expectFrame_ = false;
  std::size_t pos_ = 0;
  Answer answer_ = Answer::None;
  std::uint8_t replyByte_ = 0;
  std::size_t answerLength_ = 0;
};
