#include "app/BluetoothClient.h"

#include "bluetooth/BthClients.h"
#include "bluetooth/BthSelectDevice.h"
#include "link/PubComm.h"

namespace app {

void InstallBluetoothClient() {
  InstallBthDialogs();
  if (TPubComm::HasClientFactory()) return;
  TPubComm::SetClientFactory([](const BthClientSettings& settings) -> std::unique_ptr<BthSerialClient> {
    return MakeBthSerialPortClient(settings);
  });
}

}  // namespace app
