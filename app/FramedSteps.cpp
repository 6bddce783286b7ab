#include "app/FramedSteps.h"

#include <algorithm>

#include "app/Defs.h"
#include "app/Main.h"
#include "app/ParamBlocks.h"
#include "app/Progress.h"
#include "link/VornMBus.h"
#include "platform/Prompts.h"

namespace {

constexpr std::int32_t kDefaultDeviceNumber = 1234;
constexpr int kDefaultFramedPort = 5013;

}  // namespace

QString ErrorText(const std::exception& error) {
  if (const auto* input = dynamic_cast<const app::ParamInputError*>(&error)) return input->Message();
  if (const auto* bind = dynamic_cast<const UDPBindError*>(&error))
    return Defs::UdpPortInUse.arg(bind->Port()).arg(bind->Reason());
  return QString::fromUtf8(error.what());
}

bool SetUpFramedLink(TVornMBusComm& link, const TChannelValues& channel) {
  auto deviceFromId = [&channel] {
    bool ok = false;
    const std::int32_t number = channel.id.trimmed().toInt(&ok, 10);
    return ok ? number : kDefaultDeviceNumber;
  };
  switch (channel.comm) {
    case 0: {
      link.SetMode(tmTCPIP);
      link.SetRemoteHost(channel.address);
      bool ok = false;
      const int port = channel.port.trimmed().toInt(&ok, 10);
      link.SetRemotePort(ok ? port : kDefaultFramedPort);
      link.DeviceNumber = ParseDeviceNumber(channel.address, true);
      return true;
    }
    case 1:
    case 2:
      link.DeviceNumber = deviceFromId();
      if (channel.comm == 2 && channel.usb != 0) {
        link.SetMode(tmUSB);
        return true;
      }
      link.SetCommName(channel.portName.trimmed());
      link.SetBaudRate(TBaudRate(std::clamp(channel.baudIndex, 0, int(tbr460800))));
      link.SetControlThreadId(channel.controlThread);
      link.SetMode(tmRS232);
      link.SetisModem(false);
      return true;
    case 3:
      link.DeviceNumber = deviceFromId();
      link.SetMode(tmBlueTooth);
      return true;
    default:
      return false;
  }
}

std::array<std::uint8_t, 256> DataAreaBlock(const TVornMBusComm& link) {
  std::array<std::uint8_t, 256> block;
  std::copy_n(link.DataArea.begin(), block.size(), block.begin());
  return block;
}

void SetBlockRequest(TVornMBusComm& link, std::uint8_t blockNumber) {
  link.DataArea.fill(0xFF);
  link.DataArea[0] = blockNumber;
  link.DataArea[1] = 0;
  link.DataArea[2] = 0;
}

TFramedRun::~TFramedRun() {
  CloseLink();
  if (progressShown_ && !leftToUser_ && ProgressForm && ProgressForm->isVisible()) ProgressForm->close();
}

bool TFramedRun::Open() {
  try {
    link_.SetActive(true);
  } catch (const std::exception& error) {
    if (link_.Mode() != tmRS232) platform::ShowError(ErrorText(error), Defs::ErrorInfo);
    return false;
  }
  open_ = true;
  if (link_.Mode() == tmBlueTooth && !link_.isActive()) {
    // The Bluetooth client is opened on the channel page; without it nothing would go out.
    platform::ShowError(Defs::BlueOpenDis, Defs::ErrorInfo);
    CloseLink();
    return false;
  }
  return true;
}

void TFramedRun::CloseLink() {
  if (!open_) return;
  open_ = false;
  try {
    link_.SetActive(false);
  } catch (const std::exception& error) {
    platform::ShowError(ErrorText(error), Defs::ErrorInfo);
  }
}

bool TFramedRun::Step(const std::function<bool()>& call) {
  reason_.clear();
  try {
    return call();
  } catch (const std::exception& error) {
    reason_ = ErrorText(error);
    link_.ClearSecretRange();
    return false;
  }
}

void TFramedRun::ShowProgress(const QString& status) {
  if (!ProgressForm) return;
  ProgressForm->show();
  progressShown_ = true;
  leftToUser_ = false;
  ProgressForm->ShowStatus(0, status);
}

void TFramedRun::Status(const QString& text) {
  if (ProgressForm) ProgressForm->ShowStatus(0, text);
}

void TFramedRun::Margin(int count) {
  if (ProgressForm) ProgressForm->SetMargin(count);
}

void TFramedRun::Progress(int number) {
  if (ProgressForm) ProgressForm->SetProgress(number);
}

void TFramedRun::FailQuietly(const QString& text) {
  platform::ShowError(WithReason(text), Defs::ErrorInfo);
  CloseLink();
}

void TFramedRun::Fail(const QString& text) {
  if (ProgressForm && progressShown_) {
    ProgressForm->ShowStatus(1, WithReason(text));
    TProgressForm::WaitForClose(&StopFlag);
  } else {
    platform::ShowError(WithReason(text), Defs::ErrorInfo);
  }
  CloseLink();
}

void TFramedRun::Report(const QString& text, bool success) {
  if (!ProgressForm) return;
  ProgressForm->show();
  ProgressForm->ShowStatus(success ? 2 : 1, text);
  leftToUser_ = true;
}

void TFramedRun::Finish() {
  if (progressShown_ && ProgressForm) ProgressForm->close();
  progressShown_ = false;
  CloseLink();
}

bool TFramedRun::ConnectStep(std::int32_t device) {
  if (Step([&] { return link_.ConnectDevice(device, 0, false); })) return true;
  Fail(Defs::ConnectFail);
  return false;
}

bool TFramedRun::GoodbyeStep(std::int32_t device) {
  Status(Defs::Disconnect);
  if (!Step([&] { return link_.SayGoodbye(device, 0); })) {
    Fail(Defs::DisconnectFail);
    return false;
  }
  Finish();
  return true;
}

bool TFramedRun::Cancelled() { return StopFlag || ProgressState == ProgressClosed; }

QString TFramedRun::WithReason(const QString& text) const {
  return reason_.isEmpty() ? text : text + QStringLiteral(" (") + reason_ + QStringLiteral(")");
}

void TPacketCountShown::Flush() {
  if (pending_ < 0) return;
  if (ProgressForm) ProgressForm->SetProgress(pending_);
  pending_ = -1;
  shown_.start();
}
