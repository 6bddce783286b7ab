#pragma once
// The holder of the program's one Bluetooth serial-port-profile client (the interface the
// framed link and the main window use it through is link/BthClient.h).
//
// The client itself comes from the Bluetooth library, which sits above the link layer; it plugs in
// through TPubComm::SetClientFactory before the holder is made (the main window installs the
// library's serial-port-profile client; tests may install a double).

#include <QWidget>
#include <functional>
#include <memory>

#include "link/BthClient.h"

// The holder form. It is never shown; it exists so that there is exactly one client.
class TPubComm : public QWidget {
 public:
  using ClientFactory = std::function<std::unique_ptr<BthSerialClient>(const BthClientSettings&)>;

  // Makes the client through the installed factory and gives it the stored settings. Without a
  // factory there is no client to hold: std::logic_error.
  explicit TPubComm(QWidget* parent = nullptr);
  ~TPubComm() override;

  BthSerialClient& BthSerialPortClient() const { return *client_; }
  const BthClientSettings& Settings() const { return settings_; }

  // The factory used by holders made from now on; an empty one removes it.
  static void SetClientFactory(ClientFactory factory);
  static bool HasClientFactory();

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
