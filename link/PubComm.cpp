#include "link/PubComm.h"

#include <utility>

namespace {

// Stands in for the client while no Bluetooth library is installed: never active, and opening
// says that the transport is not available.
class UnavailableBthClient final : public BthSerialClient {
 public:
  bool Active() const override { return false; }
  void Open() override {
    throw EBthClientError(QStringLiteral("%1 transport not available.").arg(QStringLiteral("Bluetooth")));
  }
  void Close() override {}

  std::uint32_t WriteBuffer() const override { return writeBuffer_; }
  void SetWriteBuffer(std::uint32_t size) override { writeBuffer_ = CheckedSize(size); }
  std::uint32_t ReadBuffer() const override { return readBuffer_; }
  void SetReadBuffer(std::uint32_t size) override { readBuffer_ = CheckedSize(size); }
  std::uint32_t ReadTimeOut() const override { return readTimeOut_; }
  void SetReadTimeOut(std::uint32_t ms) override { readTimeOut_ = ms; }

  void Write(const std::vector<std::uint8_t>&) override { NotConnected(); }
  void Read(std::vector<std::uint8_t>&, std::uint32_t&, bool) override { NotConnected(); }
  std::size_t Available() const override { return 0; }

 private:
  static std::uint32_t CheckedSize(std::uint32_t size) {
    if (size == 0) throw EBthClientError(QStringLiteral("Buffer size must be great then 0."));
    return size;
  }
  [[noreturn]] static void NotConnected() {
    throw EBthClientError(QStringLiteral("Client not connected."));
  }

  std::uint32_t writeBuffer_ = 512;
  std::uint32_t readBuffer_ = 512;
  std::uint32_t readTimeOut_ = 30000;
};

TPubComm::ClientFactory& Factory() {
  static TPubComm::ClientFactory factory;
  return factory;
}

}  // namespace

TPubComm::TPubComm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PubComm"));
  setWindowTitle(QStringLiteral("PubComm"));
  resize(181, 139);
  if (Factory()) client_ = Factory()(settings_);
  if (!client_) client_ = std::make_unique<UnavailableBthClient>();
  client_->SetReadBuffer(settings_.readBuffer);
}

TPubComm::~TPubComm() {
  // The client goes with its holder; a connection still open is closed first.
  try {
    client_->Close();
  } catch (...) {
  }
}

void TPubComm::SetClientFactory(ClientFactory factory) { Factory() = std::move(factory); }

TPubComm* PubComm = nullptr;

TPubComm* CreatePubComm() {
  if (!PubComm) PubComm = new TPubComm;
  return PubComm;
}

void FreePubComm() {
  delete PubComm;
  PubComm = nullptr;
}
