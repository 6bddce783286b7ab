#include "fonttool/LogoTransfer.h"

#include <algorithm>

#include "link/VornMBus.h"

bool RunLogoTransfer(TLogoLinkRun& run, const std::vector<TLogoPacket>& packets,
                     const TLogoTransferView& view) {
  const auto pane = [&view](const QString& text) {
    if (view.pane) view.pane(text);
  };
  const auto fail = [&](const QString& text, const QString& paneText) {
    if (view.statusInPane) pane(paneText);
    run.Fail(text);
    return false;
  };
  TVornMBusComm& link = run.Link();

  if (!run.Open()) return false;
  run.ShowProgress(view.texts.connect);
  if (view.statusInPane) pane(view.texts.connect);
  if (!run.Step([&link] { return link.ConnectDevice(link.DeviceNumber, 0, true); }))
    return fail(view.texts.connectFail, view.texts.connectFail);

  if (view.downloadStatus) run.Status(view.texts.download);
  run.Margin(view.total);
  if (!view.statusInPane) pane(QString());
  const int n = int(packets.size());
  for (int i = 0; i < n; ++i) {
    const TLogoPacket& packet = packets[std::size_t(i)];
    link.DataArea.fill(0);
    std::copy(packet.data.begin(), packet.data.end(), link.DataArea.begin());
    run.Progress(packet.progress);
    pane(QStringLiteral("%1/%2").arg(i + 1).arg(n));
    if (!run.Step([&link, &packet] { return link.SendPacket(packet.command, packet.parameter); }))
      return fail(view.texts.downloadFail,
                  view.packetFailPane.isEmpty() ? view.texts.downloadFail : view.packetFailPane);
  }

  run.Status(view.texts.disconnect);
  if (!run.Step([&link] { return link.SayGoodbye(link.DeviceNumber, 0); }))
    return fail(view.texts.disconnectFail, view.texts.disconnectFail);
  run.Finish();
  return true;
}
