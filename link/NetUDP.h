#pragma once
// TNetUDP: the network channel of the framed link. One IPv4 datagram socket bound to a local port
// sends a buffer to RemoteHost:RemotePort and reports every arriving datagram on the GUI thread.
// Read notifications come from the event loop's watch on the socket, one at a time; host look-up
// completions reach the component as message 1125 through its hidden message window; there is no
// thread of its own.
//
// The socket is bound when it is first used (the first Send, or Bind), not when the component is
// made, so a program that holds one binds nothing at start-up. A local port that cannot be bound
// raises UDPBindError from that Send; the next Send tries to bind again.

#include "platform/MessageWindow.h"
#include "platform/Net.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class UDPSockError : public std::runtime_error {
 public:
  explicit UDPSockError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// The local port could not be bound (taken by another program, or not allowed).
class UDPBindError : public UDPSockError {
 public:
  UDPBindError(int port, const QString& message, const QString& reason)
      : UDPSockError(message), port_(port), reason_(reason) {}
  int Port() const { return port_; }
  // The system's own text ("Address already in use").
  const QString& Reason() const { return reason_; }

 private:
  int port_;
  QString reason_;
};

class TNetUDP {
 public:
  static constexpr unsigned kMsgSocket = 1125;  // WM_USER + 101
  static constexpr std::size_t kReceiveBufferSize = 2048;

  // Binds to 0.0.0.0:localPort when first used (0 = any free port).
  explicit TNetUDP(std::uint16_t localPort = 0);
  ~TNetUDP();
  TNetUDP(const TNetUDP&) = delete;
  TNetUDP& operator=(const TNetUDP&) = delete;

  const QString& RemoteHost() const { return remoteHost_; }
  void SetRemoteHost(const QString& host);
  int RemotePort() const { return remotePort_; }
  void SetRemotePort(int port) { remotePort_ = port; }
  // The port asked for, or, when that was 0, the one the system gave.
  int LocalPort() const;
  // Closes the socket; the next use binds a new one to the port.
  void SetLocalPort(int port);
  int ReportLevel() const { return reportLevel_; }
  void SetReportLevel(int level) { reportLevel_ = level; }

  // Binds the socket unless it is bound; false when the port cannot be bound (BindError() says
  // why).
  bool Bind();
  // True while the socket is bound; BindError() says why the last try to bind failed.
  bool IsBound() const;
  QString BindError() const { return bindError_; }

  // Sends one datagram to RemoteHost:RemotePort, binding the socket first when it is not. A host
  // name is looked up on a worker thread while the GUI thread keeps processing events. Raises
  // UDPSockError ("Invalid buffer", "Host Lookup Canceled", "Null Remote Address", a refused or
  // failed send) or UDPBindError.
  void Send(const std::uint8_t* buffer, int length);
  // Copies the last datagram received into buffer (at most capacity bytes); returns its length.
  int ReadBuffer(std::uint8_t* buffer, int capacity) const;

  // Address that the last Send went to (host byte order), until RemoteHost changes.
  std::optional<std::uint32_t> RemoteAddress() const { return remoteAddress_; }

  // Events.
  std::function<void(TNetUDP* sender, int numberBytes, const QString& fromIP, int port)>
      OnDataReceived;
  std::function<void(TNetUDP* sender)> OnDataSend;
  std::function<void(TNetUDP* sender, const QString& status)> OnStatus;
  std::function<void(TNetUDP* sender, bool& handled)> OnInvalidHost;
  std::function<void(TNetUDP* sender, bool& handled, const std::uint8_t*& buffer, int& size)>
      OnStreamInvalid;
  std::function<void(TNetUDP* sender, bool& handled, const std::uint8_t*& buffer, int& size)>
      OnBufferInvalid;

 private:
  enum : std::intptr_t { kLookupDone = 1 };

  void Loaded();
  void Report(int level, const QString& status);
  // Reports an error the way the status event expects; returns its text.
  QString ReportError(const QString& text);
  [[noreturn]] void RaiseError(const QString& text);
  void HandleMessage(platform::PostedMessage& message);
  void SocketReadable();
  std::optional<std::uint32_t> LookUp(const QString& host);

  std::unique_ptr<platform::MessageWindow> window_;
  std::unique_ptr<platform::UdpSocket> socket_;
  QString remoteHost_;
  int remotePort_ = 0;
  int localPort_ = 0;
  int reportLevel_ = 1;
  QString bindError_;
  QString bindReason_;
  std::optional<std::uint32_t> remoteAddress_;
  bool remoteIsDotted_ = false;  // remoteAddress_ was read from a dotted RemoteHost
  QString senderText_;  // "%d.%d.%d.%d" of senderTextAddress_
  std::uint32_t senderTextAddress_ = 0;

  // Host look-up in progress.
  std::uint64_t lookupSerial_ = 0;
  bool lookupDone_ = false;
  std::optional<std::uint32_t> lookupAddress_;
  QString lookupError_;

  std::vector<std::uint8_t> received_;  // the last datagram, at most kReceiveBufferSize bytes
  std::shared_ptr<bool> alive_;
};
