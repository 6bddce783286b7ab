#pragma once
// The holder of the program's one Bluetooth serial-port-profile client (the interface the
// framed link and the main window use it through is link/BthClient.h).
//
// The client itself comes from the Bluetooth library, which sits above the link layer; it plugs in
// through TPubComm::SetClientFactory at start-up. Until one is installed the holder carries a
// stand-in that is never active and refuses to open, so the Bluetooth channel reports itself as
// not active instead of pretending to work.

#include <QWidget>
#include <functional>
#include <memory>

#include "link/BthClient.h"

// The holder form. It is never shown; it exists so that there is exactly one client.
class TPubComm : public QWidget {
 public:
  using ClientFactory = std::function<std::unique_ptr<BthSerialClient>(const BthClientSettings&)>;

  // Makes the client through the installed factory (the stand-in when there is none) and gives
  // it the stored settings.
  explicit TPubComm(QWidget* parent = nullptr);
  ~TPubComm() override;

  BthSerialClient& BthSerialPortClient() const { return *client_; }
  const BthClientSettings& Settings() const { return settings_; }

  // The factory used by holders made from now on; an empty one brings back the stand-in.
  static void SetClientFactory(ClientFactory factory);

 private:
  BthClientSettings settings_;
  std::unique_ptr<BthSerialClient> client_;
};

// The program's holder; null until CreatePubComm runs.
extern TPubComm* PubComm;
// Makes the holder unless it exists; returns it.
TPubComm* CreatePubComm();
// Frees the holder (at exit, and between tests).
void FreePubComm();
