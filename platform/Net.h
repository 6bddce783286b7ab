#pragma once
// Sockets: a UDP socket with read notifications on the GUI thread, a blocking-with-time-out TCP
// client, and the loopback guard. With TESSARO_LOOPBACK_ONLY=1 in the environment every send and
// connect to an address outside 127.0.0.0/8 is refused with a clear error.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

bool LoopbackOnly();
// IPv4 address in host byte order; returns an error text when the guard refuses it.
std::optional<QString> CheckDestination(std::uint32_t ipv4HostOrder);
// Parses a dotted IPv4 address ("127.0.0.1"); nothing when it is not one.
std::optional<std::uint32_t> ParseIPv4(const QString& text);
QString FormatIPv4(std::uint32_t ipv4HostOrder);

// Resolves a host name or dotted address on a worker thread and reports on the GUI thread.
// The callback gets the address, or nothing with an error text.
void LookupHostAsync(const QString& host,
                     std::function<void(std::optional<std::uint32_t>, QString error)> done);

class UdpSocket {
 public:
  UdpSocket();
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Binds to INADDR_ANY:port (0 = any free port). Returns false with ErrorString().
  bool Bind(std::uint16_t port);
  bool IsBound() const;
  std::uint16_t LocalPort() const;
  void Close();

  // Sends one datagram. Refused (false, ErrorString) when the loopback guard forbids the target.
  bool SendTo(std::uint32_t ipv4HostOrder, std::uint16_t port, const std::uint8_t* data,
              std::size_t length);
  // Bytes of the next pending datagram (0 when none).
  std::size_t PendingDatagramSize() const;
  // Reads the next datagram; returns its length, or -1.
  long ReadDatagram(std::uint8_t* buffer, std::size_t capacity, std::uint32_t* fromIpv4 = nullptr,
                    std::uint16_t* fromPort = nullptr);

  // Called on the GUI thread when a datagram can be read (argument: its size). Like an
  // asynchronous select: after one call the next comes only once ReadDatagram has been called.
  std::function<void(std::size_t)> OnReadyRead;

  QString ErrorString() const;
  // The system's own text of the last failure to bind (as "Address already in use").
  QString BindErrorReason() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

class TcpClient {
 public:
  TcpClient();
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Connects within timeoutMs, sleeping in the event loop meanwhile (the GUI stays alive).
  bool Connect(std::uint32_t ipv4HostOrder, std::uint16_t port, int timeoutMs);
  bool Connected() const;
  void Close();
  // Writes all bytes (waiting in the event loop while the socket is full, up to timeoutMs).
  bool Send(const std::uint8_t* data, std::size_t length, int timeoutMs = 3000);
  // Waits up to timeoutMs for data and returns what arrived (empty on time-out or close).
  // A negative time-out means no limit, here and in Connect and Send.
  QByteArray Receive(std::size_t maxBytes, int timeoutMs);
  QString ErrorString() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
