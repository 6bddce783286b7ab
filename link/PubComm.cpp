#include "link/PubComm.h"

#include <stdexcept>
#include <utility>

namespace {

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
  // The program installs its client before it makes the holder (the main window does so).
  if (!client_) throw std::logic_error("no Bluetooth client installed for the holder");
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

bool TPubComm::HasClientFactory() { return static_cast<bool>(Factory()); }

TPubComm* PubComm = nullptr;

TPubComm* CreatePubComm() {
  if (!PubComm) PubComm = new TPubComm;
  return PubComm;
}

void FreePubComm() {
  delete PubComm;
  PubComm = nullptr;
}
